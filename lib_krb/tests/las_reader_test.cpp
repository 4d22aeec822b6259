// The LAS reader on small files of our own: parameter lines, sections, data, validation, the
// constant-step test, line ends, encodings and damaged input.

#include <krb/fmt/las/file.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <io/encoding.h>
#include <io/error.h>
#include <io/str.h>
#include <krb/curve/kinds.h>

#include "fmt/las/reader.h"
#include "testing/testdata.h"

using krb::fmt::las::File;
using krb::fmt::las::Param;
using krb::fmt::las::ReadError;
using krb::fmt::las::ReadUtils;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

const std::string Version =
    "~Version\n"
    "VERS.   2.0 : version\n"
    "WRAP.   NO  : one line per depth step\n";
const std::string Well =
    "~Well\n"
    "STRT.M   100 : start\n"
    "STOP.M   101.5 : stop\n"
    "STEP.M   0.5 : step\n"
    "NULL.    -999.25 : null\n";
const std::string Curves =
    "~Curves\n"
    "DEPT.M   : depth\n"
    "GR  .API   : gamma\n";
const std::string Head = Version + Well + Curves;
const std::string Rows = "~A\n100 1\n100.5 2\n101 3\n101.5 4\n";

File read(const std::string& text, const io::Encoding& encoding = io::Encoding::Ansi())
{
  return File::from_bytes(text, encoding);
}

// The message a file is refused with; empty when it reads.
std::string error_of(const std::string& text)
{
  try {
    read(text);
  } catch (const io::Error& e) {
    return e.what();
  }
  return {};
}

std::wstring dump(const krb::fmt::las::Section& section)
{
  std::wstring text;
  for (const Param& p : section)
    text += p.name + L"|" + p.unit + L"|" + p.value + L"|" + p.description + L"\n";
  return text;
}

// Everything a File holds, as one text to compare.
std::wstring dump(const File& file)
{
  std::wstring text = dump(file.version) + L"~\n" + dump(file.well) + L"~\n" + dump(file.curves) +
                      L"~\n" + dump(file.params) + L"~\n" + dump(file.other) + L"~\n";
  for (unsigned r = 0; r < file.data.row_count(); ++r) {
    for (unsigned c = 0; c < file.data.col_count(); ++c)
      text += io::Str::from_double(file.data.at(c, r)) + L" ";
    text += L"\n";
  }
  return text;
}

std::vector<double> column(const File& file, unsigned c)
{
  return file.data.columns.at(c);
}

// A curve's kind and samples as one text to compare ("nan" for a missing value).
std::string samples(const krb::curve::Curve& curve)
{
  std::string text;
  const auto add = [&](double depth, double value) {
    text += " " + std::to_string(depth) + "=" + std::to_string(value);
  };
  if (const auto* series = dynamic_cast<const krb::curve::SDiagramm*>(&curve)) {
    const gx::SDiagrammData& data = series->data();
    text = "series step " + std::to_string(data.step());
    for (std::size_t i = 0; i < data.size(); ++i)
      add(data.start() + double(i) * data.step(), data[i]);
  } else if (const auto* points = dynamic_cast<const krb::curve::DDiagramm*>(&curve)) {
    text = "points";
    for (const auto& [depth, value] : points->data().points()) add(depth, value);
  }
  return text;
}

