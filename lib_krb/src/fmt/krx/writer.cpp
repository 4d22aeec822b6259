/*
 * Builds the storage tree of a krx document in memory and saves it as a zip. A walk over the
 * blocks gives each one an XML stream of its own, while document.xml records the nesting with each
 * block's type and stream name. The preview, the glyph catalogue and the version go in beside
 * them. While document() runs, m_packer hands the packing of XML streams to a StreamPacker;
 * otherwise add_xml packs them itself. save() writes only what m_root holds by then, so the
 * content must be added first.
 */
#include <krb/fmt/krx/krx.h>

#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include <gx/fmt/png.h>
#include <io/error.h>
#include <io/path.h>
#include <io/str.h>
#include <io/xml.h>

#include <krb/document/document.h>
#include <krb/fmt/xml.h>
#include <krb/rock/rock.h>

namespace krb::fmt::krx {

namespace {

constexpr std::size_t MaxGlyphStem = 100;

// Streams and sub-storages are both searched, since they become entries of the same folder.
bool holds_nocase(const io::Storage& storage, const std::wstring& name)
{
  for (const auto& stream : storage.streams())
    if (io::Str::equal_nocase(stream->name(), name)) return true;
  for (const auto& sub : storage.storages())
    if (io::Str::equal_nocase(sub->name(), name)) return true;
  return false;
}

// Restricted characters become "_"; a name already in the folder, in any letter case, gets
// "_" appended until it is free, so that the entries also unpack on case-blind disks.
std::wstring free_name(const io::Storage& folder, const std::wstring& stem, const std::wstring& ext)
{
  // The underscores go before the extension: if the folder holds "Sand.xml", the stem "sand" gives
  // "sand_.xml".
  std::wstring name = stem;
  while (holds_nocase(folder, name + ext)) name += L'_';
  return name + ext;
}

std::wstring safe_name(const std::wstring& name)
{
  return io::Str::replace_any(name, io::Path::RestrictedSymbols, L'_');
}

std::vector<unsigned char> white_png()
{
  std::vector<unsigned char> bytes;
  gx::fmt::Png::write(bytes, gx::Bitmap(1, 1, gx::Bitmap::Pixel(255, 255, 255)));
  return bytes;
}

}  // namespace

// Each stream is deflated as soon as it is made, so that a long log's XML is never held
// whole beside the document: only what the file will hold.
void Writer::add_xml(io::Storage& folder, const std::wstring& name, pugi::xml_document&& xml)
{
  // The stream is added before its content exists, so free_number and free_name see the name as
  // taken even while packing is pending.
  io::Stream& stream = folder.add_stream(name);
  if (!m_packer) {
    io::Xml::write(xml, stream);
    stream.pack();
    return;
  }
  // Shared, as a std::function is copied: the document stays whole until its stream is packed.
  auto held = std::make_shared<pugi::xml_document>(std::move(xml));
  m_packer->pack(stream, [held](io::Stream& s) { io::Xml::write(*held, s); });
}

void Writer::document(const krb::Document& doc)
{
  io::StreamPacker packer(io::StreamPacker::default_threads());
  // The packer is local to this call, so both ways out reset m_packer; otherwise a later add_xml
  // would use a dangling pointer.
  m_packer = &packer;
  try {
    preview(doc);
    m_root.add_storage(L"blocks");
    pugi::xml_document xml;
    tree(xml.append_child("b"), doc);
    add_xml(m_root, L"document.xml", std::move(xml));
    rocks(doc.rock());
    // Waits for the pending streams, so that m_root is complete when document() returns.
    packer.wait();
  } catch (...) {
    m_packer = nullptr;
    throw;  // the packer waits for its threads as it goes
  }
  m_packer = nullptr;
}

// A document that cannot be drawn still gets saved, with a single white pixel as its preview.
void Writer::preview(const krb::Document& doc)
{
  std::vector<unsigned char> bytes;
  try {
    gx::fmt::Png::write(bytes, doc.to_image(0.1));
  } catch (const std::exception&) {
    bytes = white_png();
  }
  m_root.add_stream(L"preview.png", std::move(bytes)).pack();
}

void Writer::tree(pugi::xml_node node, const krb::Block& block)
{
  pugi::xml_document xml;
  pugi::xml_node root = xml.append_child("b");
  Xml::write(root, block);
  // The type is read back from the XML just written, so the tree and the stream agree on it;
  // Reader::tree refuses a block where they differ.
  const std::wstring type = io::Xml::read_attr(root, "type", L"");
  const int number = free_number(type);
  const std::wstring name = stream_name(type, number);
  add_xml(m_root, name, std::move(xml));
  m_next_number[type] = number + 1;
  io::Xml::write_attr(node, "type", type);
  io::Xml::write_attr(node, "data", name);
  for (const krb::Block& child : block) tree(node.append_child("b"), child);
}

// Tells the name the next block of this type would get, without reserving it.
std::wstring Writer::block_filename(const std::wstring& type) const
{
  return stream_name(type, free_number(type));
}

std::wstring Writer::stream_name(const std::wstring& type, int number)
{
  return io::Str::format(L"blocks/%s_%d.xml", type, number);
}

int Writer::free_number(const std::wstring& type) const
{
  // The search resumes after the last number given, which spares a scan from 1 for each block. The
  // stream lookup still decides whether a number is free.
  auto next = m_next_number.find(type);
  for (int n = next == m_next_number.end() ? 1 : next->second; n <= MaxBlocksOfType; ++n)
    if (!m_root.find_stream(stream_name(type, n))) return n;
  throw io::Error(L"Too many objects");
}

void Writer::rocks(const krb::rock::Rock& catalogue)
{
  io::Storage& folder = m_root.add_storage(L"rock");
  for (const krb::rock::Group& group : catalogue) {
    // Reader takes a group's name from its folder, so replaced characters come back as "_".
    std::wstring stem = group.name().empty() ? L"_" : safe_name(group.name());
    io::Storage& sub = folder.add_storage(free_name(folder, stem, {}));
    for (const krb::rock::Glyph& glyph : group) {
      pugi::xml_document xml;
      Xml::write_glyph(xml.append_child("g"), glyph);
      const std::wstring glyph_stem = safe_name(glyph.name()).substr(0, MaxGlyphStem);
      add_xml(sub, free_name(sub, glyph_stem, L".xml"), std::move(xml));
    }
  }
  // Writing the catalogue also writes version.xml, so document() has no call of its own for it.
  version();
}

void Writer::version()
{
  pugi::xml_document xml;
  pugi::xml_node root = xml.append_child("version");
  Xml::write_version(root.append_child("current"), krb::Version());
  Xml::write_version(root.append_child("max"), krb::Version::max);
  add_xml(m_root, L"version.xml", std::move(xml));
}

void Writer::save(const std::wstring& path) const
{
  m_root.save_zip(path);
}

}  // namespace krb::fmt::krx
