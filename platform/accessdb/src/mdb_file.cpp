#include "mdb_file.h"

// glib first: mdbtools.h uses its types without including it in C++.
#include <glib.h>
#include <iconv.h>
#include <mdbtools.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include <io/calendar.h>
#include <io/encoding.h>
#include <io/handle.h>
#include <io/library.h>
#include <io/str.h>

#include "accessdb/access.h"

namespace accessdb {
namespace {

using Error = std::runtime_error;

constexpr int OffsetMask = 0x1fff;  // row offsets carry flags in their top bits

// ---- text -----------------------------------------------------------------------------

// The key under which texts compare and group: without regard to case, Cyrillic included.
std::wstring fold(const std::string& utf8)
{
  return io::Str::to_lower(io::Encoding::utf8_to_wide(utf8));
}

bool equal_nocase(const std::string& a, const std::string& b)
{
  return a == b ||
         io::Str::equal_nocase(io::Encoding::utf8_to_wide(a), io::Encoding::utf8_to_wide(b));
}

std::optional<double> parse_number(const std::string& text)
{
  double value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  auto [end, ec] = std::from_chars(first, last, value);
  if (first == last || ec != std::errc() || end != last) return std::nullopt;
  return value;
}

// Days since 1899-12-30 (the fraction, always counted forward, is the time of day) as
// "YYYY-MM-DD HH:MM:SS". The days go through the proleptic Gregorian calendar, so years
// before 1900 and up to 9999 come out right.
std::string date_text(double value)
{
  if (!std::isfinite(value) || std::fabs(value) > 1e8) return std::string();
  double whole = std::trunc(value);
  long long days = static_cast<long long>(whole);
  long long seconds = std::llround(std::fabs(value - whole) * 86400.0);
  if (seconds >= 86400) {
    seconds -= 86400;
    days += 1;
  }
  // 1899-12-30 is 25569 days before 1970-01-01.
  const auto [year, month, day] = io::Calendar::from_days(days - 25569);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day,
                int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
  return buf;
}

// A number as a whole number; 0 for one that no 64-bit integer holds (a damaged file may
// declare any column type).
std::int64_t whole(double value)
{
  return std::isfinite(value) && std::fabs(value) < 9e18 ? std::int64_t(value) : 0;
}

// ---- libmdb handles -------------------------------------------------------------------

// libmdb is opened when the first database is: a start needs none.
struct MdbApi {
  decltype(&::mdb_close) mdb_close;
  decltype(&::mdb_col_to_string) mdb_col_to_string;
  decltype(&::mdb_crack_row) mdb_crack_row;
  decltype(&::mdb_fetch_row) mdb_fetch_row;
  decltype(&::mdb_find_pg_row) mdb_find_pg_row;
  decltype(&::mdb_find_row) mdb_find_row;
  decltype(&::mdb_free_tabledef) mdb_free_tabledef;
  decltype(&::mdb_get_int32) mdb_get_int32;
  decltype(&::mdb_iconv_close) mdb_iconv_close;
  decltype(&::mdb_iconv_init) mdb_iconv_init;
  decltype(&::mdb_numeric_to_string) mdb_numeric_to_string;
  decltype(&::mdb_open) mdb_open;
  decltype(&::mdb_read_columns) mdb_read_columns;
  decltype(&::mdb_read_table) mdb_read_table;
  decltype(&::mdb_rewind_table) mdb_rewind_table;
  decltype(&::mdb_uuid_to_string) mdb_uuid_to_string;
};

const MdbApi& libmdb()
{
  // A missing function leaves the table unfilled: no call reaches a null pointer.
  static const io::LibraryTable<MdbApi> table(MDB_SONAME, [](io::Library& l, MdbApi& a) {
    l.take(a.mdb_close, "mdb_close");
    l.take(a.mdb_col_to_string, "mdb_col_to_string");
    l.take(a.mdb_crack_row, "mdb_crack_row");
    l.take(a.mdb_fetch_row, "mdb_fetch_row");
    l.take(a.mdb_find_pg_row, "mdb_find_pg_row");
    l.take(a.mdb_find_row, "mdb_find_row");
    l.take(a.mdb_free_tabledef, "mdb_free_tabledef");
    l.take(a.mdb_get_int32, "mdb_get_int32");
    l.take(a.mdb_iconv_close, "mdb_iconv_close");
    l.take(a.mdb_iconv_init, "mdb_iconv_init");
    l.take(a.mdb_numeric_to_string, "mdb_numeric_to_string");
    l.take(a.mdb_open, "mdb_open");
    l.take(a.mdb_read_columns, "mdb_read_columns");
    l.take(a.mdb_read_table, "mdb_read_table");
    l.take(a.mdb_rewind_table, "mdb_rewind_table");
    l.take(a.mdb_uuid_to_string, "mdb_uuid_to_string");
  });
  if (!table.get()) throw Error("Access databases cannot be read: " + table.error());
  return *table.get();
}

void free_table(MdbTableDef* table)
{
  libmdb().mdb_free_tabledef(table);
}

using TablePtr = io::Handle<MdbTableDef, free_table>;
using GText = io::Handle<char, g_free>;

// Sets an environment variable for the life of the object (libmdb reads its charsets there).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : m_name(name)
  {
    if (const char* old = std::getenv(name)) m_old = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv()
  {
    if (m_old)
      setenv(m_name, m_old->c_str(), 1);
    else
      unsetenv(m_name);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

bool charset_known(const std::string& name)
{
  iconv_t cd = iconv_open("UTF-8", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}

// Texts out of libmdb as UTF-8; Jet 3 bytes in the code page the file declares (1251 when
// it declares none or one that iconv does not know).
void use_utf8(MdbHandle* mdb)
{
  std::string jet3 = "CP1251";
  if (mdb->f->code_page != 0 && charset_known("CP" + std::to_string(mdb->f->code_page)))
    jet3 = "CP" + std::to_string(mdb->f->code_page);
  ScopedEnv target("MDBICONV", "UTF-8");
  ScopedEnv source("MDB_JET3_CHARSET", jet3);
  libmdb().mdb_iconv_close(mdb);
  libmdb().mdb_iconv_init(mdb);
}

// libmdb opens any file, even an empty one: look for the engine's signature first.
void check_signature(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error("Cannot open '" + path + "'");
  char head[20] = {};
  in.read(head, sizeof head);
  std::string id(head + 4, in.gcount() >= 19 ? 15 : 0);
  if (id != "Standard Jet DB" && id != "Standard ACE DB")
    throw Error("'" + path + "' is not an Access database");
}

// libmdb writes its warnings ("offset ... is beyond EOF", one per page of a cut file) to the
// C streams, which are the program's, not its user's. While it runs they go nowhere: the
// streams are swapped for a sink, which the system's one thread makes safe, and the
// sanitizers, which write to the descriptor, still reach it.
class LibraryMessagesOff {
 public:
  LibraryMessagesOff() : m_err(stderr), m_out(stdout)
  {
    if (FILE* nowhere = sink()) stderr = stdout = nowhere;
  }
  ~LibraryMessagesOff()
  {
    stderr = m_err;
    stdout = m_out;
  }
  LibraryMessagesOff(const LibraryMessagesOff&) = delete;
  LibraryMessagesOff& operator=(const LibraryMessagesOff&) = delete;

 private:
  static FILE* sink()
  {
    static FILE* const nowhere = [] {
      cookie_io_functions_t io{};
      io.write = [](void*, const char*, size_t size) { return ssize_t(size); };
      return fopencookie(nullptr, "w", io);
    }();
    return nowhere;
  }

  FILE* m_err;
  FILE* m_out;
};

// ---- column values --------------------------------------------------------------------

enum class Kind {
  Boolean,
  Byte,
  Integer,
  Long,
  Single,
  Double,
  Currency,
  DateTime,
  Text,
  Memo,
  Numeric,
  Guid,
  Binary
};

// What the layer knows of each column type: its kind, the type code callers see, and the
// bytes a value takes in a row (0 for types of varying size).
struct ColumnKind {
  int mdb_type;
  Kind kind;
  int type_code;
  int fixed_size;
};

constexpr ColumnKind ColumnKinds[] = {
    {MDB_BOOL, Kind::Boolean, TYPE_BOOLEAN, 0},
    {MDB_BYTE, Kind::Byte, TYPE_INTEGER, 1},
    {MDB_INT, Kind::Integer, TYPE_INTEGER, 2},
    {MDB_LONGINT, Kind::Long, TYPE_INTEGER, 4},
    {MDB_COMPLEX, Kind::Long, TYPE_INTEGER, 4},
    {MDB_FLOAT, Kind::Single, TYPE_SINGLE, 4},
    {MDB_DOUBLE, Kind::Double, TYPE_DOUBLE, 8},
    {MDB_MONEY, Kind::Currency, TYPE_CURRENCY, 8},
    {MDB_DATETIME, Kind::DateTime, TYPE_DATETIME, 8},
    {MDB_TEXT, Kind::Text, TYPE_TEXT, 0},
    {MDB_MEMO, Kind::Memo, TYPE_TEXT, 0},
    {MDB_NUMERIC, Kind::Numeric, TYPE_NUMERIC, 17},
    {MDB_REPID, Kind::Guid, TYPE_GUID, 16},
};
// Any other type (binary, OLE objects and types this layer does not know).
constexpr ColumnKind OtherColumn{-1, Kind::Binary, TYPE_BINARY, 0};

const ColumnKind& column_kind(int mdb_type)
{
  for (const ColumnKind& c : ColumnKinds)
    if (c.mdb_type == mdb_type) return c;
  return OtherColumn;
}

bool is_text(Kind kind)
{
  return kind == Kind::Text || kind == Kind::Memo;
}

// Kinds whose values compare and sort as numbers.
bool is_numeric(Kind kind)
{
  return !is_text(kind) && kind != Kind::Guid && kind != Kind::Binary;
}

// One value of a row, read from the raw bytes (never from libmdb's locale-bound texts).
struct Value {
  bool null = true;
  double number = 0;  // numeric kinds
  std::string text;   // what access_query_value gives
};

class RowReader {
 public:
  RowReader(MdbHandle* mdb, MdbTableDef* table)
      : m_mdb(mdb), m_table(table), m_fields(table->num_cols)
  {
  }

  // Cracks the row that mdb_fetch_row has just passed; false for a row it cannot read.
  bool crack()
  {
    int start = 0;
    size_t size = 0;
    if (libmdb().mdb_find_row(m_mdb, int(m_table->cur_row) - 1, &start, &size) != 0) return false;
    start &= OffsetMask;
    return libmdb().mdb_crack_row(m_table, start, size, m_fields.data()) >= 0;
  }

  Value value(unsigned column)
  {
    auto* col = static_cast<MdbColumn*>(g_ptr_array_index(m_table->columns, column));
    const MdbField& field = m_fields[column];
    const ColumnKind& column_type = column_kind(col->col_type);
    const Kind kind = column_type.kind;
    Value v;
    if (kind == Kind::Boolean) {
      // A Boolean lives in the row's null mask: a set bit is true.
      v.null = false;
      v.number = field.is_null ? 0 : 1;
      v.text = field.is_null ? "0" : "1";
      return v;
    }
    if (field.is_null) return v;
    // A value whose bytes do not lie inside the page reads as NULL.
    const int need = column_type.fixed_size;
    if (need > 0 &&
        !(field.start >= 0 && field.siz >= need && field.start + need <= int(sizeof m_mdb->pg_buf)))
      return v;
    v.null = false;
    switch (kind) {
      case Kind::Byte:
      case Kind::Integer:
      case Kind::Long: {
        long long n = kind == Kind::Byte      ? static_cast<long long>(le(field, 1))
                      : kind == Kind::Integer ? std::int16_t(le(field, 2))
                                              : std::int32_t(le(field, 4));
        v.number = double(n);
        char buf[32];
        v.text.assign(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
        break;
      }
      case Kind::Single: {
        std::uint32_t u = std::uint32_t(le(field, 4));
        float f;
        std::memcpy(&f, &u, sizeof f);
        v.number = f;
        v.text = io::Str::number_text(f);
        break;
      }
      case Kind::Double:
      case Kind::DateTime: {
        std::uint64_t u = le(field, 8);
        std::memcpy(&v.number, &u, sizeof v.number);
        v.text = kind == Kind::DateTime ? date_text(v.number) : io::Str::number_text(v.number);
        break;
      }
      case Kind::Currency:
        v.number = double(std::int64_t(le(field, 8))) / 10000.0;
        v.text = io::Str::number_text(v.number);
        break;
      case Kind::Text:
        v.text = library_text(field.start, field.siz, MDB_TEXT);
        break;
      case Kind::Memo:
        v.text = memo_text(field);
        break;
      case Kind::Numeric: {
        GText text(
            libmdb().mdb_numeric_to_string(m_mdb, field.start, col->col_scale, col->col_prec));
        v.text = text ? text.get() : "";
        v.number = parse_number(v.text).value_or(NAN);
        break;
      }
      case Kind::Guid: {
        GText text(libmdb().mdb_uuid_to_string(m_mdb->pg_buf, field.start));
        v.text = text ? text.get() : "";
        break;
      }
      default:
        break;  // binary data has no text
    }
    return v;
  }

 private:
  // A little-endian number of count bytes at the field's start.
  std::uint64_t le(const MdbField& field, int count) const
  {
    std::uint64_t u = 0;
    for (int i = count - 1; i >= 0; --i) u = (u << 8) | m_mdb->pg_buf[field.start + i];
    return u;
  }

  std::string library_text(int start, int size, int type)
  {
    if (size <= 0 || start < 0 || start + size > int(sizeof m_mdb->pg_buf)) return std::string();
    GText text(libmdb().mdb_col_to_string(m_mdb, m_mdb->pg_buf, start, type, size));
    return text ? std::string(text.get()) : std::string();
  }

  // libmdb follows the pieces of a memo stored over several pages until the chain ends or
  // the memo is full; a damaged chain that loops through empty pieces would never end. Walk
  // it first as libmdb will, and refuse a piece met twice.
  bool chain_ends(std::uint32_t length, std::uint32_t pg_row)
  {
    std::set<std::uint32_t> seen;
    std::size_t total = 0;
    do {  // libmdb reads the first piece even where the chain starts at 0
      if (!seen.insert(pg_row).second) return false;
      void* buf = nullptr;
      int start = 0;
      size_t size = 0;
      if (libmdb().mdb_find_pg_row(m_mdb, int(pg_row), &buf, &start, &size) != 0 || size < 4)
        return true;
      if (total + size - 4 > length) return true;
      total += size - 4;
      pg_row = std::uint32_t(libmdb().mdb_get_int32(buf, start));
    } while (pg_row != 0);
    return true;
  }

  // libmdb converts a memo into a buffer of its bind size: make room for the whole text.
  std::string memo_text(const MdbField& field)
  {
    if (field.siz < MDB_MEMO_OVERHEAD || field.start < 0 ||
        field.start + field.siz > int(sizeof m_mdb->pg_buf))
      return std::string();
    std::uint32_t header = std::uint32_t(libmdb().mdb_get_int32(m_mdb->pg_buf, field.start));
    std::uint32_t stored = header & 0x3fffffffu;
    if ((header & 0xff000000u) == 0 &&
        !chain_ends(stored, std::uint32_t(libmdb().mdb_get_int32(m_mdb->pg_buf, field.start + 4))))
      return std::string();
    constexpr std::size_t MaxBytes = std::size_t(64) << 20;
    std::size_t want = std::min<std::size_t>(std::size_t(stored) * 3 + 64, MaxBytes);
    std::size_t saved = m_mdb->bind_size;
    m_mdb->bind_size = std::max(saved, want);
    std::string text = library_text(field.start, field.siz, MDB_MEMO);
    m_mdb->bind_size = saved;
    return text;
  }

  MdbHandle* m_mdb;
  MdbTableDef* m_table;
  std::vector<MdbField> m_fields;
};

// Whether a value meets "column = literal". Texts compare without regard to case; a
// number literal compares with the value's number (in single precision for Single).
bool matches(const Value& v, Kind kind, const Condition& c)
{
  if (v.null) return false;
  if (c.is_text) {
    if (kind == Kind::Binary) return false;
    return equal_nocase(v.text, c.text);
  }
  if (kind == Kind::Single) return static_cast<float>(c.number) == static_cast<float>(v.number);
  if (is_numeric(kind)) return c.number == v.number;
  if (is_text(kind)) {
    auto n = parse_number(v.text);
    return n && *n == c.number;
  }
  return false;
}

// Orders numbers with NaN as one value after all others, so a map stays well-formed.
struct NumberLess {
  bool operator()(double a, double b) const
  {
    if (std::isnan(a)) return false;
    return std::isnan(b) || a < b;
  }
};

std::optional<unsigned> column_index(MdbTableDef* table, const std::string& name)
{
  for (unsigned i = 0; i < table->num_cols; ++i) {
    auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
    if (equal_nocase(col->name, name)) return i;
  }
  return std::nullopt;
}

unsigned find_column(MdbTableDef* table, const std::string& name)
{
  if (auto i = column_index(table, name)) return *i;
  throw Error("Column '" + name + "' not found in table '" + table->name + "'");
}

// Reads a table's definition and columns; null when libmdb cannot, or when what it read
// would send its row scan out of bounds (an empty usage map is dereferenced, a short one
// read past its end; index counts beyond any real table overflow its column offsets).
TablePtr open_table(MdbCatalogEntry* entry)
{
  TablePtr table(libmdb().mdb_read_table(entry));
  if (!table) return nullptr;
  const unsigned char* map = table->usage_map;
  if (!map || table->map_sz < 1 || (map[0] == 0 && table->map_sz < 5)) return nullptr;
  constexpr unsigned MaxCount = 4096;
  if (table->num_cols > MaxCount || table->num_real_idxs > MaxCount) return nullptr;
  if (!libmdb().mdb_read_columns(table.get())) return nullptr;
  return table;
}

MdbColumn* column_at(MdbTableDef* table, unsigned i)
{
  return static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
}

}  // namespace

// ---- the file under libmdb ------------------------------------------------------------

// The file as libmdb reads it. Left alone, libmdb skips a page past the end of the file with
// a warning and reads a short page as zeros, so a cut file reads as a smaller database
// without an error. Its stream is swapped for this one, which reports no end of its own, so
// that every page libmdb asks for comes here: a page the file does not hold fails the read,
// and check() raises the error once libmdb returns.
class PageSource {
 public:
  PageSource(int descriptor, const std::string& path, std::size_t page_size)
      : m_descriptor(descriptor), m_path(path), m_page_size(page_size), m_buffer(page_size)
  {
  }
  ~PageSource() { ::close(m_descriptor); }
  PageSource(const PageSource&) = delete;
  PageSource& operator=(const PageSource&) = delete;

  // A new stream over the file, closed by libmdb.
  FILE* open_stream()
  {
    cookie_io_functions_t io{};
    io.read = &PageSource::read;
    io.seek = &PageSource::seek;
    io.close = [](void*) { return 0; };  // the descriptor is the source's
    FILE* stream = fopencookie(this, "r", io);
    if (!stream) throw Error("Cannot open '" + m_path + "'");
    // A buffer of one page, so each read asks for the page libmdb wants: a larger one would
    // read ahead past the last page of a whole file, none at all byte by byte.
    if (std::setvbuf(stream, m_buffer.data(), _IOFBF, m_buffer.size()) != 0) {
      std::fclose(stream);
      throw Error("Cannot open '" + m_path + "'");
    }
    return stream;
  }

  // Raises the error of a page read past the end, after forgetting it and what libmdb
  // keeps of the failed read, so that the next statement reads afresh.
  void check(MdbHandle* mdb)
  {
    if (!m_missing) return;
    const off64_t page = *m_missing / off64_t(m_page_size);
    m_missing.reset();
    std::clearerr(mdb->f->stream);
    mdb->cur_pg = 0;  // page 0 is never taken from the cache
    throw Error("'" + m_path + "' is cut short: page " + std::to_string(page) +
                " lies past its end");
  }

 private:
  static ssize_t read(void* cookie, char* buffer, size_t size)
  {
    auto* source = static_cast<PageSource*>(cookie);
    size_t done = 0;
    while (done < size) {
      ssize_t got = ::pread(source->m_descriptor, buffer + done, size - done,
                            source->m_position + off64_t(done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += size_t(got);
    }
    if (done < size) {
      if (!source->m_missing) source->m_missing = source->m_position;
      errno = EIO;
      return -1;
    }
    source->m_position += off64_t(done);
    return ssize_t(done);
  }

  static int seek(void* cookie, off64_t* offset, int whence)
  {
    // Beyond any page number a file can hold, so libmdb never stops short by itself.
    constexpr off64_t NoEnd = off64_t(1) << 60;
    auto* source = static_cast<PageSource*>(cookie);
    off64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? source->m_position : NoEnd;
    if (*offset < -base || *offset > NoEnd) {
      errno = EINVAL;
      return -1;
    }
    source->m_position = *offset = base + *offset;
    return 0;
  }

  int m_descriptor;
  std::string m_path;
  std::size_t m_page_size;
  std::vector<char> m_buffer;  // the stream's
  off64_t m_position = 0;
  std::optional<off64_t> m_missing;  // where the first read past the end began
};

namespace {

// Runs f inside libmdb with its messages off. A page that libmdb asked for past the end of
// the file turns whatever f gave or raised into the error that says so.
template <class F>
auto reading(PageSource& pages, MdbHandle* mdb, F f) -> decltype(f())
{
  LibraryMessagesOff quiet;
  try {
    if constexpr (std::is_void_v<decltype(f())>) {
      f();
      pages.check(mdb);
    } else {
      auto result = f();
      pages.check(mdb);
      return result;
    }
  } catch (...) {
    pages.check(mdb);
    throw;
  }
}

}  // namespace

struct MdbFile::Handle {
  explicit Handle(MdbHandle* m_mdb) : mdb(m_mdb) {}
  ~Handle() { libmdb().mdb_close(mdb); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  MdbHandle* mdb;
};

struct MdbFile::Entry {
  std::string name;
  MdbCatalogEntry entry{};  // what libmdb reads the table through
};

MdbFile::MdbFile(const std::string& path)
{
  check_signature(path);
  LibraryMessagesOff quiet;
  MdbHandle* mdb = libmdb().mdb_open(path.c_str(), MDB_NOFLAGS);
  if (!mdb) throw Error("Cannot open '" + path + "'");
  m_mdb = std::make_unique<Handle>(mdb);

  // The pages come through our own stream, on the file libmdb opened.
  const int descriptor = ::dup(fileno(mdb->f->stream));
  if (descriptor < 0) throw Error("Cannot open '" + path + "'");
  const std::size_t page_size = std::size_t(mdb->fmt->pg_size);
  m_pages = std::make_unique<PageSource>(descriptor, path, page_size);
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) throw Error("Cannot open '" + path + "'");
  if (std::uintmax_t(status.st_size) % page_size != 0)
    throw Error("'" + path + "' is cut short: its " + std::to_string(status.st_size) +
                " bytes are no whole number of " + std::to_string(page_size) + "-byte pages");
  std::fclose(std::exchange(mdb->f->stream, m_pages->open_stream()));

  use_utf8(mdb);
  reading(*m_pages, mdb, [&] { read_catalog(path); });
}

// libmdb's own catalogue reader also parses the properties of every table, and that parser
// reads past its buffers and runs away on damaged files; it also copies names into fixed
// arrays unchecked. The layer needs only the names, flags and pages of the tables, so it
// reads them from MSysObjects itself, as mdb_read_catalog and mdb_is_user_table do.
void MdbFile::read_catalog(const std::string& path)
{
  MdbHandle* mdb = m_mdb->mdb;
  const Error failure("Cannot read the tables of '" + path + "'");
  MdbCatalogEntry objects{};
  objects.mdb = mdb;
  objects.object_type = MDB_TABLE;
  objects.table_pg = 2;
  std::snprintf(objects.object_name, sizeof objects.object_name, "%s", "MSysObjects");
  TablePtr table = open_table(&objects);
  if (!table) throw failure;
  auto id = column_index(table.get(), "Id");
  auto name = column_index(table.get(), "Name");
  auto type = column_index(table.get(), "Type");
  auto flags = column_index(table.get(), "Flags");
  if (!id || !name || !type || !flags) throw failure;

  RowReader reader(mdb, table.get());
  libmdb().mdb_rewind_table(table.get());
  while (libmdb().mdb_fetch_row(table.get())) {
    if (!reader.crack() || reader.value(*type).number != MDB_TABLE) continue;
    Entry e;
    e.name = reader.value(*name).text;
    e.entry.mdb = mdb;
    e.entry.object_type = MDB_TABLE;
    e.entry.table_pg = std::uint32_t(whole(reader.value(*id).number)) & 0x00FFFFFFu;
    e.entry.flags = std::int32_t(whole(reader.value(*flags).number));
    std::snprintf(e.entry.object_name, sizeof e.entry.object_name, "%s", e.name.c_str());
    // System tables carry these flags.
    if (!(std::uint32_t(e.entry.flags) & 0x80000002u)) m_tables.push_back(e.name);
    m_entries.push_back(std::move(e));
  }
}

MdbFile::~MdbFile() = default;

Result MdbFile::run(const Statement& statement)
{
  return reading(*m_pages, m_mdb->mdb, [&] { return scan(statement); });
}

Result MdbFile::scan(const Statement& s)
{
  MdbHandle* mdb = m_mdb->mdb;
  MdbCatalogEntry* entry = nullptr;
  for (auto& e : m_entries) {
    if (equal_nocase(e.name, s.table)) {
      entry = &e.entry;
      break;
    }
  }
  if (!entry) throw Error("Table '" + s.table + "' not found");
  TablePtr table = open_table(entry);
  if (!table) throw Error("Cannot read table '" + s.table + "'");

  std::vector<unsigned> selected;
  if (s.columns.empty()) {
    if (s.group_by) throw Error("Cannot group on fields selected with '*'");
    for (unsigned i = 0; i < table->num_cols; ++i) selected.push_back(i);
  } else {
    for (const auto& name : s.columns) selected.push_back(find_column(table.get(), name));
  }
  std::optional<unsigned> where_column;
  if (s.where) where_column = find_column(table.get(), s.where->column);
  std::optional<unsigned> group_column;
  if (s.group_by) {
    group_column = find_column(table.get(), *s.group_by);
    for (unsigned i : selected)
      if (i != *group_column)
        throw Error("Column '" + std::string(column_at(table.get(), i)->name) +
                    "' is not part of the GROUP BY clause");
  }

  Result result;
  for (unsigned i : selected) {
    result.names.emplace_back(column_at(table.get(), i)->name);
    result.types.push_back(column_kind(column_at(table.get(), i)->col_type).type_code);
  }

  // Distinct values of the group column: NULL first, then ascending (texts without
  // regard to case, the first spelling met standing for its group).
  bool group_null = false;
  std::map<double, std::string, NumberLess> numbers;
  std::map<std::wstring, std::string> texts;
  Kind group_kind = group_column ? column_kind(column_at(table.get(), *group_column)->col_type).kind
                                 : Kind::Binary;

  RowReader reader(mdb, table.get());
  libmdb().mdb_rewind_table(table.get());
  while (libmdb().mdb_fetch_row(table.get())) {
    if (!reader.crack()) continue;
    if (where_column) {
      Kind kind = column_kind(column_at(table.get(), *where_column)->col_type).kind;
      if (!matches(reader.value(*where_column), kind, *s.where)) continue;
    }
    if (group_column) {
      Value v = reader.value(*group_column);
      if (v.null)
        group_null = true;
      else if (is_numeric(group_kind))
        numbers.emplace(v.number, std::move(v.text));
      else
        texts.emplace(fold(v.text), std::move(v.text));
      continue;
    }
    for (unsigned i : selected) result.cells.push_back(reader.value(i).text);
  }

  if (group_column) {
    std::size_t width = selected.size();
    auto add = [&](const std::string& text) {
      result.cells.insert(result.cells.end(), width, text);
    };
    if (group_null) add(std::string());
    for (const auto& [key, text] : numbers) add(text);
    for (const auto& [key, text] : texts) add(text);
  }
  return result;
}

}  // namespace accessdb
