#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace io {

// A named byte stream of a Storage.
class Stream {
 public:
  explicit Stream(std::wstring name) : m_name(std::move(name)) {}

  const std::wstring& name() const { return m_name; }
  std::vector<unsigned char>& bytes() { return m_bytes; }
  const std::vector<unsigned char>& bytes() const { return m_bytes; }
  const unsigned char* data() const { return m_bytes.data(); }
  std::size_t size() const { return m_bytes.size(); }

  // Copies at most size bytes from offset into buffer; returns how many were copied
  // (never reads past the stream).
  std::size_t read(void* buffer, std::size_t size, std::size_t offset = 0) const;
  // Appends bytes.
  void write(const void* data, std::size_t size);

 private:
  std::wstring m_name;
  std::vector<unsigned char> m_bytes;
};

// A named folder of named byte streams and sub-storages, kept in the order added.
// A name with slashes ("rock/Sand/a.xml") names a stream inside sub-storages and
// resolves the same way when added, found, saved and loaded. Everything is held in
// memory; no name ever becomes a file-system path.
class Storage {
 public:
  explicit Storage(std::wstring name = {}) : m_name(std::move(name)) {}
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;
  Storage(Storage&&) noexcept = default;
  Storage& operator=(Storage&&) noexcept = default;
  ~Storage();

  const std::wstring& name() const { return m_name; }
  void set_name(std::wstring name) { m_name = std::move(name); }

  // Replace the contents with those of a zip file; the storage's name becomes path.
  // Damaged, truncated, empty or oversized archives throw io::Error; the storage is
  // unchanged then.
  void load_zip(const std::wstring& path);
  // The same from zip bytes in memory (the name is left as it is).
  void load_zip_data(const std::vector<unsigned char>& bytes);
  // Writes the contents as a zip file (sub-storages as folders), replacing the file.
  void save_zip(const std::wstring& path) const;
  std::vector<unsigned char> save_zip_data() const;
  // Replace the contents with the streams and storages of an OLE2 compound file; the
  // storage's name becomes path.
  void load_com(const std::wstring& path);
  // Replace the contents with those of a kvx layout file: an OLE2 compound file read as
  // load_com reads one.
  void load_kvx(const std::wstring& path);

  // An empty stream, or the existing one of that name emptied.
  Stream& add_stream(std::wstring_view name);
  Stream& add_stream(std::wstring_view name, std::size_t size, const void* bytes);
  Stream& add_stream(std::wstring_view name, std::vector<unsigned char> bytes);
  // A stream holding text as UTF-8 bytes.
  Stream& add_stream(std::wstring_view name, std::string_view utf8_text);
  // A new sub-storage, or the existing one of that name.
  Storage& add_storage(std::wstring_view name);

  // Null when absent.
  const Stream* find_stream(std::wstring_view name) const;
  Stream* find_stream(std::wstring_view name);
  const Storage* find_storage(std::wstring_view name) const;
  Storage* find_storage(std::wstring_view name);

  const std::vector<std::unique_ptr<Stream>>& streams() const { return m_streams; }
  const std::vector<std::unique_ptr<Storage>>& storages() const { return m_storages; }
  bool empty() const { return m_streams.empty() && m_storages.empty(); }
  void clear();

  // Upper bound of the bytes a load reads out of one container.
  static constexpr std::size_t MaxLoadBytes = std::size_t(1) << 30;
  // Upper bound of the folder levels a load accepts: storages nest by recursion.
  static constexpr int MaxLoadDepth = 64;

 private:
  Storage* parent_of(std::wstring_view name, std::wstring& leaf, bool create);
  const Storage* parent_of(std::wstring_view name, std::wstring& leaf) const;
  Storage* own_storage(std::wstring_view name);

  std::wstring m_name;
  std::vector<std::unique_ptr<Stream>> m_streams;
  std::vector<std::unique_ptr<Storage>> m_storages;
};

}  // namespace io
