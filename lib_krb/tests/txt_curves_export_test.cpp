// Text-table export of curves tracks: the three curve tables cell by cell, the handler
// lists by curve kind and the curve statistics per range.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <io/str.h>
#include <krb/curve/kinds.h>
#include <krb/fmt/txt/export.h>
#include <krb/range/curve_range.h>

#include "curve_samples.h"
#include "txt_samples.h"

using krb::fmt::txt::Export;
using samples::add_curve;
using samples::names;
using samples::Rows;
using samples::texts;

namespace {

// The value of every sample equals its depth, so a cell in the curve's column tells which depth it
// was read from.
krb::curve::SDiagramm& static_curve(krb::BodyCurves& track, const std::wstring& name, double step,
                                    double first, double last)
{
  auto& c = add_curve<krb::curve::SDiagramm>(track, name, step);
  // k is a double too. Each depth is computed as first + k * step, so rounding errors do not pile
  // up, and the 1e-9 keeps the last sample when the product lands a hair above it: 100 to 102 by
  // 0.5 gives five samples.
  for (double d = first, k = 0; d <= last + 1e-9; d = first + (++k) * step) c.edit_data().add(d, d);
  return c;
}

krb::curve::Histogramm& histogramm(krb::BodyCurves& track, const std::wstring& name,
                                   std::vector<gx::HistogrammData::Point> points)
{
  auto& h = add_curve<krb::curve::Histogramm>(track, name);
  for (const auto& p : points) h.edit_data().add(p);
  return h;
}

}  // namespace

TEST(TxtCurvesExport, HandlerListsByCurveKinds)
{
  krb::BodyCurves none;
  EXPECT_TRUE(Export(none).handlers.empty());

  krb::BodyCurves s;
  static_curve(s, L"A", 1, 0, 2);
  EXPECT_EQ(names(Export(s)), (std::vector<std::wstring>{L"Curves with static step"}));
  // A histogram brings two tables at once: its own and the variable-step one, which the static
  // curve alone did not offer.
  histogramm(s, L"P", {{{0, 1}, 1}});
  EXPECT_EQ(names(Export(s)), (std::vector<std::wstring>{L"Curves with static step", L"Histograms",
                                                         L"Curves with variable step"}));

  krb::BodyCurves ranges_only;
  ranges_only.ranges().insert({0, 1}, gx::Range::EMPTY, nullptr);
  EXPECT_EQ(names(Export(ranges_only)),
            (std::vector<std::wstring>{L"Ranges", L"Ranges sizes", L"Edges"}));
}

TEST(TxtCurvesExport, StaticGridOfTheSmallestStep)
{
  krb::BodyCurves track;
  static_curve(track, L"A", 0.5, 100, 102);
  // The smaller step, 0.25, sets the rows from 100 to 102. Depth 100.25 lies halfway between A's
  // samples at 100 and 100.5, and A shows the latter. B starts at 101, so its cells above that are
  // blank.
  static_curve(track, L"B", 0.25, 101, 102);
  const krb::fmt::txt::ExportSDiagramms t(track.curves());
  EXPECT_EQ(texts(t), (Rows{{L"Depth", L"A", L"B"},
                            {L"100", L"100", L""},
                            {L"100.25", L"100.5", L""},
                            {L"100.5", L"100.5", L""},
                            {L"100.75", L"101", L""},
                            {L"101", L"101", L"101"},
                            {L"101.25", L"101.5", L"101.25"},
                            {L"101.5", L"101.5", L"101.5"},
                            {L"101.75", L"102", L"101.75"},
                            {L"102", L"102", L"102"}}));
}

TEST(TxtCurvesExport, StaticGridDepthsAreNotAccumulated)
{
  krb::BodyCurves track;
  auto& c = add_curve<krb::curve::SDiagramm>(track, L"A", 0.1);
  c.edit_data().add(1000, 1);
  // Stretched to 1999.9, the curve has 10000 samples, with the title row 10001. The step 0.1 has
  // no exact binary form, so depths made by adding it again and again would drift and print long
  // tails.
  c.edit_data().resize({1000, 1000 + 9999 * 0.1});
  const krb::fmt::txt::ExportSDiagramms t(track.curves());
  ASSERT_EQ(t.row_count(), 10001u);
  EXPECT_EQ(t.cell(0, 4).text, L"1000.3");
  for (unsigned r = 1; r < t.row_count(); ++r)
    ASSERT_LE(t.cell(0, r).text.size(), 6u) << "row " << r;
  EXPECT_EQ(t.cell(0, 10000).text, L"1999.9");
}

