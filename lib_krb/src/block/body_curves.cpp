#include <krb/block/body_curves.h>

#include <io/translator.h>

namespace krb {

BodyCurves::BodyCurves() : BodyRanges(io::Translator::tr("Curves")) {}

}  // namespace krb
