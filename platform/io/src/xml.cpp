#include <io/encoding.h>
#include <io/error.h>
#include <io/file.h>
#include <io/memory.h>
#include <io/storage.h>
#include <io/str.h>
#include <io/translator.h>
#include <io/xml.h>
#include <io/zip_archive.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <limits>

namespace io {

namespace {

struct VectorWriter : pugi::xml_writer {
  std::vector<unsigned char>& out;
  explicit VectorWriter(std::vector<unsigned char>& o) : out(o) {}
  void write(const void* data, size_t size) override
  {
    const auto* p = static_cast<const unsigned char*>(data);
    out.insert(out.end(), p, p + size);
  }
};

struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override
  {
    out.append(static_cast<const char*>(data), size);
  }
};

// pugixml's memory, where a long log's curve text is one block of tens of megabytes written as
// it is taken: huge pages map it a few faults at a time rather than one for each small page.
void* allocate(size_t size)
{
  void* p = std::malloc(size);
  if (p && size >= 2 * HugePage) map_huge(p, size);
  return p;
}

const bool g_allocation_set = (pugi::set_memory_management_functions(allocate, std::free), true);

// A text of blanks alone in its element (write_text of "  ") is kept; the blanks that
// indent elements are not.
constexpr unsigned ParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

void check(const pugi::xml_parse_result& result, std::wstring_view source)
{
  if (result) return;
  std::wstring what = Encoding::utf8_to_wide(result.description());
  if (source.empty())
    throw XmlError(Str::format(Translator::tr("XML error: %s at offset %d"), what, result.offset));
  throw XmlError(Str::format(Translator::tr("XML error in '%s': %s at offset %d"), source, what,
                             result.offset));
}

}  // namespace

void Xml::load(pugi::xml_document& doc, const std::wstring& path)
{
  read(doc, File::read(path), path);
}

void Xml::save(const pugi::xml_document& doc, const std::wstring& path)
{
  std::vector<unsigned char> bytes;
  write(doc, bytes);
  File::write(path, bytes);
}

void Xml::read(pugi::xml_document& doc, const std::vector<unsigned char>& bytes,
               std::wstring_view source)
{
  check(doc.load_buffer(bytes.data(), bytes.size(), ParseOptions, pugi::encoding_auto), source);
}

bool Xml::read(pugi::xml_document& doc, const ZipArchive& archive, std::wstring_view name)
{
  std::unique_ptr<ZipArchive::Entry> entry = archive.open(name);
  if (!entry) return false;
  // Held by pugixml's own allocation, so that the document can take the bytes over.
  const std::size_t size = entry->size();
  auto free_bytes = [](void* p) { pugi::get_memory_deallocation_function()(p); };
  std::unique_ptr<void, decltype(free_bytes)> bytes(
      pugi::get_memory_allocation_function()(size ? size : 1), free_bytes);
  if (!bytes) throw std::bad_alloc();
  prefault(bytes.get(), size);  // a long log's stream fills tens of megabytes at once
  entry->read_all(bytes.get());
  check(doc.load_buffer_inplace_own(bytes.release(), size, ParseOptions, pugi::encoding_auto),
        name);
  return true;
}

bool Xml::read(pugi::xml_document& doc, const ZipArchive& archive, std::wstring_view name,
               std::vector<char>& buffer)
{
  std::unique_ptr<ZipArchive::Entry> entry = archive.open(name);
  if (!entry) return false;
  doc.reset();  // it may refer to the buffer still
  // Grown, never shrunk: the memory taken once serves every entry after.
  if (buffer.size() < std::max<std::size_t>(entry->size(), 1)) buffer.resize(entry->size() + 1);
  entry->read_all(buffer.data());
  check(doc.load_buffer_inplace(buffer.data(), entry->size(), ParseOptions, pugi::encoding_auto),
        name);
  return true;
}

void Xml::read(pugi::xml_document& doc, const Stream& stream)
{
  read(doc, stream.bytes(), stream.name());
}

void Xml::read(pugi::xml_document& doc, std::wstring_view text, std::wstring_view source)
{
  std::string utf8 = Encoding::wide_to_utf8(text);
  check(doc.load_buffer(utf8.data(), utf8.size(), ParseOptions, pugi::encoding_utf8), source);
}

