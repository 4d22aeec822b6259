// The zip form of io::Storage, and io::ZipArchive, through libzip. Storages are read from
// and built in memory; entry names are only ever stream names.
#include <io/encoding.h>
#include <io/error.h>
#include <io/file.h>
#include <io/handle.h>
#include <io/library.h>
#include <io/memory.h>
#include <io/path.h>
#include <io/storage.h>
#include <io/str.h>
#include <io/translator.h>
#include <io/zip_archive.h>

#include "deflate.h"

#include <sys/stat.h>
#include <zip.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace io {

namespace {

// libzip is opened when the first zip package is read or written: a start needs none, and the
// library pulls in the cryptographic and compression libraries behind it.
struct ZipApi {
  decltype(&::zip_close) zip_close;
  decltype(&::zip_dir_add) zip_dir_add;
  decltype(&::zip_discard) zip_discard;
  decltype(&::zip_error_fini) zip_error_fini;
  decltype(&::zip_error_init) zip_error_init;
  decltype(&::zip_fclose) zip_fclose;
  decltype(&::zip_file_add) zip_file_add;
  decltype(&::zip_fopen_index) zip_fopen_index;
  decltype(&::zip_fread) zip_fread;
  decltype(&::zip_get_name) zip_get_name;
  decltype(&::zip_get_num_entries) zip_get_num_entries;
  decltype(&::zip_open_from_source) zip_open_from_source;
  decltype(&::zip_set_file_compression) zip_set_file_compression;
  decltype(&::zip_source_buffer_create) zip_source_buffer_create;
  decltype(&::zip_source_close) zip_source_close;
  decltype(&::zip_source_filep_create) zip_source_filep_create;
  decltype(&::zip_source_free) zip_source_free;
  decltype(&::zip_source_function) zip_source_function;
  decltype(&::zip_source_keep) zip_source_keep;
  decltype(&::zip_source_make_command_bitmap) zip_source_make_command_bitmap;
  decltype(&::zip_source_open) zip_source_open;
  decltype(&::zip_source_read) zip_source_read;
  decltype(&::zip_source_stat) zip_source_stat;
  decltype(&::zip_stat_index) zip_stat_index;
  decltype(&::zip_stat_init) zip_stat_init;
};

const ZipApi& libzip()
{
  // A missing function leaves the table unfilled: no call reaches a null pointer.
  static const LibraryTable<ZipApi> table(LIBZIP_SONAME, [](Library& l, ZipApi& a) {
    l.take(a.zip_close, "zip_close");
    l.take(a.zip_dir_add, "zip_dir_add");
    l.take(a.zip_discard, "zip_discard");
    l.take(a.zip_error_fini, "zip_error_fini");
    l.take(a.zip_error_init, "zip_error_init");
    l.take(a.zip_fclose, "zip_fclose");
    l.take(a.zip_file_add, "zip_file_add");
    l.take(a.zip_fopen_index, "zip_fopen_index");
    l.take(a.zip_fread, "zip_fread");
    l.take(a.zip_get_name, "zip_get_name");
    l.take(a.zip_get_num_entries, "zip_get_num_entries");
    l.take(a.zip_open_from_source, "zip_open_from_source");
    l.take(a.zip_set_file_compression, "zip_set_file_compression");
    l.take(a.zip_source_buffer_create, "zip_source_buffer_create");
    l.take(a.zip_source_close, "zip_source_close");
    l.take(a.zip_source_filep_create, "zip_source_filep_create");
    l.take(a.zip_source_free, "zip_source_free");
    l.take(a.zip_source_function, "zip_source_function");
    l.take(a.zip_source_keep, "zip_source_keep");
    l.take(a.zip_source_make_command_bitmap, "zip_source_make_command_bitmap");
    l.take(a.zip_source_open, "zip_source_open");
    l.take(a.zip_source_read, "zip_source_read");
    l.take(a.zip_source_stat, "zip_source_stat");
    l.take(a.zip_stat_index, "zip_stat_index");
    l.take(a.zip_stat_init, "zip_stat_init");
  });
  if (!table.get())
    throw Error(L"Zip packages cannot be read or written: %s",
                Encoding::utf8_to_wide(table.error()));
  return *table.get();
}

void discard(zip_t* zip)
{
  libzip().zip_discard(zip);
}

void close_file(zip_file_t* file)
{
  libzip().zip_fclose(file);
}

void free_source(zip_source_t* source)
{
  libzip().zip_source_free(source);
}

using ZipPtr = Handle<zip_t, discard>;
using ZipFilePtr = Handle<zip_file_t, close_file>;
using ZipSourcePtr = Handle<zip_source_t, free_source>;

[[noreturn]] void damaged(std::wstring_view source)
{
  if (source.empty()) throw Error(Translator::tr("Damaged zip package"));
  throw Error(Translator::tr("Damaged zip package '%s'"), source);
}

// Folders a slash-separated name opens, as add_stream and add_storage resolve it.
int folder_depth(std::wstring_view name)
{
  int depth = 0;
  bool in_part = false;
  for (wchar_t c : name) {
    if (c == L'/')
      in_part = false;
    else if (!in_part) {
      in_part = true;
      ++depth;
    }
  }
  return depth;
}

// The most deflate makes of one byte: a run is at least a bit or so per 258 bytes.
constexpr std::uint64_t MaxDeflateRatio = 1032;

// Whether the sizes the directory gives an entry are ones a file of file_size bytes can hold:
// its compressed bytes lie in the file, stored ones are no larger inflated, deflated ones no
// larger than deflate makes of them. Nothing is allocated on a size before this holds.
bool sizes_fit(const zip_stat_t& st, std::uint64_t file_size)
{
  if (!(st.valid & ZIP_STAT_COMP_SIZE) || !(st.valid & ZIP_STAT_COMP_METHOD)) return false;
  if (st.comp_size > file_size) return false;
  if (st.comp_method == ZIP_CM_STORE) return st.size <= st.comp_size;
  if (st.comp_method == ZIP_CM_DEFLATE) return st.size <= (st.comp_size + 1) * MaxDeflateRatio;
  return true;
}

// Opens the archive over src (file_size bytes), which it takes, and checks its directory as
// every reader must: each entry named and sized as the file can hold, no deeper than a storage
// loads, all of them together not too large. visit(index, name, size) gets each entry in order,
// folders (names ending in '/') included; it may read them through the archive given.
template <class Visit>
ZipPtr open_checked(ZipSourcePtr src, std::uint64_t file_size, std::wstring_view source,
                    Visit visit)
{
  zip_error_t error;
  libzip().zip_error_init(&error);
  ZipPtr zip(libzip().zip_open_from_source(src.get(), ZIP_RDONLY, &error));
  libzip().zip_error_fini(&error);
  if (!zip) damaged(source);
  src.release();  // the archive owns its source now

  zip_int64_t count = libzip().zip_get_num_entries(zip.get(), 0);
  std::size_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    libzip().zip_stat_init(&st);
    if (libzip().zip_stat_index(zip.get(), zip_uint64_t(i), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
      damaged(source);
    const char* raw = libzip().zip_get_name(zip.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    if (!raw) damaged(source);
    std::wstring name = Encoding::utf8_to_wide(raw);
    if (folder_depth(name) > Storage::MaxLoadDepth) damaged(source);
    const bool folder = !name.empty() && name.back() == L'/';
    if (!folder) {
      if (!sizes_fit(st, file_size))
        throw Error(Str::format(
            Translator::tr("Damaged zip package '%s': entry '%s' claims more than the file holds"),
            source, name));
      if (st.size > Storage::MaxLoadBytes - total)
        throw Error(Translator::tr("Zip package '%s' is too large"), source);
      total += std::size_t(st.size);
    }
    visit(zip.get(), zip_uint64_t(i), name, std::size_t(st.size));
  }
  return zip;
}

void read_zip(Storage& into, const std::vector<unsigned char>& bytes, std::wstring_view source)
{
  // Under 22 bytes there is no end record; libzip would take it as an empty archive.
  if (bytes.size() < 22) damaged(source);
  zip_error_t error;
  libzip().zip_error_init(&error);
  ZipSourcePtr src(libzip().zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error));
  libzip().zip_error_fini(&error);
  if (!src) damaged(source);

  Storage result(into.name());
  open_checked(std::move(src), bytes.size(), source,
               [&](zip_t* zip, zip_uint64_t index, const std::wstring& name, std::size_t size) {
                 if (!name.empty() && name.back() == L'/') {
                   if (name.find_first_not_of(L'/') != std::wstring::npos) result.add_storage(name);
                   return;
                 }
                 ZipFilePtr file(libzip().zip_fopen_index(zip, index, 0));
                 if (!file) damaged(source);
                 std::vector<unsigned char> data(size);
                 zip_int64_t got =
                     data.empty() ? 0 : libzip().zip_fread(file.get(), data.data(), size);
                 // One more read reaches the end, where libzip checks the CRC.
                 unsigned char extra;
                 if (got != zip_int64_t(size) || libzip().zip_fread(file.get(), &extra, 1) != 0)
                   damaged(source);
                 if (name.find_first_not_of(L'/') == std::wstring::npos) damaged(source);
                 result.add_stream(name, std::move(data));
               });
  into = std::move(result);
}

// A zip source over bytes deflated already: libzip writes them as they are, with the size and
// checksum they stand for, rather than deflating them again.
struct Reading {
  const detail::Deflated* deflated;
  std::size_t offset;
};

zip_int64_t deflated_source(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
  auto* reading = static_cast<Reading*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      reading->offset = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      const auto& bytes = reading->deflated->bytes;
      const std::size_t n = std::min<std::size_t>(length, bytes.size() - reading->offset);
      if (n) std::memcpy(data, bytes.data() + reading->offset, n);
      reading->offset += n;
      return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(data);
      libzip().zip_stat_init(st);
      st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
      st->size = reading->deflated->size;
      st->comp_size = reading->deflated->bytes.size();
      st->comp_method = reading->deflated->stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
      st->crc = reading->deflated->crc;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return 2 * sizeof(int);  // nothing fails here
    case ZIP_SOURCE_FREE:
      delete reading;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return libzip().zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                     ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                     ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      return -1;
  }
}

// The streams of a storage, deflated: packed ones as they are, others here (kept in made).
void add_entries(zip_t* zip, const Storage& storage, const std::string& prefix,
                 detail::Deflater& deflater, std::vector<std::unique_ptr<detail::Deflated>>& made)
{
  for (auto& stream : storage.streams()) {
    std::string name = prefix + Encoding::wide_to_utf8(stream->name());
    const detail::Deflated* deflated = stream->packed_bytes();
    if (!deflated) {
      made.push_back(
          std::make_unique<detail::Deflated>(deflater.deflate(stream->data(), stream->size())));
      deflated = made.back().get();
    }
    auto reading = std::make_unique<Reading>(Reading{deflated, 0});
    zip_source_t* src = libzip().zip_source_function(zip, deflated_source, reading.get());
    if (!src) throw Error(Translator::tr("Can't write zip stream '%s'"), stream->name());
    reading.release();  // the source frees it
    const zip_int64_t index =
        libzip().zip_file_add(zip, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      libzip().zip_source_free(src);
      throw Error(Translator::tr("Can't write zip stream '%s'"), stream->name());
    }
    // Stored bytes stay stored: libzip would deflate them again.
    if (deflated->stored &&
        libzip().zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0) < 0)
      throw Error(Translator::tr("Can't write zip stream '%s'"), stream->name());
  }
  for (auto& sub : storage.storages()) {
    std::string name = prefix + Encoding::wide_to_utf8(sub->name()) + "/";
    // Folders are implied by their entries; only an empty one needs its own.
    if (sub->empty() && libzip().zip_dir_add(zip, name.c_str(), ZIP_FL_ENC_UTF_8) < 0)
      throw Error(Translator::tr("Can't write zip stream '%s'"), sub->name());
    add_entries(zip, *sub, name, deflater, made);
  }
}

}  // namespace

