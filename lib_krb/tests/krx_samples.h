#pragma once
// Helpers of the krx tests: files in a scratch folder, the streams of a saved container, and
// the process-wide newest version put back around each test.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gx/core/style.h>
#include <io/storage.h>
#include <io/xml.h>

#include <krb/document/document.h>
#include <krb/fmt/xml.h>
#include <krb/version/version.h>

#include <testing/testdata.h>

namespace samples {

// Version::max only grows while a process reads files: each test starts and ends with the
// running version, so no test sees another's files.
struct FreshVersionMax {
  FreshVersionMax() { krb::Version::max = krb::Version(); }
  ~FreshVersionMax() { krb::Version::max = krb::Version(); }
};

inline gx::Font font(const wchar_t* name, double size)
{
  gx::Font f;
  f.name = name;
  f.size = size;
  return f;
}

inline std::wstring scratch_file(const std::string& folder, const std::wstring& name)
{
  return (testing_support::scratch_dir(folder) / name).wstring();
}

inline io::Storage load_container(const std::wstring& path)
{
  io::Storage storage;
  storage.load_zip(path);
  return storage;
}

// Every stream of a storage with its full name, folders first-in-order as io lists them.
inline void list_streams(const io::Storage& storage, const std::wstring& prefix,
                         std::vector<std::pair<std::wstring, const io::Stream*>>& out)
{
  for (const auto& stream : storage.streams())
    out.emplace_back(prefix + stream->name(), stream.get());
  for (const auto& sub : storage.storages()) list_streams(*sub, prefix + sub->name() + L"/", out);
}

inline pugi::xml_document parse_stream(const io::Storage& storage, const std::wstring& name)
{
  pugi::xml_document xml;
  const io::Stream* stream = storage.find_stream(name);
  if (stream) io::Xml::read(xml, *stream);
  return xml;
}

// Replaces (or adds) a stream of a saved container by XML text, and saves it again.
inline void put_stream(const std::wstring& path, const std::wstring& name, const std::string& text)
{
  io::Storage storage = load_container(path);
  storage.add_stream(name, std::string_view(text));
  storage.save_zip(path);
}

}  // namespace samples

namespace samples {

// A container of the streams given (name, XML text), saved at path.
inline void make_container(const std::wstring& path,
                           const std::vector<std::pair<std::wstring, std::string>>& streams)
{
  io::Storage storage;
  for (const auto& [name, text] : streams) storage.add_stream(name, std::string_view(text));
  storage.save_zip(path);
}

// The version record of a file written by the running program.
inline std::string version_xml()
{
  return R"(<version><current programm="2" major="12" minor="8" date=""/><max programm="2" major="12" minor="8" date=""/></version>)";
}

}  // namespace samples

namespace samples {

// A block element's XML text read as a block of kind T; null (with a failure) for another kind.
template <class T>
std::unique_ptr<T> read_xml_as(const std::string& text, bool with_data = true)
{
  pugi::xml_document xml;
  io::Xml::read(xml, std::vector<unsigned char>(text.begin(), text.end()));
  std::unique_ptr<krb::Block> block = krb::fmt::Xml::read(xml.document_element(), with_data);
  T* kind = dynamic_cast<T*>(block.get());
  EXPECT_TRUE(kind) << text;
  if (!kind) return nullptr;
  block.release();
  return std::unique_ptr<T>(kind);
}

// The block written to its element and read back as kind T.
template <class T>
std::unique_ptr<T> xml_round_trip(const krb::Block& block, bool with_data = true)
{
  pugi::xml_document xml;
  pugi::xml_node node = xml.append_child("b");
  krb::fmt::Xml::write(node, block);
  std::unique_ptr<krb::Block> back = krb::fmt::Xml::read(node, with_data);
  T* kind = dynamic_cast<T*>(back.get());
  EXPECT_TRUE(kind);
  if (!kind) return nullptr;
  back.release();
  return std::unique_ptr<T>(kind);
}

}  // namespace samples
