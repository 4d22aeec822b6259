// One XML stream as a glyph stream or a glyph text brings it, or as a part of a block stream
// (a curve, an interval chain, sizes, values, a depth mark): whatever its bytes, each reader
// ends in its value or in io::Error, never in a crash, a hang, another exception or memory
// beyond what the stream holds. The root is handed to every reader, since none of them looks
// at the root's name.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <gx/floating/ranges.h>
#include <io/error.h>
#include <io/xml.h>
#include <krb/curve/curve.h>
#include <krb/depth_mark.h>
#include <krb/fmt/xml.h>
#include <krb/key_values.h>
#include <krb/options/options.h>
#include <krb/rock/glyph.h>
#include <krb/sizes.h>

namespace {

template <class Read>
void guarded(Read read)
{
  try {
    read();
  } catch (const io::Error&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  using krb::fmt::Xml;
  const std::vector<unsigned char> bytes(data, data + size);
  pugi::xml_document doc;
  try {
    io::Xml::read(doc, bytes, L"fuzz.xml");
  } catch (const io::Error&) {
    return 0;
  }
  const pugi::xml_node root = doc.document_element();
  guarded([&] { Xml::read_glyph_name(root); });
  guarded([&] { Xml::read_glyph(root); });
  guarded([&] { Xml::read_curve(root); });
  guarded([&] {
    gx::floating::Ranges ranges;
    Xml::read_ranges(root, ranges);
  });
  guarded([&] { Xml::read_sizes(root); });
  guarded([&] { Xml::read_values(root); });
  guarded([&] { Xml::read_depth_mark(root); });
  // Every curve name read adds a preset: keep the process options from growing run by run.
  krb::options().curves.clear();
  return 0;
}