std::string replace_all(std::string text, const std::string& from, const std::string& to)
{
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

void write_file(const std::filesystem::path& path, const std::string& bytes)
{
  std::FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

}  // namespace

TEST(LasReader, ParameterLines)
{
  struct Case {
    const wchar_t* line;
    const wchar_t* name;
    const wchar_t* unit;
    const wchar_t* value;
    const wchar_t* description;
  };
  const Case cases[] = {
      {L"DEPT.M   100 : depth", L"DEPT", L"M", L"100", L"depth"},
      // one space is enough between the unit and the value, and before the colon
      {L"STRT.M 1670.0 : START", L"STRT", L"M", L"1670.0", L"START"},
      {L"STOP.M 1669.75 :STOP", L"STOP", L"M", L"1669.75", L"STOP"},
      {L"WELL. ANY ET AL 12-34 : WELL", L"WELL", L"", L"ANY ET AL 12-34", L"WELL"},
      // no unit
      {L"NULL. -999.25 :", L"NULL", L"", L"-999.25", L""},
      {L"VERS.                  1.2:   CWLS log", L"VERS", L"", L"1.2", L"CWLS log"},
      {L"STRT.M        1670.000000:", L"STRT", L"M", L"1670.000000", L""},
      {L"FLD .               FIELD:   EDAM", L"FLD", L"", L"FIELD", L"EDAM"},
      // a unit holds dots: only the first dot ends the mnemonic
      {L"RDEP.ohm.m 12.5 : deep resistivity", L"RDEP", L"ohm.m", L"12.5", L"deep resistivity"},
      {L"STEP    ..1IN     -12.0000   : STEP", L"STEP", L".1IN", L"-12.0000", L"STEP"},
      // a value holds colons: the last colon ends it
      {L"TIME.  13:45:00 : LOG TIME", L"TIME", L"", L"13:45:00", L"LOG TIME"},
      {L"STRT.   01-JAN-2020 00:00:00 : START", L"STRT", L"", L"01-JAN-2020 00:00:00", L"START"},
      {L"DATE.   13-DEC-86 : LOG: DATE", L"DATE", L"", L"13-DEC-86 : LOG", L"DATE"},
      // a colon in the mnemonic or the unit does not end the value
      {L"C:D.U  5 : x", L"C:D", L"U", L"5", L"x"},
      {L"TIME.HH:MM 13:45 : t", L"TIME", L"HH:MM", L"13:45", L"t"},
      // short mnemonics padded before their dot keep their unit
      {L"SP  .MV    : potential", L"SP", L"MV", L"", L"potential"},
      {L"SP  .MV : potential", L"SP", L"MV", L"", L"potential"},
      {L"AB  C.U  7 : d", L"AB  C", L"U", L"7", L"d"},
      // so do longer ones, whatever their length
      {L"NULL    .    -999.25 :", L"NULL", L"", L"-999.25", L""},
      {L"DEPT    .M                              :   DEPTH", L"DEPT", L"M", L"", L"DEPTH"},
      {L"DT_STR  .US/M       :  2  SONIC", L"DT_STR", L"US/M", L"", L"2  SONIC"},
      {L"NULL    .-999.25 :", L"NULL", L"-999.25", L"", L""},
      // text before the dot: the mnemonic ends at the run, the unit is empty
      {L"WELL NAME  X.Y  : d", L"WELL NAME", L"", L"X.Y", L"d"},
  };
  for (const Case& c : cases) {
    const Param p = ReadUtils::read_param(c.line, 0);
    EXPECT_EQ(p.name, c.name) << c.line;
    EXPECT_EQ(p.unit, c.unit) << c.line;
    EXPECT_EQ(p.value, c.value) << c.line;
    EXPECT_EQ(p.description, c.description) << c.line;
  }

  const wchar_t* refused[] = {
      L"NO DOT  HERE : x", L"A.B  no colon", L"A:B.C  colon before the unit's end only",
      L"DEPT.M:depth",     L"DEPT.M",        L"",
  };
  for (const wchar_t* line : refused) {
    try {
      ReadUtils::read_param(line, 6);
      ADD_FAILURE() << "read: " << io::Encoding::wide_to_utf8(line);
    } catch (const ReadError& e) {
      EXPECT_STREQ(e.what(), "Las read error 'Can't read section' in row 7");
      EXPECT_EQ(e.row(), 6u);
      EXPECT_EQ(e.reason(), L"Can't read section");
    }
  }
}

// Our header written with one space wherever it has several reads the same, as the LAS
// standard has it.
TEST(LasReader, SingleSpacedHeader)
{
  std::string single = Head;
  for (std::size_t at; (at = single.find("  ")) != std::string::npos;) single.erase(at, 1);
  ASSERT_NE(single.find("STRT.M 100 : start"), std::string::npos);
  EXPECT_EQ(dump(read(single + Rows)), dump(read(Head + Rows)));
}

TEST(LasReader, ParamNumbersAndLookUp)
{
  const File file = read(Head + Rows);
  EXPECT_EQ(file.well.get(L"STOP").as_double(), 101.5);
  EXPECT_EQ(file.well.find(L"stop"), nullptr);  // case-sensitive
  EXPECT_EQ(file.curves.find(L"GR")->unit, L"API");
  Param p{L"X", L"", L"not a number", L""};
  EXPECT_TRUE(std::isnan(p.as_double()));
  p.set_value(-0.125);
  EXPECT_EQ(p.value, L"-0.125");
  try {
    file.well.get(L"UWI");
    ADD_FAILURE();
  } catch (const io::Error& e) {
    EXPECT_STREQ(e.what(), "Parameter UWI not found in las");
  }
}

TEST(LasReader, Sections)
{
  const File file =
      read("text before the first section\n" + Version + "~Well first\nSTRT.M   1 : x\n" + Well +
           Curves +
           "~Parameters\n# comment\n; comment\nBHT .DEGC   35.5 : temperature\n"
           "~Other\n     Note: the tools stuck\n\t between 625 and 615.\nNOTE.   a  : b\n"
           "~X unknown\nanything at all\n~A\n1 2\n3 4\n"
           "~a second data section replaces the first\n# comment\n100 1\n; comment\n100.5 2\n"
           "~Q after the data\nignored\n");
  EXPECT_EQ(file.version.size(), 2u);
  ASSERT_EQ(file.well.size(), 4u);  // the second ~W replaced the first
  EXPECT_EQ(file.well[0].value, L"100");
  EXPECT_EQ(dump(file.params), L"BHT|DEGC|35.5|temperature\n");
  // free text in ~O is kept as values without a name
  EXPECT_EQ(dump(file.other), L"||Note: the tools stuck|\n||between 625 and 615.|\nNOTE||a|b\n");
  EXPECT_EQ(column(file, 0), (std::vector<double>{100, 100.5}));
  EXPECT_EQ(column(file, 1), (std::vector<double>{1, 2}));

  // lower-case letters, and only the letter after '~' counts
  const File lower =
      read(replace_all(replace_all(Head, "~Version", "~version"), "~Curves", "~cURVE INFORMATION") +
           "~ascii\n100 1\n100.5 2\n");
  EXPECT_EQ(lower.curves.size(), 2u);
  EXPECT_EQ(lower.data.row_count(), 2u);
}

TEST(LasReader, Refusals)
{
  struct Case {
    std::string text;
    const char* message;
  };
  const std::string no_wrap = replace_all(Head, "WRAP.   NO  : one line per depth step\n", "");
  const Case cases[] = {
      // rows count the non-empty lines from 1, comments included
      {Head + "~A\n100 1\n\n\n# c\n100.5 2 3\n", "Las read error 'Invalid data count 3' in row 15"},
      {Head + "~A\n100\n", "Las read error 'Invalid data count 1' in row 13"},
      {Version + Well + "~A\n100 1\n" + Curves, "Las read error 'Invalid data count 2' in row 10"},
      {Version + "~A\n100 1\n" + Well + Curves, "Parameter NULL not found in las"},
      {Version + "~W\nSTRT.M 100 no colon\n", "Las read error 'Can't read section' in row 5"},
      {Version + "~W\n ~C starts no section\n", "Las read error 'Can't read section' in row 5"},
      {"~C only\nDEPT.M   : depth\n", "Parameter WRAP not found in las"},
      {"no section at all\n", "Parameter WRAP not found in las"},
      {no_wrap + Rows, "Parameter WRAP not found in las"},
      {replace_all(Head, "STEP.M", "STEPS.M") + Rows, "Parameter STEP not found in las"},
      {replace_all(Head, "STRT.M", "START.M") + Rows, "Parameter STRT not found in las"},
      {replace_all(Head, "STOP.M", "END.M") + Rows, "Parameter STOP not found in las"},
      // a wrapped file is refused as soon as ~V is read, before its data fail
      {replace_all(Head, "WRAP.   NO", "WRAP.   YES") + "~A\n100\n1\n",
       "Las file with wrap not supported yet"},
      // LAS 3.0 is refused by its version line, before its other sections fail
      {replace_all(Head, "VERS.   2.0", "VERS.   3.0") + "~Log_Parameter\nRUN[1]. 1 : run\n" + Rows,
       "Las file of version 3.0 not supported yet"},
      {replace_all(Head, "VERS.   2.0", "VERS.   3.00") + Rows,
       "Las file of version 3.0 not supported yet"},
      // fewer than two rows with a finite depth, or no curve beyond the depth
      {Head, "LAS file is corrupted"},
      {Head + "~A\n100 1\n", "LAS file is corrupted"},
      {Head + "~A\n-999.25 1\n100 2\nx 3\ninf 4\n", "LAS file is corrupted"},
      {Version + Well + "~C\nDEPT.M   : depth\n~A\n100\n100.5\n", "LAS file is corrupted"},
  };
  for (const Case& c : cases) EXPECT_EQ(error_of(c.text), c.message) << c.text;

  EXPECT_EQ(error_of(replace_all(Head, "WRAP.   NO", "WRAP.   yes") + Rows), "");
  // Versions 1.2 and 2.0, and a version line that is no number, read as before.
  for (const char* v : {"1.2", "2.0", "2", "CWLS"})
    EXPECT_EQ(error_of(replace_all(Head, "VERS.   2.0", std::string("VERS.   ") + v) + Rows), "")
        << v;
  try {
    read(Head + "~A\n100\n");
    ADD_FAILURE();
  } catch (const ReadError& e) {
    EXPECT_EQ(e.row(), 12u);
    EXPECT_EQ(e.reason(), L"Invalid data count 1");
  }
  try {
    File(L"/nonexistent/folder/file.las", io::Encoding::Ansi());
    ADD_FAILURE();
  } catch (const io::Error& e) {
    EXPECT_STREQ(e.what(), "Can't open file '/nonexistent/folder/file.las'");
  }
}

TEST(LasReader, DataValues)
{
  const File file = read(Head +
                         "~A\n"
                         "  100\t-999.2501 \n"
                         "100.5 -999.24\n"
                         "   \t  \n"
                         "101 text\n"
                         "101.5 -1.#IND0000\n"
                         "102 +7\n"
                         "102.5 1e999\n"
                         "103 -999.25\n");
  EXPECT_EQ(column(file, 0), (std::vector<double>{100, 100.5, 101, 101.5, 102, 102.5, 103}));
  const std::vector<double> values = column(file, 1);
  ASSERT_EQ(values.size(), 7u);
  EXPECT_TRUE(std::isnan(values[0]));  // within 0.001 of NULL
  EXPECT_EQ(values[1], -999.24);
  EXPECT_TRUE(std::isnan(values[2]));
  EXPECT_TRUE(std::isnan(values[3]));
  EXPECT_EQ(values[4], 7);
  EXPECT_TRUE(std::isnan(values[5]));
  EXPECT_TRUE(std::isnan(values[6]));

  // a NULL that is no number nulls nothing
  const File no_null =
      read(replace_all(Head, "-999.25 : null", "none : null") + "~A\n100 -999.25\n100.5 1\n");
  EXPECT_EQ(column(no_null, 1), (std::vector<double>{-999.25, 1}));
}

// Values and depths that do not read as numbers (a letter in them, "inf", "nan") read as
// missing, a row without its depth is left out, and a depth that comes again keeps the first
// row's values: the file tells each with its row and column, so that the import can name them,
// and every value that reads in a row kept is in the curves.
TEST(LasReader, ValuesThatDoNotReadAreTold)
{
  const std::string head = Version + Well + "~Curves\nDEPT.M  : d\nGR.API  : g\nSP.MV  : s\n";
  // The data lines are rows 14 to 20 as the reader's errors count rows; the depth of row 18
  // comes again.
  File file = read(head +
                   "~A\n"
                   "100    1  10\n"
                   "100.5  12x.450  11\n"
                   "16x9.875  3  12\n"
                   "101.5  inf  NaN\n"
                   "101.5  5  14\n"
                   "102  -Infinity  15\n"
                   "102.5  7  16\n");
  const krb::fmt::las::Unread& unread = file.data.unread;
  using Piece = std::tuple<unsigned, std::size_t, unsigned, std::wstring>;
  const auto pieces = [](const std::vector<krb::fmt::las::UnreadPiece>& all) {
    std::vector<Piece> out;
    for (const auto& p : all) out.emplace_back(p.row + 1, p.index, p.column, p.text);
    return out;
  };
  EXPECT_EQ(unread.values, 4u);
  EXPECT_EQ(pieces(unread.first_values), (std::vector<Piece>{{15, 1, 1, L"12x.450"},
                                                             {17, 3, 1, L"inf"},
                                                             {17, 3, 2, L"NaN"},
                                                             {19, 5, 1, L"-Infinity"}}));
  EXPECT_EQ(unread.depths, 1u);
  EXPECT_EQ(pieces(unread.first_depths), (std::vector<Piece>{{16, 2, 0, L"16x9.875"}}));
  EXPECT_EQ(unread.repeated, 1u);
  EXPECT_EQ(unread.first_repeated, std::vector<std::size_t>{4});
  EXPECT_EQ(samples(*file.take(1)),
            "points 100.000000=1.000000 100.500000=nan 101.500000=nan 102.000000=nan "
            "102.500000=7.000000");
  EXPECT_EQ(samples(*file.take(2)),
            "points 100.000000=10.000000 100.500000=11.000000 101.500000=nan "
            "102.000000=15.000000 102.500000=16.000000");

  // Depths out of order: a depth comes again wherever it stands; the first row keeps it.
  const File unordered = read(head + "~A\n100 1 1\n102 2 2\n101 3 3\n102 4 4\n100 5 5\n100 6 6\n");
  EXPECT_EQ(unordered.data.unread.repeated, 3u);
  EXPECT_EQ(unordered.data.unread.first_repeated, (std::vector<std::size_t>{3, 4, 5}));
  // One step throughout: no depth comes twice, and nothing is told.
  EXPECT_TRUE(read(Head + Rows).data.unread.empty());

  // Only the first few of each kind are kept, all are counted.
  std::string many = head + "~A\n";
  for (int r = 0; r < 20; ++r) many += std::to_string(100 + r) + " x y\n";
  const File damaged = read(many);
  EXPECT_EQ(damaged.data.unread.values, 40u);
  EXPECT_EQ(damaged.data.unread.first_values.size(), krb::fmt::las::Unread::MaxNamed);

  // A space of a run flipped to 0xA0 is a letter in the DOS code page, which joins it to the
  // value after it; in the Windows code page it is a blank.
  const std::string flipped = head +
                              "~A\n100  1  10\n100.5 \xA0"
                              "2  11\n";
  const File oem = read(flipped, io::Encoding::Oem());
  ASSERT_EQ(oem.data.unread.first_values.size(), 1u);
  EXPECT_EQ(oem.data.unread.first_values[0].text, L"\u04302");
  EXPECT_TRUE(std::isnan(column(oem, 1)[1]));
  const File ansi = read(flipped, io::Encoding::Ansi());
  EXPECT_TRUE(ansi.data.unread.empty());
  EXPECT_EQ(column(ansi, 1)[1], 2);
}

TEST(LasReader, Validation)
{
  File file = read(replace_all(replace_all(replace_all(Head, "STEP.M   0.5", "STEP.M   -0.5"),
                                           "STRT.M   100", "STRT.M   101.5"),
                               "STOP.M   101.5", "STOP.M   100") +
                   Rows);
  EXPECT_EQ(file.well.get(L"STRT").value, L"100");
  EXPECT_EQ(file.well.get(L"STOP").value, L"101.5");
  EXPECT_EQ(file.well.get(L"STEP").value, L"0.5");

  // values that are no number are left as they are
  file = read(replace_all(replace_all(Head, "STRT.M   100", "STRT.M   01-JAN"), "STEP.M   0.5",
                          "STEP.M   x") +
              Rows);
  EXPECT_EQ(file.well.get(L"STRT").value, L"01-JAN");
  EXPECT_EQ(file.well.get(L"STOP").value, L"101.5");
  EXPECT_EQ(file.well.get(L"STEP").value, L"x");
}

TEST(LasReader, DepthUnits)
{
  struct Case {
    const char* unit;
    krb::fmt::las::DepthUnit kind;
  };
  using krb::fmt::las::DepthUnit;
  const Case cases[] = {
      {"M", DepthUnit::Metres},        {"m", DepthUnit::Metres},     {"", DepthUnit::Metres},
      {"Meters", DepthUnit::Metres},   {"METRE", DepthUnit::Metres}, {"metres", DepthUnit::Metres},
      {"F", DepthUnit::Feet},          {"ft", DepthUnit::Feet},      {"Feet", DepthUnit::Feet},
      {"\xD0\xBC", DepthUnit::Metres},  // Cyrillic "м"
      {"FOOT", DepthUnit::Other},      {"MM", DepthUnit::Other},     {"S", DepthUnit::Other},
  };
  for (const Case& c : cases) {
    File file = read(replace_all(Head, "DEPT.M ", std::string("DEPT.") + c.unit + " ") + Rows);
    EXPECT_EQ(file.depth_unit(), c.kind) << c.unit;
    // Only feet are converted.
    const std::wstring before = dump(file);
    EXPECT_EQ(file.depths_to_metres(), c.kind == DepthUnit::Feet) << c.unit;
    if (c.kind != DepthUnit::Feet) {
      EXPECT_EQ(dump(file), before) << c.unit;
    }
  }

  // 7000-7500 ft every 0.5 ft: 2133.6-2286 m every 0.1524 m, the numbers those texts read as.
  std::string text = replace_all(Head, "DEPT.M ", "DEPT.FT ");
  text = replace_all(text, "STRT.M   100", "STRT.FT   7000");
  text = replace_all(text, "STOP.M   101.5", "STOP.FT   7500");
  text = replace_all(text, "STEP.M   0.5", "STEP.FT   0.5") + "~A\n";
  for (int r = 0; r <= 1000; ++r)
    text += std::to_string(7000 + 0.5 * r) + " " + std::to_string(r) + "\n";
  File feet = read(text);
  ASSERT_TRUE(feet.depths_to_metres());
  EXPECT_EQ(feet.depth_unit(), DepthUnit::Metres);
  EXPECT_FALSE(feet.depths_to_metres());  // once only
  EXPECT_EQ(feet.curves[0].unit, L"M");
  EXPECT_EQ(dump(feet.well),
            L"STRT|M|2133.6|start\nSTOP|M|2286|stop\nSTEP|M|0.1524|step\nNULL||-999.25|null\n");
  EXPECT_EQ(feet.data.at(0, 0), 2133.6);
  EXPECT_EQ(feet.data.at(0, 1000), 2286.0);
  EXPECT_EQ(feet.depth_step(), 0.1524);
  const std::unique_ptr<krb::curve::Curve> curve = feet.take(1);
  EXPECT_NEAR(curve->depth_range().min, 2133.6, 1e-9);
  EXPECT_NEAR(curve->depth_range().max, 2286.0, 1e-9);
}

TEST(LasReader, ConstantStep)
{
  struct Case {
    std::vector<double> depths;
    double step;  // NaN: a depth/value curve
  };
  const Case cases[] = {
      {{100, 100.5, 101, 101.5}, 0.5},       {{101.5, 101, 100.5}, 0.5}, {{100, 100.5, 101.2}, NaN},
      {{100, 100.5, 101.0009, 101.5}, 0.5},   // within 0.001 of the first step
      {{100, 100.5, 101.0011, 101.5}, NaN},   // not
      {{100, NaN, 101, 101.5}, NaN},          // second row without a depth
      {{NaN, 100, 100.5, 101}, NaN},          // first row without a depth
      {{100, 100.5, NaN, 101, 101.5}, 0.5},   // a missing depth where a row is anyway
      {{100, 100.5, NaN, 101.5}, NaN},        // a gap
      {{100, 100.5, INFINITY, 101}, 0.5},     // an infinite depth is no depth
      {{100, 100, 100, 100}, NaN},            // all equal
      {{100, 100.0004, 100.0008}, NaN},       // equal within 0.001
      {{0, 0.0833, 0.1667, 0.25}, 0.25 / 3},  // the mean step
  };
  for (const Case& c : cases) {
    std::string text = Head + "~A\n";
    for (std::size_t i = 0; i < c.depths.size(); ++i)
      text += (std::isnan(c.depths[i])
                   ? "-999.25"
                   : io::Encoding::wide_to_utf8(io::Str::from_double(c.depths[i]))) +
              " " + std::to_string(i) + "\n";
    const File file = read(text);
    const double step = file.depth_step();
    if (std::isnan(c.step))
      EXPECT_TRUE(std::isnan(step)) << text;
    else
      EXPECT_NEAR(step, c.step, 1e-12) << text;
    // Taking the column gives the curve that creating it gives, in place or not.
    File taken = read(text);
    EXPECT_EQ(samples(*taken.take(1)), samples(*file.create(1))) << text;
    EXPECT_THROW(taken.create(1), std::logic_error) << text;
  }
}

TEST(LasReader, Samples)
{
  // falling depths, a NULL depth in place of 99.5, NaN values at both ends and one inside
  const File file = read(Head +
                         "~A\n101.5 -999.25\n101 1\n100.5 -999.25\n100 3\n-999.25 5\n"
                         "99 -999.25\n");
  EXPECT_TRUE(std::isnan(file.depth_step()));  // the NULL depth leaves a gap
  gx::DDiagrammData points;
  file.fill(1, points);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points.depth_range().min, 100);
  EXPECT_EQ(points.depth_range().max, 101);
  EXPECT_TRUE(std::isnan(points.get_value(100.5, false)));

  const File steps = read(Head + "~A\n101.5 -999.25\n101 1\n100.5 -999.25\n100 3\n99.5 -999.25\n");
  ASSERT_EQ(steps.depth_step(), 0.5);
  gx::SDiagrammData series(steps.depth_step());
  steps.fill(1, series);
  ASSERT_EQ(series.size(), 3u);
  EXPECT_EQ(series.start(), 100);
  EXPECT_EQ(series[0], 3);
  EXPECT_TRUE(std::isnan(series[1]));
  EXPECT_EQ(series[2], 1);

  // a depth that comes twice keeps its first value
  const File twice = read(Head + "~A\n100 1\n100.5 2\n100 3\n");
  gx::DDiagrammData first;
  twice.fill(1, first);
  EXPECT_EQ(first.get_value(100, false), 1);

  // a column beyond the data, and one beyond the curves section
  const std::string three = "~C\nDEPT.M   : d\nGR.API   : g\nSP.MV   : s\n";
  const File wide_curves = read(Head + Rows + three);
  const File narrow_curves = read(Version + Well + three + "~A\n100 1 2\n100.5 2 3\n" + Curves);
  gx::DDiagrammData none;
  narrow_curves.fill(1, none);
  for (const File* f : {&wide_curves, &narrow_curves}) {
    try {
      f->fill(2, none);
      ADD_FAILURE();
    } catch (const io::Error& e) {
      EXPECT_STREQ(e.what(), "LAS file is corrupted");
    }
  }
}

