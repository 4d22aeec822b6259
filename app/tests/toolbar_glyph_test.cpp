// The tool bars that glyph dialogs embed, in a test dialog: the shape tool bar on a shape
// editor, the two layout tool bars on a glyph preview, and the two font tool bars on a
// recording font handler.

#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>

#include <krb/options/options.h>
#include <krb/rock/glyph.h>

#include "editor/glyph/glyph_preview.h"
#include "editor/shape/shape_editor.h"
#include "harness/answers.h"
#include "harness/gui_test.h"
#include "tool/font_toolbar.h"
#include "tool/layout_toolbar.h"
#include "tool/shape_toolbar.h"
#include "toolbar_fixture.h"

namespace {

using tool::FontToolbar;
using tool::LayoutToolbar;
using tool::ShapeToolbar;
using toolbar_test::command;
using toolbar_test::press;

// Drives each tool bar by events sent straight to it and checks the result on the object it edits:
// the shape editor, the preview's glyph or a font handler. SetUp builds a fresh dialog with an
// editor and a preview, and a test then makes its bars and attaches the targets. Answers to menus
// and inputs are queued on ui before the event that opens them, and ui.shown() tells afterwards
// what appeared. The glyphs are locals of the tests while the preview holds plain pointers to
// them, so TearDown clears that pointer before the dialog goes.
class GlyphToolbarTest : public gui_test::GuiTest {
 protected:
  void SetUp() override
  {
    GuiTest::SetUp();
    // The options are global to the program, so they are reset here to keep a setting made by one
    // test out of the next.
    krb::options() = krb::Options();
    dialog = new wxDialog(nullptr, wxID_ANY, wxS("glyph"), wxPoint(0, 0), wxSize(700, 500));
    shapes = new editor::shape::ShapeEditor(dialog);
    // Both children start at y = 60, below the 50 pixel strip that make_bar gives to the bars.
    shapes->SetSize(0, 60, 300, 300);
    preview = new editor::glyph::GlyphPreview(dialog);
    preview->SetSize(320, 60, 300, 300);
    dialog->Show();
    gui_test::process_events();
  }
  void TearDown() override
  {
    // The tests' glyphs are gone by now.
    preview->glyph = nullptr;
    // wxWidgets defers the deletion of a top-level window, so events are processed once more
    // before the base class tears down.
    dialog->Destroy();
    gui_test::process_events();
    GuiTest::TearDown();
  }
  template <class Bar>
  Bar* make_bar()
  {
    // The dialog is the parent and deletes the bar, so a test must not. Two bars made here lie on
    // top of each other, which does not matter as events go to the bar object and not to a screen
    // position.
    auto* bar = new Bar(dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_HORZ_LAYOUT);
    bar->SetSize(0, 0, 600, 50);
    return bar;
  }
  // The tool's state after an update pass.
  static bool enabled(wxAuiToolBar& bar, const int id)
  {
    // GetToolEnabled and GetToolToggled only read the stored state; the update pass has to run
    // first to bring it in line with the edited object.
    bar.UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
    return bar.GetToolEnabled(id);
  }
  static bool checked(wxAuiToolBar& bar, const int id)
  {
    bar.UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
    return bar.GetToolToggled(id);
  }
  // Opens the tool's menu, chooses item; the items as shown.
  wxString choose(wxAuiToolBar& bar, const int tool, const int item)
  {
    // The answer must be queued first, because the menu opens and closes within command(). The
    // returned text has the check marks from before the choice, so seeing its effect takes a
    // second call.
    ui.answer(item);
    command(bar, tool);
    return ui.shown().back().message;
  }

