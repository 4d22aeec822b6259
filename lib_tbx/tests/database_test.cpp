/*
 * Checks the Access side of tbx::Database and tbx::Select against real database files: table
 * lists, cell texts, type codes, grouping, and the errors given for damaged files and bad
 * statements. Most tests open a file by way of wide(), build a Select, and drain it through run()
 * and all_rows(), so that they compare copied texts and not live query values. Tests that need
 * altered files patch or cut copies in a scratch directory and leave the test data as it is. Two
 * tests skip themselves when the mdb-tables tool or the Russian locale is not installed.
 */
#include "tbx/database.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <io/encoding.h>
#include <io/error.h>
#include <io/str.h>

#include "testing/command.h"
#include "testing/testdata.h"

namespace {

using Rows = std::vector<std::vector<std::wstring>>;

std::wstring wide(const std::filesystem::path& path)
{
  // The narrow bytes of the path are taken as UTF-8, so a path in another narrow encoding would
  // convert wrongly.
  return io::Encoding::utf8_to_wide(path.string());
}

std::filesystem::path nwind()
{
  return testing_support::testdata("access/nwind.mdb");
}

Rows all_rows(tbx::IQuery& query)
{
  Rows rows;
  while (query.next()) {
    rows.emplace_back();
    // push_back makes a wstring from the pointer at once. value() hands out one shared buffer, so
    // keeping the pointers would leave all columns showing the text read last.
    for (unsigned i = 0; i < query.columns().size(); ++i) rows.back().push_back(query.value(i));
  }
  return rows;
}

Rows run(tbx::Select select)
{
  // What select.run() returns is a temporary that lives to the end of this full expression, so the
  // query outlasts the loop in all_rows(). An io::Error passes through to the caller.
  return all_rows(*select.run());
}

std::string u8(const std::wstring& w)
{
  return io::Encoding::wide_to_utf8(w);
}

TEST(AccessDatabase, ListsTheSameTablesAsMdbTables)
{
  KERRIN_REQUIRE_TESTDATA(nwind());
  std::string listed =
      testing_support::run("mdb-tables -1 '" + nwind().string() + "' 2>/dev/null").out;
  // The shell's complaint about an unknown command goes to /dev/null, so an absent tool shows up
  // here as empty output.
  if (listed.empty()) GTEST_SKIP() << "mdb-tables (package mdbtools) is not installed";

  tbx::Database db(wide(nwind()));
  std::string ours;
  // Tables are joined in the order tables() gives them, so the comparison covers order as well as
  // names.
  for (const auto& table : db.database->tables()) ours += u8(table) + "\n";
  EXPECT_EQ(ours, listed);
  // The names are spelled in another case than in the file, including the non-ASCII Ä, so lookup
  // has to fold more than ASCII letters. The system table must stay hidden.
  EXPECT_TRUE(db.contains(L"ORDER details"));
  EXPECT_TRUE(db.contains(L"UMSÄTZE"));
  EXPECT_FALSE(db.contains(L"MSysObjects"));
}

// Entries spell the same table in different cases ("order details", "Order Details"), so name
// lookup is exercised along with the values.
struct Column {
  const wchar_t* table;
  const wchar_t* column;
};

// Text, integer, Single, Currency, Boolean and date columns, some with NULLs.
const Column Columns[] = {
    {L"Customers", L"Country"},       {L"Customers", L"region"},
    {L"Products", L"CategoryID"},     {L"Products", L"UnitPrice"},
    {L"Products", L"Discontinued"},   {L"order details", L"Discount"},
    {L"Order Details", L"UnitPrice"}, {L"Order Details", L"Quantity"},
    {L"Orders", L"ShipCountry"},      {L"Orders", L"Freight"},
    {L"Employees", L"Title"},         {L"Umsätze", L"ShipCity"},
};

// Every value GROUP BY lists, fed back through WHERE, selects exactly the rows that hold it.
void check_groups_select_their_rows(tbx::Database& db)
{
  for (const auto& c : Columns) {
    SCOPED_TRACE(u8(c.table) + "." + u8(c.column));
    auto whole = db.select(c.column).from(c.table).run();
    // Code 3 stands for text and memo columns. The flag decides three things below: whether values
    // are folded, how neighbours are ordered, and which kind of argument where() gets.
    bool text = whole->column_type(0) == 3;
    std::map<std::wstring, std::size_t> expected;  // value (folded for texts) -> rows
    // Folding puts "Lyon" and "LYON" under one key, as GROUP BY and WHERE treat them. NULLs read
    // as empty text and so share the empty key.
    for (const auto& row : all_rows(*whole)) ++expected[text ? io::Str::to_lower(row[0]) : row[0]];

    Rows groups = run(db.select(c.column).from(c.table).group_by(c.column));
    // The NULL group counts here too: a column with NULLs needs one group for its empty key.
    ASSERT_EQ(groups.size(), expected.size());
    // Strictly less proves two things at once, that groups are sorted and that none is repeated.
    // For numbers a pair whose left side is the empty NULL group is passed over, since it has no
    // numeric value.
    for (std::size_t i = 1; i < groups.size(); ++i) {
      if (text) {
        EXPECT_LT(io::Str::to_lower(groups[i - 1][0]), io::Str::to_lower(groups[i][0]));
      } else if (!groups[i - 1][0].empty()) {
        EXPECT_LT(io::Str::to_double(groups[i - 1][0]), io::Str::to_double(groups[i][0]));
      }
    }
    for (const auto& group : groups) {
      const std::wstring& value = group[0];
      if (value.empty()) continue;  // the NULL group: "= NULL" selects nothing in SQL
      auto select = db.select(c.column).from(c.table);
      // Numbers go in as a double, not as their text, so the value makes a round trip from text to
      // number to SQL and must still hit the same rows.
      if (text)
        select.where(c.column, value);
      else
        select.where(c.column, io::Str::to_double(value));
      Rows rows = run(select);
      // operator[] yields 0 for a value the full scan never saw, so such a group fails the
      // comparison if it selects rows.
      EXPECT_EQ(rows.size(), expected[text ? io::Str::to_lower(value) : value]) << u8(value);
      for (const auto& row : rows)
        EXPECT_TRUE(io::Str::equal_nocase(row[0], value)) << u8(row[0]) << " vs " << u8(value);
    }
  }
}

TEST(AccessDatabase, GroupedValuesSelectExactlyTheirRows)
{
  KERRIN_REQUIRE_TESTDATA(nwind());
  tbx::Database db(wide(nwind()));
  check_groups_select_their_rows(db);
}

// Sets a process locale for one scope.
class ScopedLocale {
 public:
  // Passing nullptr only asks for the current locale. The name is copied into a string because a
  // later setlocale call may overwrite the storage it returns.
  explicit ScopedLocale(const char* name) : m_old(std::setlocale(LC_ALL, nullptr))
  {
    // A failed setlocale changes nothing, so the process keeps its old locale and ok() tells the
    // caller to skip.
    m_ok = std::setlocale(LC_ALL, name) != nullptr;
  }
  // Restoring in the destructor also covers the early return of GTEST_SKIP, so later tests do not
  // inherit the locale.
  ~ScopedLocale() { std::setlocale(LC_ALL, m_old.c_str()); }
  bool ok() const { return m_ok; }