TEST(LasReader, LineEnds)
{
  const std::string lf = Head + "~Other\n" + "free text\n" + Rows;
  const std::wstring expected = dump(read(lf));
  EXPECT_EQ(dump(read(replace_all(lf, "\n", "\r\n"))), expected);
  EXPECT_EQ(dump(read(replace_all(lf, "\n", "\r"))), expected);
  EXPECT_EQ(dump(read(replace_all(lf, "\n", "\r\n\r\n\n\r"))), expected);

  // empty lines do not count, whatever ends them
  const std::string bad = Head + "~A\n100 1\n100.5\n";
  EXPECT_EQ(error_of(replace_all(bad, "\n", "\r\n\r\n")),
            "Las read error 'Invalid data count 1' in row 14");
  EXPECT_EQ(error_of(replace_all(bad, "\n", "\r\r")),
            "Las read error 'Invalid data count 1' in row 14");
}

// A CR-only copy of a file of the shared collection reads as the file itself.
TEST(LasReader, CarriageReturnOnlyFile)
{
  const auto original = testing_support::testdata("las/1.2/sample_minimal.las");
  KERRIN_REQUIRE_TESTDATA(original);
  std::string bytes = testing_support::read_file(original);
  bytes = replace_all(replace_all(bytes, "\r\n", "\r"), "\n", "\r");
  ASSERT_EQ(bytes.find('\n'), std::string::npos);
  const auto copy = testing_support::scratch_dir("las") / "sample_minimal_cr.las";
  write_file(copy, bytes);
  const File cr(copy.wstring(), io::Encoding::Ansi());
  const File lf(original.wstring(), io::Encoding::Ansi());
  EXPECT_EQ(dump(cr), dump(lf));
  EXPECT_EQ(cr.curves.size(), 8u);
  EXPECT_EQ(cr.data.row_count(), 2u);
  EXPECT_EQ(cr.depth_step(), 0.125);
}

