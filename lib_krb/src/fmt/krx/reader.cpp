#include <krb/fmt/krx/krx.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include <gx/core/parallel.h>
#include <gx/fmt/png.h>
#include <io/encoding.h>
#include <io/error.h>
#include <io/file.h>
#include <io/str.h>
#include <io/translator.h>
#include <io/xml.h>

#include <krb/document/document.h>
#include <krb/fmt/left_out.h>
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

// The writer gives every block a stream of its own.
io::Error shared_stream(const std::wstring& name)
{
  return io::Error(io::Str::format(io::Translator::tr("Two blocks in '%s' name the stream %s"),
                                   std::wstring(L"document.xml"), name));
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

// What one reading of a document takes, counted once against MaxDecodedBytes: its streams
// inflated, charged together at the start from the sizes the zip directory gives, then what
// each stream decodes, charged as it is parsed and before any block is made of it: a
// document of a few kilobytes may declare streams, pictures and texts of gigabytes.
class Reader::Budget {
 public:
  explicit Budget(const io::ZipArchive& archive) : m_path(archive.path())
  {
    std::uint64_t streams = 0;
    for (const std::wstring& name : archive.names()) streams += archive.size(name);
    charge(std::min(streams, MaxDecodedBytes + 1));
  }

  // The memory streams are inflated into, one after the other.
  std::vector<char> buffer;

  // Charges every text of the stream's XML (attribute values and element texts that are no
  // numbers) at BytesPerCharacter, a header picture's png at its pixels and an emf glyph's data
  // at its bytes; curve samples are numbers, not texts.
  void charge(const pugi::xml_document& xml) { charge(measure(xml)); }

  // Charges bytes measured before, perhaps on another thread.
  void charge(std::uint64_t bytes)
  {
    if (bytes > MaxDecodedBytes - m_used)
      throw DocumentError(io::Str::format(
          io::Translator::tr("Document '%s' is too large: its streams, pictures and texts take "
                             "more than %d MB"),
          m_path, static_cast<long long>(MaxDecodedBytes >> 20)));
    m_used += bytes;
  }

  // What charging the stream's XML takes, no more than MaxDecodedBytes + 1; touches nothing
  // else, so any thread may measure.
  static std::uint64_t measure(const pugi::xml_document& xml)
  {
    std::uint64_t bytes = 0;
    const pugi::xml_node root = xml.document_element();
    const std::string_view type = root.attribute("type").value();
    const bool picture_block = type == "head_bitmap";
    const bool metafile_glyph = type == "emf";
    pugi::xml_node node = xml.first_child();
    while (node) {
      for (const pugi::xml_attribute& attribute : node.attributes()) text(bytes, attribute.value());
      if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
        const pugi::xml_node holder = node.parent();
        const std::string_view holder_name = holder.name();
        const std::string_view value = node.value();
        if (picture_block && holder.parent() == root && holder_name == "png")
          add(bytes, png_pixels(value) * sizeof(gx::Bitmap::Pixel));
        else if (metafile_glyph && holder.parent() == root && holder_name == "data")
          add(bytes, value.size() / 4 * 3);
        else if (holder_name != "array")
          text(bytes, value);
      }
      if (node.first_child()) {
        node = node.first_child();
        continue;
      }
      while (node && !node.next_sibling()) node = node.parent();
      if (node) node = node.next_sibling();
    }
    return bytes;
  }

 private:
  static void text(std::uint64_t& bytes, std::string_view utf8)
  {
    if (!is_number(utf8)) add(bytes, characters(utf8) * BytesPerCharacter);
  }

  static void add(std::uint64_t& total, std::uint64_t bytes)
  {
    // Held at one above the limit, so that no sum wraps around.
    total = bytes > MaxDecodedBytes ? MaxDecodedBytes + 1
                                    : std::min(total + bytes, MaxDecodedBytes + 1);
  }

  const std::wstring& m_path;
  std::uint64_t m_used = 0;
};

namespace {

// What the block streams read ahead at once may hold inflated: enough to keep every core busy
// on a long log, without holding all of a very large document's text at once.
constexpr std::size_t AheadBytes = std::size_t(256) << 20;

}  // namespace

// The block streams of a tree, read ahead in the order in which the tree names them, several
// at once over the cores: each inflated, parsed, measured for the budget and its curves'
// samples read. Blocks are still made one after the other in the tree's order, each from its
// stream read ahead, so errors and the budget come out as when each stream is read as its
// block is made.
class Reader::Ahead {
 public:
  struct Stream {
    pugi::xml_document xml;
    bool found = false;
    std::exception_ptr failure;  // of inflating or parsing it
    std::uint64_t tally = 0;     // what the budget is charged for it
    Xml::Samples samples;
  };

