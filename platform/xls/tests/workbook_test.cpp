#include "xls/workbook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "biff_builder.h"
#include "testing/testdata.h"

using namespace xls_test;

namespace {

// A globals substream with the given sheets, followed by each sheet's records.
struct Book {
  Stream s;
  explicit Book(std::vector<std::string> names, const Bytes& before_sheets = {})
  {
    s.bof(0x0005);
    s.bytes.insert(s.bytes.end(), before_sheets.begin(), before_sheets.end());
    for (auto& n : names) s.boundsheet(n);
  }
  Stream& globals_end()
  {
    s.eof();
    return s;
  }
  void sheet(std::size_t index, const std::function<void(Stream&)>& body)
  {
    s.sheet_starts_here(index);
    s.bof(0x0010);
    body(s);
    s.eof();
  }
};

const xls::Cell* find(const xls::Sheet& sheet, int row, int col)
{
  for (auto& c : sheet.cells)
    if (c.row == row && c.column == col) return &c;
  return nullptr;
}

xls::Workbook one_sheet(const std::function<void(Stream&)>& body, const Bytes& globals = {})
{
  Book book({"S"});
  book.s.bytes.insert(book.s.bytes.end(), globals.begin(), globals.end());
  book.globals_end();
  book.sheet(0, body);
  return xls::Workbook::from_stream(book.s.bytes);
}

}  // namespace

TEST(XlsWorkbook, ReadsRealWorkbook)
{
  auto path = testing_support::testdata("excel/type-me.xls");
  KERRIN_REQUIRE_TESTDATA(path);
  auto book = xls::Workbook::open(path.string());
  ASSERT_EQ(book.sheets().size(), 4u);
  EXPECT_EQ(book.sheets()[0].name, "logical_coercion");
  EXPECT_EQ(book.sheets()[3].name, "text_coercion");
  EXPECT_TRUE(book.date1904());
  EXPECT_EQ(book.biff(), 8);

  auto sheet = book.read_sheet(0);
  auto* a1 = find(sheet, 0, 0);
  ASSERT_TRUE(a1);
  EXPECT_EQ(a1->value, xls::Value::text);
  EXPECT_EQ(a1->text, "maybe boolean?");
  auto* a4 = find(sheet, 3, 0);
  ASSERT_TRUE(a4);
  EXPECT_EQ(a4->value, xls::Value::number);
  EXPECT_EQ(a4->number, 1.0);
  auto* a6 = find(sheet, 5, 0);
  ASSERT_TRUE(a6);
  EXPECT_EQ(a6->value, xls::Value::boolean);
  EXPECT_EQ(a6->number, 1.0);
  // A9 is the formula ="true", whose string result follows in a STRING record.
  auto* a9 = find(sheet, 8, 0);
  ASSERT_TRUE(a9);
  EXPECT_TRUE(a9->id == xls::FORMULA || a9->id == xls::FORMULA_OLD);
  EXPECT_EQ(a9->value, xls::Value::text);
  EXPECT_EQ(a9->text, "true");
  EXPECT_THROW(book.read_sheet(4), std::out_of_range);
}

TEST(XlsWorkbook, NumbersOfEveryRecordKind)
{
  auto book = one_sheet([](Stream& s) {
    s.record(xls::NUMBER, [] {
      Bytes b = cell_head(0, 0);
      put_double(b, -2.75);
      return b;
    }());
    struct Rk {
      std::uint32_t raw;
      double value;
    };
    const Rk rks[] = {
        {(123u << 2) | 2, 123},                           // integer
        {(static_cast<std::uint32_t>(-5) << 2) | 2, -5},  // negative integer
        {(12345u << 2) | 3, 123.45},                      // integer / 100
        {0x3FF00000u, 1.0},                               // high bits of a double
        {0x3FF00000u | 1, 0.01},                          // double / 100
    };
    for (std::uint16_t i = 0; i < 5; ++i) {
      Bytes b = cell_head(1, i);
      put32(b, rks[i].raw);
      s.record(xls::RK, b);
    }
    Bytes mul;
    put16(mul, 2);
    put16(mul, 3);
    for (std::uint32_t v : {7u, 8u}) {
      put16(mul, 15);
      put32(mul, (v << 2) | 2);
    }
    put16(mul, 4);
    s.record(xls::MULRK, mul);
  });
  auto sheet = book.read_sheet(0);
  EXPECT_EQ(find(sheet, 0, 0)->number, -2.75);
  const double expected[] = {123, -5, 123.45, 1.0, 0.01};
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(find(sheet, 1, i)->number, expected[i]) << i;
  EXPECT_EQ(find(sheet, 2, 3)->number, 7);
  EXPECT_EQ(find(sheet, 2, 4)->number, 8);
  EXPECT_EQ(find(sheet, 2, 4)->id, xls::MULRK);
}

