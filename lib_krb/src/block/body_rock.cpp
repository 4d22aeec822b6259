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

gx::Rect BodyRock::local_rect(const gx::floating::Range& range) const
{
  const gx::Range shown = range.borders();
  const double w = size();
  const double h = scaler().to_mm(shown.max) - scaler().to_mm(shown.min);
  return {-w / 2, -h / 2, w, h};
}

}  // namespace krb
