// Text-table export of curves tracks: the three curve tables cell by cell, the handler
// lists by curve kind and the curve statistics per range.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <krb/curve/kinds.h>
#include <krb/fmt/txt/export.h>
#include <krb/ranges/curve_range.h>

#include "curve_samples.h"
#include "txt_samples.h"

using krb::fmt::txt::Export;
using samples::add_curve;
using samples::names;
using samples::Rows;
using samples::texts;

namespace {

krb::curve::SDiagramm& static_curve(krb::BodyCurves& track, const std::wstring& name, double step,
                                    double first, double last)
{
  auto& c = add_curve<krb::curve::SDiagramm>(track, name, step);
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
  EXPECT_EQ(got[1][2], L"");
  EXPECT_EQ(got[4][2], L"");
  EXPECT_NE(got[3][2], L"") << "interpolated between the two points";
  EXPECT_EQ(got[2][1], L"10.5");
}

TEST(TxtCurvesExport, HistogrammRowsPerElementaryInterval)
{
  krb::BodyCurves track;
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
  track.ranges().insert({0, 5}, gx::Range::EMPTY, named);
  track.ranges().insert({5, 10}, gx::Range::EMPTY, nullptr);
  krb::fmt::txt::ExportCurveStats stats(track);
  EXPECT_EQ(texts(stats),
            (Rows{{L"From", L"To", L"Name"}, {L"0", L"5", L"<b>zone</b>"}, {L"5", L"10", L""}}));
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
