#include <krb/block/body_ruller.h>

#include <io/translator.h>

namespace krb {

BodyRuller::BodyRuller() : BodyBlock(io::Translator::tr("Ruller")) {}

}  // namespace krb
