#include <krb/block/header_group.h>

#include <io/translator.h>

namespace krb {

HeaderGroup::HeaderGroup(const std::wstring& name, Mode mode) : Block(name), m_mode(mode) {}

HeaderLegend::HeaderLegend() : HeaderGroup(io::Translator::tr("Rock legend"), Horizontal)
{
  set_bounds({0, 0, 100, 50});
}

}  // namespace krb