  wxDialog* dialog = nullptr;
  editor::shape::ShapeEditor* shapes = nullptr;
  editor::glyph::GlyphPreview* preview = nullptr;
};

TEST_F(GlyphToolbarTest, ShapeToolbarSetsModesAndSnap)
{
  auto* bar = make_bar<ShapeToolbar>();
  // Without an editor the tools are disabled, and a command sent anyway must be ignored: the mode
  // stays at its initial 0.
  EXPECT_FALSE(enabled(*bar, ShapeToolbar::ID_MODE_EDIT));
  command(*bar, ShapeToolbar::ID_ADD_LINE);
  EXPECT_EQ(shapes->mode(), 0);

  bar->set_editor(shapes);
  EXPECT_TRUE(enabled(*bar, ShapeToolbar::ID_ZOOM_IN));
  struct Case {
    int id;
    int mode;
  };
  // Edit mode comes last because 0 is also the initial mode; reached from 5, it proves a real
  // change.
  const Case cases[] = {{ShapeToolbar::ID_ADD_LINE, 2},
                        {ShapeToolbar::ID_ADD_RECT, 1},
                        {ShapeToolbar::ID_ADD_ELLIPSE, 3},
                        {ShapeToolbar::ID_MODE_HAND, 5},
                        {ShapeToolbar::ID_MODE_EDIT, 0}};
  for (const Case& c : cases) {
    command(*bar, c.id);
    EXPECT_EQ(shapes->mode(), c.mode) << c.id;
    EXPECT_TRUE(checked(*bar, c.id)) << c.id;
  }

  // 0.25 equals none of the offered steps, so no item may be checked.
  shapes->snap_step = 0.25;
  EXPECT_EQ(choose(*bar, ShapeToolbar::ID_SNAP, wxID_NONE),
            wxS("[ ] Snap to 0.1 mm\n[ ] Snap to 0.2 mm\n[ ] Snap to 0.5 mm\n[ ] Snap to 1.0 mm"));
  choose(*bar, ShapeToolbar::ID_SNAP, ShapeToolbar::ID_SNAP_10);
  EXPECT_DOUBLE_EQ(shapes->snap_step, 1.0);
  // No item text contains an "x", so counting that letter counts the check marks.
  EXPECT_EQ(choose(*bar, ShapeToolbar::ID_SNAP, wxID_NONE).Freq('x'), 1);

  const double zoom = shapes->transform.zoom;
  command(*bar, ShapeToolbar::ID_ZOOM_IN);
  EXPECT_GT(shapes->transform.zoom, zoom);
}

TEST_F(GlyphToolbarTest, LayoutToolbarSetsStyleAndCount)
{
  auto* bar = make_bar<LayoutToolbar>();
  krb::rock::ShapeGlyph glyph(L"picture");
  preview->glyph = &glyph;
  bar->set_preview(preview, shapes);
  EXPECT_TRUE(checked(*bar, LayoutToolbar::ID_MOVE));
  EXPECT_TRUE(enabled(*bar, LayoutToolbar::ID_COUNT));
  EXPECT_NE(choose(*bar, LayoutToolbar::ID_COUNT, wxID_NONE).Find(wxS("[x] Middle distance")),
            wxNOT_FOUND);

  // The chess style also changes the wording of the count menu, from distances to columns.
  choose(*bar, LayoutToolbar::ID_CHESS, LayoutToolbar::ID_CHESS_FIRST + 1);
  EXPECT_EQ(static_cast<int>(glyph.style()), 4);
  EXPECT_TRUE(checked(*bar, LayoutToolbar::ID_CHESS));
  EXPECT_FALSE(checked(*bar, LayoutToolbar::ID_MOVE));
  EXPECT_NE(choose(*bar, LayoutToolbar::ID_COUNT, wxID_NONE).Find(wxS("[x] 2 columns")),
            wxNOT_FOUND);

  // "3 columns", then "Random layout": the count stays, shown as a distance.
  choose(*bar, LayoutToolbar::ID_COUNT, LayoutToolbar::ID_COUNT_1 + 2);
  choose(*bar, LayoutToolbar::ID_MOVE, LayoutToolbar::ID_RANDOM);
  EXPECT_EQ(static_cast<int>(glyph.style()), 2);
  EXPECT_EQ(glyph.count(), 3);
  EXPECT_NE(choose(*bar, LayoutToolbar::ID_COUNT, wxID_NONE).Find(wxS("[x] Large distance")),
            wxNOT_FOUND);

  // "Use as a fill" disables the count.
  command(*bar, LayoutToolbar::ID_FILL);
  EXPECT_EQ(static_cast<int>(glyph.style()), 1);
  EXPECT_FALSE(enabled(*bar, LayoutToolbar::ID_COUNT));
  EXPECT_TRUE(checked(*bar, LayoutToolbar::ID_FILL));

  // A glyph that is no picture disables every tool; the small bar stays enabled.
  auto* small = make_bar<tool::LayoutToolbarSmall>();
  EXPECT_FALSE(enabled(*small, tool::LayoutToolbarSmall::ID_WIDTH));
  small->set_preview(preview);
  krb::rock::HatchGlyph hatch(L"hatch");
  preview->glyph = &hatch;
  for (const int id : {LayoutToolbar::ID_MOVE, LayoutToolbar::ID_CHESS, LayoutToolbar::ID_FILL,
                       LayoutToolbar::ID_COUNT, LayoutToolbar::ID_WIDTH})
    EXPECT_FALSE(enabled(*bar, id)) << id;
  EXPECT_TRUE(enabled(*small, tool::LayoutToolbarSmall::ID_WIDTH));
  // The command bypasses the disabled state of the tool, so this checks that the bar itself
  // refuses it: no further prompt is shown.
  const std::size_t shown = ui.shown().size();
  command(*bar, LayoutToolbar::ID_WIDTH);
  EXPECT_EQ(ui.shown().size(), shown);
}

TEST_F(GlyphToolbarTest, PreviewWidthRefusesWhatIsNoFiniteNumber)
{
  auto* bar = make_bar<LayoutToolbar>();
  auto* small = make_bar<tool::LayoutToolbarSmall>();
  krb::rock::ShapeGlyph glyph(L"picture");
  preview->glyph = &glyph;
  bar->set_preview(preview, shapes);
  small->set_preview(preview);

  // One typed width goes to both the preview and the shape editor, as the bar was given both.
  ui.answer(gui_test::type_text(wxS("50")));
  command(*bar, LayoutToolbar::ID_WIDTH);
  EXPECT_DOUBLE_EQ(preview->extent, 50);
  EXPECT_DOUBLE_EQ(shapes->preview_width, 50);

  // Left as they were; a text that is no number gets the input's own "Error".
  struct Case {
    const char* text;
    int error;  // -1: whichever the number reader decides
  };
  // With error 1 two windows are expected, the input and its message; with 0 the input alone; with
  // -1 the number is not checked.
  const Case cases[] = {{"abc", 1}, {"", 0}, {"inf", -1}, {"1e400", -1}};
  for (const Case& c : cases) {
    for (wxAuiToolBar* b : {static_cast<wxAuiToolBar*>(bar), static_cast<wxAuiToolBar*>(small)}) {
      const std::size_t before = ui.shown().size();
      ui.answer(gui_test::type_text(c.text));
      command(*b,
              b == bar ? int(LayoutToolbar::ID_WIDTH) : int(tool::LayoutToolbarSmall::ID_WIDTH));
      EXPECT_DOUBLE_EQ(preview->extent, 50) << c.text;
      EXPECT_DOUBLE_EQ(shapes->preview_width, 50) << c.text;
      if (c.error >= 0) {
        EXPECT_EQ(ui.shown().size() - before, c.error ? 2u : 1u) << c.text;
      }
    }
  }
  // Other widths are taken as they are.
  ui.answer(gui_test::type_text(wxS("-1")));
  // So far the small bar has only left the width alone; this shows that it does set one.
  command(*small, tool::LayoutToolbarSmall::ID_WIDTH);
  EXPECT_DOUBLE_EQ(preview->extent, -1);
}

// Stores the font it is given, so that the bars read back their own changes, and counts the calls.
// The font is public so that a test can set a starting value without adding to the count.
class RecordingFontHandler : public editor::FontHandler {
 public:
  void set_font(const gx::Font& font) override
  {
    ++calls;
    m_font = font;
  }
  const gx::Font& font() override { return m_font; }

