// The LAS reader on the shared collection of LAS files made by other programs: which load,
// with their curves, steps and depths, and which are refused, with their messages.

#include <krb/block/body_curves.h>
#include <krb/curve/kinds.h>
#include <krb/fmt/las/file.h>
#include <krb/fmt/txt/export.h>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include <io/encoding.h>
#include <io/error.h>
#include <io/str.h>

#include "testing/testdata.h"

using krb::fmt::las::File;

namespace {

// Stands in the table of loaded files for a depth step that is not constant. NaN compares unequal
// even to itself, so the checks ask std::isnan instead of comparing with it.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// An empty name gives the collection's own folder, which the tests hand to KERRIN_REQUIRE_TESTDATA
// before they read any file.
std::filesystem::path las_file(const std::string& name)
{
  return testing_support::testdata("las/" + name);
}

// The file read in code page 1251, or the message it is refused with.
std::optional<File> read(const std::string& name, std::string& error)
{
  try {
    return File(las_file(name).wstring(), io::Encoding::Ansi());
  } catch (const io::Error& e) {
    // Written only on a refusal: after a successful read the string keeps its earlier text, so it
    // has a meaning only when the result is empty.
    error = e.what();
  }
  return std::nullopt;
}

}  // namespace

TEST(LasFiles, Loaded)
{
  KERRIN_REQUIRE_TESTDATA(las_file(""));
  struct Case {
    const char* name;
    unsigned curves;  // beyond the depth column
    double step;      // NaN: depth/value curves
    unsigned rows;
    // The depths of the first and last row in the file's order, not the least and greatest: a
    // falling log has 1670 before 1669.75, while its step is still given as positive, 0.125.
    double first;
    double last;
  };
  // Where the step is constant, the columns of a case agree with each other: 2732 rows from 0.05
  // at 0.05 end at 0.05 + 2731 * 0.05 = 136.6.
  const Case cases[] = {
      {"1.2/sample.las", 7, 0.125, 3, 1670, 1669.75},
      {"2.0/sample_2.0.las", 7, 0.125, 3, 1670, 1669.75},
      {"2.0/sample_2.0_tab_dlm.las", 7, 0.125, 3, 1670, 1669.75},
      {"2.0/sample_2.0_universal_newline.las", 7, 0.125, 3, 1670, 1669.75},
      {"1.2/sample_minimal.las", 7, 0.125, 2, 635, 634.875},
      {"2.0/sample_2.0_minimal.las", 7, 0.125, 2, 635, 634.875},
      {"encodings_utf8.las", 7, 0.125, 3, 1670, 1669.75},
      {"encodings_utf8wbom.las", 7, 0.125, 3, 1670, 1669.75},
      {"encodings_utf16le.las", 7, 0.125, 3, 1670, 1669.75},
      {"encodings_utf16bebom.las", 7, 0.125, 3, 1670, 1669.75},
      {"sample_cyrillic_depth_unit.las", 7, 0.125, 3, 1670, 1669.75},
      {"6038187_v1.2.las", 8, 0.05, 2732, 0.05, 136.6},
      {"autodepthindex_point_one_inch.las", 1, 12, 8063, 986904, 890160},
      {"multi_channel.las", 14, 0.5, 5, 7508, 7506},
      {"null_policy_ind.las", 3, 0.5, 10, 2450, 2454.5},
      {"sample_rev.las", 7, 1, 11, 1670, 1660},
      {"sample_str_in_data.las", 3, 0.125, 3, 1670, 1669.75},
      {"skip_data_section_comments.las", 5, 0.1, 4, 0.3, 0.6},
      {"index_null.las", 3, NaN, 3, 999, 999.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto file = read(c.name, error);
    // A failed ASSERT leaves the whole test, so the cases after it do not run; it has to, because
    // the lines below dereference the file.
    ASSERT_TRUE(file) << error;
    // Column 0 is the depth, hence the one more. The header's curves and the data's columns must
    // agree in number, as the loop below uses one index for both.
    ASSERT_EQ(file->curves.size(), c.curves + 1);
    ASSERT_EQ(file->data.col_count(), c.curves + 1);
    EXPECT_EQ(file->data.row_count(), c.rows);
    EXPECT_EQ(file->data.columns[0].front(), c.first);
    EXPECT_EQ(file->data.columns[0].back(), c.last);
    const double step = file->depth_step();
    if (std::isnan(c.step))
      EXPECT_TRUE(std::isnan(step));
    else
      EXPECT_NEAR(step, c.step, 1e-9);
    // every column gives a curve of that kind, named after its entry, with its unit
    for (unsigned column = 1; column <= c.curves; ++column) {
      // create() leaves the column in the file, while a column given away by take() can no longer
      // be created.
      const auto curve = file->create(column);
      EXPECT_EQ(curve->name(), file->curves[column].name) << c.name;
      if (!file->curves[column].unit.empty()) {
        EXPECT_EQ(curve->unit(), file->curves[column].unit) << c.name;
      }
      if (std::isnan(step)) {
        EXPECT_NE(dynamic_cast<const krb::curve::DDiagramm*>(curve.get()), nullptr) << c.name;
      } else {
        const auto* series = dynamic_cast<const krb::curve::SDiagramm*>(curve.get());
        ASSERT_NE(series, nullptr) << c.name;
        // Not an equality: a series leaves out missing values at its two ends, so it can be
        // shorter than the data section.
        EXPECT_LE(series->data().size(), c.rows);
        EXPECT_NEAR(series->data().step(), c.step, 1e-9);
      }
    }
    // The first index past the last column; the valid ones end at c.curves because the depth is
    // column 0.
    EXPECT_THROW(file->create(c.curves + 1), io::Error);
  }
}

TEST(LasFiles, LoadedTexts)
{
  KERRIN_REQUIRE_TESTDATA(las_file(""));
  std::string error;
  // padded mnemonics keep their units
  for (const char* name : {"1.2/sample_minimal.las", "2.0/sample_2.0_minimal.las"}) {
    const auto file = read(name, error);
    ASSERT_TRUE(file) << name << ": " << error;
    EXPECT_EQ(file->curves[0].unit, L"M") << name;
    EXPECT_EQ(file->curves[1].unit, L"K/M3") << name;
    EXPECT_EQ(file->curves[2].unit, L"VOL/VOL") << name;
    // The parameter keeps the text of the file, so this compares characters and not numbers.
    EXPECT_EQ(file->well.get(L"NULL").value, L"-999.25") << name;
  }
  for (const char* name : {"encodings_utf8.las", "encodings_utf8wbom.las", "encodings_utf16le.las",
                           "encodings_utf16bebom.las"}) {
    // read() asks for code page 1251 here too, so these names come out right only if the reader
    // recognises UTF-8 and UTF-16 from the bytes themselves.
    const auto file = read(name, error);
    ASSERT_TRUE(file) << name << ": " << error;
    EXPECT_EQ(file->curves[2].name, L"\u00BA\u1D9F\u1D4C\u1D2C\u0144") << name;
  }
  auto file = read("sample_cyrillic_depth_unit.las", error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(file->curves[0].unit, L"\u043C\u0435\u0442\u0435\u0440");

  file = read("autodepthindex_point_one_inch.las", error);
  ASSERT_TRUE(file) << error;
  // Only the first dot ends the mnemonic; a second one right after it belongs to the unit.
  EXPECT_EQ(file->curves[0].unit, L".1IN");
  EXPECT_EQ(file->well.get(L"STEP").value, L"12");
  // The header is turned to rising depths, with STRT the smaller end and STEP positive, but the
  // rows stay as they stand: the first one of this file is still at 986904.
  EXPECT_EQ(file->well.get(L"STRT").value, L"890160");

  file = read("sample_rev.las", error);
  ASSERT_TRUE(file) << error;
  EXPECT_EQ(file->well.get(L"STEP").value, L"1");

  // the "-1.#IND0000" values are missing
  file = read("null_policy_ind.las", error);
  ASSERT_TRUE(file) << error;
  for (unsigned r = 0; r < file->data.row_count(); ++r) {
    // Column 1 is the control: its numbers show that the rows were read and that only the other
    // two columns lack values.
    EXPECT_FALSE(std::isnan(file->data.at(1, r)));
    EXPECT_TRUE(std::isnan(file->data.at(2, r)));
    EXPECT_TRUE(std::isnan(file->data.at(3, r)));
  }

  // its NULL, 999.25, is also one row's depth
  file = read("index_null.las", error);
  ASSERT_TRUE(file) << error;
  // at() takes the column first and then the row, so this is the depth of the second row, 999.25.
  EXPECT_TRUE(std::isnan(file->data.at(0, 1)));
  EXPECT_TRUE(std::isnan(file->data.at(1, 0)));
  EXPECT_TRUE(std::isnan(file->data.at(3, 2)));
  gx::DDiagrammData points;
  // A missing value at either end of a curve is left out, while one between two samples would stay
  // as NaN. The value at 999 is at the end, so only 999.5 remains of three rows.
  file->fill(1, points);
  // 999 holds the NULL value and the row at 999.25 has no depth
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points.get_value(999.5, false), 123.45);

  // free text of ~O is kept
  file = read("1.2/sample.las", error);
  ASSERT_TRUE(file) << error;
  ASSERT_EQ(file->other.size(), 2u);
  EXPECT_EQ(file->other[1].value, L"between 625 meters and 615 meters to be invalid.");
}

TEST(LasFiles, Refused)
{
  KERRIN_REQUIRE_TESTDATA(las_file(""));
  struct Case {
    const char* name;
    const char* message;
  };
  // The count in a message is the number of values found in the refused line, and the row counts
  // non-empty lines from 1, comments included, so it can be smaller than an editor's line number.
  const Case cases[] = {
      {"1.2/sample_wrapped.las", "Las file with wrap not supported yet"},
      {"2.0/sample_2.0_wrapped.las", "Las file with wrap not supported yet"},
      {"1001178549.las", "Las file with wrap not supported yet"},
      {"alog.las", "Las read error 'Can't read section' in row 9"},
      {"sample_lastcolblanked.las", "Las read error 'Invalid data count 7' in row 45"},
      {"missing_null.las", "Parameter NULL not found in las"},
      {"not_a_las_file.las", "Parameter WRAP not found in las"},
      {"header_only.las", "LAS file is corrupted"},
      {"single_step_20.las", "LAS file is corrupted"},
      {"data_characters.las", "LAS file is corrupted"},
  };
  for (const Case& c : cases) {
    // A new string for each case: if a file loads after all, no message of the case before can
    // pass for its own.
    std::string error;
    EXPECT_FALSE(read(c.name, error)) << c.name;
    EXPECT_EQ(error, c.message) << c.name;
  }
}

// A log of 2,732 rows at STEP 0.05 takes that step, not the mean of its printed depths, so
// its exported depths are the file's own: 0.15, not 0.149999999999999994.
TEST(LasFiles, ExportedDepthsAreTheFilesDepths)
{
  KERRIN_REQUIRE_TESTDATA(las_file(""));
  std::string error;
  const auto file = read("6038187_v1.2.las", error);
  ASSERT_TRUE(file) << error;
  // Compared exactly, without the tolerance used for the other files: a mean of the depths could
  // differ in the last digits, and these would show in the exported text.
  EXPECT_EQ(file->depth_step(), 0.05);
  krb::BodyCurves track;
  // release() ends the unique_ptr's hold on the curve. From here on it is reached through track,
  // which is declared before the grid and so outlives it.
  track.curves().push_back(file->create(1).release());
  const auto* series = dynamic_cast<const krb::curve::SDiagramm*>(&track.curves().front());
  ASSERT_NE(series, nullptr);
  EXPECT_EQ(series->data().step(), 0.05);
  const krb::fmt::txt::ExportSDiagramms grid(track.curves());
  // Row 0 of the grid comes before the data, so row r of the file is row r + 1 of the grid.
  ASSERT_EQ(grid.row_count(), file->data.row_count() + 1);
  // Differences are counted and checked once, so that a wrong step gives one failure and not
  // thousands.
  unsigned differing = 0;
  for (unsigned r = 0; r < file->data.row_count(); ++r) {
    const double depth = file->data.at(0, r);
    const std::wstring& text = grid.cell(0, r + 1).text;
    differing += text != io::Str::from_double(depth, -1, false) ||
                 grid.cell(1, r + 1).text != io::Str::from_double(file->data.at(1, r), -1, false);
  }
  // Grid row 3 is the third depth, 0.05, 0.1, 0.15, so a failure prints the very text that a step
  // slightly off would spoil.
  EXPECT_EQ(differing, 0u) << grid.cell(0, 3).text.str();
}
