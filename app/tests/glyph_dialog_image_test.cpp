// The picture glyph editor: a rectangle drawn with a real pointer in the embedded shape
// editor reaches the preview's working copy at once and the glyph only at Apply; the layout
// count kept to what the tool bar offers; the pen, brush and font tool bars bound to the
// editor's active handler or, failing that, its mode.

#include <memory>

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include <gx/shape2/shape.h>

#include "dialog/rock/image_dialog.h"
#include "editor/glyph/glyph_preview.h"
#include "editor/shape/create_modes.h"
#include "editor/shape/shape_editor.h"
#include "glyph_dialog_fixture.h"
#include "tool/brush_toolbar.h"
#include "tool/font_toolbar.h"
#include "tool/pen_toolbar.h"
#include "tool/shape_toolbar.h"
#include "toolbar_fixture.h"

namespace {

using dialog::rock::ImageDialog;
using glyph_dialog_test::GlyphDialogTest;
using glyph_dialog_test::press;
using glyph_dialog_test::sample_document;

// What the rectangle mode draws: the closed outline of a rectangle of some size.
bool is_rectangle(const gx::shape2::Shape& shape)
{
  const auto* line = dynamic_cast<const gx::shape2::Polyline*>(&shape);
  return line && line->closed && line->points().size() == 4 && shape.bounds().w > 0 &&
         shape.bounds().h > 0;
}

// Pixels darker than the preview's background and its light grid.
int dark_pixels(const wxImage& image)
{
  int dark = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 300) ++dark;
  return dark;
}

// A handler that edits only a pen.
class PenOnly : public editor::Handler, public editor::PenHandler {
 public:
  void set_pen(const gx::Pen& pen) override { m_pen = pen; }
  const gx::Pen& pen() override { return m_pen; }

 private:
  gx::Pen m_pen;
};

class ImageDialogTest : public GlyphDialogTest {
 protected:
  void SetUp() override
  {
    GlyphDialogTest::SetUp();
    show(sample_document());
  }
  krb::rock::ShapeGlyph& shell() { return static_cast<krb::rock::ShapeGlyph&>(glyph(L"Shell")); }
};

TEST_F(ImageDialogTest, ARectangleDrawnWithThePointerIsPreviewedAndAppliedInOneStep)
{
  const std::string before = command_test::krx_form(page->document());
  edit<ImageDialog>(shell(), [&](ImageDialog& d) {
    editor::shape::ShapeEditor& shapes = *d.shape_editor();
    ASSERT_EQ(d.preview()->glyph, &d.working_copy());
    d.Raise();
    gui_test::process_events();
    const wxImage empty = gui_test::screenshot(*d.preview(), "image_dialog_preview_empty");
    toolbar_test::command(*d.shape_bar(), tool::ShapeToolbar::ID_ADD_RECT);
    ASSERT_EQ(shapes.mode(), editor::shape::MODE_RECT);

    const wxSize size = shapes.GetClientSize();
    wxUIActionSimulator mouse;
    mouse.MouseMove(shapes.ClientToScreen(wxPoint(size.x / 3, size.y / 3)));
    gui_test::process_events();
    mouse.MouseDown();
    gui_test::process_events();
    mouse.MouseMove(shapes.ClientToScreen(wxPoint(size.x / 2, size.y / 2)));
    gui_test::process_events();
    mouse.MouseMove(shapes.ClientToScreen(wxPoint(2 * size.x / 3, 2 * size.y / 3)));
    gui_test::process_events();
    mouse.MouseUp();
    ASSERT_TRUE(gui_test::wait_until([&] { return shapes.group().size() == 1; }));
    ASSERT_TRUE(is_rectangle(*shapes.group().members()[0]));
    // The shape-changed event hands the picture to the previewed copy.
    ASSERT_TRUE(gui_test::wait_until([&] { return d.working_copy().image().size() == 1; }));
    EXPECT_GT(d.working_copy().bounds().w, 0);
    gui_test::process_events();
    gui_test::screenshot(d, "image_dialog_rectangle");
    const wxImage shown = gui_test::screenshot(*d.preview(), "image_dialog_preview_rectangle");
    ASSERT_TRUE(shown.IsOk() && empty.IsOk());
    EXPECT_NE(dark_pixels(shown), 0) << "the preview shows no picture";
    EXPECT_EQ(dark_pixels(empty), 0);

    // Nothing has reached the document yet.
    EXPECT_TRUE(shell().image().empty());
    EXPECT_EQ(steps(), 0u);
    EXPECT_EQ(command_test::krx_form(page->document()), before);

    press(d, wxID_APPLY);
  });
  expect_one_step(L"Changing glyph");
  ASSERT_EQ(shell().image().size(), 1u);
  EXPECT_TRUE(is_rectangle(*shell().image().members()[0]));
  EXPECT_GT(shell().bounds().w, 0);
}

