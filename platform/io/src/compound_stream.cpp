#include <io/compound_stream.h>
#include <io/encoding.h>
#include <io/error.h>
#include <io/translator.h>

#include <cstring>
#include <limits>

namespace io {

namespace {

std::uint64_t read_le(const unsigned char* p, std::size_t n)
{
  std::uint64_t v = 0;
  for (std::size_t i = n; i-- > 0;) v = v << 8 | p[i];
  return v;
}

void put_le(std::vector<unsigned char>& out, std::uint64_t v, std::size_t n)
{
  for (std::size_t i = 0; i < n; ++i, v >>= 8) out.push_back(static_cast<unsigned char>(v & 0xFF));
}

}  // namespace

CompoundStream::CompoundStream(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes))
{
  parse();
}

CompoundStream::CompoundStream(const void* data, std::size_t size)
    : m_bytes(static_cast<const unsigned char*>(data),
              static_cast<const unsigned char*>(data) + size)
{
  parse();
}

void CompoundStream::parse()
{
  std::size_t pos = 0;
  while (pos < m_bytes.size()) {
    if (m_bytes.size() - pos < 8) throw Error(Translator::tr("Damaged item stream"));
    auto tag = static_cast<std::int32_t>(static_cast<std::uint32_t>(read_le(&m_bytes[pos], 4)));
    auto size = std::size_t(read_le(&m_bytes[pos + 4], 4));
    pos += 8;
    if (size > m_bytes.size() - pos) throw Error(Translator::tr("Damaged item stream"));
    m_items.push_back(Item{tag, pos, size});
    pos += size;
  }
}

const CompoundStream::Item* CompoundStream::find(std::int32_t tag) const
{
  for (auto& item : m_items)
    if (item.tag == tag) return &item;
  return nullptr;
}

std::vector<unsigned char> CompoundStream::bytes(const Item& item) const
{
  return std::vector<unsigned char>(data(item), data(item) + item.size);
}

CompoundStream CompoundStream::get_stream(std::int32_t tag) const
{
  const Item* item = find(tag);
  return item ? CompoundStream(bytes(*item)) : CompoundStream();
}

std::int64_t CompoundStream::get_int(std::int32_t tag, std::int64_t fallback) const
{
  const Item* item = find(tag);
  if (!item) return fallback;
  const unsigned char* p = data(*item);
  switch (item->size) {
    case 1:
      return static_cast<std::int8_t>(p[0]);
    case 2:
      return static_cast<std::int16_t>(read_le(p, 2));
    case 4:
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(read_le(p, 4)));
    case 8:
      return static_cast<std::int64_t>(read_le(p, 8));
    default:
      return fallback;
  }
}

std::uint64_t CompoundStream::get_uint(std::int32_t tag, std::uint64_t fallback) const
{
  const Item* item = find(tag);
  if (!item) return fallback;
  switch (item->size) {
    case 1:
    case 2:
    case 4:
    case 8:
      return read_le(data(*item), item->size);
    default:
      return fallback;
  }
}

double CompoundStream::get_float(std::int32_t tag, double fallback) const
{
  const Item* item = find(tag);
  if (!item) return fallback;
  if (item->size == 4) {
    auto bits = static_cast<std::uint32_t>(read_le(data(*item), 4));
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  if (item->size == 8) {
    std::uint64_t bits = read_le(data(*item), 8);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
  }
  return fallback;
}

std::wstring CompoundStream::get_string(std::int32_t tag, const std::wstring& fallback) const
{
  const Item* item = find(tag);
  if (!item) return fallback;
  std::u16string text(item->size / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(read_le(data(*item) + 2 * i, 2));
  if (!text.empty() && text.back() == u'\0') text.pop_back();
  return Encoding::utf16_to_wide(text);
}

std::wstring CompoundStream::get_ansi_string(std::int32_t tag, const std::wstring& fallback) const
{
  const Item* item = find(tag);
  if (!item) return fallback;
  std::string_view text(reinterpret_cast<const char*>(data(*item)), item->size);
  if (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  return Encoding::narrow_to_wide(text, Encoding::cp1251);
}

bool CompoundStream::get_bin(std::int32_t tag, void* out, std::size_t out_size) const
{
  const Item* item = find(tag);
  if (!item) return false;
  std::size_t n = std::min(item->size, out_size);
  auto* dst = static_cast<unsigned char*>(out);
  if (n) std::memcpy(dst, data(*item), n);
  if (out_size > n) std::memset(dst + n, 0, out_size - n);
  return true;
}

bool CompoundStream::get_bin(std::int32_t tag, std::vector<unsigned char>& out) const
{
  const Item* item = find(tag);
  if (!item) return false;
  out = bytes(*item);
  return true;
}

void CompoundStreamWriter::put_bin(std::int32_t tag, const void* data, std::size_t size)
{
  if (size > std::numeric_limits<std::uint32_t>::max())
    throw Error(Translator::tr("Item is too large"));
  put_le(m_bytes, static_cast<std::uint32_t>(tag), 4);
  put_le(m_bytes, size, 4);
  const auto* p = static_cast<const unsigned char*>(data);
  if (size) m_bytes.insert(m_bytes.end(), p, p + size);
}

void CompoundStreamWriter::put_int(std::int32_t tag, std::int32_t value)
{
  unsigned char b[4];
  auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
  put_bin(tag, b, 4);
}

void CompoundStreamWriter::put_int64(std::int32_t tag, std::int64_t value)
{
  std::vector<unsigned char> b;
  put_le(b, static_cast<std::uint64_t>(value), 8);
  put_bin(tag, b.data(), 8);
}

void CompoundStreamWriter::put_uint(std::int32_t tag, std::uint32_t value)
{
  put_int(tag, static_cast<std::int32_t>(value));
}

void CompoundStreamWriter::put_float(std::int32_t tag, float value)
{
  std::uint32_t bits;
  std::memcpy(&bits, &value, 4);
  put_uint(tag, bits);
}

void CompoundStreamWriter::put_double(std::int32_t tag, double value)
{
  std::uint64_t bits;
  std::memcpy(&bits, &value, 8);
  put_int64(tag, static_cast<std::int64_t>(bits));
}

void CompoundStreamWriter::put_string(std::int32_t tag, std::wstring_view text)
{
  std::u16string utf16 = Encoding::wide_to_utf16(text);
  std::vector<unsigned char> b;
  for (char16_t c : utf16) put_le(b, c, 2);
  put_bin(tag, b.data(), b.size());
}

void CompoundStreamWriter::put_ansi_string(std::int32_t tag, std::wstring_view text)
{
  std::string bytes = Encoding::wide_to_narrow(text, Encoding::cp1251);
  put_bin(tag, bytes.data(), bytes.size());
}

void CompoundStreamWriter::put_stream(std::int32_t tag, const CompoundStreamWriter& nested)
{
  put_bin(tag, nested.bytes().data(), nested.bytes().size());
}

}  // namespace io
