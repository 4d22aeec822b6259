#pragma once
// The panel that frames a canvas with two rulers, their corner and two scroll bars, and keeps
// the canvas's scroll offsets consistent with the size of the page it shows: a page smaller
// than the view stays centred, a larger one may scroll until 50 pixels of margin show. It is
// its canvas's painter; what the page shows is left to the subclass.

#include <wx/cursor.h>
#include <wx/panel.h>

#include <gx/core/geometry.h>

#include "editor/canvas.h"

class wxScrollEvent;

namespace ctrl {
class GuideBar;
class GuidePoint;
class ScrollBar;
}  // namespace ctrl

namespace editor {

class Editor : public wxPanel, public ViewPainter {
 public:
  Editor(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

  void set_cursor(const wxCursor& cursor);
  // The scrollable page's size, mm; the view follows and the canvas paints again.
  void set_page_size(const gx::Point2& size);
  // Shows the whole page (a 20 mm square while the size is undefined); the caller
  // invalidates the canvas.
  void zoom_to_fit();
  // Centres or clamps the offsets for the page size and hands the transform to the rulers.
  void update_view();
  void update_scrollbars();

  void view_changed() override;
  void mouse_moved(const gx::Point2& p) override;

  Canvas* canvas;
  ctrl::GuidePoint* corner;
  ctrl::GuideBar* vruler;
  ctrl::GuideBar* hruler;
  ctrl::ScrollBar* vscroll;
  ctrl::ScrollBar* hscroll;
  gx::Point2 page_size{200.0, 200.0};

 private:
  void on_scroll(wxScrollEvent& event);

  // The scroll events that update_scrollbars causes are not the user's.
  bool m_updating = false;
};

}  // namespace editor