  Ahead(const io::ZipArchive& archive, bool with_data, const std::set<std::wstring>& read)
      : m_archive(archive), m_with_data(with_data), m_seen(read)
  {
  }

  // The streams of node's subtree as the tree's reading meets them (node at depth).
  void add(const pugi::xml_node& node, int depth)
  {
    if (node.type() != pugi::node_element || depth > MaxDepth) return;
    const std::wstring name = io::Xml::read_attr(node, "data", L"");
    if (name.empty()) return;
    // Also where the block that names a stream again lies under one that is dropped.
    if (!m_seen.insert(name).second) throw shared_stream(name);
    m_places.emplace(name, m_names.size());
    m_names.push_back(name);
    for (const pugi::xml_node& child : node.children()) add(child, depth + 1);
  }

  // The stream of that name, read now with those after it unless it was read ahead.
  std::unique_ptr<Stream> take(const std::wstring& name)
  {
    auto found = m_read.find(name);
    if (found == m_read.end()) {
      const auto place = m_places.find(name);
      if (place != m_places.end() && place->second >= m_next) {
        read_from(place->second);
      } else {
        // A name the walk above did not foresee (met again under a block that was dropped).
        drop();
        auto stream = std::make_unique<Stream>();
        read(name, *stream);
        return stream;
      }
      found = m_read.find(name);
    }
    std::unique_ptr<Stream> stream = std::move(found->second);
    m_read.erase(found);
    return stream;
  }

  // The streams from that place on, as many as AheadBytes holds (at least one); those read
  // before and never taken are dropped: the tree's reading has passed them.
  void read_from(std::size_t first)
  {
    drop();
    std::size_t end = first, bytes = 0;
    while (end < m_names.size()) {
      const std::size_t size = m_archive.size(m_names[end]);
      if (end > first && size > AheadBytes - bytes) break;
      bytes += std::min(size, AheadBytes - bytes);
      ++end;
    }
    std::vector<std::unique_ptr<Stream>> streams(end - first);
    for (auto& stream : streams) stream = std::make_unique<Stream>();
    gx::parallel_for(streams.size(), [&](std::size_t i) { read(m_names[first + i], *streams[i]); });
    for (std::size_t i = 0; i < streams.size(); ++i)
      m_read.emplace(m_names[first + i], std::move(streams[i]));
    m_next = end;
  }

  // Damage in the package, in the streams read ahead that made no block, fails the file as
  // it does in every stream that nothing read.
  void check_dropped()
  {
    drop();
    std::vector<unsigned char> bytes;
    for (const std::wstring& name : m_failed) m_archive.read(name, bytes);
  }

 private:
  // Forgets the streams read and not taken, keeping the names of those that failed.
  void drop()
  {
    for (const auto& [name, stream] : m_read)
      if (stream->failure) m_failed.push_back(name);
    m_read.clear();
  }

  void read(const std::wstring& name, Stream& stream) const
  {
    try {
      stream.found = io::Xml::read(stream.xml, m_archive, name);
      if (!stream.found) return;
      stream.tally = Budget::measure(stream.xml);
      if (m_with_data) Xml::read_samples_ahead(stream.xml.document_element(), stream.samples);
    } catch (...) {
      stream.failure = std::current_exception();
    }
  }

  const io::ZipArchive& m_archive;
  const bool m_with_data;
  std::set<std::wstring> m_seen;
  std::vector<std::wstring> m_names;                       // in the order of the tree
  std::map<std::wstring, std::size_t> m_places;            // in m_names
  std::size_t m_next = 0;                                  // the first of m_names not read yet
  std::map<std::wstring, std::unique_ptr<Stream>> m_read;  // read and not taken
  std::vector<std::wstring> m_failed;                      // read, failed and not taken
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
  budget.charge(xml);
  return true;
}

