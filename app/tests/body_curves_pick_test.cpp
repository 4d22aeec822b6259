// Picking curves, rulers and labels with a real pointer on the canvas: a curve is found by
// what is drawn of it (a press a few pixels from a drawn segment, and one between two
// samples far apart, picks it) whatever its pen, scale and wrapping and at every zoom; the
// nearest of two curves wins; a ruler is found on its ink and not over another curve's name
// beside it.

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/uiaction.h>

#include <krb/curve/ruller.h>

#include "body_curves_fixture.h"
#include "editor/block/body/curves/curve_handler.h"
#include "editor/block/body/curves/label_handler.h"
#include "editor/block/body/curves/ruller_handler.h"
#include "editor/block/mode/mode.h"
#include "harness/held_motion.h"

namespace {

namespace curves = editor::block::body::curves;
using curves_test::CurvesTrackTest;

// Samples 1 m apart (5 mm on the page at 1:200), zigzagging between two values, so that the
// middle of a segment lies far from every sample.
krb::curve::SDiagramm* zigzag(const std::wstring& name, double a, double b)
{
  auto* c = new krb::curve::SDiagramm(name, 1);
  for (int d = 100; d <= 200; ++d) c->edit_data().add(d, d % 2 ? b : a);
  c->set_ruller(nullptr);
  return c;
}

class CurvesPickTest : public CurvesTrackTest {
 protected:
  void SetUp() override
  {
    CurvesTrackTest::SetUp();
    // The presses come quicker than a double click's time, often on the same pixel; the
    // toolkit would make the second a double click, which picks nothing.
    g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &m_double_click, nullptr);
    gdk_display_set_double_click_time(gdk_display_get_default(), 0);
    frame->Raise();
    ASSERT_TRUE(gui_test::wait_until_laid_out(canvas()));
    gui_test::process_events();
  }

  void TearDown() override
  {
    gdk_display_set_double_click_time(gdk_display_get_default(), m_double_click);
    CurvesTrackTest::TearDown();
  }

  // Shows the page at zoom with the page point p in the middle of the canvas.
  void look_at(double zoom, const gx::Point2& p)
  {
    gx::gui::Transform& t = canvas().transform;
    t.zoom = zoom;
    const wxSize size = canvas().GetClientSize();
    t.view.x = size.x / 2.0 - zoom * t.ppm.x * p.x;
    t.view.y = size.y / 2.0 - zoom * t.ppm.y * p.y;
    canvas().invalidate();
    gui_test::process_events();
  }
  // The canvas pixel of a page point, unrounded.
  gx::Point2 pixel(const gx::Point2& p)
  {
    const gx::gui::Transform& t = canvas().transform;
    return {t.view.x + t.zoom * t.ppm.x * p.x, t.view.y + t.zoom * t.ppm.y * p.y};
  }
  wxPoint screen_pixel(const gx::Point2& px)
  {
    const wxPoint client(static_cast<int>(std::lround(px.x)), static_cast<int>(std::lround(px.y)));
    EXPECT_TRUE(wxRect(canvas().GetClientSize()).Contains(client)) << client.x << ", " << client.y;
    return canvas().ClientToScreen(client);
  }

  // Moves the real pointer to the pixel and presses there: true when the hover, and then the
  // press, offered a handler that picked answers true for.
  bool press_picks(const gx::Point2& px, const std::function<bool(editor::Handler*)>& picked)
  {
    // The press must make its own handler: none is left from the press before.
    canvas().drop_handler();
    wxUIActionSimulator sim;
    // By way of the pixel beside it: a pointer already on the pixel would move nowhere and
    // offer nothing anew.
    sim.MouseMove(screen_pixel({px.x + 1, px.y}));
    sim.MouseMove(screen_pixel(px));
    gui_test::release_held_motion(canvas());
    const bool hovered = gui_test::wait_until([&] {
      auto* mode = dynamic_cast<editor::block::mode::Mode*>(canvas().mode);
      return mode && picked(mode->hover.get());
    });
    if (!hovered) return false;
    sim.MouseDown();
    const bool pressed = gui_test::wait_until([&] { return picked(canvas().active); });
    sim.MouseUp();
    gui_test::process_events();
    return pressed;
  }
  // A curve handler of exactly that class (not a label, fill or ruler) of the curve.
  static std::function<bool(editor::Handler*)> curve_of(const krb::curve::Curve* c)
  {
    return [c](editor::Handler* h) {
      auto* curve = dynamic_cast<curves::CurveHandler*>(h);
      return curve && typeid(*h) == typeid(curves::CurveHandler) && curve->curve() == c;
    };
  }