  int calls = 0;
  gx::Font m_font;
};

TEST_F(GlyphToolbarTest, FontToolbarsAlignRotateAndAskForTheFont)
{
  auto* bar = new FontToolbar(dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
  auto* small = make_bar<tool::FontToolbarSmall>();
  // Read without an update pass: the bar must start disabled, and set_handler must enable the tool
  // by itself.
  EXPECT_FALSE(bar->GetToolEnabled(FontToolbar::ID_DIALOG));
  EXPECT_FALSE(small->GetToolEnabled(tool::FontToolbarSmall::ID_DIALOG));

  RecordingFontHandler handler;
  // Alignments count from 0, so 1 is "Center" across and 2 is "Bottom" down. 45 degrees matches no
  // rotation item, hence no check mark there.
  handler.m_font.align = gx::Align2(1, 2);
  handler.m_font.angle = 45;
  bar->set_handler(&handler);
  small->set_handler(&handler);
  EXPECT_TRUE(bar->GetToolEnabled(FontToolbar::ID_DIALOG));
  wxString items = choose(*bar, FontToolbar::ID_HALIGN, wxID_NONE);
  EXPECT_EQ(items, wxS("[ ] Left\n[x] Center\n[ ] Right\n[ ] Fill"));
  items = choose(*bar, FontToolbar::ID_VALIGN, wxID_NONE);
  EXPECT_EQ(items, wxS("[ ] Top\n[ ] Center\n[x] Bottom"));
  items = choose(*bar, FontToolbar::ID_ROTATION, wxID_NONE);
  EXPECT_EQ(items.Freq('x'), 0) << items;
  // Opening the menus without choosing must not set the font.
  EXPECT_EQ(handler.calls, 0);

  choose(*bar, FontToolbar::ID_ROTATION, FontToolbar::ID_ANGLE_270);
  EXPECT_EQ(handler.m_font.angle, 270);
  EXPECT_EQ(handler.calls, 1);

  // Angles as typed: any integer; no number keeps the angle after the input's "Error".
  struct Case {
    const char* text;
    int angle;
  };
  // The order matters, as each case starts from the angle the last one left: 270 becomes -90, then
  // 400, and the three refused texts keep 400. Angles are not wrapped to a full turn.
  const Case angles[] = {{"-90", -90}, {"400", 400}, {"abc", 400}, {"", 400}, {"1e400", 400}};
  for (const Case& c : angles) {
    // Two answers are used in order: the first picks the menu item, the second fills the input it
    // opens.
    ui.answer(FontToolbar::ID_ANGLE_SELECT);
    ui.answer(gui_test::type_text(c.text));
    press(*bar, FontToolbar::ID_ROTATION);
    EXPECT_EQ(handler.m_font.angle, c.angle) << c.text;
  }

  // A cancelled font dialog: the large bar hands the font on, the small one does nothing.
  const int calls = handler.calls;
  ui.answer(wxID_CANCEL);
  press(*bar, FontToolbar::ID_DIALOG);
  EXPECT_EQ(handler.calls, calls + 1);
  ui.answer(wxID_CANCEL);
  command(*small, tool::FontToolbarSmall::ID_DIALOG);
  EXPECT_EQ(handler.calls, calls + 1);

  // Detaching the handler must leave the bar usable: a later command changes nothing.
  small->set_handler(nullptr);
  command(*small, tool::FontToolbarSmall::ID_DIALOG);
  EXPECT_EQ(handler.calls, calls + 1);
}

}  // namespace
