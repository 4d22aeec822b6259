#include <krb/fmt/krx/krx.h>

#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include <gx/fmt/png.h>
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

// An error whose message names the document already.
class DocumentError : public io::Error {
 public:
  using io::Error::Error;
};

// Whatever a block or glyph reader throws is reported with the stream it came from; the text
// of an exception of a library does not reach the user. Running out of memory passes on.
[[noreturn]] void read_failed(const std::wstring& name)
{
  try {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const io::Error& e) {
    throw io::Error(io::Str::format(io::Translator::tr("Can't read '%s': %s"), name, e.message()));
  } catch (const std::exception&) {
    throw io::Error(io::Str::format(io::Translator::tr("Can't read '%s': %s"), name,
                                    io::Translator::tr("damaged data")));
  }
}

// The path of an existing file, for the archive to open.
const std::wstring& existing(const std::wstring& path)
{
  if (!io::File::exists(path))
    throw io::Error(io::Translator::tr("Can't open document '%s'"), path);
  return path;
}

// What a character of text takes once read and laid out: its wide form, its runs and its
// glyph positions (a header text of 200 MB took 6.4 GB).
constexpr std::uint64_t BytesPerCharacter = 32;

// Characters of UTF-8 text: the bytes that start one.
std::size_t characters(std::string_view utf8)
{
  std::size_t count = 0;
  for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// Whether a value is a number as the writer writes one (or the empty text of an unset
// number): numbers are read into numbers, not kept as texts.
bool is_number(std::string_view value)
{
  for (char c : value)
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'))
      return false;
  return true;
}

// The pixels a PNG held in Base64 text declares in its header; 0 when that is no PNG header.
std::uint64_t png_pixels(std::string_view base64)
{
  // Signature, chunk length and type, then width and height: 24 bytes, 32 characters.
  std::string head;
  for (char c : base64) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    head += c;
    if (head.size() == 32) break;
  }
  std::vector<unsigned char> bytes;
  try {
    bytes = io::Str::from_base64(std::string_view(head));
  } catch (const io::Error&) {
    return 0;
  }
  if (bytes.size() < 24 || std::memcmp(bytes.data(), "\x89PNG\r\n\x1A\n", 8) != 0 ||
      std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
    return 0;
  auto u32 = [&](std::size_t at) {
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
           std::uint32_t(bytes[at + 2]) << 8 | std::uint32_t(bytes[at + 3]);
  };
  return std::uint64_t(u32(16)) * u32(20);
}

}  // namespace

// What the streams of one reading decode, charged as each stream is parsed, before any block
// is made of it: a document of a few kilobytes may declare pictures and texts of gigabytes.
class Reader::Budget {
 public:
  explicit Budget(const std::wstring& path) : m_path(path) {}

  // The memory streams are inflated into, one after the other.
  std::vector<char> buffer;

  // Charges every text of the stream's XML (attribute values and element texts that are no
  // numbers) at BytesPerCharacter, a header picture's png at its pixels and an emf glyph's data
  // at its bytes; curve samples are numbers, not texts. A text longer than MaxTextLength is
  // refused whatever the budget.
  void charge(const pugi::xml_document& xml, const std::wstring& stream)
  {
    const pugi::xml_node root = xml.document_element();
    const std::string_view type = root.attribute("type").value();
    const bool picture_block = type == "head_bitmap";
    const bool metafile_glyph = type == "emf";
    pugi::xml_node node = xml.first_child();
    while (node) {
      for (const pugi::xml_attribute& attribute : node.attributes())
        text(attribute.value(), stream);
      if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
        const pugi::xml_node holder = node.parent();
        const std::string_view holder_name = holder.name();
        const std::string_view value = node.value();
        if (picture_block && holder.parent() == root && holder_name == "png")
          add(png_pixels(value) * sizeof(gx::Bitmap::Pixel));
        else if (metafile_glyph && holder.parent() == root && holder_name == "data")
          add(value.size() / 4 * 3);
        else if (holder_name != "array")
          text(value, stream);
      }
      if (node.first_child()) {
        node = node.first_child();
        continue;
      }
      while (node && !node.next_sibling()) node = node.parent();
      if (node) node = node.next_sibling();
    }
  }

 private:
  void text(std::string_view utf8, const std::wstring& stream)
  {
    if (is_number(utf8)) return;
    // No more characters than bytes: most texts are counted without a second look.
    const std::size_t count = utf8.size() <= MaxTextLength ? utf8.size() : characters(utf8);
    if (count > MaxTextLength)
      throw io::Error(
          io::Str::format(io::Translator::tr("A text in '%s' is longer than %d characters"), stream,
                          static_cast<long long>(MaxTextLength)));
    add(count * BytesPerCharacter);
  }

  void add(std::uint64_t bytes)
  {
    if (bytes > MaxDecodedBytes - m_used)
      throw DocumentError(io::Str::format(
          io::Translator::tr("Document '%s' is too large: its pictures and texts take more than "
                             "%d MB"),
          m_path, static_cast<long long>(MaxDecodedBytes >> 20)));
    m_used += bytes;
  }

  const std::wstring& m_path;
  std::uint64_t m_used = 0;
};

