// A geologist's own log read straight onto "Empty sheet": eleven curves at 2150-2480 m
// (app/tests/fixtures/eleven_curves.las, made for these tests by hand-written rules: three of
// its names, PEF, DRHO and SW, have no preset), far below the sheet's 0-100 m. The import
// asks whether to show the data; on Yes every curve can be read and told apart, each name
// stands on its own ruler above the data, no text prints over another on the canvas or in
// the PDF, and one Ctrl+Z takes the whole import back. On No the depths stay; data already
// in view asks nothing. Data partly in view asks too, naming the part not shown, and Yes
// shows all of it.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <testing/command.h>
#include <testing/testdata.h>
#include <wx/uiaction.h>

#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/collect_blocks.h>
#include <krb/curve/curve.h>
#include <krb/curve/ruller.h>
#include <krb/document/document.h>

#include "action/document.h"
#include "action/export.h"
#include "action/las.h"
#include "action/undo.h"
#include "app_paths.h"
#include "dialog/install.h"
#include "document_frame.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"
#include "pane/center/document_page.h"

namespace {

namespace fs = std::filesystem;
using testing_support::run;

std::wstring fixture()
{
  return (testing_support::source_dir() / "app/tests/fixtures/eleven_curves.las").wstring();
}

std::string name_of(const krb::curve::Curve& c)
{
  return wxString(c.name()).ToStdString();
}

bool overlap(const gx::Rect& a, const gx::Rect& b)
{
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Whether the segment a-b passes through the box (Liang-Barsky clipping).
bool crosses(const gx::Point2& a, const gx::Point2& b, const gx::Rect& box)
{
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {a.x - box.x, box.x + box.w - a.x, a.y - box.y, box.y + box.h - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

struct Word {
  std::string text;
  gx::Rect box;
};

// The words of a PDF's first page with their boxes (pdftotext -bbox), in points.
std::vector<Word> pdf_words(const fs::path& pdf)
{
  const fs::path html = fs::path(pdf).replace_extension(".html");
  const auto listed =
      run("pdftotext -bbox -f 1 -l 1 '" + pdf.string() + "' '" + html.string() + "' 2>&1");
  EXPECT_EQ(listed.status, 0) << listed.out;
  std::ifstream in(html);
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  const std::regex word(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)"
      "</word>");
  std::vector<Word> out;
  for (std::sregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it) {
    const double x0 = std::stod((*it)[1]), y0 = std::stod((*it)[2]);
    const double x1 = std::stod((*it)[3]), y1 = std::stod((*it)[4]);
    out.push_back({(*it)[5], gx::Rect(x0, y0, x1 - x0, y1 - y0)});
  }
  return out;
}

class LasSheetTest : public gui_test::DocumentFrameTest {
 protected:
  void SetUp() override
  {
    DocumentFrameTest::SetUp();
    dialog::install_block_dialogs();
    action::create_document_from((paths().examples_dir + wxS("/Empty sheet.krx")).ToStdWstring());
    ASSERT_NE(frame->current_document(), nullptr);
    ASSERT_EQ(tracks().size(), 1u);
    old_depth = body().depth();
    old_shown = body().scaler().range();
  }
  krb::Document& document() { return *frame->current_document(); }
  std::vector<krb::BodyCurves*> tracks()
  {
    return krb::collect_blocks<krb::BodyCurves>(document());
  }
  krb::BodyCurves& track() { return *tracks().front(); }
  krb::Body& body() { return dynamic_cast<krb::Body&>(*track().parent()); }
  unsigned steps() { return frame->current_page()->history().undo_count(); }
  // The questions the import asked so far.
  std::vector<wxString> questions() const
  {
    std::vector<wxString> out;
    for (const auto& s : ui.shown())
      if (s.kind == "message") out.push_back(s.message);
    return out;
  }
  // Imports the fixture, answering the LAS dialog with OK and a question, when one is
  // expected, with answer.
  void import(int answer)
  {
    ui.answer(wxID_OK);
    if (answer != 0) ui.answer(answer);
    action::import_las(track(), fixture());
    gui_test::process_events();
    ASSERT_TRUE(errors().empty()) << errors()[0];
    ASSERT_EQ(track().curves().size(), 11u);
    document().update();
  }

  gx::Range old_depth;
  gx::Range old_shown;
};

TEST_F(LasSheetTest, YesShowsEveryCurveReadablyAndOneCtrlZTakesTheImportBack)
{
  import(wxYES);
  // The question names both ranges.
  ASSERT_EQ(questions().size(), 1u);
  const wxString asked = questions()[0];
  for (const char* part : {"2150", "2480", "0", "100"}) EXPECT_TRUE(asked.Contains(part)) << asked;

  // The data shown, with room above it, both ends on the depth ruler's step of 10 m.
  krb::BodyCurves& t = track();
  const gx::Range depth = body().depth();
  EXPECT_LT(depth.min, 2150);
  EXPECT_GE(depth.max, 2480);
  EXPECT_EQ(std::fmod(depth.min, 10.0), 0) << depth.min;
  EXPECT_EQ(std::fmod(depth.max, 10.0), 0) << depth.max;
  EXPECT_TRUE(body().scaler().range().contains(2150));

  const gx::Rect frame_box = t.bounds();
  std::vector<std::pair<std::string, gx::Rect>> boxes;
  std::set<std::tuple<std::uint32_t, std::string>> looks;
  for (const krb::curve::Curve& c : t.curves()) {
    SCOPED_TRACE(name_of(c));
    // Told apart: no two share colour and dash.
    std::ostringstream dash;
    for (std::size_t i = 0; i < c.pen().style.count; ++i) dash << c.pen().style.lengths[i] << ",";
    EXPECT_TRUE(looks.insert({c.pen().color.value, dash.str()}).second) << "a look shared";
    const gx::Rect name(c.label().abs_position(), c.label().text().size);
    ASSERT_NE(c.ruller(), nullptr);
    const gx::Rect& ruler = c.ruller()->bounds();
    // The name touches its own ruler from above, over the same columns.
    EXPECT_NEAR(name.y + name.h, ruler.y, 0.01);
    EXPECT_TRUE(name.x < ruler.x + ruler.w && ruler.x < name.x + name.w);
    boxes.push_back({"name " + name_of(c), name});
    boxes.push_back({"ruler " + name_of(c), ruler});
    if (!c.has_preset()) {
      // Fitted: every value inside the track, none wrapped to the other side.
      const gx::Range v = c.value_range(gx::Range::EMPTY);
      EXPECT_GE(c.value_scaler().to_mm(v.min), frame_box.x);
      EXPECT_LE(c.value_scaler().to_mm(v.max), frame_box.x + frame_box.w);
      EXPECT_EQ(c.view().lines.size(), 1u) << "one run of data, not cut at an edge";
      const auto* classic = dynamic_cast<const krb::curve::ClassicRuller*>(c.ruller());
      ASSERT_NE(classic, nullptr);
      EXPECT_FALSE(std::isnan(classic->unit_at().x)) << "the ruler shows the unit";
    }
    for (const gx::Point2& p : c.view().lines.points()) {
      EXPECT_GE(p.x, frame_box.x - 1e-9);
      ASSERT_LE(p.x, frame_box.x + frame_box.w + 1e-9);
    }
  }
  // No name or ruler over another, nor over any drawn sample.
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j)
      EXPECT_FALSE(overlap(boxes[i].second, boxes[j].second))
          << boxes[i].first << " and " << boxes[j].first;
    for (const krb::curve::Curve& c : t.curves())
      for (const auto line : c.view().lines)
        for (std::size_t k = 0; k + 1 < line.size(); ++k)
          ASSERT_FALSE(crosses(line[k], line[k + 1], boxes[i].second))
              << boxes[i].first << " over " << name_of(c);
  }

  // The sheet on the canvas, where the log starts.
  editor::Canvas& canvas = *frame->current_page()->editor().canvas;
  frame->Raise();
  ASSERT_TRUE(gui_test::wait_until_laid_out(canvas));
  double top = frame_box.y + frame_box.h;
  for (const auto& [what, box] : boxes) top = std::min(top, box.y);
  const gx::Rect seen = canvas.visible();
  canvas.pan({0, seen.y - (top - 10)});
  EXPECT_NEAR(canvas.visible().y, top - 10, 1);
  canvas.invalidate();
  canvas.Refresh(false);
  canvas.Update();
  gui_test::process_events();
  gui_test::screenshot(canvas, "las_import_sheet");

  // The PDF prints no word over another.
  const fs::path pdf = testing_support::scratch_dir("las_sheet") / "eleven.pdf";
  ui.answer_paths({pdf.wstring()});
  action::export_pdf(document());
  gui_test::process_events();
  ASSERT_TRUE(errors().empty()) << errors()[0];
  const std::vector<Word> words = pdf_words(pdf);
  std::size_t names = 0;
  for (const Word& w : words) names += w.text == "PEF" || w.text == "DRHO" || w.text == "SW";
  EXPECT_EQ(names, 3u) << "the fitted curves' names are in the PDF";
  for (std::size_t i = 0; i < words.size(); ++i)
    for (std::size_t j = i + 1; j < words.size(); ++j) {
      // A tenth of a point of slack: glyph boxes of touching rows share their edge.
      gx::Rect a = words[i].box, b = words[j].box;
      a.inflate({-0.1, -0.1});
      b.inflate({-0.1, -0.1});
      EXPECT_FALSE(overlap(a, b)) << "'" << words[i].text << "' and '" << words[j].text << "'";
    }

  // One Ctrl+Z: the empty track and the old depths.
  const unsigned before = steps();
  canvas.SetFocus();
  wxUIActionSimulator sim;
  sim.Char('Z', wxMOD_CONTROL);
  ASSERT_TRUE(gui_test::wait_until([&] { return steps() == before - 1; }));
  gui_test::process_events();
  EXPECT_TRUE(track().curves().empty());
  EXPECT_TRUE(body().depth() == old_depth);
  EXPECT_TRUE(body().scaler().range() == old_shown);
}

TEST_F(LasSheetTest, NoKeepsTheDepthsAndDataInViewAsksNothing)
{
  import(wxNO);
  EXPECT_EQ(questions().size(), 1u);
  EXPECT_TRUE(body().depth() == old_depth);
  EXPECT_TRUE(body().scaler().range() == old_shown);

  // With the data in view, nothing is asked and the depths stay.
  body().set_depth({2100, 2500});
  document().update();
  import(0);
  EXPECT_EQ(questions().size(), 1u);
  EXPECT_TRUE(body().depth() == gx::Range(2100, 2500));
}

// The sheet set to depths that show only part of the log: the question names what is not
// shown, and Yes widens the depths to take in all the data (with room above it where the top
// moves) in the import's one step.
TEST_F(LasSheetTest, DataPartlyInViewAsksWithThePartNotShownAndYesShowsItAll)
{
  struct Case {
    gx::Range shown;
    const char* hidden;
  };
  const Case cases[] = {
      {{2000, 2300}, "2300 - 2480 m is"},
      {{2300, 2600}, "2150 - 2300 m is"},
      {{2200, 2400}, "2150 - 2200 m and 2400 - 2480 m are"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hidden);
    body().set_depth(c.shown);
    document().update();
    const unsigned before = steps();
    const std::size_t asked = questions().size();
    import(wxYES);
    ASSERT_EQ(questions().size(), asked + 1);
    EXPECT_EQ(questions().back(),
              wxString::Format("The imported data lies at 2150 - 2480 m; the sheet shows %d - %d "
                               "m, so %s not shown. Show all the data?",
                               int(c.shown.min), int(c.shown.max), c.hidden));
    const gx::Range depth = body().depth();
    const gx::Range shown = body().scaler().range();
    EXPECT_LE(shown.min, 2150);
    EXPECT_GE(shown.max, 2480);
    // The ends already beyond the data stay; the others move to the depth ruler's step.
    EXPECT_EQ(depth.min, c.shown.min <= 2150 ? c.shown.min : std::floor(depth.min / 10) * 10);
    EXPECT_LT(depth.min, c.shown.min <= 2150 ? 2151 : 2150) << "room above the data";
    EXPECT_EQ(depth.max, c.shown.max >= 2480 ? c.shown.max : 2480);
    EXPECT_EQ(steps(), before + 1) << "one step";
    action::undo();
    gui_test::process_events();
    EXPECT_TRUE(body().depth() == c.shown);
  }
}

}  // namespace