void Reader::document(krb::Document& doc, bool with_data) const
{
  try {
    Budget budget(m_archive);
    pugi::xml_document tree_xml;
    if (!parse(L"document.xml", tree_xml, budget, false)) throw io::Error(L"Data not found");
    const pugi::xml_node root = tree_xml.document_element();
    // Without the document's own stream the file holds no sheet: opening it empty would let
    // the next save overwrite the blocks still in the file.
    const std::wstring data = io::Xml::read_attr(root, "data", L"");
    pugi::xml_document doc_xml;
    if (data.empty() || !parse(data, doc_xml, budget)) throw io::Error(L"Data not found");
    {
      LeftOut left_out;
      try {
        Xml::read_document(doc_xml.document_element(), doc, with_data);
      } catch (const std::exception&) {
        read_failed(data);
      }
      left_out.pass_on(data);
    }
    doc_xml.reset();
    std::set<std::wstring> read{data};
    Ahead ahead(m_archive, with_data, read);
    for (const pugi::xml_node& child : root.children()) ahead.add(child, 1);
    for (const pugi::xml_node& child : root.children()) {
      std::unique_ptr<krb::Block> block(tree(child, with_data, 1, read, budget, ahead));
      if (block) doc.append(std::move(block));
    }
    read_rocks(doc.rock(), budget);
    doc.set_version(read_version(budget));
    // Damage in a stream nothing read (the preview) fails the file as it did when every
    // stream was inflated at opening.
    ahead.check_dropped();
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
    Budget budget(m_archive);
    std::set<std::wstring> read;
    Ahead ahead(m_archive, with_data, read);
    ahead.add(node, 0);
    return tree(node, with_data, 0, read, budget, ahead);
  } catch (...) {
    failed();
  }
}

krb::Block* Reader::tree(const pugi::xml_node& node, bool with_data, int depth,
                         std::set<std::wstring>& read, Budget& budget, Ahead& ahead) const
{
  if (node.type() != pugi::node_element) return nullptr;  // text and comments between blocks
  if (depth > MaxDepth)
    throw io::Error(io::Translator::tr("Blocks in '%s' are nested too deeply"), L"document.xml");
  // Every block the writer describes names its stream: one that names none, or a stream the
  // file lacks, is damage, and opening the rest would lose the block at the next save.
  const std::wstring name = io::Xml::read_attr(node, "data", L"");
  if (name.empty())
    throw io::Error(io::Translator::tr("A block in '%s' names no stream"), L"document.xml");
  // A stream makes one block: the writer gives each block a stream of its own, so a second
  // block naming one is damage (keeping one of them would lose the other at the next save).
  if (!read.insert(name).second) throw shared_stream(name);
  std::unique_ptr<krb::Block> block;
  {
    const std::unique_ptr<Ahead::Stream> stream = ahead.take(name);
    if (stream->failure) std::rethrow_exception(stream->failure);
    if (!stream->found) throw io::Error(io::Translator::tr("Can't find stream %s"), name);
    // The writer gives a block's stream the type the tree gives it: one that differs is
    // damage, not a block of a newer program (whose type both name alike).
    const pugi::xml_attribute tree_type = node.attribute("type");
    const std::string_view stream_type = stream->xml.document_element().attribute("type").value();
    if (tree_type && stream_type != tree_type.value())
      throw io::Error(io::Str::format(
          io::Translator::tr("The stream %s holds a block of type '%s' where '%s' gives '%s'"),
          name, io::Encoding::utf8_to_wide(stream_type), std::wstring(L"document.xml"),
          io::Encoding::utf8_to_wide(tree_type.value())));
    budget.charge(stream->tally);
    LeftOut left_out;
    try {
      block = Xml::read(stream->xml.document_element(), with_data, &stream->samples);
    } catch (const std::exception&) {
      read_failed(name);
    }
    left_out.pass_on(name);
  }
  if (!block) return nullptr;
  for (const pugi::xml_node& child : node.children()) {
    std::unique_ptr<krb::Block> sub(tree(child, with_data, depth + 1, read, budget, ahead));
    if (sub) block->append(std::move(sub));
  }
  return block.release();
}

void Reader::rocks(krb::rock::Rock& catalogue) const
{
  try {
    Budget budget(m_archive);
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
      std::unique_ptr<krb::rock::Glyph> glyph;
      bool parsed = false;
      try {
        parsed = parse(stream, xml, budget);
      } catch (const io::XmlError&) {
        // One damaged glyph costs the catalogue that glyph, not the user the whole document.
      }
      if (parsed) {
        LeftOut left_out;
        try {
          glyph = Xml::read_glyph(xml.document_element());
        } catch (const std::exception&) {
          read_failed(stream);
        }
        left_out.pass_on(stream);
      }
      if (!glyph) {
        // Damage the user would not see until a rock that draws with it shows nothing.
        LeftOut::add(io::Str::format(
            io::Translator::tr("%s: does not read as a glyph; left out of the catalogue"), stream));
        continue;
      }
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
    Budget budget(m_archive);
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
  LeftOut left_out;
  const krb::Version max = Xml::read_version(root.child("max"));
  if (krb::Version::max.less(max)) krb::Version::max = max;
  const krb::Version current = Xml::read_version(root.child("current"));
  left_out.pass_on(L"version.xml");
  return current;
}

}  // namespace krb::fmt::krx
