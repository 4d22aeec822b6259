// A curve far off its value scale stays inside its track: on the canvas and in the exported
// PDF its lines and fills change no pixel outside the track's frame, while its label and ruler
// keep their places.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/image.h>

#include <gx/fmt/png.h>
#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/curve/kinds.h>
#include <testing/command.h>
#include <testing/testdata.h>

#include "command_steps.h"
#include "document_frame.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"

namespace {

namespace fs = std::filesystem;
using command_test::add;
using testing_support::run;

// A body at 1:200 over 0-100 m of three curves tracks; the middle one holds COND at value
// scale 200 (per cm) over -2600 to 6600, which runs from -130 to +330 mm: segments that cross
// several widths of its 40 mm track in one step, and fills around value 0.
std::unique_ptr<krb::Document> sheet()
{
  auto doc = std::make_unique<krb::Document>();
  doc->set_name(L"cond.krx");
  auto& body = add<krb::Body>(*doc);
  body.set_depth({0, 100});
  add<krb::BodyCurves>(body).set_size(40);
  auto& middle = add<krb::BodyCurves>(body);
  middle.set_size(40);
  add<krb::BodyCurves>(body).set_size(40);
  auto curve = std::make_unique<krb::curve::SDiagramm>(L"COND", 0.5);
  curve->value_scaler().set_scale(200);
  curve->set_pen(gx::Pen(gx::Color::RED, 0.5, gx::Pen::Solid));
  curve->set_fill_value(0);
  curve->set_lo_brush(gx::Brush(gx::Color(0, 0, 255), 0));
  curve->set_hi_brush(gx::Brush(gx::Color(0, 200, 0), 0));
  // The ruler's marks follow the data, so the picture without them would differ by its
  // numbers; its label stays and shows where it was.
  curve->set_ruller(nullptr);
  gx::SDiagrammData& data = curve->edit_data();
  data.resize({0, 100});
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = 2000 + 4600 * std::sin(i * 0.9);
  middle.curves().push_back(curve.release());
  doc->update();
  return doc;
}

krb::BodyCurves& middle_track(krb::Document& doc)
{
  return dynamic_cast<krb::BodyCurves&>(doc[0][1]);
}

// Blanks the curve's samples: the picture the track shows without its lines and fills.
void blank(krb::Document& doc)
{
  gx::SDiagrammData& data =
      dynamic_cast<krb::curve::SDiagramm&>(middle_track(doc).curves()[0]).edit_data();
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = std::numeric_limits<double>::quiet_NaN();
  doc.update();
}

// Pixels that differ between two pictures of one size, counted apart outside and inside a
// frame (pixel rectangle); a band of two pixels around the frame's lines counts as neither.
struct Differences {
  int outside = 0;
  int inside = 0;
};

Differences differences(int width, int height, const std::function<bool(int x, int y)>& same,
                        double left, double top, double right, double bottom)
{
  constexpr double Band = 2;
  Differences d;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (same(x, y)) continue;
      const bool in = x > left + Band && x < right - Band && y > top + Band && y < bottom - Band;
      const bool out = x < left - Band || x > right + Band || y < top - Band || y > bottom + Band;
      d.inside += in;
      d.outside += out;
    }
  return d;
}

class CurveClipTest : public gui_test::DocumentFrameTest {
 protected:
  // The canvas as the X server shows it, after its picture was drawn anew.
  wxImage shot(const std::string& name)
  {
    editor::Canvas& c = *page().editor().canvas;
    c.invalidate();
    EXPECT_TRUE(gui_test::wait_until([&] { return c.buffer_valid(); }));
    gui_test::process_events();
    return gui_test::screenshot(c, name);
  }
  // The document as a PDF page through File > Export PDF, drawn at 96 dpi without
  // anti-aliasing.
  gx::Bitmap exported(const std::string& name)
  {
    const fs::path dir = testing_support::scratch_dir("pdf");
    const fs::path pdf = dir / (name + ".pdf"), png = dir / (name + ".png");
    ui.answer_paths({pdf.wstring()});
    menu(ID_EXPORT_PDF);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(
        run("mutool draw -q -A 0 -r 96 -o '" + png.string() + "' '" + pdf.string() + "'").status,
        0);
    gx::Bitmap picture;
    gx::fmt::Png::read(png.wstring(), picture);
    return picture;
  }
  pane::center::DocumentPage& page() { return *m_page; }

  pane::center::DocumentPage* m_page = nullptr;
};

TEST_F(CurveClipTest, OffScaleCurveDrawsOnlyInsideItsTrackOnTheCanvasAndInThePdf)
{
  if (run("mutool -v").status != 0) GTEST_SKIP() << "mutool is not installed";
  m_page = &add_page(sheet());
  krb::Document& doc = page().document();
  const gx::Rect b = middle_track(doc).bounds();
  // The lines do leave the track: without the clip they would cross both neighbours.
  double min_x = b.x, max_x = b.x + b.w;
  for (const krb::curve::Polylines::Line line :
       dynamic_cast<const krb::curve::Curve&>(middle_track(doc).curves()[0]).view().lines)
    for (const gx::Point2& p : line) {
      min_x = std::min(min_x, p.x);
      max_x = std::max(max_x, p.x);
    }
  ASSERT_LT(min_x, b.x - 5);
  ASSERT_GT(max_x, b.x + b.w + 5);

  frame->SetSize(wxSize(1200, 900));
  gui_test::process_events();
  editor::Canvas& c = *page().editor().canvas;
  c.transform.zoom = 2 / c.transform.ppm.x;  // 2 pixels per mm, the whole width in view
  c.transform.view.x = 0;
  c.transform.view.y = 0;
  const wxImage drawn = shot("curve_clip_canvas");
  const gx::Bitmap drawn_pdf = exported("drawn");
  blank(doc);
  const wxImage bare = shot("curve_clip_canvas_bare");
  const gx::Bitmap bare_pdf = exported("bare");

  ASSERT_TRUE(drawn.IsOk() && bare.IsOk());
  ASSERT_EQ(drawn.GetSize(), bare.GetSize());
  const Differences on_canvas = differences(
      drawn.GetWidth(), drawn.GetHeight(),
      [&](int x, int y) {
        return drawn.GetRed(x, y) == bare.GetRed(x, y) &&
               drawn.GetGreen(x, y) == bare.GetGreen(x, y) &&
               drawn.GetBlue(x, y) == bare.GetBlue(x, y);
      },
      c.transform.to_device_x(b.x), c.transform.to_device_y(b.y),
      c.transform.to_device_x(b.x + b.w), c.transform.to_device_y(b.y + b.h));
  EXPECT_EQ(on_canvas.outside, 0);
  EXPECT_GT(on_canvas.inside, 1000) << "the curve is drawn inside its track";

  ASSERT_EQ(drawn_pdf.width, bare_pdf.width);
  ASSERT_EQ(drawn_pdf.height, bare_pdf.height);
  constexpr double PxPerMm = 96 / 25.4;
  const Differences in_pdf = differences(
      int(drawn_pdf.width), int(drawn_pdf.height),
      [&](int x, int y) {
        return drawn_pdf.get_pixel(x, y).value() == bare_pdf.get_pixel(x, y).value();
      },
      b.x * PxPerMm, b.y * PxPerMm, (b.x + b.w) * PxPerMm, (b.y + b.h) * PxPerMm);
  EXPECT_EQ(in_pdf.outside, 0);
  EXPECT_GT(in_pdf.inside, 1000) << "the curve is drawn inside its track";
}

}  // namespace