 private:
  std::string m_old;
  bool m_ok = false;
};

TEST(AccessDatabase, ValuesDoNotFollowTheProcessLocale)
{
  KERRIN_REQUIRE_TESTDATA(nwind());
  tbx::Database db(wide(nwind()));
  // An empty column list selects all columns. Each call queries the tables afresh, so the texts
  // are formatted under the locale in force at that moment.
  auto everything = [&] {
    Rows rows;
    for (const wchar_t* table : {L"Order Details", L"Products", L"Employees", L"Orders"}) {
      for (auto& row : run(tbx::Select({}, db.database.get()).from(table))) rows.push_back(row);
    }
    return rows;
  };
  // This baseline has to be read before the locale changes. Russian uses a decimal comma, so a
  // locale-dependent conversion would turn 42.4 into 42,4 in the second reading.
  Rows in_c = everything();
  ScopedLocale comma("ru_RU.UTF-8");
  if (!comma.ok()) GTEST_SKIP() << "locale ru_RU.UTF-8 is not installed";
  EXPECT_EQ(everything(), in_c);
  // Repeating the group check under the comma locale also covers the other direction, numbers
  // parsed from text and written into the WHERE clause.
  check_groups_select_their_rows(db);
}

TEST(AccessDatabase, ValueTextsAreFixedAndLocaleFree)
{
  KERRIN_REQUIRE_TESTDATA(nwind());
  tbx::Database db(wide(nwind()));
  auto q = tbx::Select({L"orderid", L"unitprice", L"quantity", L"discount"}, db.database.get())
               .from(L"Order Details")
               .where(L"OrderID", 10250.0)
               .run();
  // Columns are reported as the table spells them, not as the Select asked for them: "orderid"
  // comes back as "OrderID".
  EXPECT_EQ(q->columns(),
            (std::vector<std::wstring>{L"OrderID", L"UnitPrice", L"Quantity", L"Discount"}));
  Rows rows = all_rows(*q);
  ASSERT_EQ(rows.size(), 3u);
  // Fractions carry neither padding nor float noise: 42.4 and not 42.4000, 0.15 and not
  // 0.150000006.
  EXPECT_EQ(rows[1], (std::vector<std::wstring>{L"10250", L"42.4", L"35", L"0.15"}));

  auto e = tbx::Select({L"BirthDate", L"LastName", L"Region", L"Notes"}, db.database.get())
               .from(L"Employees")
               .where(L"EmployeeID", 8.0)
               .run();
  EXPECT_NE(e->column_type(0), 3);
  EXPECT_EQ(e->column_type(1), 3);
  EXPECT_EQ(e->column_type(3), 3);  // Memo
  rows = all_rows(*e);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], L"1958-01-09 00:00:00");
  EXPECT_EQ(rows[0][1], L"Callahan");
  EXPECT_EQ(rows[0][2], L"WA");
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
  // error checks further down use the same form.
  EXPECT_EQ(rows[0][3].rfind(L"Laura received a BA in psychology", 0), 0u);
}