// A long CR-only file reads in linear time: looking for each line's LF to the end of the file
// would take minutes.
TEST(LasReader, LongCarriageReturnOnlyFile)
{
  std::string text = replace_all(Head, "\n", "\r") + "~A\r";
  const int rows = 200000;
  for (int i = 0; i < rows; ++i) text += std::to_string(i) + " 1\r";
  const File file = read(text);
  EXPECT_EQ(file.data.row_count(), unsigned(rows));
  EXPECT_EQ(file.depth_step(), 1);
}

// Files are read through a window of 1 MiB: lines, line ends and UTF-8 sequences that the
// window's edges cut, and a line longer than the window, read as from memory.
TEST(LasReader, LargeFilesReadThroughAWindow)
{
  constexpr std::size_t Window = std::size_t(1) << 20;
  const std::string utf8_word = "\xD0\xBC\xD0\xB5\xD1\x82\xD1\x80";  // "метр"
  const std::string cp1251_word = "\xEC\xE5\xF2\xF0";                // the same in 1251
  const std::wstring metre = L"\u043C\u0435\u0442\u0440";
  // Rows up to near the window's size, then free text whose word straddles the first
  // window's edge inside a sequence, where the pass that judges the encoding cuts it.
  auto straddling = [&](const std::string& word, const std::string& end) {
    std::string text = replace_all(Head, "\n", end) + "~A" + end;
    for (int i = 0; text.size() < Window - 4000; ++i)
      text += std::to_string(100 + i * 0.5) + " " + std::to_string(i % 7) + end;
    text += "~O" + end;
    text += std::string(Window - 3 - text.size(), 'x') + word + end + "more text" + end;
    return text;
  };
  std::string utf16 = "\xFF\xFE";
  for (char c : Head + Rows) utf16 += std::string{c, '\0'};
  const struct {
    const char* name;
    std::string text;
    const io::Encoding& encoding;
    std::wstring free_text_end;  // how the first free-text line ends
  } cases[] = {
      {"UTF-8 word on the edge", straddling(utf8_word, "\n"), io::Encoding::Oem(), metre},
      {"1251 word on the edge", straddling(cp1251_word, "\r\n"), io::Encoding::Ansi(), metre},
      {"CR only", straddling("", "\r"), io::Encoding::Ansi(), L"xx"},
      {"line longer than the window",
       Head + Rows + "~O\n" + std::string(Window * 5 / 2, 'y') + "\nend\n", io::Encoding::Ansi(),
       L"yy"},
      {"UTF-16", utf16, io::Encoding::Ansi(), L""},
  };
  const auto path = testing_support::scratch_dir("las-window") / "file.las";
  for (const auto& c : cases) {
    write_file(path, c.text);
    const File streamed(path.wstring(), c.encoding);
    // Not EXPECT_EQ: gtest's diff of two texts of megabytes runs out of memory.
    EXPECT_TRUE(dump(streamed) == dump(read(c.text, c.encoding))) << c.name;
    EXPECT_GE(streamed.data.row_count(), 4u) << c.name;
    if (c.free_text_end.empty()) continue;
    ASSERT_FALSE(streamed.other.empty()) << c.name;
    const std::wstring& free_text = streamed.other[0].value;
    EXPECT_EQ(
        free_text.substr(free_text.size() - std::min(free_text.size(), c.free_text_end.size())),
        c.free_text_end)
        << c.name;
  }
}