void Storage::load_zip(const std::wstring& path)
{
  std::vector<unsigned char> bytes = File::read(path);
  read_zip(*this, bytes, path);
  m_name = path;
}

namespace {

// The storage as a zip through libzip, handed to piece() in parts as it is read out of
// libzip's buffer: for archives whose sizes need the zip64 records.
template <class Piece>
void write_zip_through_libzip(const Storage& storage, Piece piece)
{
  zip_error_t error;
  libzip().zip_error_init(&error);
  ZipSourcePtr out(libzip().zip_source_buffer_create(nullptr, 0, 0, &error));
  libzip().zip_error_fini(&error);
  if (!out) throw Error(Translator::tr("Can't create zip package"));
  libzip().zip_error_init(&error);
  ZipPtr zip(libzip().zip_open_from_source(out.get(), ZIP_TRUNCATE, &error));
  libzip().zip_error_fini(&error);
  if (!zip) throw Error(Translator::tr("Can't create zip package"));
  libzip().zip_source_keep(out.get());  // keep the bytes after zip_close
  {
    detail::Deflater deflater;
    std::vector<std::unique_ptr<detail::Deflated>> made;
    add_entries(zip.get(), storage, {}, deflater, made);
    if (libzip().zip_close(zip.get()) != 0) throw Error(Translator::tr("Can't create zip package"));
    zip.release();
  }
  zip_stat_t st;
  libzip().zip_stat_init(&st);
  if (libzip().zip_source_stat(out.get(), &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
      libzip().zip_source_open(out.get()) != 0)
    throw Error(Translator::tr("Can't create zip package"));
  std::vector<unsigned char> buffer(std::size_t(1) << 20);
  zip_uint64_t done = 0;
  while (done < st.size) {
    const zip_int64_t got = libzip().zip_source_read(out.get(), buffer.data(), buffer.size());
    if (got <= 0) break;
    piece(buffer.data(), std::size_t(got));
    done += zip_uint64_t(got);
  }
  libzip().zip_source_close(out.get());
  if (done != st.size) throw Error(Translator::tr("Can't create zip package"));
}

// One entry of a zip written directly: a stream's bytes as the file holds them, or a folder.
struct Written {
  std::string name;                        // UTF-8; a folder's ends in '/'
  const detail::Deflated* data = nullptr;  // null for a folder
  std::uint32_t offset = 0;                // of its local header
};

// The entries of a storage in the order libzip was given them: a folder's streams, then each
// sub-storage (its own entry only when empty, as its streams imply it) and what it holds.
void list_entries(const Storage& storage, const std::string& prefix, detail::Deflater& deflater,
                  std::vector<std::unique_ptr<detail::Deflated>>& made, std::vector<Written>& out)
{
  for (auto& stream : storage.streams()) {
    const detail::Deflated* deflated = stream->packed_bytes();
    if (!deflated) {
      made.push_back(
          std::make_unique<detail::Deflated>(deflater.deflate(stream->data(), stream->size())));
      deflated = made.back().get();
    }
    out.push_back({prefix + Encoding::wide_to_utf8(stream->name()), deflated});
  }
  for (auto& sub : storage.storages()) {
    std::string name = prefix + Encoding::wide_to_utf8(sub->name()) + "/";
    if (sub->empty()) out.push_back({name, nullptr});
    list_entries(*sub, name, deflater, made, out);
  }
}

void put16(std::string& out, unsigned value)
{
  out += char(value & 0xFF);
  out += char((value >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t value)
{
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// The time of a save in the form zip records it: local time, to two seconds.
std::pair<unsigned, unsigned> dos_time_now()
{
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  if (!localtime_r(&now, &t) || t.tm_year < 80) return {0, (1 << 5) | 1};  // 1980-01-01
  return {unsigned(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2),
          unsigned((t.tm_year - 80) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday)};
}

// The fields a local header and its directory record share, from "version needed" on.
void put_common(std::string& out, const Written& entry, std::pair<unsigned, unsigned> time)
{
  const bool ascii = std::all_of(entry.name.begin(), entry.name.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  const bool deflated = entry.data && !entry.data->stored;
  put16(out, 20);                  // version needed: deflate
  put16(out, ascii ? 0 : 0x0800);  // names that are not ASCII are marked UTF-8
  put16(out, deflated ? 8 : 0);
  put16(out, time.first);
  put16(out, time.second);
  put32(out, entry.data ? entry.data->crc : 0);
  put32(out, entry.data ? std::uint32_t(entry.data->bytes.size()) : 0);
  put32(out, entry.data ? std::uint32_t(entry.data->size) : 0);
  put16(out, unsigned(entry.name.size()));
  put16(out, 0);  // no extra field
}

// The storage as a zip, handed to piece() in parts: each stream's bytes as they are held, with
// a header before them and the directory after them all, as libzip writes a package.
template <class Piece>
void write_zip(const Storage& storage, Piece piece)
{
  // An empty package is the bare end record.
  if (storage.empty()) {
    unsigned char end[22] = {'P', 'K', 5, 6};
    piece(end, sizeof end);
    return;
  }
  detail::Deflater deflater;
  std::vector<std::unique_ptr<detail::Deflated>> made;
  std::vector<Written> entries;
  list_entries(storage, {}, deflater, made, entries);
  // Offsets and sizes past the 32-bit fields take the zip64 records, which libzip writes.
  constexpr std::uint64_t Limit = 0xFFFFFFFEu;
  std::uint64_t total = 0;
  for (const Written& entry : entries) {
    total += 30 + entry.name.size() + 46 + entry.name.size();
    if (entry.data) total += std::max<std::uint64_t>(entry.data->bytes.size(), entry.data->size);
  }
  if (total > Limit || entries.size() >= 0xFFFF) {
    write_zip_through_libzip(storage, piece);
    return;
  }
  const auto time = dos_time_now();
  std::uint64_t at = 0;
  std::string head;
  for (Written& entry : entries) {
    entry.offset = std::uint32_t(at);
    head.clear();
    put32(head, 0x04034b50);
    put_common(head, entry, time);
    head += entry.name;
    piece(reinterpret_cast<const unsigned char*>(head.data()), head.size());
    at += head.size();
    if (entry.data && !entry.data->bytes.empty()) {
      piece(entry.data->bytes.data(), entry.data->bytes.size());
      at += entry.data->bytes.size();
    }
  }
  std::string directory;
  for (const Written& entry : entries) {
    put32(directory, 0x02014b50);
    put16(directory, 3 << 8 | 20);  // made by: Unix, zip 2.0
    put_common(directory, entry, time);
    put16(directory, 0);  // no comment
    put16(directory, 0);  // disk
    put16(directory, 0);  // internal attributes
    // The Unix modes libzip gives: rw-rw-rw-, rwxrwxrwx for folders (with the DOS folder bit);
    // unpacking takes the user's umask off them.
    put32(directory, entry.data ? 0100666u << 16 : (040777u << 16) | 0x10);
    put32(directory, entry.offset);
    directory += entry.name;
  }
  const auto directory_size = std::uint32_t(directory.size());
  put32(directory, 0x06054b50);
  put16(directory, 0);
  put16(directory, 0);
  put16(directory, unsigned(entries.size()));
  put16(directory, unsigned(entries.size()));
  put32(directory, directory_size);
  put32(directory, std::uint32_t(at));
  put16(directory, 0);  // no comment
  piece(reinterpret_cast<const unsigned char*>(directory.data()), directory.size());
}

}  // namespace

std::vector<unsigned char> Storage::save_zip_data() const
{
  std::vector<unsigned char> bytes;
  write_zip(*this, [&bytes](const unsigned char* data, std::size_t size) {
    bytes.insert(bytes.end(), data, data + size);
  });
  return bytes;
}

void Storage::save_zip(const std::wstring& path) const
{
  // The archive passes to the file in pieces: a long log's is never held twice.
  FileWriter file(path);
  write_zip(*this,
            [&file](const unsigned char* data, std::size_t size) { file.write(data, size); });
  file.commit();
}

}  // namespace io

namespace io {

namespace {

// A name as Storage resolves it: its non-empty components joined by single slashes.
std::wstring entry_key(std::wstring_view name)
{
  std::wstring key;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find(L'/', start);
    if (end == std::wstring_view::npos) end = name.size();
    if (end > start) {
      if (!key.empty()) key += L'/';
      key.append(name.substr(start, end - start));
    }
    start = end + 1;
  }
  return key;
}

}  // namespace

ZipArchive::ZipArchive(const std::wstring& path) : m_path(path), m_zip(nullptr, nullptr)
{
  std::FILE* file = std::fopen(Path::to_native(path).c_str(), "rb");
  struct stat st {};
  if (!file || ::fstat(::fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) {
    if (file) std::fclose(file);
    throw Error(Translator::tr("Can't open file '%s'"), path);
  }
  // Under 22 bytes there is no end record; libzip would take it as an empty archive.
  if (st.st_size < 22) {
    std::fclose(file);
    damaged(path);
  }
  zip_error_t error;
  libzip().zip_error_init(&error);
  zip_source_t* src = libzip().zip_source_filep_create(file, 0, -1, &error);
  libzip().zip_error_fini(&error);
  if (!src) {
    std::fclose(file);
    damaged(path);
  }
  // The source owns the file now.
  ZipPtr zip = open_checked(ZipSourcePtr(src), std::uint64_t(st.st_size), path,
                            [&](zip_t*, zip_uint64_t index, const std::wstring& name, std::size_t) {
                              if (!name.empty() && name.back() == L'/') return;
                              std::wstring key = entry_key(name);
                              if (key.empty()) damaged(path);
                              if (m_entries.count(key) == 0) m_order.push_back(key);
                              m_entries[key] = std::uint64_t(index);
                            });
  for (const auto& entry : m_entries) m_unread.insert(entry.second);
  m_zip = decltype(m_zip)(zip.release(), discard);
}

ZipArchive::~ZipArchive() = default;

bool ZipArchive::contains(std::wstring_view name) const
{
  return m_entries.count(entry_key(name)) != 0;
}

const std::vector<std::wstring>& ZipArchive::names() const
{
  return m_order;
}

std::unique_ptr<ZipArchive::Entry> ZipArchive::open_index(std::uint64_t index) const
{
  const std::lock_guard<std::mutex> hold(m_lock);
  m_unread.erase(index);
  zip_stat_t st;
  libzip().zip_stat_init(&st);
  if (libzip().zip_stat_index(m_zip.get(), index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    damaged(m_path);
  zip_file_t* file = libzip().zip_fopen_index(m_zip.get(), index, 0);
  if (!file) damaged(m_path);
  return std::unique_ptr<Entry>(
      new Entry(m_zip.get(), index, file, std::size_t(st.size), m_path, m_lock));
}

std::unique_ptr<ZipArchive::Entry> ZipArchive::open(std::wstring_view name) const
{
  auto found = m_entries.find(entry_key(name));
  return found == m_entries.end() ? nullptr : open_index(found->second);
}

std::size_t ZipArchive::size(std::wstring_view name) const
{
  auto found = m_entries.find(entry_key(name));
  if (found == m_entries.end()) return 0;
  const std::lock_guard<std::mutex> hold(m_lock);
  zip_stat_t st;
  libzip().zip_stat_init(&st);
  if (libzip().zip_stat_index(m_zip.get(), found->second, 0, &st) != 0 ||
      !(st.valid & ZIP_STAT_SIZE))
    damaged(m_path);
  return std::size_t(st.size);
}

bool ZipArchive::read(std::wstring_view name, std::vector<unsigned char>& bytes) const
{
  std::unique_ptr<Entry> entry = open(name);
  if (!entry) return false;
  bytes.resize(entry->size());
  entry->read_all(bytes.data());
  return true;
}

void ZipArchive::check_unread(const std::vector<std::wstring>& except) const
{
  std::set<std::uint64_t> left;
  {
    const std::lock_guard<std::mutex> hold(m_lock);
    left = m_unread;
  }
  for (const std::wstring& name : except) {
    auto found = m_entries.find(entry_key(name));
    if (found != m_entries.end()) left.erase(found->second);
  }
  std::vector<char> buffer(1 << 16);
  for (std::uint64_t index : left) {
    std::unique_ptr<Entry> entry = open_index(index);
    while (entry->read(buffer.data(), buffer.size()) != 0) {
    }
  }
}

ZipArchive::Entry::Entry(zip* archive, std::uint64_t index, zip_file* file, std::size_t size,
                         const std::wstring& source, std::mutex& lock)
    : m_archive(archive), m_index(index), m_file(file), m_size(size), m_source(source), m_lock(lock)
{
}

void ZipArchive::Entry::read_all(void* buffer)
{
  zip_stat_t st;
  libzip().zip_stat_init(&st);
  std::unique_lock<std::mutex> hold(m_lock);
  const bool deflated = m_count == 0 && !m_done &&
                        libzip().zip_stat_index(m_archive, m_index, 0, &st) == 0 &&
                        (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_DEFLATE &&
                        (st.valid & ZIP_STAT_COMP_SIZE) && (st.valid & ZIP_STAT_CRC) &&
                        st.comp_size <= Storage::MaxLoadBytes;
  if (!deflated) {
    hold.unlock();  // read() takes its own turns
    auto* at = static_cast<unsigned char*>(buffer);
    for (std::size_t filled = m_count; filled < m_size;)
      filled += read(at + filled, m_size - filled);
    unsigned char end;
    read(&end, 1);  // reaches the end, where the checksum is checked
    return;
  }
  // Read whole before it is inflated: never zeroed first.
  const auto packed_size = std::size_t(st.comp_size);
  std::unique_ptr<unsigned char[]> packed(new unsigned char[std::max<std::size_t>(packed_size, 1)]);
  prefault(packed.get(), packed_size);
  {
    ZipFilePtr raw(libzip().zip_fopen_index(m_archive, m_index, ZIP_FL_COMPRESSED));
    if (!raw) damaged(m_source);
    for (std::size_t filled = 0; filled < packed_size;) {
      const zip_int64_t got =
          libzip().zip_fread(raw.get(), packed.get() + filled, packed_size - filled);
      if (got <= 0) damaged(m_source);
      filled += std::size_t(got);
    }
  }
  hold.unlock();
  if (!detail::inflate_into(packed.get(), packed_size, m_size, st.crc, buffer)) damaged(m_source);
  m_count = m_size;
  m_done = true;
}

ZipArchive::Entry::~Entry()
{
  const std::lock_guard<std::mutex> hold(m_lock);
  libzip().zip_fclose(m_file);
}

std::size_t ZipArchive::Entry::read(void* buffer, std::size_t size)
{
  if (m_done) return 0;
  const std::lock_guard<std::mutex> hold(m_lock);
  std::size_t want = std::min(size, m_size - m_count);
  if (want == 0) {
    // One more read reaches the end, where libzip checks the CRC.
    unsigned char extra;
    if (libzip().zip_fread(m_file, &extra, 1) != 0) damaged(m_source);
    m_done = true;
    return 0;
  }
  zip_int64_t got = libzip().zip_fread(m_file, buffer, want);
  if (got <= 0) damaged(m_source);  // shorter than its stored size, or no inflating it
  m_count += std::size_t(got);
  return std::size_t(got);
}

}  // namespace io
