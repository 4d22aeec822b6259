#include <krb/block/body_graphics.h>

#include <io/translator.h>

namespace krb {

BodyGraphics::BodyGraphics() : BodyBlock(io::Translator::tr("Graphics")) {}

}  // namespace krb
