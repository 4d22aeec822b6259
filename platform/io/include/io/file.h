#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

#include <io/encoding.h>
#include <io/fd.h>

namespace io {

// Whole-file access. Every failure throws io::Error naming the path.
class File {
 public:
  // Whether a regular file exists at path.
  static bool exists(const std::wstring& path);
  static std::uint64_t size(const std::wstring& path);
  static std::vector<unsigned char> read(const std::wstring& path);
  // Reads the file from start to end in pieces of at most piece bytes, so that a large file
  // is never held whole; on_piece gets each, in a buffer reused for the next.
  static void read_pieces(const std::wstring& path, std::size_t piece,
                          const std::function<void(std::string_view)>& on_piece);
  // Reads the first size bytes into buffer; throws when the file is shorter.
  static void read(const std::wstring& path, void* buffer, std::size_t size);
  // Replaces the file's contents through FileWriter: all or nothing, keeping what the file
  // was (mode, group, links). io::Error "Can't write file '<path>': <reason>" on failure.
  static void write(const std::wstring& path, const void* data, std::size_t size);
  static void write(const std::wstring& path, const std::vector<unsigned char>& data);

  // Renames the file to path + suffix, or with "-2", "-3" ... after it where that name is
  // taken, never over another file; the new path. A symbolic link stays: its target is
  // renamed, beside the target. io::Error with the reason when it cannot.
  static std::wstring keep_aside(const std::wstring& path, std::wstring_view suffix);
  // The system's reason for an errno value, as the messages of this layer give it
  // ("No space left on device"), translated.
  static std::wstring reason(int error);

  // Tests only (the program never calls it): the next write fails as a full disk would
  // (ENOSPC) after bytes bytes reached the new file, or with FaultAtRename just before the
  // new file would take the target's place. It applies once; NoFault clears it.
  // Root ignores file modes, so tests of safe saving cannot rely on chmod.
  static constexpr std::size_t NoFault = std::size_t(-1);
  static constexpr std::size_t FaultAtRename = std::size_t(-2);
  static void inject_write_fault(std::size_t bytes);

  // The whole file as text in encoding; a UTF-8 byte-order mark is dropped and makes
  // the text UTF-8 whatever encoding says.
  static std::wstring read_string(const std::wstring& path, const Encoding& encoding);
  // The whole file as text: UTF-8 when the bytes are UTF-8 (or carry its mark),
  // otherwise the ANSI code page.
  static std::wstring read_string(const std::wstring& path);
  // Replaces the file with text in encoding (no byte-order mark).
  static void write_string(const std::wstring& path, std::wstring_view text,
                           const Encoding& encoding);
};

// Replaces a file's contents as one step: the bytes go to a new file beside the target, which
// takes the target's place on commit(), so a failure or a kill half-way leaves the previous
// file whole. Where the file system offers unnamed files (O_TMPFILE) the new file has no name
// until commit; elsewhere it is a hidden ".<name>.XXXXXX.kerrin-save", and such files left by
// a killed save are removed at the file's next save (or at its next open, which names them). The
// file keeps what it was: its permission bits and, where the user may set them, its owner and group
// (else the group gets no more than others); a symbolic link is written through to its target. A
// file with other hard links, or owned by another user, must be written in place, so that every
// name sees the new contents: its old contents are first copied, durably, to a hidden backup beside
// it (".<name>.kerrin-backup"), then the new ones are copied over the file and synced, then the
// backup goes. A save killed in between leaves the backup, which backups_left() names and no later
// save overwrites (it takes "-2", "-3" ...), unless it holds the file's own bytes, when the next
// open removes it (remove_equal_backups); a write that fails in place puts the old contents back,
// or names the backup that keeps them. commit() syncs the file and its folder before it returns. A
// read-only file is refused. Every failure throws io::Error "Can't write file '<path>': <reason>";
// a writer not committed removes its new file.
class FileWriter {
 public:
  explicit FileWriter(const std::wstring& path);
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Appends bytes to the new contents.
  void write(const void* data, std::size_t size);
  // Makes the bytes written the file's contents, durably.
  void commit();

  // Tests only: where a write stands when the observer is called. Killing the process there
  // shows what a kill at that moment leaves.
  enum class Step {
    Created,   // the new file exists, empty
    Writing,   // after each piece of the bytes (pieces of at most 1 MiB)
    Synced,    // every byte written and synced, the file not yet named
    Linked,    // the unnamed file got its temporary name, not yet the target's
    Replaced,  // the new file has the target's name; its folder is not yet synced (in place:
               // the new contents are synced under every name, the backup not yet removed)
    BackedUp,  // in place: the old contents are whole in the backup, named and synced
    Copying,   // in place: after each piece of the new contents copied over the file
  };
  static void set_observer(void (*observer)(Step));
  // Tests only: whether unnamed files are used where offered (the default) or never, as on a
  // file system without them.
  static void use_unnamed_files(bool use);

  // The backups of path's previous contents that saves killed while they wrote it in place
  // left beside it (links followed, as a save follows them), oldest first; those of a save
  // still running are not among them. Each stays until the user removes it. Empty when the
  // folder cannot be read.
  static std::vector<std::wstring> backups_left(const std::wstring& path);
  // Removes those of the backups above that hold exactly the bytes of path's file (nothing of
  // it is lost with them): only our own, never another name of the file itself.
  static void remove_equal_backups(const std::wstring& path);
  // Removes those of the backups above that are older than path's file: a backup keeps the
  // modification time of the contents it holds, so the file was written after it, by the save
  // that made it or a later one. Call this only once the file was found whole; their paths.
  static std::vector<std::wstring> remove_older_backups(const std::wstring& path);
  // Removes the temporary files that killed saves of path left beside it (ours: our owner, our
  // pattern, no save holding them); their paths. A save removes them too, without a word;
  // call this only once the file itself was found whole.
  static std::vector<std::wstring> remove_stale_copies(const std::wstring& path);

 private:
  [[noreturn]] void fail(int error) const;
  [[noreturn]] void fail(const std::wstring& reason) const;
  // A new private file of the temporary pattern, locked, its name in name.
  Fd create_named(std::string& name) const;
  void keep_attributes();
  void replace();
  // Copies the contents of file (st its stat) to a new backup with its modification time,
  // durably; the backup's name in backup, its descriptor (holding its lock) the result.
  Fd keep_backup(int file, const struct stat& st, std::string& backup) const;
  void write_in_place();

  std::wstring m_path;  // as the caller named it, for messages
  std::string m_dir;    // the target's folder (links resolved)
  std::string m_name;   // the target's name in it
  Fd m_dir_fd;
  Fd m_fd;                // the new file, open for reading and writing
  std::string m_temp;     // its name in the folder while it has one
  bool m_exists = false;  // a file stands at the target
  struct Old {
    unsigned mode;
    unsigned uid, gid;
    bool in_place;  // other names or another owner: copied over in place
  } m_old{};
  std::size_t m_written = 0;
  std::size_t m_fault;
};

class Dir {
 public:
  static bool exists(const std::wstring& path);
};

}  // namespace io