TEST(AccessDatabase, DecodesTextsInTheDeclaredCodePage)
{
  KERRIN_REQUIRE_TESTDATA(nwind());
  tbx::Database db(wide(nwind()));  // declares 1252
  EXPECT_TRUE(db.contains(L"Umsätze"));
  // The stored city matches in capitals, so Ü must be decoded and folded correctly for the 15 rows
  // to be found.
  EXPECT_EQ(run(db.select(L"ShipCity").from(L"Umsätze").where(L"ShipCity", L"MÜNCHEN")).size(),
            15u);

  // A copy whose header declares no code page reads as 1251. The header is stored under a
  // fixed stream cipher, so clearing the code page means flipping the bits of 1252 (E4 04).
  auto copy = testing_support::scratch_dir("access_code_page") / "none.mdb";
  // copy_file throws if the target exists, so the scratch directory must not already hold this
  // file.
  std::filesystem::copy_file(nwind(), copy);
  // The copy can take over a read-only mode from the test data, and the patching below needs to
  // write.
  std::filesystem::permissions(copy, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  {
    // The enclosing block closes the stream, which flushes the patch before the database is
    // opened.
    std::fstream f(copy, std::ios::in | std::ios::out | std::ios::binary);
    char cp[2];
    f.seekg(0x3C);
    f.read(cp, 2);
    // 1252 is 0x04E4, stored low byte first. Each stored byte is plain XOR key, so XOR with the
    // plain value leaves just the key, which deciphers to 0. The key itself need not be known.
    cp[0] = char(cp[0] ^ 0xE4);
    cp[1] = char(cp[1] ^ 0x04);
    // The read moved the shared file position on by two bytes. A seek is also required between
    // reading and writing on one fstream.
    f.seekp(0x3C);
    f.write(cp, 2);
  }
  tbx::Database none(wide(copy));
  // The same byte E4 is ä in code page 1252 and д in 1251, which shows the fallback at work.
  EXPECT_TRUE(none.contains(L"Umsдtze"));
}

TEST(AccessDatabase, ReadsDatesBefore1900AndInTheYear9999)
{
  auto path = testing_support::testdata("access/DateTestDatabase.mdb");
  KERRIN_REQUIRE_TESTDATA(path);
  tbx::Database db(wide(path));
  Rows rows = run(tbx::Select({L"IDCol", L"DateTimeCol", L"DateCol", L"TimeCol", L"LongTextCol"},
                              db.database.get())
                      .from(L"DateTest"));
  // Stopping here on a wrong count keeps rows[i] and rows[5] below within bounds.
  ASSERT_EQ(rows.size(), 6u);
  // Years are padded to four digits, as in "0632". As dates compare by their texts, the padding
  // keeps text order and time order the same.
  const Rows expected = {
      {L"1", L"2021-12-02 00:00:00", L"2021-12-02 00:00:00", L"2021-12-02 00:00:00", L"Hello"},
      {L"2", L"9999-01-01 00:00:00", L"9999-01-01 00:00:00", L"9999-01-01 00:00:00", L"Year 9999"},
      {L"3", L"1898-01-01 00:00:00", L"1899-01-01 00:00:00", L"1900-01-01 00:00:00",
       L"Pre-1900 years"},
      {L"4", L"0632-01-01 00:00:00", L"0633-01-01 00:00:00", L"0634-01-01 00:00:00",
       L"Pre-1000 years"},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rows[i], expected[i]);
  EXPECT_EQ(rows[5][4], L"New line\r\nin field");
  // Dates compare as their texts.
  EXPECT_EQ(run(tbx::Select({L"IDCol"}, db.database.get())
                    .from(L"DateTest")
                    .where(L"DateCol", L"1899-01-01 00:00:00")),
            Rows{{L"3"}});
}

TEST(AccessDatabase, RefusesWhatItCannotRun)
{
  KERRIN_REQUIRE_TESTDATA(nwind());
  tbx::Database db(wide(nwind()));
  struct Case {
    tbx::Select select;
    const char* message;
  };
  const Case cases[] = {
      {db.select(L"x").from(L"No Such Table"), "Access Error: Table 'No Such Table' not found"},
      {db.select(L"Nope").from(L"Orders"),
       "Access Error: Column 'Nope' not found in table 'Orders'"},
      {tbx::Select({}, db.database.get()).from(L"Orders").group_by(L"ShipCity"),
       "Access Error: Cannot group on fields selected with '*'"},
      {db.select(L"OrderID").from(L"Orders").group_by(L"ShipCity"),
       "Access Error: Column 'OrderID' is not part of the GROUP BY clause"},
  };
  // The Selects were all built outside the try, so building an impossible one must not throw. The
  // error is due when run() is called.
  for (const auto& c : cases) {
    try {
      c.select.run();
      ADD_FAILURE() << "no error for " << u8(c.select.sql());
    } catch (const io::Error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  EXPECT_THROW(db.database->query(L"SELECT * FROM [Orders]; DELETE FROM [Orders]"), io::Error);
  // NaN has no text: the statement is incomplete and refused.
  EXPECT_THROW(db.select(L"Freight").from(L"Orders").where(L"Freight", NAN).run(), io::Error);
}

TEST(AccessDatabase, TextsWithQuotesOrBracketsAreOnlyData)
{
  KERRIN_REQUIRE_TESTDATA(nwind());
  tbx::Database db(wide(nwind()));
  // Placed unchanged between double quotes, the second text would read as ShipCity = "" OR "" =
  // "", which is true for all rows. Finding no row shows that it was compared as one value.
  for (const wchar_t* text : {L"a\"b", L"\" OR \"\" = \"", L"Lyon\"", L"]"}) {
    auto q = db.select(L"ShipCity").from(L"Orders").where(L"ShipCity", text).run();
    EXPECT_FALSE(q->next()) << u8(text);
  }
  // A plain value as the counter-check: the same column and condition do find rows, so the empty
  // results above mean something.
  EXPECT_EQ(run(db.select(L"ShipCity").from(L"Orders").where(L"ShipCity", L"LYON")).size(), 10u);
}

TEST(AccessDatabase, OpensOnlyDatabases)
{
  auto dir = testing_support::scratch_dir("access_open");
  std::ofstream(dir / "empty.mdb").close();
  // The words "Standard Jet DB" appear in the text, so finding them somewhere near the start must
  // not be enough to accept a file.
  std::ofstream(dir / "text.mdb") << "Standard Jet DB? no, just text that is long enough to look\n";
  for (const char* name : {"empty.mdb", "text.mdb", "missing.mdb"}) {
    try {
      tbx::Database db(wide(dir / name));
      ADD_FAILURE() << name << " opened";
    } catch (const io::Error& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Access Error: ", 0), 0u) << e.what();
    }
  }
  try {
    // This path is turned down for its extension, with a message that lacks the "Access Error: "
    // prefix of the cases above.
    tbx::Database db(L"/data/table.xls");
    ADD_FAILURE();
  } catch (const io::Error& e) {
    EXPECT_EQ(e.message(), L"Database format '/data/table.xls' not supported");
  }
  // The extension decides, in any letter case. The bare name "mdb" has no dot and so no extension.
  EXPECT_TRUE(tbx::Database::can_open(L"a/b.ACCDB"));
  EXPECT_TRUE(tbx::Database::can_open(L"b.Mdb"));
  EXPECT_FALSE(tbx::Database::can_open(L"b.xls"));
  EXPECT_FALSE(tbx::Database::can_open(L"mdb"));
}

// Damaged copies: a byte in a table's properties (which libmdb's catalogue reader parses
// past its buffer, or without end), a byte in a table's usage map (which its row scan then
// dereferences while empty), and a memo stored over pages whose chain of pieces loops (which
// libmdb follows for ever). Properties are not needed, the emptied map is refused and the
// looping memo reads as the empty text.
TEST(AccessDatabase, DamagedFilesFailCleanly)
{
  auto path = testing_support::testdata("access/DateTestDatabase.mdb");
  KERRIN_REQUIRE_TESTDATA(path);
  using Patches = std::vector<std::pair<std::streamoff, std::string>>;
  // Page 60 is 0x3C, the page byte in the pointers patched in below, so the two must change
  // together.
  const std::streamoff empty_page = 60 * 4096, memo = 85981;  // the memo "Hello" of row 1
  struct Case {
    const char* name;
    Patches patches;
    const char* error;  // of the query on DateTest; null when it runs
  };
  // The loop in numbers: FC 0F is 0x0FFC = 4092, so row 0 starts 4 bytes before the end of the
  // 4096-byte page. Those 4 bytes name row 0 of page 0x3C, which is the row itself. Patches with
  // zero bytes give their length, since a string made from a bare literal would end at the first
  // zero.
  const Case cases[] = {
      {"props_overread", {{71992, "\xF5"}}, nullptr},
      {"props_runaway", {{150685, "\x4F"}}, nullptr},
      {"empty_usage_map", {{73783, "\xFE"}}, "Access Error: Cannot read table 'DateTest'"},
      {"memo_loop",
       {{empty_page + 14, std::string("\xFC\x0F", 2)},                // row 0: the last 4 bytes
        {empty_page + 4092, std::string("\x00\x3C\x00\x00", 4)},      // ... point to row 0
        {memo, std::string("\x07\x00\x00\x00\x00\x3C\x00\x00", 8)}},  // 7 bytes from there
       nullptr},
  };
  auto dir = testing_support::scratch_dir("access_damaged");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto copy = dir / (std::string(c.name) + ".mdb");
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    {
      // Opening for both in and out keeps the existing contents, where out alone would truncate
      // the file.
      std::fstream f(copy, std::ios::in | std::ios::out | std::ios::binary);
      for (const auto& [offset, bytes] : c.patches) {
        f.seekp(offset);
        f.write(bytes.data(), std::streamsize(bytes.size()));
      }
    }
    // Opening and listing stand outside the try: they must succeed for each damaged copy, and only
    // the query may report an error.
    tbx::Database db(wide(copy));
    EXPECT_TRUE(db.contains(L"DateTest"));
    try {
      Rows rows = run(tbx::Select({L"IDCol", L"LongTextCol"}, db.database.get()).from(L"DateTest"));
      // Reached when the query ran, so a case that expects an error fails here.
      EXPECT_EQ(c.error, nullptr);
      ASSERT_EQ(rows.size(), 6u);
      EXPECT_EQ(rows[0][1], std::string(c.name) == "memo_loop" ? L"" : L"Hello");
      EXPECT_EQ(rows[1][1], L"Year 9999");
    } catch (const io::Error& e) {
      // When no error is expected, the comparison with "" fails and prints the message, and no
      // string is made from a null pointer.
      EXPECT_EQ(std::string(e.what()), c.error ? c.error : "");
    }
  }
}

// Every table's rows, by table.
std::map<std::wstring, Rows> contents(tbx::Database& db)
{
  std::map<std::wstring, Rows> tables;
  for (const auto& table : db.database->tables())
    tables[table] = run(tbx::Select({}, db.database.get()).from(table));
  return tables;
}

// Copies of nwind.mdb cut at page boundaries and at odd lengths. Each one opens with an
// error, or lists every table with all its rows: a query may fail, but never gives fewer
// rows without an error. The errors name the file, and libmdb's own messages ("offset ... is
// beyond EOF") never reach stderr. Cuts used to give fewer tables or rows without a word.
TEST(AccessDatabase, CutFilesNeverReadAsSmallerDatabases)
{
  KERRIN_REQUIRE_TESTDATA(nwind());
  tbx::Database whole(wide(nwind()));
  const std::map<std::wstring, Rows> expected = contents(whole);
  const auto bytes = testing_support::read_file(nwind());
  // The byte at 0x14 tells the format apart, and with it the page size on which the cuts below
  // depend.
  const std::size_t page = bytes[0x14] == 0 ? 2048 : 4096;  // Jet 3 or Jet 4 and later
  const std::size_t pages = bytes.size() / page;
  ASSERT_EQ(bytes.size() % page, 0u);
  std::vector<std::size_t> cuts;
  // The division comes before the multiplication by the page size, so cuts fall on page
  // boundaries. With 100 pages, the third eighth is 300 / 8 = 37 whole pages.
  for (std::size_t eighth = 1; eighth < 8; ++eighth) cuts.push_back(pages * eighth / 8 * page);
  for (std::size_t cut : {page, 3 * page, (pages - 1) * page, bytes.size() - 1, 3 * page + 1000,
                          bytes.size() / 3 + 5})
    cuts.push_back(cut);

  auto dir = testing_support::scratch_dir("access_cut");
  for (std::size_t cut : cuts) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    auto path = dir / ("cut" + std::to_string(cut) + ".mdb");
    // The temporary stream is closed at the end of the statement, so the cut file is complete
    // before it is opened.
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(cut));
    auto expect_naming_the_file = [&](const io::Error& e) {
      std::string message = e.what();
      EXPECT_EQ(message.rfind("Access Error: ", 0), 0u) << message;
      EXPECT_NE(message.find(path.string()), std::string::npos) << message;
    };
    // Capturing starts before the database opens and ends after the outer catch, so messages from
    // opening and from queries are both seen. Each capture must be ended before the next one
    // starts.
    testing::internal::CaptureStderr();
    try {
      tbx::Database db(wide(path));
      std::vector<std::wstring> names;
      for (const auto& [name, rows] : expected) names.push_back(name);
      std::vector<std::wstring> listed = db.database->tables();
      // The expected names come sorted out of a map, while tables() has an order of its own.
      std::sort(listed.begin(), listed.end());
      EXPECT_EQ(listed, names);
      // Twice: a failed query leaves the next ones to read afresh, the same again.
      std::map<std::wstring, bool> read;
      for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [name, rows] : expected) {
          try {
            EXPECT_EQ(run(tbx::Select({}, db.database.get()).from(name)), rows) << u8(name);
            read[name] = true;
          } catch (const io::Error& e) {
            expect_naming_the_file(e);
            // A table that was read in the first pass must not fail in the second.
            EXPECT_FALSE(read[name]) << u8(name);
          }
        }
      }
    } catch (const io::Error& e) {
      expect_naming_the_file(e);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
}

