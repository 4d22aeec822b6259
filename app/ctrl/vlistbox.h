#pragma once
// Virtual list boxes whose rows are objects: each row measures and draws itself and takes the
// mouse and key events that hit it; the list owns the rows and routes the toolkit's callbacks.
// A list rebuilds every row from its data after each change, so a row call that changes the
// data touches nothing of its row afterwards, and handlers look rows up again by position.

#include <memory>
#include <vector>

#include <wx/dnd.h>
#include <wx/vlbox.h>

namespace ctrl {

class VListBox : public wxVListBox {
 public:
  class Item {
   public:
    explicit Item(VListBox& list) : m_list(list) {}
    virtual ~Item() = default;
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    virtual int height() const = 0;
    virtual void draw(wxDC& dc, const wxRect& rect, bool selected) = 0;
    // x is the window's, y is relative to the row's top edge.
    virtual void on_left_down(int /*x*/, int /*y*/) {}
    // Called after on_left_down for the same press, once any drag it started has ended.
    virtual void on_click(int /*x*/, int /*y*/) {}
    virtual void on_double_click(int /*x*/, int /*y*/) {}
    // The Delete key was released while the row was selected.
    virtual void remove() {}

   protected:
    VListBox& m_list;
  };

  // Hands what is dropped on the list to its on_drag_over, on_drag_leave and on_drop. Owns
  // data (a plain-text object or a composite of several formats).
  class DropTarget : public wxDropTarget {
   public:
    DropTarget(wxDataObject* data, VListBox& list);

    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) override;
    void OnLeave() override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult suggested) override;

   protected:
    // Fetches the dropped data into the data object; false when it cannot be had.
    virtual bool fetch() { return GetData(); }

   private:
    VListBox& m_list;
  };

  // The argument list of a standard list box; the item count and strings are ignored.
  VListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, int n = 0, const wxString choices[] = nullptr,
           long style = 0);
  ~VListBox() override;

  // The visible row whose rectangle holds the window point, or null. With select, a row hit
  // becomes the selection (without a selection event) and the list takes the focus. row_y
  // receives y less the row's top.
  Item* item_at(int x, int y, bool select, int* row_y = nullptr);
  Item* selected_item() const;
  std::size_t row_count() const { return m_rows.size(); }
  Item* row(std::size_t n) const { return m_rows.at(n).get(); }

  virtual bool on_drag_over(int x, int y);
  virtual void on_drag_leave();
  virtual void on_drop(int x, int y, wxDataObject* received);
  virtual void on_context_menu(Item* item);
  // Sets the item count to the rows and repaints; derived lists rebuild m_rows first.
  virtual void update_items();

 protected:
  wxCoord OnMeasureItem(size_t n) const override;
  void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;

  // After a size change: every row of type Row wraps to the client width, then every row is
  // measured again and the window repainted.
  template <class Row>
  void rewrap_rows()
  {
    const int width = GetClientSize().x;
    for (const auto& row : m_rows)
      if (auto* wrapped = dynamic_cast<Row*>(row.get())) wrapped->set_width(width);
    SetItemCount(m_rows.size());
    Refresh();
  }

  std::vector<std::unique_ptr<Item>> m_rows;
  // The row under a drag, between a drag-over and the next leave or drop.
  const Item* m_drop_row = nullptr;

 private:
  // The row index under the window point among the visible rows, or -1; row_top receives
  // the row's top.
  int row_index_at(int x, int y, int* row_top) const;

  void on_left_down_event(wxMouseEvent& event);
  void on_right_down_event(wxMouseEvent& event);
  void on_key_up_event(wxKeyEvent& event);
  void on_double_click_event(wxMouseEvent& event);

  wxDECLARE_EVENT_TABLE();
};

class VListBox2 : public wxVListBox {
 public:
  class Item {
   public:
    Item(VListBox2& list, int row_height) : m_list(list), m_row_height(row_height) {}
    virtual ~Item() = default;
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    virtual void draw(wxDC& dc, const wxRect& rect, bool selected) = 0;
    // The left button was released on the row: hit is (window x, y from the row's top),
    // rect the row's rectangle in the window.
    virtual void on_click(const wxPoint& /*hit*/, const wxRect& /*rect*/) {}
    virtual int height() const { return m_row_height; }

   protected:
    VListBox2& m_list;
    int m_row_height;
  };

  VListBox2(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize, long style = 0);
  ~VListBox2() override;

  // The first row whose vertical span holds point's y (x is not tested), or -1; hit receives
  // (point x, y less the row's top).
  int row_at(const wxPoint& point, wxPoint* hit) const;

 protected:
  wxCoord OnMeasureItem(size_t n) const override;
  void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
  void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;

  std::vector<std::unique_ptr<Item>> m_rows;

 private:
  void on_left_up_event(wxMouseEvent& event);

  wxDECLARE_EVENT_TABLE();
};

}  // namespace ctrl
