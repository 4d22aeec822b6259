// One block or glyph stream of a krx file, whatever its bytes: reading it as a block and as a
// glyph, and writing back what was read, ends in an object or a documented error, never in a
// crash, a hang or unbounded memory, and so does telling what did not read (as an open tells
// it). Fuzzing the whole container rarely gets this far, since the zip's checksums stop most
// changed entries.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <io/xml.h>
#include <krb/block/block.h>
#include <krb/fmt/left_out.h>
#include <krb/fmt/xml.h>
#include <krb/rock/glyph.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  pugi::xml_document xml;
  try {
    io::Xml::read(xml, std::vector<unsigned char>(data, data + size));
  } catch (const std::exception&) {
    return 0;
  }
  const pugi::xml_node root = xml.document_element();
  const krb::fmt::LeftOut left_out;
  for (bool with_data : {true, false}) {
    try {
      if (std::unique_ptr<krb::Block> block = krb::fmt::Xml::read(root, with_data)) {
        pugi::xml_document out;
        krb::fmt::Xml::write(out.append_child("b"), *block);
      }
    } catch (const std::exception&) {
    }
  }
  try {
    if (std::unique_ptr<krb::rock::Glyph> glyph = krb::fmt::Xml::read_glyph(root)) {
      pugi::xml_document out;
      krb::fmt::Xml::write_glyph(out.append_child("g"), *glyph);
    }
  } catch (const std::exception&) {
  }
  for (const std::wstring& line : left_out.lines()) (void)line.size();
  return 0;
}
