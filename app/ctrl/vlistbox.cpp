#include "ctrl/vlistbox.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include "entry_point.h"

namespace ctrl {

namespace {

// During a drag, the bands at the top and bottom of the list in which it scrolls a row.
constexpr int ScrollBand = 30;

}  // namespace

// ---- VListBox::DropTarget ----

VListBox::DropTarget::DropTarget(wxDataObject* data, VListBox& list)
    : wxDropTarget(data), m_list(list)
{
}

wxDragResult VListBox::DropTarget::OnDragOver(const wxCoord x, const wxCoord y,
                                              const wxDragResult suggested)
{
  return m_list.on_drag_over(x, y) ? suggested : wxDragNone;
}

void VListBox::DropTarget::OnLeave()
{
  m_list.on_drag_leave();
}

wxDragResult VListBox::DropTarget::OnData(const wxCoord x, const wxCoord y,
                                          const wxDragResult suggested)
{
  if (!fetch()) return wxDragNone;
  wxDataObject* received = GetDataObject();
  if (auto* composite = dynamic_cast<wxDataObjectComposite*>(received))
    received = composite->GetObject(composite->GetReceivedFormat());
  // The drop runs inside the toolkit's C callbacks: nothing may unwind through them.
  VListBox& list = m_list;
  guarded([&] { list.on_drop(x, y, received); });
  guarded([&] { list.on_drag_leave(); });
  return suggested;
}

// ---- VListBox ----

wxBEGIN_EVENT_TABLE(VListBox, wxVListBox)
  EVT_LEFT_DOWN(VListBox::on_left_down_event)
  EVT_RIGHT_DOWN(VListBox::on_right_down_event)
  EVT_KEY_UP(VListBox::on_key_up_event)
  EVT_LEFT_DCLICK(VListBox::on_double_click_event)
wxEND_EVENT_TABLE()

VListBox::VListBox(wxWindow* parent, const wxWindowID id, const wxPoint& pos, const wxSize& size,
                   int /*n*/, const wxString /*choices*/[], const long style)
    : wxVListBox(parent, id, pos, size, style)
{
  SetMargins(0, 0);
}

VListBox::~VListBox()
{
  m_rows.clear();
}

int VListBox::row_index_at(const int x, const int y, int* row_top) const
{
  // Only visible rows have a rectangle, so the walk starts at the first visible one: the
  // same row as walking from row 0, at a cost independent of the row count.
  const size_t end = std::min<size_t>(GetVisibleRowsEnd() + 1, GetItemCount());
  for (size_t n = GetVisibleRowsBegin(); n < end; ++n) {
    const wxRect rect = GetItemRect(n);
    if (rect.Contains(x, y)) {
      if (row_top) *row_top = rect.y;
      return static_cast<int>(n);
    }
  }
  return -1;
}

VListBox::Item* VListBox::item_at(const int x, const int y, const bool select, int* row_y)
{
  int top = 0;
  const int n = row_index_at(x, y, &top);
  if (n < 0 || static_cast<size_t>(n) >= m_rows.size()) return nullptr;
  if (select) {
    SetSelection(n);
    SetFocus();
    top = GetItemRect(n).y;
  }
  if (row_y) *row_y = y - top;
  return m_rows[n].get();
}

VListBox::Item* VListBox::selected_item() const
{
  const int n = GetSelection();
  if (n < 0 || static_cast<size_t>(n) >= m_rows.size()) return nullptr;
  return m_rows[n].get();
}

bool VListBox::on_drag_over(const int x, const int y)
{
  if (y < ScrollBand) ScrollRows(-1);
  const int h = GetClientSize().y;
  if (y > h - ScrollBand) ScrollRows(1);
  m_drop_row = item_at(x, y, false);
  Refresh();
  return true;
}

void VListBox::on_drag_leave()
{
  m_drop_row = nullptr;
  Refresh();
}

void VListBox::on_drop(int /*x*/, int /*y*/, wxDataObject* /*received*/) {}

void VListBox::on_context_menu(Item* /*item*/) {}

void VListBox::update_items()
{
  // A rebuild deleted the row a drag hovered over.
  m_drop_row = nullptr;
  SetItemCount(m_rows.size());
  Refresh();
}

wxCoord VListBox::OnMeasureItem(const size_t n) const
{
  return m_rows.at(n)->height();
}

void VListBox::OnDrawItem(wxDC& dc, const wxRect& rect, const size_t n) const
{
  Item& row = *m_rows.at(n);
  row.draw(dc, rect, static_cast<int>(n) == GetSelection());
  if (&row == m_drop_row) {
    dc.SetPen(wxPen(wxColour(0, 0, 0), 1, wxPENSTYLE_SOLID));
    dc.DrawLine(rect.x, rect.y, rect.x + rect.width - 1, rect.y);
  }
}

void VListBox::on_left_down_event(wxMouseEvent& event)
{
  // One press, two steps: the row's own press, then its click. The second look-up finds the
  // row again, since the first call may have rebuilt the rows.
  const int x = event.GetX();
  const int y = event.GetY();
  int row_y = 0;
  if (Item* row = item_at(x, y, true, &row_y)) {
    if (!guarded([&] { row->on_left_down(x, row_y); })) return;
  }
  if (Item* row = item_at(x, y, false, &row_y)) guarded([&] { row->on_click(x, row_y); });
}

void VListBox::on_right_down_event(wxMouseEvent& event)
{
  Item* row = item_at(event.GetX(), event.GetY(), true);
  if (guarded([&] { on_context_menu(row); })) event.Skip();
}

void VListBox::on_key_up_event(wxKeyEvent& event)
{
  if (event.GetKeyCode() != WXK_DELETE) {
    event.Skip();
    return;
  }
  if (Item* row = selected_item()) guarded([&] { row->remove(); });
}

void VListBox::on_double_click_event(wxMouseEvent& event)
{
  const int x = event.GetX();
  int row_y = 0;
  Item* row = item_at(x, event.GetY(), true, &row_y);
  if (!row || guarded([&] { row->on_double_click(x, row_y); })) event.Skip();
}

// ---- VListBox2 ----

wxBEGIN_EVENT_TABLE(VListBox2, wxVListBox)
  EVT_LEFT_UP(VListBox2::on_left_up_event)
wxEND_EVENT_TABLE()

VListBox2::VListBox2(wxWindow* parent, const wxWindowID id, const wxPoint& pos, const wxSize& size,
                     const long style)
    : wxVListBox(parent, id, pos, size, style)
{
  SetMargins(0, 0);
}

VListBox2::~VListBox2()
{
  m_rows.clear();
}

int VListBox2::row_at(const wxPoint& point, wxPoint* hit) const
{
  const size_t end = std::min<size_t>(GetVisibleRowsEnd() + 1, m_rows.size());
  for (size_t n = GetVisibleRowsBegin(); n < end; ++n) {
    const wxRect rect = GetItemRect(n);
    if (rect.height > 0 && rect.y <= point.y && point.y < rect.y + rect.height) {
      if (hit) *hit = wxPoint(point.x, point.y - rect.y);
      return static_cast<int>(n);
    }
  }
  return -1;
}

wxCoord VListBox2::OnMeasureItem(const size_t n) const
{
  return m_rows.at(n)->height();
}

void VListBox2::OnDrawItem(wxDC& dc, const wxRect& rect, const size_t n) const
{
  m_rows.at(n)->draw(dc, rect, static_cast<int>(n) == GetSelection());
}

void VListBox2::OnDrawBackground(wxDC& dc, const wxRect& rect, const size_t n) const
{
  wxColour colour = GetBackgroundColour();
  if (static_cast<int>(n) == GetSelection()) {
    colour = GetSelectionBackground();
    // Never set by the program: the system's highlight then.
    if (!colour.IsOk()) colour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
  }
  dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
  dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
  dc.DrawRectangle(rect);
}

void VListBox2::on_left_up_event(wxMouseEvent& event)
{
  wxPoint hit(0, 0);
  const int n = row_at(event.GetPosition(), &hit);
  if (n < 0) return;
  const wxRect rect = GetItemRect(n);
  Item* row = m_rows[n].get();
  // The release reaches the row inside the toolkit's callbacks: report, never unwind.
  guarded([&] { row->on_click(hit, rect); });
}

}  // namespace ctrl
