/*
 * Surrounds a canvas with rulers and scroll bars and keeps them in step through one view
 * transform, which lives in the canvas. Changes of page size, zoom or scroll offset go through
 * update_view, which limits the offset and stores the page size in pixels. update_scrollbars
 * copies that result to the bars, so it has to run after update_view. Scrolling takes the opposite
 * way, from the bars into the transform, and a flag keeps the two directions from feeding each
 * other.
 */
#include "editor/editor.h"

#include <cmath>

#include <wx/scrolbar.h>
#include <wx/sizer.h>

#include "ctrl/guide_bar.h"
#include "ctrl/scroll_bar.h"

namespace editor {
namespace {

// How far past its edge a page larger than the view may scroll, pixels.
constexpr double MarginPx = 50;
// The page size shown when it is undefined, mm.
constexpr double FallbackPageMm = 20;

// The offset of one axis: centred when the content fits the view, else kept between
// view - content + margin and margin.
double axis_offset(const double offset, const double view, const double content)
{
  // With a view of 800, content of 600 is centred at 100. Content of 1000 may lie between -150 and
  // 50, so an offset of -300 becomes -150.
  if (view > content) return view / 2 - content / 2;
  // Tested before the limits because comparisons with NaN are false, and a NaN offset would
  // otherwise fall through and be returned.
  if (!std::isfinite(offset)) return MarginPx;
  if (offset < MarginPx - (content - view)) return MarginPx - (content - view);
  if (offset > MarginPx) return MarginPx;
  return offset;
}

// The page size to lay out: a size that is not a positive finite number (a document read
// with NaN or empty bounds) is the fallback square, so no zoom or offset becomes NaN.
gx::Point2 usable_size(const gx::Point2& size)
{
  const auto usable = [](const double v) { return std::isfinite(v) && v > 0; };
  // One bad side replaces both: 210 by NaN is laid out as 20 by 20.
  if (usable(size.x) && usable(size.y)) return size;
  return gx::Point2{FallbackPageMm, FallbackPageMm};
}

wxPanel* filler(wxWindow* parent)
{
  return new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
}

}  // namespace

Editor::Editor(wxWindow* parent, const wxWindowID id, const wxPoint& pos, const wxSize& size,
               const long style)
    : wxPanel(parent, id, pos, size, style, wxS("panel")),
      canvas(new Canvas(this, this)),
      corner(new ctrl::GuidePoint(this)),
      vruler(new ctrl::GuideBar(this, true)),
      hruler(new ctrl::GuideBar(this, false)),
      vscroll(new ctrl::ScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL)),
      hscroll(
          new ctrl::ScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL))
{
  // The sizer fills its three columns row by row, so the order of the Add calls is the layout. Row
  // and column 1, counted from zero, hold the canvas and take the spare space; fillers occupy the
  // corners that have no control.
  auto* grid = new wxFlexGridSizer(3, 0, 0);
  grid->AddGrowableCol(1);
  grid->AddGrowableRow(1);
  grid->SetFlexibleDirection(wxBOTH);
  grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
  grid->Add(corner, 0, wxEXPAND);
  grid->Add(hruler, 0, wxEXPAND);
  grid->Add(filler(this), 0);
  grid->Add(vruler, 0, wxEXPAND);
  grid->Add(canvas, 0, wxEXPAND);
  grid->Add(vscroll, 0, wxEXPAND);
  grid->Add(filler(this), 0);
  grid->Add(hscroll, 0, wxEXPAND);
  grid->Add(filler(this), 0);
  SetSizer(grid);
  Layout();
  using ScrollType = wxEventTypeTag<wxScrollEvent>;
  // One method can serve every scroll event type because on_scroll reads the offsets from the
  // bars, not from the event.
  for (const ScrollType& type :
       {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
        wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK,
        wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
    for (ctrl::ScrollBar* bar : {vscroll, hscroll}) bar->Bind(type, &Editor::on_scroll, this);
}

void Editor::set_cursor(const wxCursor& cursor)
{
  canvas->SetCursor(cursor);
}

void Editor::set_page_size(const gx::Point2& size)
{
  page_size = size;
  update_view();
  update_scrollbars();
  canvas->invalidate();
}

void Editor::zoom_to_fit()
{
  gx::gui::Transform& t = canvas->transform;
  const double z0 = t.zoom_range.clamp(1.0);
  t.zoom = z0;
  const gx::Point2 size = usable_size(page_size);
  const double w = size.x;
  const double h = size.y;
  // The tighter axis decides. With z0 = 1 and 4 pixels per mm, a window of 800 by 600 and a page
  // of 100 by 150 give 2 and 1, so the zoom is 1.
  const double fit = std::min(t.window.w / (z0 * t.ppm.x) / w, t.window.h / (z0 * t.ppm.y) / h);
  if (std::isfinite(fit)) t.zoom = t.zoom_range.clamp(fit);
  // Width and height can stay zero here: update_view computes them from the new zoom.
  t.view = gx::Rect{t.window.w / 2 - (w / 2) * t.zoom * t.ppm.x,
                    t.window.h / 2 - (h / 2) * t.zoom * t.ppm.y, 0, 0};
  update_view();
  update_scrollbars();
}

void Editor::update_view()
{
  gx::gui::Transform& t = canvas->transform;
  const gx::Point2 size = usable_size(page_size);
  const double content_w = t.zoom * t.ppm.x * size.x;
  const double content_h = t.zoom * t.ppm.y * size.y;
  t.view = gx::Rect{axis_offset(t.view.x, t.window.w, content_w),
                    axis_offset(t.view.y, t.window.h, content_h), content_w, content_h};
  for (ctrl::GuideBar* ruler : {vruler, hruler}) ruler->set_transform(t);
}

void Editor::update_scrollbars()
{
  const gx::gui::Transform& t = canvas->transform;
  // A scroll event raised while hscroll is being set would find the old offset still in vscroll
  // and write it into the view; the flag makes on_scroll return at once.
  m_updating = true;
  using gx::gui::to_pixel;
  hscroll->set_view(to_pixel(t.view.x), to_pixel(t.window.w), to_pixel(t.view.w));
  vscroll->set_view(to_pixel(t.view.y), to_pixel(t.window.h), to_pixel(t.view.h));
  m_updating = false;
}

void Editor::view_changed()
{
  update_view();
  update_scrollbars();
}

void Editor::mouse_moved(const gx::Point2& p)
{
  hruler->set_pos(p.x);
  vruler->set_pos(p.y);
}

void Editor::on_scroll(wxScrollEvent&)
{
  if (m_updating) return;
  gx::gui::Transform& t = canvas->transform;
  t.view.x = hscroll->get_offset();
  t.view.y = vscroll->get_offset();
  // The bars are the source here and are not written back. The offsets are still limited, and the
  // back buffer must be repainted because it holds the page at the old offset.
  update_view();
  canvas->invalidate();
}

}  // namespace editor
