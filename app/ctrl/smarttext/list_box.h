#pragma once
// The editor of a smart text's template lines: one row a line, laid out as wrapped words and
// highlighted fields (the parts in braces), then an "Append" row. Pressing a field edits it,
// pressing a word drags the line out as plain text, a double click edits the line, Delete
// removes it, and plain text dropped on the list moves or inserts a line. After every rebuild
// the list queues an EVT_SMARTTEXT_CHANGED command event with its id for its owner.

#include <string>
#include <vector>

#include <wx/font.h>

#include "ctrl/vlistbox.h"

namespace ctrl::smarttext {

wxDECLARE_EVENT(EVT_SMARTTEXT_CHANGED, wxCommandEvent);

struct Token {
  std::wstring text;  // plain: as in the line; a field: without its braces
  bool field = false;
  wxRect rect;  // relative to the row's top-left corner
};

// A template line cut into tokens and placed in lines no wider than width (between tokens).
class Layout {
 public:
  std::vector<Token> tokens;
  wxFont font;    // for measuring
  int width = 0;  // pixels

  // Tokenises line (nothing for an empty one) and measures.
  void set_text(const std::wstring& line);
  // Places the tokens; a token wider than what is left of a line starts the next one.
  void measure();
  // The first token whose rectangle holds point, or null.
  const Token* hit_test(const wxPoint& point) const;
  void draw(wxDC& dc, const wxPoint& origin) const;
  // The line rebuilt, fields in braces.
  std::wstring join() const;
  // The largest y + height - 1 over the tokens; 0 without tokens.
  int height() const;
};

class ListBox : public VListBox {
 public:
  class Text;
  class Appender;

  // The argument list of a standard list box; the window always has style 0.
  ListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
          const wxSize& size = wxDefaultSize, int n = 0, const wxString choices[] = nullptr,
          long style = 0);

  // The template lines; the owner assigns them and calls update_items.
  std::vector<std::wstring> lines;

  // Rebuilds the rows from lines and queues the change notification.
  void update_items() override;
  // Plain text: moves an equal line (or inserts the text) before the row under the point,
  // or to the end below the text rows.
  void on_drop(int x, int y, wxDataObject* received) override;
  // Erases the first line equal to text; no rebuild.
  void remove_line(const std::wstring& text);

 private:
  void on_size(wxSizeEvent& event);

  wxDECLARE_EVENT_TABLE();
};

class ListBox::Text : public VListBox::Item {
 public:
  Text(ListBox& list, unsigned index);

  int height() const override { return m_layout.height(); }
  void draw(wxDC& dc, const wxRect& rect, bool selected) override;
  // A field: edit its text; elsewhere: drag the whole line out.
  void on_left_down(int x, int y) override;
  void on_double_click(int x, int y) override;
  void remove() override;
  // Stores line at this row's place and rebuilds the list (this row goes with it).
  void set_text(const std::wstring& line);
  void set_width(int width);

  const smarttext::Layout& layout() const { return m_layout; }
  unsigned index() const { return m_index; }

 private:
  ListBox& m_owner;
  unsigned m_index;
  smarttext::Layout m_layout;
};

class ListBox::Appender : public VListBox::Item {
 public:
  explicit Appender(ListBox& list) : Item(list), m_owner(list) {}

  int height() const override;
  void draw(wxDC& dc, const wxRect& rect, bool selected) override;
  void on_left_down(int x, int y) override;

 private:
  ListBox& m_owner;
};

}  // namespace ctrl::smarttext
