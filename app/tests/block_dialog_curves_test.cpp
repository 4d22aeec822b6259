// The curve fill, LAS import options and curves grid dialogs, opened by their real commands,
// shown and driven as a user does and closed with their own buttons.

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <testing/testdata.h>
#include <wx/clrpicker.h>
#include <wx/radiobox.h>
#include <wx/uiaction.h>

#include <io/encoding.h>
#include <io/file.h>
#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/collect_blocks.h>
#include <krb/curve/kinds.h>
#include <krb/document/document.h>
#include <krb/fmt/las/file.h>

#include "action/curves.h"
#include "action/las.h"
#include "action/undo.h"
#include "block_dialog_fixture.h"
#include "command_steps.h"
#include "dialog/block/curve_fill_dlg.h"
#include "dialog/block/curves_grid_dlg.h"
#include "dialog/block/las_import_dlg.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"
#include "editor/grid/grid_preview.h"
#include "tool/pen_toolbar.h"

namespace {

namespace fs = std::filesystem;
using namespace block_dialog_test;
using dialog::block::CurveFillDlg;
using dialog::block::CurvesGridDlg;
using dialog::block::LasImportDlg;

// Tests the curve fill, LAS import and grid dialogs of a curves track. Most tests queue a scripted
// answer with ui.answer(drive<...>()), then call the action that shows the dialog. The lambda
// therefore runs inside that call, and the checks on the document come after it. CurvesDialogTest
// builds its document in memory and calls the actions directly, while FillFromCanvasTest reaches
// the fill dialog through simulated mouse input. Undo count, undo name and event count show
// whether an OK was recorded as one step.
const gx::Pen NoLine(gx::Color(0u), 0, gx::Pen::Transparent);
// What the fill dialog offers once a split value exists and the curve has no visible separator of
// its own.
const gx::Pen DefaultSeparator(gx::Color::BLACK, 0.2, gx::Pen::Solid);
// What a grid row gets when a step is chosen in a row for which the track stored no line.
const gx::Pen GridPen(gx::Color(192, 192, 192), 0.5, gx::Pen::Dot);

// The colour tool stands for the whole bar here; the other tools are not looked at.
bool bar_enabled(const tool::PenToolbar& bar)
{
  return bar.GetToolEnabled(tool::PenToolbar::ID_COLOR);
}

// A curves track with the curve "GR": no fill value, no separator, red and blue brushes.
class CurvesDialogTest : public BlockDialogTest {
 protected:
  // The base SetUp runs first because it installs the real dialogs. The document is filled while
  // the local pointer still owns it and is then handed to open, so tests reach it through
  // document().
  void SetUp() override
  {
    BlockDialogTest::SetUp();
    dir = testing_support::scratch_dir("block_dialogs");
    auto doc = std::make_unique<krb::Document>();
    auto& body = doc->append(std::make_unique<krb::Body>());
    auto& track = static_cast<krb::BodyCurves&>(body.append(std::make_unique<krb::BodyCurves>()));
    // Not deleted here: push_back below hands the curve to the track.
    auto* gr = new krb::curve::SDiagramm(L"GR", 1.0);
    // Five points, 1200 to 1204, with the values 0 to 4.
    for (int i = 0; i < 5; ++i) gr->edit_data().add(1200 + i, i);
    // The separator box is ticked from this pen, so a transparent one makes the dialog start with
    // the box clear.
    gr->set_fill_pen(NoLine);
    track.curves().push_back(gr);
    open(std::move(doc));
  }
  // Looks the track up on each call, so the result follows the document through imports and undo.
  // Prefer it to a reference kept across such a step.
  krb::BodyCurves& live() { return *krb::collect_blocks<krb::BodyCurves>(document()).at(0); }
  // This is GR until an import without the add box replaces it.
  krb::curve::Curve& curve() { return live().curves()[0]; }

