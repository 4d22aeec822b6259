#pragma once
// The text catalogue as one scrolling column: every group a header row, one row a text and a
// closing "Append text" row, then an "Append group" row. The user adds, renames, edits and
// deletes groups and texts in place, drags texts out as plain text and rearranges texts and
// groups by dragging them within the list. The list edits its own copy, `catalog`; the owner
// assigns and reads it.

#include <string>

#include <gx/gui/formated_text.h>
#include <gx/gui/graphics.h>
#include <krb/options/options.h>

#include "ctrl/vlistbox.h"
#include "data/format/string_data_object.h"

namespace ctrl::catalog {

// The name of a dragged catalogue group ("kerrin2_textgroup").
class GroupDataObject : public data::format::StringDataObject {
 public:
  GroupDataObject();
};

class ListBox : public VListBox {
 public:
  class Group;
  class Text;
  class TextAppender;
  class GroupAppender;

  // The argument list of a standard list box; the window always has style 0.
  ListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
          const wxSize& size = wxDefaultSize, int n = 0, const wxString choices[] = nullptr,
          long style = 0);
  ~ListBox() override;

  krb::TextCatalog catalog;
  // The group whose header is drawn lighter; not adjusted when groups come and go.
  unsigned current_group = 0;

  void update_items() override;
  // Plain text goes to drop_text, a group's name to drop_group.
  void on_drop(int x, int y, wxDataObject* received) override;
  // Moves the first group called name directly before the first group called before.
  void move_group(const std::wstring& name, const std::wstring& before);

  // Builds a change of the texts on a copy of the catalogue and assigns it when complete, so a
  // failure part-way leaves the catalogue as it was; then rebuilds.
  template <class Change>
  void change_texts(Change&& change)
  {
    krb::TextCatalog edited = catalog;
    change(edited);
    catalog = std::move(edited);
    update_items();
  }

 private:
  void drop_text(const std::wstring& text, Item* row);
  void drop_group(const std::wstring& name, Item* row);
  void on_size(wxSizeEvent& event);

  wxDECLARE_EVENT_TABLE();
};

class ListBox::Group : public VListBox::Item {
 public:
  Group(ListBox& list, unsigned group) : Item(list), m_owner(list), m_group(group) {}

  int height() const override;
  void draw(wxDC& dc, const wxRect& rect, bool selected) override;
  void on_left_down(int x, int y) override;
  void on_click(int x, int y) override;
  void on_double_click(int x, int y) override;
  void remove() override;
  // Moves (or adds) the text to the end of this group.
  void drop_text(const std::wstring& text);
  unsigned group() const { return m_group; }

 private:
  ListBox& m_owner;
  unsigned m_group;
};

class ListBox::Text : public VListBox::Item {
 public:
  Text(ListBox& list, unsigned group, unsigned text);

  int height() const override;
  void draw(wxDC& dc, const wxRect& rect, bool selected) override;
  void on_left_down(int x, int y) override;
  void on_double_click(int x, int y) override;
  void remove() override;
  // Moves (or adds) the text to this row's place.
  void drop_text(const std::wstring& text);
  // Wraps the text to a list p pixels wide; lays out again only when the width changed.
  void set_width(int p);

 private:
  ListBox& m_owner;
  unsigned m_group;
  unsigned m_text;
  gx::gui::FormatedText m_formated;
  gx::gui::Transform m_transform;
};

class ListBox::TextAppender : public VListBox::Item {
 public:
  TextAppender(ListBox& list, unsigned group) : Item(list), m_owner(list), m_group(group) {}

  int height() const override;
  void draw(wxDC& dc, const wxRect& rect, bool selected) override;
  void on_left_down(int x, int y) override;
  // Moves (or adds) the text to the end of this group.
  void append_text(const std::wstring& text);

 private:
  ListBox& m_owner;
  unsigned m_group;
};

class ListBox::GroupAppender : public VListBox::Item {
 public:
  explicit GroupAppender(ListBox& list) : Item(list), m_owner(list) {}

  int height() const override;
  void draw(wxDC& dc, const wxRect& rect, bool selected) override;
  void on_left_down(int x, int y) override;

 private:
  ListBox& m_owner;
};

}  // namespace ctrl::catalog
