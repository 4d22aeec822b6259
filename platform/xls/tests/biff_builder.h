#pragma once
// Builds workbook streams record by record, and compound files around them, so tests
// can show what real files seldom hold (continued strings, encryption, damage).

#include <gsf/gsf.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace xls_test {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& b, std::uint16_t v)
{
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}
inline void put32(Bytes& b, std::uint32_t v)
{
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
inline void put_double(Bytes& b, double v)
{
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  put32(b, static_cast<std::uint32_t>(bits));
  put32(b, static_cast<std::uint32_t>(bits >> 32));
}
inline Bytes cell_head(std::uint16_t row, std::uint16_t col, std::uint16_t xf = 15)
{
  Bytes b;
  put16(b, row);
  put16(b, col);
  put16(b, xf);
  return b;
}
// A compressed (8-bit) BIFF8 string with a two-byte length.
inline Bytes str8(const std::string& s)
{
  Bytes b;
  put16(b, static_cast<std::uint16_t>(s.size()));
  b.push_back(0);
  b.insert(b.end(), s.begin(), s.end());
  return b;
}
// A UTF-16 BIFF8 string with a two-byte length.
inline Bytes str16(const std::u16string& s)
{
  Bytes b;
  put16(b, static_cast<std::uint16_t>(s.size()));
  b.push_back(1);
  for (char16_t c : s) put16(b, c);
  return b;
}
inline Bytes cat(Bytes a, const Bytes& b)
{
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Stream {
  Bytes bytes;
  std::vector<std::size_t> boundsheet_at;  // where each BOUNDSHEET's offset field lies

  void record(std::uint16_t id, const Bytes& data)
  {
    put16(bytes, id);
    put16(bytes, static_cast<std::uint16_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
  }
  void bof(std::uint16_t type, std::uint16_t version = 0x0600)
  {
    Bytes d;
    put16(d, version);
    put16(d, type);
    put16(d, 0);
    put16(d, 0);
    put32(d, 0);
    put32(d, 0);
    record(0x0809, d);
  }
  void eof() { record(0x000A, {}); }
  void boundsheet(const std::string& name)
  {
    Bytes d;
    put32(d, 0);
    d.push_back(0);
    d.push_back(0);
    d.push_back(static_cast<std::uint8_t>(name.size()));
    d.push_back(0);
    d.insert(d.end(), name.begin(), name.end());
    boundsheet_at.push_back(bytes.size() + 4);
    record(0x0085, d);
  }
  // Points BOUNDSHEET number `index` at the current end of the stream.
  void sheet_starts_here(std::size_t index)
  {
    std::size_t at = boundsheet_at.at(index);
    std::uint32_t offset = static_cast<std::uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(offset >> (8 * i));
  }
};

// A compound file holding `stream` under the given name.
inline Bytes compound_file(const Bytes& stream, const char* name = "Workbook")
{
  gsf_init();
  GsfOutput* memory = gsf_output_memory_new();
  GsfOutfile* ole = gsf_outfile_msole_new(memory);
  GsfOutput* child = gsf_outfile_new_child(ole, name, FALSE);
  gsf_output_write(child, stream.size(), stream.data());
  gsf_output_close(child);
  g_object_unref(child);
  gsf_output_close(GSF_OUTPUT(ole));
  g_object_unref(ole);
  const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory));
  Bytes out(data, data + gsf_output_size(memory));
  gsf_output_close(memory);
  g_object_unref(memory);
  return out;
}

// The workbook stream of a compound file (empty when there is none).
inline Bytes workbook_stream_of(const Bytes& file)
{
  gsf_init();
  GsfInput* input = gsf_input_memory_new(file.data(), static_cast<gsf_off_t>(file.size()), FALSE);
  GsfInfile* ole = gsf_infile_msole_new(input, nullptr);
  Bytes out;
  if (ole) {
    if (GsfInput* stream = gsf_infile_child_by_name(ole, "Workbook")) {
      out.resize(static_cast<std::size_t>(gsf_input_size(stream)));
      gsf_input_read(stream, out.size(), out.data());
      g_object_unref(stream);
    }
    g_object_unref(ole);
  }
  g_object_unref(input);
  return out;
}

}  // namespace xls_test