  fs::path dir;
};

// The split text goes from empty to 5, back to empty and to 5 again, to show that the boxes follow
// each change of text in both directions.
TEST_F(CurvesDialogTest, FillValueEnablesTheSidesAndOkFillsCurveAndPreset)
{
  // The preset is stored under another letter case and keeps its own fill value.
  krb::curve::SDiagramm(L"gr", 1.0).options().fill.value = 7;
  ui.answer(drive<CurveFillDlg>([](CurveFillDlg& d) {
    EXPECT_EQ(d.GetTitle(), "Curve fill");
    // A missing fill value is shown as empty text. Without a split there are no two sides to fill,
    // so the boxes start disabled, though the left one already carries its mark.
    EXPECT_EQ(d.split_box()->GetValue(), "");
    for (wxCheckBox* box : {d.left_box(), d.right_box(), d.separator_box()})
      EXPECT_FALSE(box->IsEnabled());
    EXPECT_FALSE(bar_enabled(*d.pen_bar()));
    EXPECT_TRUE(d.left_box()->GetValue());
    EXPECT_FALSE(d.separator_box()->GetValue());

    type(*d.split_box(), "5");
    for (wxCheckBox* box : {d.left_box(), d.right_box(), d.separator_box()})
      EXPECT_TRUE(box->IsEnabled());
    EXPECT_TRUE(d.pen_bar()->m_pen.equal(DefaultSeparator));  // offered, not yet used
    // A number alone does not switch the pen bar on; the separator box must be ticked as well.
    EXPECT_FALSE(bar_enabled(*d.pen_bar()));
    // A picker needs both a number in the split field and the mark of its side.
    EXPECT_TRUE(d.left_picker()->IsEnabled());

    type(*d.split_box(), "");
    EXPECT_FALSE(d.left_box()->IsEnabled());
    EXPECT_TRUE(d.left_box()->GetValue());  // the mark stays
    EXPECT_FALSE(d.left_picker()->IsEnabled());

    // The number comes back before the tick, because the separator box is enabled only while the
    // split text is a number.
    type(*d.split_box(), "5");
    set_check(*d.separator_box(), true);
    EXPECT_TRUE(bar_enabled(*d.pen_bar()));
    // Clearing the left mark must show up later as a changed brush style with an unchanged colour.
    set_check(*d.left_box(), false);
    EXPECT_FALSE(d.left_picker()->IsEnabled());
    return press(d, wxID_OK);
  }));

  // The lambda above runs during this call. The result is true after OK and false after Cancel.
  EXPECT_TRUE(action::edit_curve_fill(curve()));

  EXPECT_EQ(curve().fill_value(), 5);
  EXPECT_TRUE(curve().fill_pen().equal(DefaultSeparator));
  // The second brush argument is 1 for the side that was unticked and 0 for the side left ticked,
  // so a side is switched off without losing its red.
  EXPECT_EQ(curve().lo_brush(), gx::Brush(gx::Color::RED, 1));  // the colour is kept
  EXPECT_EQ(curve().hi_brush(), gx::Brush(gx::Color::BLUE, 0));
  // Value, pen and brush all changed, yet the history holds one step and one event was sent.
  EXPECT_EQ(action::undo_count(), 1u);
  EXPECT_EQ(action::undo_name(), L"changing brush");
  EXPECT_EQ(events(), 1);
  // The reference outlives the temporary curve. That works because the options are kept by name
  // outside the curve object, and "gr", "GR" and "Gr" all lead to the same ones.
  const krb::CurveOptions::Fill& preset = krb::curve::SDiagramm(L"Gr", 1.0).options().fill;
  EXPECT_EQ(preset.lo, gx::Brush(gx::Color::RED, 1));
  EXPECT_EQ(preset.hi, gx::Brush(gx::Color::BLUE, 0));
  EXPECT_TRUE(preset.pen.equal(DefaultSeparator));
  // OK copies brushes and pen into the preset but not the split value: the curve now has 5 while
  // the preset keeps 7.
  EXPECT_EQ(preset.value, 7);
}

// Runs OK once for each unusable text, then Cancel once with a usable one.
TEST_F(CurvesDialogTest, SplitTextThatIsNoFiniteNumberLeavesNoFillAndThePresetAlone)
{
  // Green marks the preset. If OK stored anything there without a split value, the check at the
  // end of the round would no longer find it.
  krb::curve::SDiagramm(L"GR", 1.0).options().fill.lo = gx::Brush(gx::Color::GREEN, 0);
  // "inf" and "nan" are read as numbers by the usual C conversions and "1e400" is too large for a
  // double, so a test for a successful conversion alone would not be enough. The single space is
  // text without a number.
  for (const char* text : {"", "abc", "inf", "nan", "1e400", " "}) {
    // Each OK clears the value and the pen, so both are set again before the next round.
    curve().set_fill_value(3);
    curve().set_fill_pen(DefaultSeparator);
    ui.answer(drive<CurveFillDlg>([text](CurveFillDlg& d) {
      EXPECT_EQ(d.split_box()->GetValue(), "3");
      EXPECT_TRUE(d.separator_box()->GetValue());
      type(*d.split_box(), text);
      // The tick may still be there, but a disabled separator counts as none, which is why the
      // curve ends with the transparent pen.
      EXPECT_FALSE(d.separator_box()->IsEnabled()) << text;
      return press(d, wxID_OK);
    }));
    EXPECT_TRUE(action::edit_curve_fill(curve()));
    // NaN stands for no fill value. It does not equal even itself, hence isnan and not a
    // comparison.
    EXPECT_TRUE(std::isnan(curve().fill_value())) << text;
    EXPECT_TRUE(curve().fill_pen().equal(NoLine)) << text;
    EXPECT_EQ(curve().options().fill.lo, gx::Brush(gx::Color::GREEN, 0)) << text;
  }
  // Cancel changes nothing and records nothing.
  const unsigned steps = action::undo_count();
  ui.answer(drive<CurveFillDlg>([](CurveFillDlg& d) {
    // 9 would be accepted, so only the Cancel button keeps it from the curve.
    type(*d.split_box(), "9");
    return press(d, wxID_CANCEL);
  }));
  EXPECT_FALSE(action::edit_curve_fill(curve()));
  EXPECT_EQ(action::undo_count(), steps);
}

// A LAS file whose well name and one curve are Cyrillic, in the given code page.
std::string cyrillic_las(const io::Encoding& code_page)
{
  // STRT 100, STOP 101 and STEP 0.5 agree with the three data rows 100, 100.5 and 101. Keep them
  // in step when changing either.
  const std::wstring text =
      L"~Version\nVERS.   2.0 : v\nWRAP.   NO : w\n"
      L"~Well\nSTRT.M  100 : s\nSTOP.M  101 : s\nSTEP.M  0.5 : s\nNULL.  -999.25 : n\n"
      L"WELL.  Скважина 7 : well\n"
      L"~Curve\nDEPT.M  : depth\nГК.мкР/ч  : gamma\n~A\n100 1\n100.5 2\n101 3\n";
  return io::Encoding::wide_to_narrow(text, code_page);
}

// Four openings act on the same document, so the expected counts build on one another: 1 curve, 2,
// still 2, then 3 and back to 2 after the undo.
TEST_F(CurvesDialogTest, LasOptionsReadTheChosenCodePageAndStartAfreshEachTime)
{
  // Writes the bytes as they are, with no further conversion, and returns the wide path that the
  // reader and the command take.
  const auto write = [&](const std::string& name, const std::string& bytes) {
    const fs::path path = dir / name;
    io::File::write(path.wstring(), bytes.data(), bytes.size());
    return path.wstring();
  };
  const std::wstring oem = write("oem.las", cyrillic_las(io::Encoding::Oem()));
  const std::wstring ansi = write("ansi.las", cyrillic_las(io::Encoding::Ansi()));
  // The code pages really differ on these letters.
  ASSERT_NE(krb::fmt::las::File(oem, io::Encoding::Oem()).well.get(L"WELL").value,
            krb::fmt::las::File(oem, io::Encoding::Ansi()).well.get(L"WELL").value);

  // OK at once: OEM, replacing GR.
  ui.answer(drive<LasImportDlg>([](LasImportDlg& d) {
    EXPECT_EQ(d.GetTitle(), "Import LAS file");
    return press(d, wxID_OK);
  }));
  action::import_las(live(), oem);
  // The add box was left clear, so the count stays 1: GR went and the imported curve took its
  // place.
  ASSERT_EQ(live().curves().size(), 1u);
  EXPECT_EQ(live().curves()[0].name(), L"ГК");

  // ANSI, added to the curves there.
  ui.answer(drive<LasImportDlg>([](LasImportDlg& d) {
    EXPECT_EQ(d.encoding_box()->GetSelection(), 0);
    // Entry 0 is OEM and entry 1 is ANSI.
    panel_test::choose(*d.encoding_box(), 1);
    set_check(*d.add_box(), true);
    return press(d, wxID_OK);
  }));
  action::import_las(live(), ansi);
  ASSERT_EQ(live().curves().size(), 2u);
  EXPECT_EQ(live().curves()[1].name(), L"ГК");
  EXPECT_EQ(live().curves()[1].unit(), L"мкР/ч");
  // One step for each of the two imports.
  EXPECT_EQ(action::undo_count(), 2u);

  // The next opening shows the defaults; its close box imports and records nothing.
  ui.answer(drive<LasImportDlg>([](LasImportDlg& d) {
    // ANSI and the add mark of the last run are not remembered.
    EXPECT_EQ(d.encoding_box()->GetSelection(), 0);
    EXPECT_FALSE(d.add_box()->GetValue());
    // Closes as the window's close box does, with no button involved. The events are processed so
    // that the closing has finished before IsShown is asked.
    d.Close();
    gui_test::process_events();
    EXPECT_FALSE(d.IsShown());
    // press was not used, so the lambda has to supply the cancel code itself.
    return static_cast<int>(wxID_CANCEL);
  }));
  action::import_las(live(), ansi);
  EXPECT_EQ(live().curves().size(), 2u);
  EXPECT_EQ(action::undo_count(), 2u);

  // The wrong code page gives other letters, never a failure; undo takes the import back.
  ui.answer(drive<LasImportDlg>([](LasImportDlg& d) {
    // Only the add box is touched: the code page stays OEM while the file is written in ANSI.
    set_check(*d.add_box(), true);
    return press(d, wxID_OK);
  }));
  action::import_las(live(), ansi);
  ASSERT_EQ(live().curves().size(), 3u);
  EXPECT_NE(live().curves()[2].name(), L"ГК");
  action::undo();
  EXPECT_EQ(live().curves().size(), 2u);
}

// Checks the drawn preview by its pixels as well as the stored grid line.
TEST_F(CurvesDialogTest, ChosenStepShowsItsLinesInThePreviewAndOkStoresThem)
{
  ui.answer(drive<CurvesGridDlg>([](CurvesGridDlg& d) {
    EXPECT_EQ(d.GetTitle(), "Grid");
    for (int row = 0; row < 4; ++row) {
      EXPECT_EQ(d.step_box(row)->GetValue(), "<None>");
      EXPECT_FALSE(bar_enabled(*d.pen_bar(row)));
    }
    // A screenshot needs the window on the screen, so wait for it first.
    gui_test::wait_until([&] { return d.preview()->IsShownOnScreen(); });
    const wxImage empty = gui_test::screenshot(*d.preview(), "block_dialog_grid_empty");
    EXPECT_TRUE(empty.IsOk());
    // Every third pixel in both directions is sampled. A grey line lowers red and blue alike, so
    // these two channels are enough.
    bool white = true;
    for (int y = 0; y < empty.GetHeight(); y += 3)
      for (int x = 0; x < empty.GetWidth(); x += 3)
        white = white && empty.GetRed(x, y) == 255 && empty.GetBlue(x, y) == 255;
    EXPECT_TRUE(white);

    choose(*d.step_box(0), 2);  // "10"
    EXPECT_EQ(d.step_box(0)->GetValue(), "10");
    EXPECT_TRUE(bar_enabled(*d.pen_bar(0)));
    EXPECT_TRUE(d.pen_bar(0)->m_pen.equal(GridPen));
    gui_test::process_events();

    // Lines of constant x every 10 mm (37.8 pixels at 96 dpi), nothing between them.
    const wxImage lines = gui_test::screenshot(d, "block_dialog_grid");
    // The preview is taken by itself so that other controls of the dialog cannot add ink to the
    // columns counted below.
    const wxImage shown = gui_test::screenshot(*d.preview(), "block_dialog_grid_preview");
    // Columns holding ink come in lines about 37.8 pixels (10 mm at 96 dpi) apart.
    std::vector<int> starts;
    for (int x = 0; x < shown.GetWidth(); ++x) {
      bool ink = false;
      // The limit of 250 lies well above the pen's 192, so pixels blended with the white ground
      // count as ink too.
      for (int y = 0; y < shown.GetHeight() && !ink; ++y) ink = shown.GetRed(x, y) < 250;
      // Columns up to 3 pixels after a start belong to the same line: after a start at 40, columns
      // 41 to 43 are skipped and 44 could begin a new line.
      if (ink && (starts.empty() || x > starts.back() + 3)) starts.push_back(x);
    }
    // With fewer than two lines the loop below would check no distance at all.
    EXPECT_GE(starts.size(), 2u);
    for (std::size_t i = 1; i < starts.size(); ++i) {
      // 10 mm is 37.8 pixels, so whole pixels give gaps of 37 or 38. The bounds allow one more
      // either way.
      EXPECT_GE(starts[i] - starts[i - 1], 36) << i;
      EXPECT_LE(starts[i] - starts[i - 1], 39) << i;
    }
    // The row's pen bar shows its grey in its colour strip.
    bool grey = false;
    for (int y = 0; y < lines.GetHeight() && !grey; ++y)
      for (int x = 0; x < lines.GetWidth() && !grey; ++x)
        grey =
            lines.GetRed(x, y) == 192 && lines.GetGreen(x, y) == 192 && lines.GetBlue(x, y) == 192;
    EXPECT_TRUE(grey);
    return press(d, wxID_OK);
  }));

  EXPECT_TRUE(action::edit_curves_grid(live()));
  // The three rows left at "<None>" store nothing.
  ASSERT_EQ(live().grid().size(), 1u);
  EXPECT_EQ(live().grid()[0].dir, gx::Gridline::VERTICAL);
  EXPECT_EQ(live().grid()[0].step, 10u);
  EXPECT_TRUE(live().grid()[0].pen.equal(GridPen));
  EXPECT_EQ(action::undo_name(), L"changing grid");
}

// The dialogs are built directly, without a command and without being shown: the constructor takes
// the stored grid and grid() gives back what OK would store.
TEST_F(CurvesDialogTest, GridComesBackVerticalFirstWithoutLinesThatDrawNothing)
{
  const gx::Pen red(gx::Color::RED, 0.3, gx::Pen::Solid);
  // Differs from red in style alone, so a line that disappears does so because it is transparent.
  const gx::Pen clear(gx::Color::RED, 0.3, gx::Pen::Transparent);
  const auto v = [](std::uint32_t step, const gx::Pen& pen) {
    return gx::Gridline(gx::Gridline::VERTICAL, step, pen);
  };
  const auto h = [](std::uint32_t step, const gx::Pen& pen) {
    return gx::Gridline(gx::Gridline::HORIZONTAL, step, pen);
  };
  struct Case {
    const char* what;
    gx::Grid stored;
    gx::Grid result;
  };
  // There are two rows for vertical lines, so the third of 5, 10 and 20 is dropped. In the last
  // case the line of step 0 and the transparent one go, and only the horizontal 20 is left.
  const Case cases[] = {
      {"three vertical", {v(5, red), v(10, red), v(20, red)}, {v(5, red), v(10, red)}},
      {"horizontal first", {h(5, red), v(10, red)}, {v(10, red), h(5, red)}},
      {"step 0 and no line", {v(0, red), h(10, clear), h(20, red)}, {h(20, red)}},
  };
  for (const Case& c : cases) {
    CurvesGridDlg dlg(nullptr, c.stored);
    const gx::Grid result = dlg.grid();
    EXPECT_TRUE(result.equal(c.result, true)) << c.what;
  }
  // A line of step 0 shows its step with its bar off; a transparent one keeps its bar on.
  CurvesGridDlg dlg(nullptr, {v(0, red), h(10, clear)});
  EXPECT_EQ(dlg.step_box(0)->GetValue(), "0");
  EXPECT_FALSE(bar_enabled(*dlg.pen_bar(0)));
  // Row 2 is the first horizontal row; vertical lines fill the rows before it.
  EXPECT_TRUE(bar_enabled(*dlg.pen_bar(2)));
  // Typing without choosing an entry changes nothing; choosing "<None>" switches the row off
  // and 20 brings it back with its pen.
  CurvesGridDlg typed(nullptr, {v(10, red)});
  typed.step_box(0)->SetValue("30");
  EXPECT_EQ(typed.grid()[0].step, 10u);
  choose(*typed.step_box(0), 0);
  EXPECT_TRUE(typed.grid().empty());
  // Entry 3 is "20".
  choose(*typed.step_box(0), 3);
  ASSERT_EQ(typed.grid().size(), 1u);
  EXPECT_EQ(typed.grid()[0].step, 20u);
  // The red pen was kept while the row was off; the row does not fall back to the default grid
  // pen.
  EXPECT_TRUE(typed.grid()[0].pen.equal(red));
}

// The fill dialog opened as a user opens it: a real double click on a curve's fill in the
// main frame's canvas.
class FillFromCanvasTest : public command_test::StepsTest {
 protected:
  // This fixture does not derive from BlockDialogTest, so it has to install the block dialogs
  // itself.
  void SetUp() override
  {
    StepsTest::SetUp();
    dialog::install_block_dialogs();
    auto doc = std::make_unique<krb::Document>();
    auto& body = command_test::add<krb::Body>(*doc);
    body.set_depth({100, 200});
    auto& track = command_test::add<krb::BodyCurves>(body);
    track.set_size(80);
    track.grid().clear();
    // Value 30 everywhere, 1 value unit a millimetre, filled from 10 up to the curve.
    auto* gr = new krb::curve::SDiagramm(L"GR", 0.5);
    // 0.5 is exact in binary, so d reaches 200 exactly and the points cover the whole depth of the
    // body, 201 in all.
    for (double d = 100; d <= 200; d += 0.5) gr->edit_data().add(d, 30);
    gr->value_scaler().set_scale(10);
    gr->value_scaler().set_log_base(0);
    gr->set_position(0);
    gr->set_ruller(nullptr);
    gr->set_fill_value(10);
    track.curves().push_back(gr);
    show(std::move(doc));
    // Simulated mouse input goes to whatever window lies under the pointer, so the frame is raised
    // and given time to be laid out and drawn.
    frame->Raise();
    for (int i = 0; i < 5; ++i) gui_test::process_events();
  }
  krb::BodyCurves& track() { return *command_test::tracks<krb::BodyCurves>(page->document())[0]; }
  // The screen pixel of a page point, which must lie on the canvas.
  wxPoint screen(const gx::Point2& p)
  {
    editor::Canvas& canvas = *page->editor().canvas;
    const gx::gui::Transform& t = canvas.transform;
    // View offset plus zoom times pixels per millimetre times the page position. With offset 5,
    // zoom 1 and 3.78 pixels a millimetre, x = 20 gives 80.6, rounded to 81.
    const wxPoint client(static_cast<int>(std::lround(t.view.x + t.zoom * t.ppm.x * p.x)),
                         static_cast<int>(std::lround(t.view.y + t.zoom * t.ppm.y * p.y)));
    // An EXPECT, since the ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(wxRect(canvas.GetClientSize()).Contains(client)) << client.x << ", " << client.y;
    return canvas.ClientToScreen(client);
  }
};

TEST_F(FillFromCanvasTest, ADoubleClickOnTheFillOpensCurveFillAndOkIsOneStep)
{
  krb::curve::Curve& gr = track().curves()[0];
  // Value 20 lies midway between the split at 10 and the curve at 30, so the point is well inside
  // the fill.
  const gx::Point2 in_fill{gr.value_scaler().to_mm(20), track().scaler().to_mm(110)};
  bool shown = false;
  ui.answer(drive<CurveFillDlg>([&](CurveFillDlg& d) {
    shown = true;
    EXPECT_EQ(d.GetTitle(), "Curve fill");
    EXPECT_EQ(d.split_box()->GetValue(), "10");
    type(*d.split_box(), "12");
    return press(d, wxID_OK);
  }));
  wxUIActionSimulator sim;
  // The pointer is moved first and the events processed, so the canvas has seen it arrive before
  // the click.
  sim.MouseMove(screen(in_fill));
  for (int i = 0; i < 3; ++i) gui_test::process_events();
  sim.MouseDblClick();
  // The click is handled later by the event loop, dialog included, so the test waits for the
  // recorded step.
  ASSERT_TRUE(gui_test::wait_until([&] { return steps() == 1; }));
  EXPECT_TRUE(shown);
  EXPECT_EQ(track().curves()[0].fill_value(), 12);
  EXPECT_EQ(action::undo_name(), L"changing brush");
  EXPECT_EQ(events(), 1);
  // One double click, one dialog.
  gui_test::process_events();
  EXPECT_EQ(steps(), 1u);
}

}  // namespace