 private:
  gint m_double_click = 400;
};

TEST_F(CurvesPickTest, APressNearTheDrawnLineOrBetweenTwoSamplesPicksTheCurve)
{
  struct Case {
    const char* what;
    gx::Pen pen;
    std::int32_t log_base;
    float scale;
    double position;
    double a, b;  // the two values of the zigzag
  };
  const gx::Color blue(0, 0, 200);
  const Case cases[] = {
      {"solid", gx::Pen(blue, 0.3, gx::Pen::Solid), 0, 10, 0, 20, 30},
      {"dashed", gx::Pen(blue, 0.3, gx::Pen::Dash), 0, 10, 0, 20, 30},
      {"dash-dot", gx::Pen(blue, 0.3, gx::Pen::DashDot), 0, 10, 0, 20, 30},
      // A decade every 20 mm from 10 mm: 1 and 10 at 10 and 30 mm.
      {"logarithmic", gx::Pen(blue, 0.3, gx::Pen::Solid), 10, 2, 10, 1, 10},
      // Values grow to the left: 20 at 40 mm, 30 at 30 mm.
      {"right to left", gx::Pen(blue, 0.3, gx::Pen::Solid), 0, -10, 60, 20, 30},
      // Drawn one track width to the left of where its values lie: 100 and 110 mm.
      {"wrapped", gx::Pen(blue, 0.3, gx::Pen::Solid), 0, 10, 80, 20, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The handlers of the last case point at the curve that goes.
    canvas().drop_handler();
    track().curves().clear();
    krb::curve::Curve& curve = add_curve(zigzag(L"Z", c.a, c.b));
    curve.set_pen(c.pen);
    curve.value_scaler().set_log_base(c.log_base);
    curve.value_scaler().set_scale(c.scale);
    curve.set_position(c.position);
    lay_out();
    // The drawn segment from 150 m to 151 m.
    const krb::curve::Polylines& lines = curve.view().lines;
    ASSERT_FALSE(lines.empty());
    gx::Point2 p0 = gx::Point2::EMPTY, p1 = gx::Point2::EMPTY;
    for (const krb::curve::Polylines::Line line : lines)
      for (std::size_t i = 0; i + 1 < line.size(); ++i)
        if (std::abs(line[i].y - y(150)) < 1e-6 && std::abs(line[i + 1].y - y(151)) < 1e-6) {
          p0 = line[i];
          p1 = line[i + 1];
        }
    ASSERT_FALSE(std::isnan(p0.x)) << "no drawn segment from 150 to 151 m";
    ASSERT_GT(std::abs(p1.x - p0.x), 5) << "the segment runs across the track";
    ASSERT_TRUE(p0.x >= left() && p0.x <= left() + 80 && p1.x >= left() && p1.x <= left() + 80);
    for (const double zoom : {0.25, 1.0, 4.0}) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom);
      const gx::Point2 middle{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};
      look_at(zoom, middle);
      // 3 pixels across the segment from its middle, on either side.
      const gx::Point2 a = pixel(p0), b = pixel(p1), m = pixel(middle);
      const double len = std::hypot(b.x - a.x, b.y - a.y);
      const gx::Point2 normal{-(b.y - a.y) / len, (b.x - a.x) / len};
      EXPECT_TRUE(press_picks({m.x + 3 * normal.x, m.y + 3 * normal.y}, curve_of(&curve)));
      EXPECT_TRUE(press_picks({m.x - 3 * normal.x, m.y - 3 * normal.y}, curve_of(&curve)));
      // On the line between the two samples, a quarter of the way.
      EXPECT_TRUE(press_picks({a.x + (b.x - a.x) / 4, a.y + (b.y - a.y) / 4}, curve_of(&curve)));
    }
  }
}