TEST(XlsWorkbook, FormulaResultsBooleansAndErrors)
{
  auto formula = [](std::uint16_t col, Bytes result) {
    Bytes b = cell_head(0, col);
    b.insert(b.end(), result.begin(), result.end());
    put16(b, 0);
    put32(b, 0);
    put16(b, 0);
    return b;
  };
  auto special = [](std::uint8_t type, std::uint8_t value) {
    return Bytes{type, 0, value, 0, 0, 0, 0xFF, 0xFF};
  };
  auto book = one_sheet([&](Stream& s) {
    Bytes number;
    put_double(number, 4.5);
    s.record(xls::FORMULA, formula(0, number));
    s.record(xls::FORMULA, formula(1, special(0, 0)));
    s.record(0x04BC, Bytes(10, 0));  // SHRFMLA may stand before the STRING
    s.record(xls::STRING, str8("abc"));
    s.record(xls::FORMULA, formula(2, special(1, 1)));
    s.record(xls::FORMULA, formula(3, special(2, 0x07)));
    s.record(xls::FORMULA, formula(4, special(3, 0)));
    s.record(xls::FORMULA, formula(5, special(0, 0)));  // its STRING never comes
    Bytes boolerr = cell_head(0, 6);
    boolerr.push_back(0);
    boolerr.push_back(0);
    s.record(xls::BOOLERR, boolerr);
    Bytes err = cell_head(0, 7);
    err.push_back(0x2A);
    err.push_back(1);
    s.record(xls::BOOLERR, err);
    s.record(xls::STRING, str8("stray"));  // no formula waits for it
  });
  auto sheet = book.read_sheet(0);
  struct Case {
    int col;
    xls::Value value;
    double number;
    const char* text;
  };
  const Case cases[] = {
      {0, xls::Value::number, 4.5, ""}, {1, xls::Value::text, 0, "abc"},
      {2, xls::Value::boolean, 1, ""},  {3, xls::Value::error, 7, ""},
      {4, xls::Value::text, 0, ""},     {5, xls::Value::none, 0, ""},
      {6, xls::Value::boolean, 0, ""},  {7, xls::Value::error, 0x2A, ""},
  };
  for (auto& c : cases) {
    auto* cell = find(sheet, 0, c.col);
    ASSERT_TRUE(cell) << c.col;
    EXPECT_EQ(cell->value, c.value) << c.col;
    if (c.value != xls::Value::text && c.value != xls::Value::none) {
      EXPECT_EQ(cell->number, c.number) << c.col;
    }
    EXPECT_EQ(cell->text, c.text) << c.col;
  }
}

TEST(XlsWorkbook, SharedStringsAcrossContinueRecords)
{
  // The second string starts compressed in the SST and goes on as UTF-16 in a CONTINUE,
  // which opens with its own flags byte; the third string follows in that CONTINUE.
  Stream g;
  Bytes sst;
  put32(sst, 3);
  put32(sst, 3);
  sst = cat(sst, str8("one"));
  put16(sst, 6);
  sst.push_back(0);
  sst.insert(sst.end(), {'a', 'b'});
  Bytes cont{1};
  for (char16_t c : std::u16string(u"\u0436\u0451\U0001F600")) put16(cont, c);  // 4 units
  cont = cat(cont, str16(u"\u0414\u0430"));
  g.record(xls::SST, sst);
  g.record(xls::CONTINUE, cont);

  auto book = one_sheet(
      [](Stream& s) {
        for (std::uint32_t i : {0u, 1u, 2u, 99u}) {
          Bytes b = cell_head(0, static_cast<std::uint16_t>(i % 10));
          put32(b, i);
          s.record(xls::LABELSST, b);
        }
      },
      g.bytes);
  ASSERT_EQ(book.shared_strings().size(), 3u);
  EXPECT_EQ(book.shared_strings()[0], "one");
  EXPECT_EQ(book.shared_strings()[1], "ab\u0436\u0451\U0001F600");
  EXPECT_EQ(book.shared_strings()[2], "\u0414\u0430");
  auto sheet = book.read_sheet(0);
  EXPECT_EQ(find(sheet, 0, 1)->text, "ab\u0436\u0451\U0001F600");
  // An index past the table gives an empty text cell.
  EXPECT_EQ(find(sheet, 0, 9)->value, xls::Value::text);
  EXPECT_EQ(find(sheet, 0, 9)->text, "");
}