// Everything a read file holds with the values that did not read, or the message it is
// refused with.
std::wstring outcome(const std::function<File()>& read_file)
{
  try {
    const File file = read_file();
    std::wstring text = dump(file) + L"unread " + std::to_wstring(file.data.unread.values) + L"\n";
    for (const auto& p : file.data.unread.first_values)
      text += std::to_wstring(p.row) + L" " + std::to_wstring(p.index) + L" " +
              std::to_wstring(p.column) + L" " + p.text + L"\n";
    return text;
  } catch (const io::Error& e) {
    return io::Encoding::utf8_to_wide(e.what());
  }
}

// A long data section is read on every core, a stretch of the file each. Whatever a stretch's
// edges cut (a number, a CR and its LF, a comment, a run of empty lines), the reader gives
// what it gives reading a line at a time: the values, the pieces that do not read, a refused
// line's row and the section after the data. A last line that no line end ends counts once.
TEST(LasReader, ALongDataSectionReadOnEveryCoreReadsAsALineAtATime)
{
  const std::string head = Version + Well + "~Curves\nDEPT.M  : d\nGR.API  : g\nSP.MV  : s\n";
  const auto data = [](int rows, int bad_row) {
    std::string text = "~A\n";
    for (int r = 0; r < rows; ++r) {
      if (r % 97 == 5) text += "# a comment line 1 2 3\n";
      if (r % 89 == 7) text += " \t  \n";
      if (r % 71 == 9) text += "\n\n\n";
      text += std::to_string(100 + r * 0.5) + "  " + (r % 31 == 3 ? "-999.25" : "1.25e2") + " " +
              (r % 53 == 11   ? "1x2"
               : r == bad_row ? ""
                              : std::to_string(r % 13 - 6)) +
              "\n";
    }
    return text;
  };
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"to the end", head + data(1200, -1)},
      {"no line end at the end", head + data(1200, -1) + "700 1 2"},
      {"free text after", head + data(1200, -1) + "~Other\nfree  text\n; x\nmore\n"},
      {"a refused line", head + data(1200, 900) + "~Other\nfree text\n"},
      {"a refused last line without a line end", head + data(1200, -1) + "700 1"},
  };
  const auto path = testing_support::scratch_dir("las-cores") / "file.las";
  for (const auto& c : cases) {
    for (const char* end : {"\n", "\r\n", "\r"}) {
      const std::string text = replace_all(c.text, "\n", end);
      write_file(path, text);
      const std::wstring expected = outcome([&] { return read(text); });
      ASSERT_GT(expected.size(), 40u) << c.name;
      // The last, beyond the file: a line at a time through the window.
      for (const std::uint64_t stretch : {7, 100, 4096, 1 << 30}) {
        EXPECT_TRUE(outcome([&] { return File(path.wstring(), io::Encoding::Ansi(), stretch); }) ==
                    expected)
            << c.name << ", stretch " << stretch;
      }
    }
  }
  // The 14 lines before the data's, its 900 rows, 10 comments and 11 lines of blanks before it.
  EXPECT_EQ(outcome([&] { return read(replace_all(cases[3].text, "\n", "\r\n")); }),
            L"Las read error 'Invalid data count 2' in row 935");
}