Reader::Reader(const std::wstring& path) : m_archive(existing(path))
{
  if (!m_archive.contains(L"version.xml"))
    throw io::Error(io::Translator::tr("File '%s' is not valid kerrin document"), path);
}

Reader::~Reader() = default;

void Reader::failed() const
{
  const std::wstring& path = m_archive.path();
  try {
    throw;
  } catch (const DocumentError&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw DocumentError(io::Translator::tr("Document '%s' is too large to open"), path);
  } catch (const io::Error& e) {
    throw DocumentError(
        io::Str::format(io::Translator::tr("Can't read document '%s': %s"), path, e.message()));
  } catch (const std::exception&) {
    throw DocumentError(io::Translator::tr("Document '%s' is damaged"), path);
  }
}

bool Reader::parse(const std::wstring& name, pugi::xml_document& xml, Budget& budget,
                   bool shared) const
{
  if (!(shared ? io::Xml::read(xml, m_archive, name, budget.buffer)
               : io::Xml::read(xml, m_archive, name)))
    return false;
  budget.charge(xml, name);
  return true;
}

void Reader::document(krb::Document& doc, bool with_data) const
{
  try {
    Budget budget(m_archive.path());
    pugi::xml_document tree_xml;
    if (!parse(L"document.xml", tree_xml, budget, false)) throw io::Error(L"Data not found");
    const pugi::xml_node root = tree_xml.document_element();
    // Without the document's own stream the file holds no sheet: opening it empty would let
    // the next save overwrite the blocks still in the file.
    const std::wstring data = io::Xml::read_attr(root, "data", L"");
    pugi::xml_document doc_xml;
    if (data.empty() || !parse(data, doc_xml, budget)) throw io::Error(L"Data not found");
    try {
      Xml::read_document(doc_xml.document_element(), doc, with_data);
    } catch (const std::exception&) {
      read_failed(data);
    }
    doc_xml.reset();
    std::set<std::wstring> read{data};
    for (const pugi::xml_node& child : root.children()) {
      std::unique_ptr<krb::Block> block(tree(child, with_data, 1, read, budget));
      if (block) doc.append(std::move(block));
    }
    read_rocks(doc.rock(), budget);
    doc.set_version(read_version(budget));
    // Damage in a stream nothing read (the preview) fails the file as it did when every
    // stream was inflated at opening.
    m_archive.check_unread({});
    doc.set_name(m_archive.path());
    doc.update();
  } catch (...) {
    failed();
  }
}

krb::Block* Reader::tree(const pugi::xml_node& node, bool with_data) const
{
  try {
    Budget budget(m_archive.path());
    std::set<std::wstring> read;
    return tree(node, with_data, 0, read, budget);
  } catch (...) {
    failed();
  }
}

