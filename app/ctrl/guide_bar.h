#pragma once
// The rulers along the top and left edge of the editor's canvas and the corner where they
// meet. A bar shows the page millimetres of the canvas beside it with minor and labelled
// major ticks whose spacing follows the zoom, and a dotted blue marker at the pointer's page
// coordinate. A left-button press on a bar or the corner drags a page guide ("H" from the top
// bar, "V" from the left bar, "C" from the corner).

#include <map>
#include <vector>

#include <wx/font.h>
#include <wx/panel.h>

#include <gx/gui/graphics.h>

class wxDC;

namespace ctrl {

// One tick of a ruler: its device pixel along the axis and its page coordinate (mm).
struct GuideTick {
  int pixel;
  double value;
};

// The labelled step in millimetres for a zoom factor (1 at 7 and above ... 100 below 0.3);
// the minor step is a tenth of it.
double guide_major_step(double zoom);

// The ticks of one pass with step mm over the visible range of one axis: the view from
// view_start over view_length pixels, page 0 at origin, pixels_per_mm = scale × zoom. The
// first tick is the multiple of step nearest the range's start (halves away from zero), the
// last lies before its end. Nothing for values that are no finite numbers or a step or scale
// that is not positive; at most view_length + 2 ticks, so a far-away view ends quickly.
std::vector<GuideTick> guide_ticks(double view_start, double view_length, double origin,
                                   double pixels_per_mm, double step);

class GuideBar : public wxPanel {
 public:
  // Vertical: the bar left of the canvas (ticks along y); else the one above it.
  GuideBar(wxWindow* parent, bool vertical);

  // Paints the bar over size pixels on dc: what the paint handler shows.
  void draw(wxDC& dc, const wxSize& size) const;
  // Take the canvas's transform and the pointer's coordinate, and paint the bar again only
  // when what it shows along its own axis changed: a scroll along the other axis leaves it be.
  void set_transform(const gx::gui::Transform& transform);
  void set_pos(double pos);

  bool m_vertical;
  // The canvas's view transform, given whole by the owner through set_transform.
  gx::gui::Transform m_transform;
  // The pointer's page coordinate along the bar's axis (mm), given through set_pos; NaN: no
  // marker.
  double m_pos;

 private:
  void draw_ticks(wxDC& dc, double step, int length, bool labels) const;

  // Half the width of each label drawn, in the font they were measured in.
  mutable std::map<wxString, int> m_half_widths;
  mutable wxFont m_measured_font;
  void on_paint(wxPaintEvent& event);
  void on_left_down(wxMouseEvent& event);

  wxDECLARE_EVENT_TABLE();
};

class GuidePoint : public wxPanel {
 public:
  explicit GuidePoint(wxWindow* parent);

  void draw(wxDC& dc, const wxSize& size) const;

 private:
  void on_paint(wxPaintEvent& event);
  void on_left_down(wxMouseEvent& event);

  wxDECLARE_EVENT_TABLE();
};

}  // namespace ctrl
