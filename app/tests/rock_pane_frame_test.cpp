// The "Rocks" pane in the real main frame: its state by the selected page, undo and redo,
// the tools acting on the press, failures of import and export, the list rebuilt after an
// import, and a screenshot of its rows.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <testing/testdata.h>
#include <wx/aui/auibar.h>
#include <wx/uiaction.h>

#include <krb/fmt/krx/krx.h>
#include <krb/options/options.h>

#include "dialog/iface/rock_import.h"
#include "dialog/provider.h"
#include "pane/doc_pane.h"
#include "rock_list_fixture.h"

namespace {

using rock_list_test::add_fill;
using rock_list_test::add_glyph;
using rock_list_test::RockListTest;
using rock_list_test::sample_document;
using Rows = std::vector<std::wstring>;

// A rock import whose run empties the target's first group.
class EmptyingImport : public dialog::RockImport {
 public:
  // The target is kept for run(), which comes after an accepted dialog; the source is ignored, so
  // nothing is really imported. The pointer is borrowed, so the target must outlive the import.
  int show_modal(const krb::rock::Rock&, krb::rock::Rock& target) override
  {
    m_target = &target;
    return wxID_OK;
  }
  // Needs show_modal() first and a target with at least one group. In the sample catalogue it
  // removes Rocks with Sand and Clay.
  void run() override { m_target->remove((*m_target)[0]); }

