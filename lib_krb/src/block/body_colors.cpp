#include <krb/block/body_colors.h>

#include <io/translator.h>

namespace krb {

BodyColors::BodyColors() : BodyRanges(io::Translator::tr("Colors"))
{
  set_size(1.0);
}

}  // namespace krb