TEST(TxtCurvesExport, VariableStepDepthColumn)
{
  krb::BodyCurves track;
  static_curve(track, L"S", 1, 10, 12);
  auto& d = add_curve<krb::curve::DDiagramm>(track, L"D");
  d.edit_data().insert(10.5, 1);
  // 11.0004 is close enough to S's 11 to share its row, so the rows are 10, 10.5, 11 and 12, plus
  // the title: five.
  d.edit_data().insert(11.0004, 2);
  histogramm(track, L"H", {});
  const krb::fmt::txt::ExportCurves t(track.curves());
  ASSERT_EQ(t.row_count(), 5u);
  EXPECT_EQ(t.rows[0], (std::vector<krb::ColorCell>{krb::ColorCell(L"Depth"), krb::ColorCell(L"S"),
                                                    krb::ColorCell(L"D"), krb::ColorCell(L"H")}));
  const Rows got = texts(t);
  EXPECT_EQ(got[1][0], L"10");
  EXPECT_EQ(got[2][0], L"10.5");
  EXPECT_EQ(got[3][0], L"11");
  EXPECT_EQ(got[4][0], L"12");
  // D reaches from 10.5 to 11.0004 and is not extended past its ends, so 10 and 12 stay blank.
  EXPECT_EQ(got[1][2], L"");
  EXPECT_EQ(got[4][2], L"");
  EXPECT_NE(got[3][2], L"") << "interpolated between the two points";
  EXPECT_EQ(got[2][1], L"10.5");
}

TEST(TxtCurvesExport, HistogrammRowsPerElementaryInterval)
{
  krb::BodyCurves track;
  // The edges of both curves, 10, 11, 12, 13 and 15, cut the depth into four rows. A curve repeats
  // its value in each row it covers, so Q's single interval fills two.
  histogramm(track, L"P", {{{10, 12}, 1}, {{12, 15}, 2}});
  histogramm(track, L"Q", {{{11, 13}, 5}});
  EXPECT_EQ(texts(krb::fmt::txt::ExportHistogramms(track.curves())),
            (Rows{{L"From", L"To", L"P", L"Q"},
                  {L"10", L"11", L"1", L""},
                  {L"11", L"12", L"1", L"5"},
                  {L"12", L"13", L"2", L"5"},
                  {L"13", L"15", L"2", L""}}));

  krb::BodyCurves empty;
  histogramm(empty, L"E", {});
  // Without points only the histogram table is offered, reduced to its title row.
  const Export e(empty);
  ASSERT_EQ(e.handlers.size(), 1u);
  EXPECT_EQ(texts(e.handlers[0]), (Rows{{L"From", L"To", L"E"}}));
}

TEST(TxtCurvesExport, StatisticsPerRange)
{
  krb::BodyCurves track;
  static_curve(track, L"A", 1, 0, 10);
  auto* named = new krb::CurveRange;
  named->title().text = L"<b>zone</b>";
  // This table keeps the markup of the name, unlike the ranges table, which strips it.
  track.ranges().insert({0, 5}, gx::Range::EMPTY, named);
  track.ranges().insert({5, 10}, gx::Range::EMPTY, nullptr);
  krb::fmt::txt::ExportCurveStats stats(track);
  EXPECT_EQ(texts(stats),
            (Rows{{L"From", L"To", L"Name"}, {L"0", L"5", L"<b>zone</b>"}, {L"5", L"10", L""}}));
  // Each entry pairs a curve's index with a statistic and adds a column after From, To and Name,
  // so A Min is column 3. update() then rebuilds the rows.
  stats.columns = {{0, gx::CurveStats::Min}, {0, gx::CurveStats::Max}};
  stats.update();
  const Rows got = texts(stats);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0][3], L"A Min");
  EXPECT_EQ(got[0][4], L"A Max");
  EXPECT_EQ(got[1][3], L"0");
  stats.columns = {{7, gx::CurveStats::Min}};
  EXPECT_THROW(stats.update(), std::exception) << "the curve list's out-of-range error";
}