 private:
  krb::rock::Rock* m_target = nullptr;
};

class RockPaneTest : public RockListTest {
 protected:
  pane::RockPane& pane() { return frame->rock_pane.pane(); }
  bool tool_enabled(const int id) { return pane().toolbar()->GetToolEnabled(id); }
  // A press on the tool as the tool bar reports it.
  void press_tool(const int id)
  {
    // The tool bar sends this event on the press, while the plain tool command comes with the
    // release. It is handled before ProcessEvent() returns, so the answers a tool asks for must be
    // queued before this call.
    wxAuiToolBarEvent event(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, id);
    event.SetEventObject(pane().toolbar());
    pane().toolbar()->GetEventHandler()->ProcessEvent(event);
  }
  std::filesystem::path temp_file(const std::string& name, const std::string& bytes)
  {
    const auto path = testing_support::scratch_dir(name) / name;
    // The temporary stream closes at the end of the statement, so the file is complete when its
    // path is returned. Binary mode keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
};

TEST_F(RockPaneTest, ThePaneShowsTheCurrentDocumentsCatalogueOnly)
{
  // The start page: greyed, empty, no tools.
  const auto idle = [&](const char* when) {
    EXPECT_FALSE(pane().IsEnabled()) << when;
    EXPECT_EQ(list().row_count(), 0u) << when;
    EXPECT_FALSE(tool_enabled(pane::RockPane::ID_IMPORT_ROCKS)) << when;
    EXPECT_FALSE(tool_enabled(pane::RockPane::ID_EXPORT_ROCKS)) << when;
  };
  frame->update_panes();
  idle("start page");
  show_document(sample_document());
  EXPECT_TRUE(pane().IsEnabled());
  EXPECT_TRUE(tool_enabled(pane::RockPane::ID_IMPORT_ROCKS));
  EXPECT_TRUE(tool_enabled(pane::RockPane::ID_EXPORT_ROCKS));
  EXPECT_EQ(rows().size(), 5u);

  // Undo and redo show the restored copy's catalogue.
  popup(L"Clay", ctrl::rock::ID_SHOW_IN_LEGEND);
  for (const auto& step : {action::undo, action::redo}) {
    // Kept for comparing addresses alone: the step puts another copy of the document in place, so
    // the old catalogue must not be read through this pointer.
    krb::rock::Rock* before = &rock();
    step();
    events();
    EXPECT_NE(&rock(), before);
    // The list holds a plain pointer and has to be moved on to the new copy before it paints;
    // events() above gives the frame the chance to do so.
    EXPECT_EQ(list().rock, &rock());
    EXPECT_EQ(rows().size(), 5u);
    list().Update();
  }

  // Page 0 is the start page and page 1 the document. Leaving the document takes its catalogue
  // from the pane, and coming back returns it.
  frame->center->SetSelection(0);
  events();
  idle("start page selected");
  frame->center->SetSelection(1);
  events();
  EXPECT_EQ(list().rock, &rock());
  // SetUp() showed the pane with the same command, so this second use hides it. The document's
  // page stays selected, so it is the hiding alone that makes the pane idle.
  menu(ID_ROCK_PANEL);  // hidden
  idle("hidden");
}

TEST_F(RockPaneTest, ClosingThePageLetsGoOfItsCatalogueBeforeTheNextPaint)
{
  show_document(sample_document());
  ASSERT_GT(list().row_count(), 0u);
  // The page and its document go at once; a paint may come before any queued event.
  ASSERT_TRUE(frame->center->close_page(frame->center->GetSelection()));
  // No events are processed between the closing and these checks, so the list must have been
  // cleared during close_page() itself. Rows left behind would paint glyphs of a document that is
  // gone.
  EXPECT_EQ(list().rock, nullptr);
  EXPECT_EQ(list().row_count(), 0u);
  EXPECT_EQ(frame->doc_pane.pane().document(), nullptr);
  list().Refresh();
  list().Update();
  gui_test::process_events();
}

TEST_F(RockPaneTest, ImportStartsOnThePressOfARealClick)
{
  show_document(sample_document());
  frame->Raise();
  gui_test::process_events();
  const wxRect tool = pane().toolbar()->GetToolRect(pane::RockPane::ID_IMPORT_ROCKS);
  ASSERT_FALSE(tool.IsEmpty());
  const wxPoint centre = pane().toolbar()->ClientToScreen(tool.GetPosition() + tool.GetSize() / 2);
  wxUIActionSimulator pointer;
  pointer.MouseMove(centre);
  gui_test::process_events();
  ui.answer(wxID_CANCEL);
  pointer.MouseDown();
  // The button is still down here, so a file question that came with the release would not appear
  // and the wait would fail.
  ASSERT_TRUE(gui_test::wait_until([&] { return ui.shown().size() == 1; }));
  EXPECT_EQ(ui.shown()[0].kind, "files");
  pointer.MouseUp();
  // The release comes and goes: nothing more is asked.
  gui_test::wait_until([&] { return wxGetMouseState().LeftIsDown() == false; });
  gui_test::process_events();
  EXPECT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(steps(), 0u);
}

TEST_F(RockPaneTest, FailuresOfImportAndExportShowOneErrorAndThePaneStays)
{
  show_document(sample_document());
  const std::string before = command_test::krx_form(page->document());
  struct Case {
    int tool;
    std::filesystem::path path;
  };
  // The first file begins with a zip signature but is no archive, the second is well-formed XML of
  // another kind, and the third is a path in a folder that does not exist.
  const Case cases[] = {
      {pane::RockPane::ID_IMPORT_ROCKS, temp_file("damaged.rocks", "PK\x03\x04 not a zip at all")},
      {pane::RockPane::ID_IMPORT_ROCKS, temp_file("other.krx", "<xml>not a document</xml>")},
      {pane::RockPane::ID_EXPORT_ROCKS, "/no such folder/x.rocks"},
  };
  for (const Case& c : cases) {
    const std::size_t shown = errors().size();
    ui.answer_paths({c.path.wstring()});
    press_tool(c.tool);
    EXPECT_EQ(errors().size(), shown + 1) << c.path;
    EXPECT_TRUE(pane().IsEnabled());
  }
  events();
  EXPECT_TRUE(pane().IsEnabled());
  expect_nothing(before);
}

TEST_F(RockPaneTest, AnImportThatDeletesGlyphsRebuildsTheRowsAtOnce)
{
  show_document(sample_document());
  // The import needs a real, readable file: a failure while reading it would end the command
  // before EmptyingImport has its turn.
  krb::rock::Rock source;
  add_fill(source.insert(L"Added"), L"Peat");
  const auto path = testing_support::scratch_dir("files") / "source.rocks";
  krb::fmt::krx::Writer writer;
  writer.rocks(source);
  writer.save(path.wstring());
  dialog::ScopedProvider<dialog::RockImport> import(
      [](wxWindow*) { return std::make_unique<EmptyingImport>(); });
  ui.answer_paths({path.wstring()});
  press_tool(pane::RockPane::ID_IMPORT_ROCKS);
  // Before the frame hands the catalogue over again, the rows hold what is left.
  EXPECT_EQ(rows(), (Rows{L"[Other]", L"Coal"}));
  list().Refresh();
  list().Update();
  EXPECT_EQ(action::undo_name(), L"importing");
  EXPECT_EQ(events(), 1);
}

TEST_F(RockPaneTest, ScreenshotShowsEachPreviewInItsColours)
{
  auto doc = std::make_unique<krb::Document>();
  krb::rock::Group& fills = doc->rock().insert(L"Fills");
  add_fill(fills, L"Red sand", gx::Color(255, 0, 0)).set_code(L"RS");
  krb::rock::Group& lines = doc->rock().insert(L"Lines");
  auto hatch = std::make_unique<krb::rock::HatchGlyph>(L"Blue hatch");
  hatch->set_pen(gx::Pen(gx::Color(0, 0, 255), 0.5, gx::Pen::Solid));
  hatch->set_d(6);
  hatch->set_a1(45);
  add_glyph(lines, std::move(hatch));
  auto shape = std::make_unique<krb::rock::ShapeGlyph>(L"Green box");
  gx::shape2::Group picture;
  picture.push_back(std::make_unique<gx::shape2::Rect>(
      gx::Rect{0, 0, 10, 10}, gx::Pen(gx::Color(0, 0, 0), 0.2, gx::Pen::Solid),
      gx::Brush(gx::Color(0, 160, 0))));
  shape->set_image(picture);
  shape->set_style(krb::rock::ImageGlyph::Style::movable);
  add_glyph(lines, std::move(shape));
  show_document(std::move(doc));
  // The row numbers 1, 3 and 4 used below rest on this order.
  ASSERT_EQ(rows(), (Rows{L"[Fills]", L"Red sand", L"[Lines]", L"Blue hatch", L"Green box"}));

  struct Case {
    int icon_size;
    int height;
  };
  for (const Case& c : {Case{48, 50}, Case{64, 66}}) {
    krb::options().gui.icon_size = c.icon_size;
    list().update_items();
    // Pixels are read at the rows' rectangles, so the list goes back to its top, and the rows
    // counted below have to lie within the shot.
    list().ScrollToRow(0);
    list().Refresh();
    list().Update();
    gui_test::process_events();
    const wxImage shot = gui_test::screenshot(list(), "rock_pane_" + std::to_string(c.icon_size));
    ASSERT_TRUE(shot.IsOk());
    // The colour that most pixels of row n's preview show, other than white.
    const auto count = [&](const int n, auto&& wanted) {
      const wxRect rect = list().GetItemRect(n);
      EXPECT_EQ(rect.height, c.height) << n;
      int found = 0;
      // The preview starts one pixel inside the row: with icons of 48 it covers rect.x + 1 to
      // rect.x + 48, and likewise downwards.
      for (int y = rect.y + 1; y < rect.y + 1 + c.icon_size; ++y)
        for (int x = rect.x + 1; x < rect.x + 1 + c.icon_size; ++x)
          found += wanted(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
      return found;
    };
    // With icons of 48 the area is 2304, so the fill needs more than 2073 pixels of exact red, the
    // hatch more than 48 and the box more than 576. The last two accept near colours as well,
    // since drawn lines and edges can blend with what is beside them.
    const int area = c.icon_size * c.icon_size;
    EXPECT_GT(count(1, [](int r, int g, int b) { return r == 255 && g == 0 && b == 0; }),
              area * 9 / 10);
    EXPECT_GT(count(3, [](int r, int g, int b) { return b > 200 && r < 100 && g < 100; }),
              c.icon_size);
    EXPECT_GT(count(4, [](int r, int g, int b) { return g > 120 && r < 60 && b < 60; }), area / 4);
  }
}

}  // namespace
