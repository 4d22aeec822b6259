#include "ctrl/scroll_bar.h"

namespace ctrl {

ScrollBar::ScrollBar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     long style)
    : wxScrollBar(parent, id, pos, size, style)
{
  SetScrollbar(GetThumbPosition(), GetThumbSize(), 200, GetPageSize(), true);
}

void ScrollBar::set_view(int offset, int view, int content)
{
  if (content + 2 * Margin > view) {
    SetScrollbar(Margin - offset, view, content + 2 * Margin, view, true);
    Enable(true);
  } else {
    const int centre = view / 2 - content / 2;
    SetScrollbar(centre, 1, centre + 1, 1, false);
    Enable(false);
  }
  // GTK loses the redraw of a thumb changed while a tool bar's click is handled: the bar kept
  // its old thumb until the pointer passed over it. It is drawn again once the event is over.
  if (m_redraw_queued) return;
  m_redraw_queued = true;
  CallAfter([this] {
    m_redraw_queued = false;
    Refresh();
  });
}

int ScrollBar::get_offset() const
{
  return IsEnabled() ? Margin - GetThumbPosition() : GetThumbPosition();
}

}  // namespace ctrl