void Xml::write(const pugi::xml_document& doc, std::vector<unsigned char>& bytes)
{
  // Counted first, so that a document of long texts (a log's curves) is written into memory
  // taken once at its size rather than grown by doubling and copying.
  struct Counter : pugi::xml_writer {
    std::size_t size = 0;
    void write(const void*, size_t n) override { size += n; }
  } counter;
  doc.save(counter, "\t", pugi::format_default, pugi::encoding_utf8);
  bytes.clear();
  reserve_mapped(bytes, counter.size);
  VectorWriter writer(bytes);
  doc.save(writer, "\t", pugi::format_default, pugi::encoding_utf8);
}

void Xml::write(const pugi::xml_document& doc, Stream& stream)
{
  write(doc, stream.bytes());
}

std::wstring Xml::to_str(const pugi::xml_node& node)
{
  StringWriter writer;
  node.print(writer, "\t", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
  return Encoding::utf8_to_wide(writer.out);
}

double Xml::read_attr(const pugi::xml_node& node, const char* name, double fallback)
{
  const pugi::xml_attribute attr = node.attribute(name);
  return attr ? read_number(node, attr, fallback) : fallback;
}

double Xml::read_number(const pugi::xml_node& node, const pugi::xml_attribute& attribute,
                        double fallback)
{
  // The empty text is how write_attr stores NaN: it reads back as NaN, not the fallback.
  std::wstring text = Encoding::utf8_to_wide(attribute.value());
  if (Str::trim(text).empty()) return std::numeric_limits<double>::quiet_NaN();
  double value = 0;
  if (Str::is_double(text, &value)) return value;
  if (NumberWatch* watch = NumberWatch::innermost())
    watch->unreadable(node, attribute.name(), attribute.value(), fallback);
  return fallback;
}

namespace {

thread_local Xml::NumberWatch* g_innermost_watch = nullptr;

}  // namespace

Xml::NumberWatch::NumberWatch() : m_outer(g_innermost_watch)
{
  g_innermost_watch = this;
}

Xml::NumberWatch::~NumberWatch()
{
  g_innermost_watch = m_outer;
}

Xml::NumberWatch* Xml::NumberWatch::innermost()
{
  return g_innermost_watch;
}

void Xml::NumberWatch::left_out(const pugi::xml_node& node)
{
  if (g_innermost_watch) g_innermost_watch->element_left_out(node);
}

std::wstring Xml::read_attr(const pugi::xml_node& node, const char* name,
                            const std::wstring& fallback)
{
  pugi::xml_attribute attr = node.attribute(name);
  return attr ? Encoding::utf8_to_wide(attr.value()) : fallback;
}

std::wstring Xml::read_attr(const pugi::xml_node& node, const char* name, const wchar_t* fallback)
{
  pugi::xml_attribute attr = node.attribute(name);
  return attr ? Encoding::utf8_to_wide(attr.value()) : std::wstring(fallback ? fallback : L"");
}

void Xml::write_attr(pugi::xml_node node, const char* name, double value)
{
  write_attr(node, name, std::wstring_view(Str::from_double(value, -1, false)));
}

void Xml::write_attr(pugi::xml_node node, const char* name, std::wstring_view text)
{
  if (!node) return;
  pugi::xml_attribute attr = node.attribute(name);
  if (!attr) attr = node.append_attribute(name);
  attr.set_value(Encoding::wide_to_utf8(text).c_str());
}

std::wstring Xml::read_text(const pugi::xml_node& node, const char* name)
{
  return Encoding::utf8_to_wide(node.child(name).text().get());
}

pugi::xml_node Xml::write_text(pugi::xml_node node, const char* name, std::wstring_view text)
{
  pugi::xml_node child = node.append_child(name);
  child.append_child(pugi::node_pcdata).set_value(Encoding::wide_to_utf8(text).c_str());
  return child;
}

std::wstring Xml::text(const pugi::xml_node& node)
{
  return Encoding::utf8_to_wide(node.text().get());
}

}  // namespace io