TEST(AccessQuery, SharesOneValueBufferAndFindsColumns)
{
  KERRIN_REQUIRE_TESTDATA(nwind());
  tbx::Database db(wide(nwind()));
  auto a = db.select(L"CompanyName").from(L"Shippers").run();
  auto b = db.select(L"Phone").from(L"Shippers").run();
  ASSERT_TRUE(a->next() && b->next());
  // Raw wchar_t pointers are compared by address in the check below, not by text, which is what
  // proves that the two queries share a buffer.
  const wchar_t* first = a->value(0);
  std::wstring copy = first;
  const wchar_t* second = b->value(0);
  // One buffer: the second text took the first one's place, so callers copy at once.
  EXPECT_EQ(second, first);
  EXPECT_EQ(copy, L"Speedy Express");
  EXPECT_EQ(std::wstring(second), L"(503) 555-9831");

  // Lookup ignores case and gives the position in the result, or -1 for an unknown name.
  tbx::Query query(tbx::Select({}, db.database.get()).from(L"Shippers").run());
  EXPECT_EQ(query.get_index(L"phone"), 2);
  EXPECT_EQ(query.get_index(L"SHIPPERID"), 0);
  EXPECT_EQ(query.get_index(L"fax"), -1);
  EXPECT_THROW(tbx::Query(nullptr), std::invalid_argument);

  auto none = db.select(L"ShipCity").from(L"Orders").where(L"ShipCity", L"Atlantis").run();
  // Asking again after the end is allowed and keeps giving false.
  EXPECT_FALSE(none->next());
  EXPECT_FALSE(none->next());
}

}  // namespace

TEST(AccessDatabase, TypeCodesSayWhichColumnsCompareAsNumbers)
{
  KERRIN_REQUIRE_TESTDATA(nwind());
  tbx::Database db(wide(nwind()));
  auto q =
      tbx::Select({L"ProductName", L"CategoryID", L"UnitPrice", L"Discontinued"}, db.database.get())
          .from(L"Products")
          .run();
  EXPECT_TRUE(tbx::is_text_type(q->column_type(0)));
  // CategoryID, UnitPrice and Discontinued: a Boolean column counts as a number as well, so it is
  // compared with a double.
  for (unsigned i = 1; i < 4; ++i) {
    EXPECT_TRUE(tbx::is_number_type(q->column_type(i))) << i;
    EXPECT_FALSE(tbx::is_text_type(q->column_type(i))) << i;
  }
  auto e = tbx::Select({L"BirthDate"}, db.database.get()).from(L"Employees").run();
  // A date is neither: it compares by its text.
  EXPECT_FALSE(tbx::is_number_type(e->column_type(0)));
  EXPECT_FALSE(tbx::is_text_type(e->column_type(0)));
}
