// The statistics pane beside the canvas: it follows the selected statistics interval of a
// curves track (or its title) with one row per curve, its figures checked against numpy,
// and is an empty, disabled grid for any other handler.

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/grid.h>

#include <io/str.h>
#include <krb/range/curve_range.h>

#include "body_curves_fixture.h"
#include "editor/block/body/curves/curve_handler.h"
#include "editor/block/body/curves/range_handler.h"
#include "main_frame.h"
#include "pane/stats_pane.h"

namespace {

namespace curves = editor::block::body::curves;
using curves_test::CurvesTrackTest;
using curves_test::step_curve;

// Checks the statistics grid by way of the whole frame. The fixture shows the pane on top of the
// curves track fixture; a test then adds curves and an interval, makes a handler active with
// select(), and reads the grid back as strings with row(). The pane must be visible throughout,
// since a hidden one holds no rows.
class StatsPaneTest : public CurvesTrackTest {
 protected:
  void SetUp() override
  {
    CurvesTrackTest::SetUp();
    frame->show_pane(frame->stats_pane.host(), true);
    events();
  }
  wxGrid& grid() { return *frame->stats_pane.pane().grid(); }
  // The canvas's active handler becomes h; the frame's pane update follows.
  void select(editor::Handler* h)
  {
    canvas().set_handler(h);
    // The grid is refilled while events are handled, so reading it before this would give the
    // previous handler's rows.
    events();
  }
  std::vector<std::string> row(int r)
  {
    // The row label comes first, so grid column c is at cells[c + 1]: the name is cells[0], the
    // minimum cells[1], the mode cells[6].
    std::vector<std::string> cells{grid().GetRowLabelValue(r).ToStdString()};
    for (int c = 0; c < grid().GetNumberCols(); ++c)
      cells.push_back(grid().GetCellValue(r, c).ToStdString());
    return cells;
  }
};

// Sine plus noise with gaps and one spike, every 0.5 m from 100 m.
double sample(double depth, std::mt19937& random)
{
  // With samples every 0.5 m this blanks two in each 7 m: 105 and 105.5 m leave remainders 0 and
  // 0.5, while 106 m leaves 1 and has a value.
  if (std::fmod(depth, 7) < 0.6) return NAN;
  if (depth == 140) return 1e9;
  return 50 + 20 * std::sin(depth / 3) + std::uniform_real_distribution<double>(-2, 2)(random);
}

TEST_F(StatsPaneTest, FiguresOfTheSelectedIntervalMatchNumpy)
{
  std::mt19937 random(7);
  std::vector<double> values;
  // Each sample is recorded as the curve asks for it, so values[i] belongs to the depth 100 + i /
  // 2 metres.
  auto* c = step_curve(L"GR", 0, [&](double d) {
    values.push_back(sample(d, random));
    return values.back();
  });
  add_curve(c);
  gx::floating::Range& range = add_range(120, 170);
  select(new curves::RangeHandler(&editor(), &track(), &range));
  ASSERT_TRUE(grid().IsEnabled());
  ASSERT_EQ(grid().GetNumberRows(), 1);
  // The samples from 120 m up to, not including, 170 m.
  const std::string path = wxFileName::CreateTempFileName(wxS("stats")).ToStdString();
  {
    std::FILE* f = std::fopen(path.c_str(), "w");
    // Index 40 is 120 m and index 139 is 169.5 m. Seventeen significant digits bring each double
    // back unchanged.
    for (std::size_t i = 40; i < 140; ++i) std::fprintf(f, "%.17g\n", values[i]);
    std::fclose(f);
  }
  // Gaps are dropped before counting. Of the 100 samples 86 remain, so k = int(1 + 3.322 * 1.934)
  // = 7 bins. The mode is the middle of the fullest bin, and bins that tie are all printed.
  const gui_test::Run numpy = gui_test::run(
      "/usr/bin/python3 -c 'import numpy as np, math\n"
      "v = np.loadtxt(\"" +
      path +
      "\"); v = v[~np.isnan(v)]\n"
      "k = int(1 + 3.322 * math.log10(len(v)))\n"
      "counts, edges = np.histogram(v, bins=k, range=(v.min(), v.max()))\n"
      "best = [(edges[i] + edges[i + 1]) / 2 for i in range(k) if counts[i] == counts.max()]\n"
      "print(repr(v.min()), repr(v.max()), repr(v.mean()), repr(v.std()), repr(np.median(v)))\n"
      "print(\" , \".join(\"%.2f\" % b for b in best))'");
  // Deleted before the skip below, so the temporary file goes either way.
  std::remove(path.c_str());
  if (numpy.status != 0) GTEST_SKIP() << "python3-numpy is not installed: " << numpy.err;
  std::istringstream in(numpy.out);
  double min, max, mean, sigma, median;
  in >> min >> max >> mean >> sigma >> median;
  std::string mods;
  // The modes take the rest of the line, since several are separated by " , " and contain blanks.
  std::getline(in >> std::ws, mods);
  const auto two = [](double v) { return io::Str::from_double(v, 2, false); };
  const std::vector<std::string> cells = row(0);
  EXPECT_EQ(cells[0], "GR");
  EXPECT_EQ(wxString(two(min)), cells[1]);
  EXPECT_EQ(wxString(two(max)), cells[2]);
  EXPECT_EQ(wxString(two(mean)), cells[3]);
  // Sigma and median are compared as numbers within a tolerance, the other figures as text with
  // two decimals.
  EXPECT_NEAR(std::stod(cells[4]), sigma, 1e-5 * sigma);
  EXPECT_NEAR(std::stod(cells[5]), median, 1e-5);
  const bool several = mods.find(',') != std::string::npos;
  EXPECT_EQ(cells[6], several ? "[" + mods + "]" : mods);
}

TEST_F(StatsPaneTest, RowsPerCurveKind)
{
  add_curve(step_curve(L"one", 0, [](double d) { return d == 150 ? 42.5 : NAN; }));
  add_curve(step_curve(L"gaps", 0, [](double) { return NAN; }));
  // A curve of single points: both lie in the interval, and the row has only a minimum and a
  // maximum, its other cells blank.
  auto* pairs = new krb::curve::DDiagramm(L"pairs");
  pairs->edit_data().insert(150.1, 3);
  pairs->edit_data().insert(150.3, 9);
  add_curve(pairs);
  // The name is used a second time on purpose: rows go by curve, so both must appear.
  add_curve(step_curve(L"one", 0, [](double) { return 1.0; }));
  // The end is excluded, so the stepped curves contribute just their sample at 150 m. That is why
  // every figure of the first row is 42.5 and its sigma 0.
  gx::floating::Range& range = add_range(150, 150.5);
  auto* payload = new krb::CurveRange;
  payload->title().text = L"Zone";
  payload->title().update();
  range.set(payload);
  lay_out();
  using Row = std::vector<std::string>;
  // A title selects the same rows as its interval; the all-NaN curve has none.
  for (bool title : {false, true}) {
    select(title ? new curves::TitleHandler(&editor(), &track(), &range)
                 : new curves::RangeHandler(&editor(), &track(), &range));
    // An ASSERT, because row() below reads these rows by index.
    ASSERT_EQ(grid().GetNumberRows(), 3) << title;
    EXPECT_EQ(row(0), (Row{"one", "42.5", "42.5", "42.5", "0", "42.5", "42.5"}));
    EXPECT_EQ(row(1), (Row{"pairs", "3", "9", "", "", "", ""}));
    EXPECT_EQ(row(2), (Row{"one", "1", "1", "1", "0", "1", "1"}));
  }
  // Any other handler: empty and disabled; a double click edits nothing.
  select(new curves::DataHandler(&editor(), &track()));
  EXPECT_FALSE(grid().IsEnabled());
  EXPECT_EQ(grid().GetNumberRows(), 0);
  EXPECT_EQ(grid().GetColLabelValue(5), "Mode");
  select(new curves::RangeHandler(&editor(), &track(), &range));
  // The interval is selected again first, so that cell 0, 0 exists for the double click.
  wxGridEvent dclick(grid().GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, &grid(), 0, 0);
  grid().GetEventHandler()->ProcessEvent(dclick);
  EXPECT_FALSE(grid().IsCellEditControlEnabled());
  EXPECT_FALSE(grid().IsEditable());
  // Hidden, the pane empties.
  frame->show_pane(frame->stats_pane.host(), false);
  frame->update_panes();
  EXPECT_EQ(grid().GetNumberRows(), 0);
}

}  // namespace