TEST_F(CurvesPickTest, TheNearestOfTwoCurvesWithinTheToleranceWins)
{
  // Two straight curves 2 mm apart at 100 %, where the tolerance (5 pixels) reaches both
  // from between them.
  const auto straight = [](const wchar_t* name, double value) {
    auto* c = zigzag(name, value, value);
    c->value_scaler().set_scale(10);
    return c;
  };
  for (const bool near_first : {true, false}) {
    SCOPED_TRACE(near_first ? "the nearer curve first" : "the nearer curve last");
    // The handlers of the last case point at the curve that goes.
    canvas().drop_handler();
    track().curves().clear();
    krb::curve::Curve* near = nullptr;
    if (near_first) near = &add_curve(straight(L"NEAR", 30));
    add_curve(straight(L"FAR", 30.8));
    if (!near_first) near = &add_curve(straight(L"NEAR", 30));
    look_at(1, at(30, 150));
    ASSERT_LT(0.8, canvas().pick_tolerance()) << "the farther line lies within reach too";
    // A pixel right of the nearer line: about two pixels nearer to it than to the other.
    const gx::Point2 on = pixel(at(30, 150));
    EXPECT_TRUE(press_picks({std::round(on.x) + 1, on.y}, curve_of(near)));
  }
}

TEST_F(CurvesPickTest, ARulerIsPickedOnItsInkAndNotOverAnotherCurvesNameBesideIt)
{
  // The name "N" lies in the row of the GR ruler's values, between the texts of two marks; the
  // ruler's curve comes later, so the ruler would win wherever it were hit.
  auto* named = zigzag(L"N", 10, 10);
  named->value_scaler().set_scale(10);
  krb::curve::Curve& n = add_curve(named);
  auto* gr = zigzag(L"GR", 10, 10);
  gr->value_scaler().set_scale(10);
  gr->set_ruller(std::make_unique<krb::curve::ClassicRuller>());
  gr->ruller()->set_position({0, 10});
  krb::curve::Curve& g = add_curve(gr);
  const krb::curve::ClassicRuller& ruller = dynamic_cast<krb::curve::ClassicRuller&>(*g.ruller());
  const double row_top = std::min(ruller.text_y(), ruller.base_y());
  n.label().set_position({8, ruller.bounds().y - y(100) + 2.5});
  lay_out();
  const krb::curve::Label& label = n.label();
  const gx::Point2 name{label.abs_position().x + label.text().size.x / 2,
                        label.abs_position().y + label.text().size.y / 2};
  ASSERT_TRUE(ruller.bounds().contains(name)) << "the name lies inside the ruler's frame";
  ASSERT_GE(ruller.drawn_marks().size(), 3u);
  const double tick = ruller.drawn_marks()[1].x;
  const gx::Point2 on_tick{tick, (ruller.base_y() + ruller.tick_end()) / 2};
  const auto ruller_of = [&](editor::Handler* h) {
    auto* r = dynamic_cast<curves::RullerHandler*>(h);
    return r && r->curve() == &g;
  };
  const auto label_of = [&](editor::Handler* h) {
    auto* l = dynamic_cast<curves::LabelHandler*>(h);
    return l && l->curve() == &n;
  };
  for (const double zoom : {1.0, 4.0}) {
    SCOPED_TRACE(testing::Message() << "zoom " << zoom);
    look_at(zoom, {name.x, row_top});
    EXPECT_TRUE(press_picks(pixel(on_tick), ruller_of));
    EXPECT_TRUE(press_picks(pixel(name), label_of));
  }
}

}  // namespace
