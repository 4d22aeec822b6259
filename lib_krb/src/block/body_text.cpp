#include <krb/block/body_text.h>

#include <io/translator.h>

namespace krb {

BodyText::BodyText() : BodyRanges(io::Translator::tr("Text")) {}

}  // namespace krb