TEST(XlsWorkbook, SharedStringCountIsNotTrusted)
{
  Stream g;
  Bytes sst;
  put32(sst, 0xFFFFFFFF);
  put32(sst, 0xFFFFFFFF);
  sst = cat(sst, str8("only"));
  g.record(xls::SST, sst);
  auto book = one_sheet([](Stream&) {}, g.bytes);
  ASSERT_EQ(book.shared_strings().size(), 1u);
  EXPECT_EQ(book.shared_strings()[0], "only");
}

TEST(XlsWorkbook, LaterRecordWinsAndSubstreamsAreSkipped)
{
  auto book = one_sheet([](Stream& s) {
    Bytes dims;
    put32(dims, 0);
    put32(dims, 3);
    put16(dims, 0);
    put16(dims, 2);
    put16(dims, 0);
    s.record(xls::DIMENSIONS, dims);
    s.record(xls::LABEL, cat(cell_head(2, 1), str8("late")));
    s.record(xls::LABEL, cat(cell_head(0, 0), str8("first")));
    s.record(xls::LABEL, cat(cell_head(0, 0), str8("second")));
    s.bof(0x0020);  // an embedded chart: its records are not the sheet's
    s.record(xls::LABEL, cat(cell_head(9, 9), str8("chart")));
    s.eof();
    Bytes blanks = cell_head(1, 0);
    blanks.resize(4);
    put16(blanks, 15);
    put16(blanks, 15);
    put16(blanks, 1);
    s.record(xls::MULBLANK, blanks);
  });
  auto sheet = book.read_sheet(0);
  ASSERT_EQ(sheet.cells.size(), 4u);
  EXPECT_EQ(sheet.cells[0].text, "second");
  EXPECT_EQ(sheet.cells[1].id, xls::MULBLANK);
  EXPECT_EQ(sheet.cells[1].value, xls::Value::none);
  EXPECT_EQ(sheet.cells[3].text, "late");
  EXPECT_EQ(sheet.dimensions.last_row, 3u);
  EXPECT_EQ(sheet.dimensions.last_column, 2u);
}

TEST(XlsWorkbook, Biff5TextsInTheCodePage)
{
  Stream s;
  s.bof(0x0005, 0x0500);
  Bytes cp;
  put16(cp, 1251);
  s.record(xls::CODEPAGE, cp);
  Bytes bs;
  put32(bs, 0);
  bs.push_back(0);
  bs.push_back(0);
  bs.push_back(4);
  bs.insert(bs.end(), {0xCB, 0xE8, 0xF1, 0xF2});  // "Лист" in code page 1251
  s.boundsheet_at.push_back(s.bytes.size() + 4);
  s.record(xls::BOUNDSHEET, bs);
  s.eof();
  s.sheet_starts_here(0);
  s.bof(0x0010, 0x0500);
  Bytes label = cell_head(0, 0);
  put16(label, 3);
  label.insert(label.end(), {0xC3, 0xEB, 0xE8});  // "Гли"
  s.record(xls::LABEL, label);
  s.eof();
  auto book = xls::Workbook::from_stream(s.bytes);
  EXPECT_EQ(book.biff(), 5);
  EXPECT_EQ(book.codepage(), 1251);
  EXPECT_EQ(book.sheets()[0].name, "\u041B\u0438\u0441\u0442");
  EXPECT_EQ(book.read_sheet(0).cells.at(0).text, "\u0413\u043B\u0438");
}

