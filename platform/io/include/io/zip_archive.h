#pragma once
// A zip file read where it lies: an entry is inflated only when asked for, whole or in
// pieces, so a large entry read once is never held whole (Storage::load_zip holds every
// entry). The file stays open while the archive lives. Names resolve as Storage resolves
// stream names: empty components are dropped, and of two entries of one name the later
// counts.
//
// Entries may be opened and read from several threads at once: the calls into libzip take
// turns, and read_all inflates outside them, so whole entries inflate side by side.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct zip;
struct zip_file;

namespace io {

class ZipArchive {
 public:
  // Opens the file and checks its directory as Storage::load_zip does: "Can't open file
  // '%s'", "Damaged zip package '%s'", "Damaged zip package '%s': entry '%s' claims more than
  // the file holds", "Zip package '%s' is too large".
  explicit ZipArchive(const std::wstring& path);
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;
  ~ZipArchive();

  const std::wstring& path() const { return m_path; }
  bool contains(std::wstring_view name) const;
  // The names of the entries (folders left out), each as contains() finds it, in the order
  // in which the archive first gives each name, as a loaded storage orders its streams.
  const std::vector<std::wstring>& names() const;

  // One entry read from its start. Raises "Damaged zip package '%s'" when its data does
  // not inflate to its stored size and checksum; the pieces given before stay given.
  class Entry {
   public:
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry();

    // The stored (inflated) size.
    std::size_t size() const { return m_size; }
    // Copies up to size bytes (size > 0) into buffer; 0 once the entry has ended and its
    // checksum was found right.
    std::size_t read(void* buffer, std::size_t size);
    // The whole entry into buffer (size() bytes), its checksum checked, when nothing of it
    // was read yet: a deflated entry is inflated at once, several times faster than in pieces.
    void read_all(void* buffer);

   private:
    friend class ZipArchive;
    Entry(zip* archive, std::uint64_t index, zip_file* file, std::size_t size,
          const std::wstring& source, std::mutex& lock);

    zip* m_archive;
    std::uint64_t m_index;
    zip_file* m_file;
    std::size_t m_size;
    std::size_t m_count = 0;
    bool m_done = false;
    const std::wstring& m_source;
    std::mutex& m_lock;  // the archive's
  };

  // The entry of that name opened for reading; null when there is none.
  std::unique_ptr<Entry> open(std::wstring_view name) const;
  // The stored size of the entry of that name; 0 when there is none.
  std::size_t size(std::wstring_view name) const;
  // The whole entry; false when there is none.
  bool read(std::wstring_view name, std::vector<unsigned char>& bytes) const;
  // Inflates each entry that was never opened, except those of the names given, so that
  // damage anywhere in the package shows now as it does when the package is loaded whole.
  void check_unread(const std::vector<std::wstring>& except) const;

 private:
  std::unique_ptr<Entry> open_index(std::uint64_t index) const;

  std::wstring m_path;
  std::unique_ptr<zip, void (*)(zip*)> m_zip;
  // Entries by name (see key), each the index of the last entry of that name.
  std::map<std::wstring, std::uint64_t> m_entries;
  // Their names in order of first appearance.
  std::vector<std::wstring> m_order;
  // Indexes of the entries never opened.
  mutable std::set<std::uint64_t> m_unread;
  // Held around every call into libzip and every use of m_unread.
  mutable std::mutex m_lock;
};

}  // namespace io
