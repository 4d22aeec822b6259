#include <krb/fmt/krx/krx.h>

#include <exception>
#include <memory>
#include <set>

#include <io/encoding.h>
#include <io/error.h>
#include <io/file.h>
#include <io/str.h>
#include <io/translator.h>
#include <io/xml.h>

#include <krb/document/document.h>
#include <krb/fmt/xml.h>
#include <krb/rock/rock.h>

namespace krb::fmt::krx {

namespace {

constexpr int MaxRenames = 999;

// Parses the stream of that full name; false when there is none.
bool parse(const io::Storage& root, const std::wstring& name, pugi::xml_document& xml)
{
  const io::Stream* stream = root.find_stream(name);
  if (!stream) return false;
  io::Xml::read(xml, stream->bytes(), name);
  return true;
}

// Whatever a block or glyph reader throws is reported with the stream it came from.
[[noreturn]] void read_failed(const std::wstring& name, const std::exception& e)
{
  const auto* error = dynamic_cast<const io::Error*>(&e);
  const std::wstring what = error ? error->message() : io::Encoding::utf8_to_wide(e.what());
  throw io::Error(io::Str::format(io::Translator::tr("Can't read '%s': %s"), name, what));
}

// A folder's glyph streams as a group; nothing for a folder without streams. prefix: the
// folder's full name with its slash, for messages.
void read_group(const io::Storage& folder, const std::wstring& prefix, const std::wstring& name,
                krb::rock::Rock& catalogue)
{
  if (folder.streams().empty()) return;
  krb::rock::Group& group = catalogue.insert(name);
  for (const auto& stream : folder.streams()) {
    const std::wstring stream_name = prefix + stream->name();
    pugi::xml_document xml;
    io::Xml::read(xml, stream->bytes(), stream_name);
    std::unique_ptr<krb::rock::Glyph> glyph;
    try {
      glyph = Xml::read_glyph(xml.document_element());
    } catch (const std::exception& e) {
      read_failed(stream_name, e);
    }
    if (!glyph) continue;
    if (catalogue.find_glyph(glyph->name())) {
      for (int n = 1; n <= MaxRenames; ++n) {
        std::wstring renamed = io::Str::format(L"%s (%d)", glyph->name(), n);
        if (!catalogue.find_glyph(renamed)) {
          glyph->set_name(renamed);
          break;
        }
      }
    }
    group.insert(glyph, nullptr);
  }
}

}  // namespace

Reader::Reader(const std::wstring& path)
{
  if (!io::File::exists(path))
    throw io::Error(io::Translator::tr("Can't open document '%s'"), path);
  m_root.load_zip(path);
  if (!m_root.find_stream(L"version.xml"))
    throw io::Error(io::Translator::tr("File '%s' is not valid kerrin document"), path);
}

void Reader::document(krb::Document& doc, bool with_data) const
{
  pugi::xml_document tree_xml;
  if (!parse(m_root, L"document.xml", tree_xml)) throw io::Error(L"Data not found");
  const pugi::xml_node root = tree_xml.document_element();
  // Without the document's own stream the file holds no sheet: opening it empty would let
  // the next save overwrite the blocks still in the file.
  const std::wstring data = io::Xml::read_attr(root, "data", L"");
  pugi::xml_document doc_xml;
  if (data.empty() || !parse(m_root, data, doc_xml)) throw io::Error(L"Data not found");
  try {
    Xml::read_document(doc_xml.document_element(), doc, with_data);
  } catch (const std::exception& e) {
    read_failed(data, e);
  }
  std::set<std::wstring> read{data};
  for (const pugi::xml_node& child : root.children()) {
    std::unique_ptr<krb::Block> block(tree(child, with_data, 1, read));
    if (block) doc.append(std::move(block));
  }
  rocks(doc.rock());
  doc.set_version(version());
  doc.set_name(m_root.name());
  doc.update();
}

krb::Block* Reader::tree(const pugi::xml_node& node, bool with_data) const
{
  std::set<std::wstring> read;
  return tree(node, with_data, 0, read);
}

krb::Block* Reader::tree(const pugi::xml_node& node, bool with_data, int depth,
                         std::set<std::wstring>& read) const
{
  if (depth > MaxDepth)
    throw io::Error(io::Translator::tr("Blocks in '%s' are nested too deeply"), L"document.xml");
  const std::wstring name = io::Xml::read_attr(node, "data", L"");
  // A stream makes one block: a tree naming one stream many times would otherwise grow far
  // beyond the file.
  if (name.empty() || !read.insert(name).second) return nullptr;
  pugi::xml_document xml;
  if (!parse(m_root, name, xml)) return nullptr;
  std::unique_ptr<krb::Block> block;
  try {
    block = Xml::read(xml.document_element(), with_data);
  } catch (const std::exception& e) {
    read_failed(name, e);
  }
  if (!block) return nullptr;
  for (const pugi::xml_node& child : node.children()) {
    std::unique_ptr<krb::Block> sub(tree(child, with_data, depth + 1, read));
    if (sub) block->append(std::move(sub));
  }
  return block.release();
}

void Reader::rocks(krb::rock::Rock& catalogue) const
{
  const io::Storage* folder = m_root.find_storage(L"rock");
  if (!folder) return;
  read_group(*folder, L"rock/", io::Translator::tr("Unnamed"), catalogue);
  for (const auto& sub : folder->storages())
    read_group(*sub, L"rock/" + sub->name() + L"/", sub->name(), catalogue);
}

krb::Version Reader::version() const
{
  pugi::xml_document xml;
  if (!parse(m_root, L"version.xml", xml)) return krb::Version();
  const pugi::xml_node root = xml.document_element();
  const krb::Version max = Xml::read_version(root.child("max"));
  if (krb::Version::max.less(max)) krb::Version::max = max;
  return Xml::read_version(root.child("current"));
}

}  // namespace krb::fmt::krx