TEST_F(ImageDialogTest, TheLayoutCountIsKeptToWhatTheToolBarOffers)
{
  struct Case {
    int count, stored;
  };
  const Case cases[] = {{0, 1}, {-5, 1}, {1, 1}, {3, 3}, {4, 4}, {7, 4}};
  for (const Case& c : cases) {
    edit<ImageDialog>(shell(), [&](ImageDialog& d) {
      d.working_copy().set_count(c.count);
      d.working_copy().set_style(krb::rock::ImageGlyph::Style::chess2);
      press(d, wxID_OK);
    });
    EXPECT_EQ(shell().count(), c.stored) << c.count;
    EXPECT_EQ(shell().style(), krb::rock::ImageGlyph::Style::chess2);
  }
  EXPECT_EQ(steps(), std::size(cases));
}

TEST_F(ImageDialogTest, ToolBarsFollowTheActiveHandlerOrElseTheMode)
{
  edit<ImageDialog>(shell(), [&](ImageDialog& d) {
    editor::shape::ShapeEditor& shapes = *d.shape_editor();
    gui_test::process_events();
    // The edit mode edits no pen, brush or font.
    EXPECT_EQ(d.pen_bar()->handler(), nullptr);
    EXPECT_EQ(d.brush_bar()->handler, nullptr);
    EXPECT_EQ(d.font_bar()->handler(), nullptr);

    toolbar_test::command(*d.shape_bar(), tool::ShapeToolbar::ID_ADD_RECT);
    gui_test::process_events();
    auto* rect = dynamic_cast<editor::shape::ModeRect*>(shapes.Canvas::mode);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(d.pen_bar()->handler(), static_cast<editor::PenHandler*>(rect));
    EXPECT_EQ(d.brush_bar()->handler, static_cast<editor::BrushHandler*>(rect));
    EXPECT_EQ(d.font_bar()->handler(), nullptr);

    // An active handler of the pen alone: the pen bar edits through it, the brush bar still
    // through the mode.
    auto* pen_only = new PenOnly;
    shapes.set_handler(pen_only);
    gui_test::process_events();
    EXPECT_EQ(d.pen_bar()->handler(), static_cast<editor::PenHandler*>(pen_only));
    EXPECT_EQ(d.brush_bar()->handler, static_cast<editor::BrushHandler*>(rect));
    EXPECT_EQ(d.font_bar()->handler(), nullptr);
    ui.answer(tool::PenToolbar::ID_WIDTH_10);
    toolbar_test::press(*d.pen_bar(), tool::PenToolbar::ID_WIDTH, true);
    EXPECT_EQ(pen_only->pen().width, 1.0);
    EXPECT_NE(shapes.pen.width, 1.0);

    // The text mode edits only the font.
    shapes.set_handler(nullptr);
    toolbar_test::command(*d.shape_bar(), tool::ShapeToolbar::ID_ADD_TEXT);
    gui_test::process_events();
    auto* text = dynamic_cast<editor::shape::ModeText*>(shapes.Canvas::mode);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(d.pen_bar()->handler(), nullptr);
    EXPECT_EQ(d.brush_bar()->handler, nullptr);
    EXPECT_EQ(d.font_bar()->handler(), static_cast<editor::FontHandler*>(text));
  });
  EXPECT_EQ(steps(), 0u);
}

TEST_F(ImageDialogTest, AddImageWithOkWithoutDrawingGivesAnEmptyPicture)
{
  krb::rock::ShapeGlyph added(L"Image");
  EXPECT_EQ(edit<ImageDialog>(added, wxS("Shells"), {wxID_OK}), wxID_OK);
  EXPECT_TRUE(added.image().empty());
  EXPECT_EQ(added.name(), L"Shells");
}

}  // namespace
