#include <krb/fmt/serialize.h>

#include <krb/rock/glyph.h>

namespace krb::fmt {

std::wstring Serialize::glyph(const rock::Glyph&)
{
  return {};
}

std::unique_ptr<rock::Glyph> Unserialize::glyph(const std::wstring&)
{
  return nullptr;
}

std::wstring Unserialize::glyph_name(const std::wstring&)
{
  return {};
}

}  // namespace krb::fmt
