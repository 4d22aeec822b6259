#pragma once
// The canvas's scroll bar: translates the editor's view offset (the pixel position of the
// content's first edge inside the view) to a toolkit scroll bar with a margin of 20 pixels on
// both sides. When the content with its margins fits, the bar is disabled and holds the
// offset that centres the content.

#include <wx/scrolbar.h>

namespace ctrl {

class ScrollBar : public wxScrollBar {
 public:
  static constexpr int Margin = 20;

  ScrollBar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

  // Offset, view and content sizes in pixels of one axis.
  void set_view(int offset, int view, int content);
  int get_offset() const;

 private:
  bool m_redraw_queued = false;
};

}  // namespace ctrl