TEST(LasReader, TheEncodingJudgedOnEveryCoreIsTheWholeFilesEncoding)
{
  const std::string utf8 = "\xD0\xBC\xD0\xB5\xD1\x82\xD1\x80";  // "метр"
  const std::string emoji = "\xF0\x9F\x98\x80";                 // four bytes
  const std::string cp1251 = "\xEC\xE5\xF2\xF0";                // "метр" in 1251
  const auto text = [&](const std::string& late) {
    std::string t = Head + "~Other\n";
    for (int i = 0; i < 60; ++i) t += utf8 + " x" + std::string(i % 5, 'y') + emoji + "\n";
    for (int i = 0; i < 20; ++i) t += utf8;  // a run across many stretches
    return t + "\n" + late + "\n" + Rows;
  };
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"UTF-8", text("")},
      {"a word of 1251 late", text(cp1251)},
      {"a sequence cut short", text("ab\xD0"
                                    "cd")},
      {"ASCII only", Head + "~Other\nplain\n" + Rows},
  };
  const auto path = testing_support::scratch_dir("las-cores-encoding") / "file.las";
  for (const auto& c : cases) {
    write_file(path, c.text);
    const std::wstring expected = outcome([&] { return read(c.text); });
    for (const std::uint64_t stretch : {1, 2, 3, 5, 7, 100})
      EXPECT_EQ(outcome([&] { return File(path.wstring(), io::Encoding::Ansi(), stretch); }),
                expected)
          << c.name << ", stretch " << stretch;
  }
  EXPECT_NE(outcome([&] { return read(text("")); }).find(L"\u043C\u0435\u0442\u0440 x"),
            std::wstring::npos);
}