krb::Block* Reader::tree(const pugi::xml_node& node, bool with_data, int depth,
                         std::set<std::wstring>& read, Budget& budget) const
{
  if (node.type() != pugi::node_element) return nullptr;  // text and comments between blocks
  if (depth > MaxDepth)
    throw io::Error(io::Translator::tr("Blocks in '%s' are nested too deeply"), L"document.xml");
  // Every block the writer describes names its stream: one that names none, or a stream the
  // file lacks, is damage, and opening the rest would lose the block at the next save.
  const std::wstring name = io::Xml::read_attr(node, "data", L"");
  if (name.empty())
    throw io::Error(io::Translator::tr("A block in '%s' names no stream"), L"document.xml");
  // A stream makes one block: a tree naming one stream many times would otherwise grow far
  // beyond the file.
  if (!read.insert(name).second) return nullptr;
  std::unique_ptr<krb::Block> block;
  {
    pugi::xml_document xml;
    if (!parse(name, xml, budget))
      throw io::Error(io::Translator::tr("Can't find stream %s"), name);
    try {
      block = Xml::read(xml.document_element(), with_data);
    } catch (const std::exception&) {
      read_failed(name);
    }
  }
  if (!block) return nullptr;
  for (const pugi::xml_node& child : node.children()) {
    std::unique_ptr<krb::Block> sub(tree(child, with_data, depth + 1, read, budget));
    if (sub) block->append(std::move(sub));
  }
  return block.release();
}

void Reader::rocks(krb::rock::Rock& catalogue) const
{
  try {
    Budget budget(m_archive.path());
    read_rocks(catalogue, budget);
    m_archive.check_unread({});
  } catch (...) {
    failed();
  }
}

void Reader::read_rocks(krb::rock::Rock& catalogue, Budget& budget) const
{
  // The streams lying in "rock" form one group, those of each folder in it another; folders
  // nested deeper are passed over. Groups and glyphs keep the order of the file.
  const std::wstring_view Folder = L"rock/";
  std::vector<std::wstring> loose;
  std::vector<std::pair<std::wstring, std::vector<std::wstring>>> folders;
  for (const std::wstring& name : m_archive.names()) {
    if (name.compare(0, Folder.size(), Folder) != 0) continue;
    const std::wstring_view rest = std::wstring_view(name).substr(Folder.size());
    const std::size_t slash = rest.find(L'/');
    if (slash == std::wstring_view::npos) {
      loose.push_back(name);
      continue;
    }
    if (rest.find(L'/', slash + 1) != std::wstring_view::npos) continue;
    const std::wstring_view folder = rest.substr(0, slash);
    auto group = folders.begin();
    while (group != folders.end() && group->first != folder) ++group;
    if (group == folders.end()) group = folders.insert(folders.end(), {std::wstring(folder), {}});
    group->second.push_back(name);
  }

  // A folder's glyph streams as a group; nothing for a folder without streams.
  auto read_group = [&](const std::vector<std::wstring>& streams, const std::wstring& group_name) {
    if (streams.empty()) return;
    krb::rock::Group& group = catalogue.insert(group_name);
    for (const std::wstring& stream : streams) {
      pugi::xml_document xml;
      parse(stream, xml, budget);
      std::unique_ptr<krb::rock::Glyph> glyph;
      try {
        glyph = Xml::read_glyph(xml.document_element());
      } catch (const std::exception&) {
        read_failed(stream);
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
  };
  read_group(loose, io::Translator::tr("Unnamed"));
  for (const auto& [folder, streams] : folders) read_group(streams, folder);
}

krb::Version Reader::version() const
{
  try {
    Budget budget(m_archive.path());
    return read_version(budget);
  } catch (...) {
    failed();
  }
}

krb::Version Reader::read_version(Budget& budget) const
{
  pugi::xml_document xml;
  if (!parse(L"version.xml", xml, budget)) return krb::Version();
  const pugi::xml_node root = xml.document_element();
  const krb::Version max = Xml::read_version(root.child("max"));
  if (krb::Version::max.less(max)) krb::Version::max = max;
  return Xml::read_version(root.child("current"));
}

}  // namespace krb::fmt::krx
