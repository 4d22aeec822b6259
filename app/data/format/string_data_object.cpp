/*
 * Converts the payload between the wide string in memory and its clipboard bytes. GetDataSize and
 * GetDataHere each encode text afresh, so their sizes agree only while text stays unchanged
 * between the two calls.
 */
#include "data/format/string_data_object.h"

#include <io/encoding.h>

namespace data::format {

namespace {

// The one place where the payload meets its byte form.
std::string to_utf16le(const std::wstring& text)
{
  const std::u16string units = io::Encoding::wide_to_utf16(text);
  std::string bytes;
  bytes.reserve(units.size() * 2);
  for (const char16_t unit : units) {
    // Shifts and masks fix the order whatever the machine's own: U+20AC goes out as AC 20.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

std::wstring from_utf16le(const unsigned char* bytes, std::size_t len)
{
  // The division rounds down, so 5 bytes give 2 units and the loop stops before bytes[4].
  std::u16string units(len / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return io::Encoding::utf16_to_wide(units);
}

}  // namespace

StringDataObject::StringDataObject(const wxDataFormat& format, const std::wstring& text)
    : wxDataObjectSimple(format), text(text)
{
}

size_t StringDataObject::GetDataSize() const
{
  return to_utf16le(text).size();
}

bool StringDataObject::GetDataHere(void* buf) const
{
  const std::string bytes = to_utf16le(text);
  // buf must have room for GetDataSize() bytes.
  bytes.copy(static_cast<char*>(buf), bytes.size());
  return true;
}

bool StringDataObject::SetData(size_t len, const void* buf)
{
  text = len >= 2 ? from_utf16le(static_cast<const unsigned char*>(buf), len) : std::wstring();
  return true;
}

}  // namespace data::format
