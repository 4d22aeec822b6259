/*
 * Draws rulers whose ticks follow the canvas transform, and turns a left press into a drag of a
 * short text payload. set_transform and set_pos store the state and ask for a repaint; on_paint
 * then runs draw, which calls draw_ticks once for the minor and once for the major ticks.
 * guide_ticks does the arithmetic between page millimetres and pixels for both passes. Label
 * widths are cached in mutable members, since drawing is const.
 */
#include "ctrl/guide_bar.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>

#include <io/str.h>

#include "cursors.h"
#include "data/data_objects.h"
#include "ui_service.h"

namespace ctrl {

namespace {

constexpr int MinorTick = 4;
constexpr int MajorTick = 7;
// The most label widths a bar keeps.
constexpr std::size_t MaxMeasured = 4096;
// The most pixels a bar is taken to be long when bounding a pass's ticks.
constexpr double LongestBar = 4194304.0;

bool finite(std::initializer_list<double> values)
{
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

void start_guide_drag(wxWindow* source, const wchar_t* payload)
{
  data::GuideObject guide;
  guide.text = payload;
  ui_service().drag(guide, source, 0);
}

}  // namespace

double guide_major_step(double zoom)
{
  struct Band {
    double zoom;
    double step;
  };
  // The bands run from high to low zoom and the first match wins: zoom 3 passes 7 and 5 and takes
  // step 5 from the band at 2. Below 0.3, or for NaN, none matches.
  static constexpr Band Bands[] = {{7, 1}, {5, 2}, {2, 5}, {1, 10}, {0.7, 20}, {0.3, 50}};
  for (const Band& band : Bands)
    if (zoom >= band.zoom) return band.step;
  return 100;
}

std::vector<GuideTick> guide_ticks(double view_start, double view_length, double origin,
                                   double pixels_per_mm, double step)
{
  std::vector<GuideTick> ticks;
  if (!finite({view_start, view_length, origin, pixels_per_mm, step}) || !(step > 0) ||
      !(pixels_per_mm > 0))
    return ticks;
  // With view_start 112, view_length 200, origin 20, pixels_per_mm 4 and step 10, first is 23 and
  // last 73; rounding starts at 20, and the ticks run from 20 to 70, at positions 100 to 300.
  const double first = (view_start - origin) / pixels_per_mm;
  const double last = first + view_length / pixels_per_mm;
  // Finite inputs can still overflow in the division by a tiny scale.
  if (!finite({first, last})) return ticks;
  // The clamp keeps the cast defined for negative or huge lengths.
  const std::size_t most = static_cast<std::size_t>(std::clamp(view_length, 0.0, LongestBar)) + 2;
  // + 0.0 turns a rounded -0 into 0, so the label reads "0".
  double m = step * std::round(first / step) + 0.0;
  // Far from the origin m can be so large that adding step leaves it unchanged; the tick count
  // then ends the loop.
  while (last > m && ticks.size() < most) {
    ticks.push_back({gx::gui::to_pixel(origin + m * pixels_per_mm), m});
    m += step;
  }
  return ticks;
}

wxBEGIN_EVENT_TABLE(GuideBar, wxPanel)
  EVT_PAINT(GuideBar::on_paint)
  EVT_LEFT_DOWN(GuideBar::on_left_down)
wxEND_EVENT_TABLE()

GuideBar::GuideBar(wxWindow* parent, bool vertical)
    : wxPanel(parent, wxID_ANY),
      m_vertical(vertical),
      m_transform(gx::Point2(0, 0)),
      m_pos(std::nan(""))
{
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  const int side = dc.GetTextExtent(wxS("1")).y + MajorTick;
  SetMinSize(wxSize(side, side));
  SetDoubleBuffered(true);
  // wxAutoBufferedPaintDC in on_paint requires this style.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetCursor(cursor_moving);
}

void GuideBar::draw(wxDC& dc, const wxSize& size) const
{
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(wxPoint(0, 0), size);
  const gx::Rect& window = m_transform.window;
  if (std::isnan(window.x) || std::isnan(window.y) || std::isnan(window.w) || std::isnan(window.h))
    return;

  const double major = guide_major_step(m_transform.zoom);
  dc.SetFont(GetFont());
  dc.SetTextForeground(GetForegroundColour());
  // The minor pass goes first: one in ten of its ticks shares its place with a major one, whose
  // longer line covers it.
  draw_ticks(dc, major / 10, MinorTick, false);
  draw_ticks(dc, major, MajorTick, true);

  const double origin = m_vertical ? m_transform.view.y : m_transform.view.x;
  const double scale = m_vertical ? m_transform.ppm.y : m_transform.ppm.x;
  // The same mapping as in guide_ticks, so the marker lines up with the ticks: origin 20, position
  // 25 and scale 4 at zoom 1 give 120. A NaN m_pos carries through to the test below.
  const double marker = origin + m_pos * scale * m_transform.zoom;
  if (std::isnan(marker)) return;
  const int q = gx::gui::to_pixel(marker);
  dc.SetPen(wxPen(wxColour(0, 0, 255), 1, wxPENSTYLE_DOT));
  if (m_vertical)
    dc.DrawLine(0, q, size.x, q);
  else
    dc.DrawLine(q, 0, q, size.y);
}

void GuideBar::draw_ticks(wxDC& dc, double step, int length, bool labels) const
{
  const gx::gui::Transform& t = m_transform;
  const std::vector<GuideTick> ticks =
      m_vertical ? guide_ticks(t.window.y, t.window.h, t.view.y, t.ppm.y * t.zoom, step)
                 : guide_ticks(t.window.x, t.window.w, t.view.x, t.ppm.x * t.zoom, step);
  dc.SetPen(*wxBLACK_PEN);
  // A pass's ticks go to the toolkit as one path: a stroke each was most of a scroll's frame.
  if (wxGraphicsContext* gc = dc.GetGraphicsContext()) {
    std::vector<wxPoint2DDouble> begins, ends;
    begins.reserve(ticks.size());
    ends.reserve(ticks.size());
    for (const GuideTick& tick : ticks) {
      const double p = tick.pixel;
      begins.emplace_back(m_vertical ? 0.0 : p, m_vertical ? p : 0.0);
      ends.emplace_back(m_vertical ? double(length) : p, m_vertical ? p : double(length));
    }
    if (!ticks.empty()) gc->StrokeLines(ticks.size(), begins.data(), ends.data());
  } else {
    for (const GuideTick& tick : ticks) {
      if (m_vertical)
        dc.DrawLine(0, tick.pixel, length, tick.pixel);
      else
        dc.DrawLine(tick.pixel, 0, tick.pixel, length);
    }
  }
  if (!labels) return;
  // The labels' widths are measured once per text and font; a scroll shows the same numbers.
  if (!(m_measured_font == dc.GetFont())) {
    // Widths from another font would put the labels off centre.
    m_half_widths.clear();
    m_measured_font = dc.GetFont();
  }
  for (const GuideTick& tick : ticks) {
    const int p = tick.pixel;
    const wxString text = io::Str::from_double(tick.value, -1, false);
    auto found = m_half_widths.find(text);
    if (found == m_half_widths.end()) {
      // Clearing comes before the insert, so found refers to a live entry afterwards.
      if (m_half_widths.size() > MaxMeasured) m_half_widths.clear();
      found = m_half_widths.emplace(text, dc.GetTextExtent(text).x / 2).first;
    }
    const int half = found->second;
    // Rotated by 90 degrees the text runs upwards, so it starts half its width below the tick: p
    // 140 and half 10 span 150 to 130.
    if (m_vertical)
      dc.DrawRotatedText(text, length, p + half, 90);
    else
      dc.DrawText(text, p - half, length);
  }
}

void GuideBar::set_transform(const gx::gui::Transform& t)
{
  const gx::gui::Transform& o = m_transform;
  // o refers to m_transform, so the comparison has to come before the assignment. A NaN field
  // never equals itself and so leads to a repaint.
  const bool same =
      o.zoom == t.zoom && (m_vertical ? o.window.y == t.window.y && o.window.h == t.window.h &&
                                            o.view.y == t.view.y && o.ppm.y == t.ppm.y
                                      : o.window.x == t.window.x && o.window.w == t.window.w &&
                                            o.view.x == t.view.x && o.ppm.x == t.ppm.x);
  m_transform = t;
  if (!same) Refresh();
}

void GuideBar::set_pos(const double pos)
{
  // NaN differs from itself, so without the second test each call that leaves the marker off would
  // repaint.
  if (pos == m_pos || (std::isnan(pos) && std::isnan(m_pos))) return;
  m_pos = pos;
  Refresh();
}

void GuideBar::on_paint(wxPaintEvent&)
{
  wxAutoBufferedPaintDC dc(this);
  draw(dc, GetClientSize());
}

void GuideBar::on_left_down(wxMouseEvent&)
{
  start_guide_drag(this, m_vertical ? L"V" : L"H");
}

wxBEGIN_EVENT_TABLE(GuidePoint, wxPanel)
  EVT_PAINT(GuidePoint::on_paint)
  EVT_LEFT_DOWN(GuidePoint::on_left_down)
wxEND_EVENT_TABLE()

GuidePoint::GuidePoint(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
  SetCursor(cursor_moving);
}

// The picture depends on the size alone, so this control stores no state and has no setter that
// asks for a repaint.
void GuidePoint::draw(wxDC& dc, const wxSize& size) const
{
  const int w = size.x;
  const int h = size.y;
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.SetPen(*wxBLACK_PEN);
  dc.DrawRectangle(0, 0, w, h);
  dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
  dc.DrawLine(w / 2, 0, w / 2, h - 1);
  dc.DrawLine(0, h / 2, w - 1, h / 2);
}

void GuidePoint::on_paint(wxPaintEvent&)
{
  wxPaintDC dc(this);
  draw(dc, GetClientSize());
}

void GuidePoint::on_left_down(wxMouseEvent&)
{
  start_guide_drag(this, L"C");
}

}  // namespace ctrl