// The numbers of the curve tables read back as the doubles they stand for, each in the
// fewest digits that do: a 0.05 grid is written 0.15, never 0.15000000000000002 or
// 0.149999999999999994, and values keep their sign, tiny and huge magnitudes.
TEST(TxtCurvesExport, NumbersReadBackInShortestForm)
{
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  constexpr unsigned Count = 2732;
  struct Case {
    unsigned row;  // data row, from 1
    double value;
    const wchar_t* text;  // as the export writes it
  };
  const Case cases[] = {
      {1, 1e-7, L"1e-07"},
      {2, 1e21, L"1e+21"},
      {3, -0.0, L"-0"},
      {4, NaN, L""},
      {5, 0.1 + 0.2, L"0.30000000000000004"},
      {6, 1.0 / 3, L"0.3333333333333333"},
      {7, -2.5e-12, L"-2.5e-12"},
      {8, 123456789012.5, L"123456789012.5"},
      {9, 5e-324, L"5e-324"},
      {10, 1.7976931348623157e308, L"1.7976931348623157e+308"},
  };
  krb::BodyCurves track;
  auto& curve = add_curve<krb::curve::SDiagramm>(track, L"V", 0.05);
  for (unsigned k = 0; k < Count; ++k) curve.edit_data().add(0.05 + k * 0.05, k);
  // Row 0 holds the titles, so table row n is sample n - 1. The cases overwrite the first ten
  // samples after the fill; row 11 still holds its index, 10, which the last check relies on.
  for (const Case& c : cases) curve.edit_data()[c.row - 1] = c.value;
  // A depth/value curve at the same depths makes the variable-step table list them all.
  add_curve<krb::curve::DDiagramm>(track, L"D").edit_data().insert(0.05, 1);

  const krb::fmt::txt::ExportSDiagramms grid(track.curves());
  const krb::fmt::txt::ExportCurves every(track.curves());
  for (const krb::Table* table :
       {static_cast<const krb::Table*>(&grid), static_cast<const krb::Table*>(&every)}) {
    // D's only depth, 0.05, coincides with the first grid depth and adds no row, so both tables
    // have the same size.
    ASSERT_EQ(table->row_count(), Count + 1);
    unsigned noisy = 0;
    for (unsigned r = 1; r <= Count; ++r) {
      // the depth printed with two decimals, as a LAS file holds it
      char printed[32];
      // Going through text gives the double nearest to the two-decimal depth. The product can miss
      // it: 0.05 * 3 is 0.15000000000000002, which prints as 0.15 and is read as 0.15.
      std::snprintf(printed, sizeof printed, "%.2f", 0.05 * r);
      const double depth = std::strtod(printed, nullptr);
      const std::wstring& text = table->cell(0, r).text;
      // A bad row counts once, whichever check it fails, so one message reports the whole column
      // instead of thousands of lines.
      noisy += io::Str::to_double(text) != depth ||
               text != io::Str::from_double(depth, -1, false) || text.size() > 6;
    }
    EXPECT_EQ(noisy, 0u) << "first depths " << table->cell(0, 2).text.str() << ", "
                         << table->cell(0, 3).text.str();
    for (const Case& c : cases) {
      const std::wstring& text = table->cell(1, c.row).text;
      EXPECT_EQ(text, c.text) << "row " << c.row;
      // NaN is written as a blank cell, so there is no number to read back.
      if (std::isnan(c.value)) continue;
      const double back = io::Str::to_double(text);
      EXPECT_EQ(back, c.value) << "row " << c.row;
      // -0.0 == 0.0 is true, so the comparison above cannot notice a lost minus sign.
      EXPECT_EQ(std::signbit(back), std::signbit(c.value)) << "row " << c.row;
    }
    EXPECT_EQ(table->cell(1, 11).text, L"10");
  }
}

// Interval tables keep a common number of decimals, but edges that need more than a double
// holds are not padded with noise to seventeen places.
TEST(TxtCurvesExport, IntervalDepthsWithoutNoise)
{
  gx::floating::Ranges ranges;
  // 1.05 and 1.15 need two decimals, so 2.5 becomes 2.50 and the sizes follow suit. 1.15 - 1.05 is
  // slightly off 0.1 in binary, and the fixed decimals round it to 0.10.
  ranges.insert({1.05, 1.15}, gx::Range::EMPTY, nullptr);
  ranges.insert({1.15, 2.5}, gx::Range::EMPTY, nullptr);
  EXPECT_EQ(
      texts(krb::fmt::txt::ExportRangesSizes(ranges)),
      (Rows{{L"From", L"To", L"Size"}, {L"1.05", L"1.15", L"0.10"}, {L"1.15", L"2.50", L"1.35"}}));
  gx::floating::Ranges noisy;
  // The sum needs seventeen decimals; the other edge stays 1 instead of gaining a tail of zeros.
  noisy.insert({0.1 + 0.2, 1}, gx::Range::EMPTY, nullptr);
  EXPECT_EQ(texts(krb::fmt::txt::ExportEdges(noisy)),
            (Rows{{L"Depth"}, {L"0.30000000000000004"}, {L"1"}}));
}
