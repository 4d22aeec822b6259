#include <krb/block/body_rock.h>

#include <io/translator.h>

#include <krb/document/document.h>

namespace krb {

BodyRock::BodyRock() : BodyRanges(io::Translator::tr("Rock")) {}

rock::Rock* BodyRock::rock()
{
  Document* doc = document();
  return doc ? &doc->rock() : nullptr;
}

const rock::Rock* BodyRock::rock() const
{
  const Document* doc = document();
  return doc ? &doc->rock() : nullptr;
}

}  // namespace krb
