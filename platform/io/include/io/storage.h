#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace io {

namespace detail {
struct Deflated;
class Deflater;
}  // namespace detail

// A named byte stream of a Storage. A stream on its way into a zip file may be packed: its
// bytes are then held deflated, as the file will hold them, and inflated again only if they
// are asked for.
class Stream {
 public:
  explicit Stream(std::wstring name);
  ~Stream();
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  const std::wstring& name() const { return m_name; }
  std::vector<unsigned char>& bytes();
  const std::vector<unsigned char>& bytes() const;
  const unsigned char* data() const { return bytes().data(); }
  std::size_t size() const;

  // Copies at most size bytes from offset into buffer; returns how many were copied
  // (never reads past the stream).
  std::size_t read(void* buffer, std::size_t size, std::size_t offset = 0) const;
  // Appends bytes.
  void write(const void* data, std::size_t size);

  // Deflates the bytes now and keeps only that form.
  void pack();
  // The same with a compressor that packs one stream after the other.
  void pack(detail::Deflater& deflater);
  bool packed() const { return m_packed != nullptr; }
  // The deflated form of a packed stream; null for one that is not.
  const detail::Deflated* packed_bytes() const { return m_packed.get(); }

 private:
  void unpack() const;

  std::wstring m_name;
  mutable std::vector<unsigned char> m_bytes;
  mutable std::unique_ptr<detail::Deflated> m_packed;
};

// Packs streams on other threads while their storage is still being filled, so that a writer
// of large streams need not wait for each to be deflated: a stream handed over is packed in
// the background and must not be touched until wait() returns. At most as many streams as
// there are threads are in hand at once (pack() waits for room), which bounds the memory
// they hold. The threads live from construction to destruction, which waits for them.
class StreamPacker {
 public:
  // threads: 0 packs each stream at once in pack(), on the caller's thread.
  explicit StreamPacker(unsigned threads);
  ~StreamPacker();
  StreamPacker(const StreamPacker&) = delete;
  StreamPacker& operator=(const StreamPacker&) = delete;

  void pack(Stream& stream);
  // The same, the stream first filled by fill(stream) on the thread that packs it: writing
  // out a large XML document takes as long as deflating it. fill must touch nothing else
  // the caller goes on using.
  void pack(Stream& stream, std::function<void(Stream&)> fill);
  // Waits until every stream handed over is packed; rethrows the first failure.
  void wait();

  // What a writer of long documents uses: a thread for each processor the process may run on
  // (io::processors()), none when there is only one.
  static unsigned default_threads();

 private:
  struct State;
  std::unique_ptr<State> m_state;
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
  // unchanged then. Every size the directory gives is checked against the file before
  // anything is allocated on it: one the file cannot hold is "Damaged zip package '%s':
  // entry '%s' claims more than the file holds" (compound files: "Damaged compound document
  // '%s': entry '%s' ...").
  void load_zip(const std::wstring& path);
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