TEST(LasReader, Encodings)
{
  // "метр" and "Гамма" in code page 1251, 866 and UTF-8
  const std::string cp1251 = "\xEC\xE5\xF2\xF0";
  const std::string cp866 = "\xAC\xA5\xE2\xE0";
  const std::string utf8 = "\xD0\xBC\xD0\xB5\xD1\x82\xD1\x80";
  const std::wstring metre = L"\u043C\u0435\u0442\u0440";
  auto text = [](const std::string& unit) {
    return replace_all(Head, "DEPT.M ", "DEPT." + unit + " ") + Rows;
  };
  EXPECT_EQ(read(text(cp1251), io::Encoding::Ansi()).curves[0].unit, metre);
  EXPECT_EQ(read(text(cp866), io::Encoding::Oem()).curves[0].unit, metre);
  // valid UTF-8 with a non-ASCII byte is UTF-8 whatever was chosen
  EXPECT_EQ(read(text(utf8), io::Encoding::Oem()).curves[0].unit, metre);
  EXPECT_EQ(read("\xEF\xBB\xBF" + text(utf8), io::Encoding::Ansi()).curves[0].unit, metre);
  // UTF-16 with and without a mark
  const std::u16string units = io::Encoding::wide_to_utf16(io::Encoding::utf8_to_wide(text(utf8)));
  auto utf16 = [&](bool big_endian, bool mark) {
    std::string bytes;
    if (mark) bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : units) {
      const char hi = char(u >> 8), lo = char(u & 0xFF);
      bytes += big_endian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return bytes;
  };
  const std::wstring expected = dump(read(text(utf8)));
  for (bool big_endian : {false, true})
    for (bool mark : {false, true})
      EXPECT_EQ(dump(read(utf16(big_endian, mark), io::Encoding::Ansi())), expected)
          << big_endian << mark;
  // an odd trailing byte is dropped
  EXPECT_EQ(dump(read(utf16(false, true) + "x")), expected);
}