TEST(XlsWorkbook, RefusesEncryptedDamagedAndForeignInput)
{
  using Reason = xls::Error::Reason;
  auto reason_of = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const xls::Error& e) {
      return static_cast<int>(e.reason());
    }
    return -1;
  };

  Book encrypted({"S"}, [] {
    Stream f;
    f.record(xls::FILEPASS, Bytes(54, 0));
    return f.bytes;
  }());
  encrypted.globals_end();
  auto encrypted_file = compound_file(encrypted.s.bytes);
  EXPECT_EQ(
      reason_of([&] { xls::Workbook::open_memory(encrypted_file.data(), encrypted_file.size()); }),
      int(Reason::encrypted));

  Book ok({"S"});
  ok.globals_end();
  ok.sheet(0, [](Stream& s) { s.record(xls::LABEL, cat(cell_head(0, 0), str8("x"))); });
  Bytes whole = ok.s.bytes;
  // Cut inside the sheet: the globals read, the sheet is damaged.
  Bytes cut(whole.begin(), whole.end() - 6);
  auto book = xls::Workbook::from_stream(cut);
  EXPECT_EQ(reason_of([&] { book.read_sheet(0); }), int(Reason::damaged));
  // Cut inside the globals.
  EXPECT_EQ(
      reason_of([&] { xls::Workbook::from_stream(Bytes(whole.begin(), whole.begin() + 30)); }),
      int(Reason::damaged));
  // A label whose length runs past its record.
  Book bad({"S"});
  bad.globals_end();
  bad.sheet(0, [](Stream& s) {
    Bytes b = cell_head(0, 0);
    put16(b, 500);
    b.push_back(0);
    b.push_back('x');
    s.record(xls::LABEL, b);
  });
  auto bad_book = xls::Workbook::from_stream(bad.s.bytes);
  EXPECT_EQ(reason_of([&] { bad_book.read_sheet(0); }), int(Reason::damaged));

  EXPECT_EQ(reason_of([&] { xls::Workbook::from_stream({1, 2, 3}); }), int(Reason::not_excel));
  auto other = compound_file(whole, "Other");
  EXPECT_EQ(reason_of([&] { xls::Workbook::open_memory(other.data(), other.size()); }),
            int(Reason::not_excel));
  Bytes text{'h', 'e', 'l', 'l', 'o'};
  EXPECT_EQ(reason_of([&] { xls::Workbook::open_memory(text.data(), text.size()); }),
            int(Reason::open));
  EXPECT_EQ(reason_of([] { xls::Workbook::open("/nonexistent/x.xls"); }), int(Reason::open));

  auto wrapped = compound_file(whole, "Book");
  EXPECT_EQ(xls::Workbook::open_memory(wrapped.data(), wrapped.size()).read_sheet(0).cells.size(),
            1u);
}

// Truncated and byte-flipped copies of real workbooks either fail with xls::Error or
// give cells; never a crash, a hang or a read outside the input (AddressSanitizer).
TEST(XlsWorkbook, SurvivesDamagedCopies)
{
  for (const char* name : {"excel/type-me.xls", "excel/geometry.xls"}) {
    auto path = testing_support::testdata(name);
    KERRIN_REQUIRE_TESTDATA(path);
    Bytes original = testing_support::read_file<Bytes>(path);
    auto read_all = [](const Bytes& bytes) {
      try {
        auto book = xls::Workbook::open_memory(bytes.data(), bytes.size());
        for (std::size_t i = 0; i < book.sheets().size(); ++i) {
          try {
            book.read_sheet(i);
          } catch (const xls::Error&) {
          }
        }
      } catch (const xls::Error&) {
      }
    };
    for (std::size_t size : {std::size_t(0), std::size_t(100), std::size_t(512),
                             original.size() / 2, original.size() - 1})
      read_all(Bytes(original.begin(), original.begin() + size));

    std::mt19937 random(12345);
    auto flip = [&](Bytes copy, int flips) {
      for (int i = 0; i < flips; ++i)
        copy[random() % copy.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
      return copy;
    };
    for (int round = 0; round < 200; ++round) read_all(flip(original, 8));

    // The workbook stream itself, where the records are.
    Bytes stream = workbook_stream_of(original);
    ASSERT_FALSE(stream.empty());
    for (int round = 0; round < 2000; ++round) {
      Bytes copy = flip(stream, 1 + round % 4);
      if (round % 3 == 0) copy.resize(random() % copy.size());
      try {
        auto book = xls::Workbook::from_stream(copy);
        for (std::size_t i = 0; i < book.sheets().size(); ++i) {
          try {
            book.read_sheet(i);
          } catch (const xls::Error&) {
          }
        }
      } catch (const xls::Error&) {
      }
    }
  }
}