TEST(LasReader, Tabs)
{
  const File file = read(
      "~V\nVERS.\t2.0\t: version\nWRAP.\tNO\t:\n"
      "~W\nSTRT\t.M\t100\t: start\nSTOP.M\t\t101.5 :\nSTEP.M\t0.5\t:\nNULL.\t-999.25\t:\n"
      "~C\nTIME\t    .HHMMSS\t       :\nGR  .API\t\t:\n"
      "~A\n100\t1\n100.5\t \t2\n");
  EXPECT_EQ(file.version.get(L"WRAP").value, L"NO");
  EXPECT_EQ(file.well.get(L"STRT").unit, L"M");
  EXPECT_EQ(file.well.get(L"STRT").value, L"100");
  EXPECT_EQ(file.well.get(L"STOP").value, L"101.5");
  EXPECT_EQ(file.curves[0].name, L"TIME");
  EXPECT_EQ(file.curves[0].unit, L"HHMMSS");
  EXPECT_EQ(column(file, 1), (std::vector<double>{1, 2}));
}

// 1/12-ft sampling printed with four decimals: the printed steps are 0.0833 and 0.0834, so
// the first difference as the step puts most samples into a neighbour's slot.
TEST(LasReader, TwelfthFootSampling)
{
  const int rows = 20000;
  std::string text = replace_all(Head, ".M ", ".F ") + "~A\n";
  char line[64];
  for (int k = 0; k < rows; ++k) {
    std::snprintf(line, sizeof line, "%.4f %d\n", 1000 + k / 12.0, k);
    text += line;
  }
  const File file = read(text);
  ASSERT_EQ(file.data.row_count(), unsigned(rows));
  const double step = file.depth_step();
  EXPECT_NEAR(step, 1 / 12.0, 1e-6);

  gx::SDiagrammData series(step);
  file.fill(1, series);
  ASSERT_EQ(series.size(), std::size_t(rows));
  int misplaced = 0;
  for (int k = 0; k < rows; ++k) misplaced += series[k] != k;
  EXPECT_EQ(misplaced, 0);

  const std::vector<double>& depths = file.data.columns[0];
  const std::vector<double>& values = file.data.columns[1];
  gx::SDiagrammData first_difference(depths[1] - depths[0]);
  misplaced = 0;
  for (std::size_t r = 0; r < depths.size(); ++r)
    misplaced += first_difference.add(depths[r], values[r]) != values[r];
  EXPECT_EQ(misplaced, 18750);
}

// Damaged and random bytes are refused with the reader's errors or read; never a crash, a
// read outside the input or a hang.
TEST(LasReader, DamagedFiles)
{
  const std::string original = Head + "~P\nBHT .DEGC   35.5 : t\n~O\nfree text\n" + Rows;
  std::mt19937 random(19);
  const char alphabet[] = "~VWCPOAvwcpoa.: \t\r\n#;0123456789-eE+\xD0\xFF\xFE";
  auto damaged = [&](int round) {
    std::string copy = original;
    for (int i = 0; i < 1 + round % 5 && !copy.empty(); ++i) {
      const std::size_t at = random() % copy.size();
      switch (random() % 4) {
        case 0:
          copy[at] = alphabet[random() % (sizeof alphabet - 1)];
          break;
        case 1:
          copy[at] = char(random());
          break;
        case 2:
          copy.erase(at, 1 + random() % 8);
          break;
        default:
          copy.resize(at);
          break;
      }
    }
    return copy;
  };
  for (int round = 0; round < 20000; ++round) {
    std::string bytes = round % 10 == 9 ? std::string(random() % 200, '\0') : damaged(round);
    if (round % 10 == 9)
      for (char& c : bytes) c = char(random());
    try {
      const File file = read(bytes, round % 2 ? io::Encoding::Oem() : io::Encoding::Ansi());
      const double step = file.depth_step();
      for (unsigned c = 0; c < file.curves.size() && c < file.data.col_count(); ++c) {
        if (std::isnan(step)) {
          gx::DDiagrammData points;
          file.fill(c, points);
        } else {
          gx::SDiagrammData series(step);
          file.fill(c, series);
          EXPECT_LE(series.size(), file.data.row_count());
        }
      }
    } catch (const io::Error&) {
    }
  }
}
