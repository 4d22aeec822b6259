#pragma once
// Fold bars: a captioned panel whose client window a click on the caption hides or shows,
// with "Move up", "Move down" and "Delete" tools at the caption's right end; and the
// vertically scrolling stack that holds them (the structure pane derives from both).

#include <vector>

#include <wx/aui/auibar.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace ctrl {

// The generated layout: child controls, sizers, labels, tool pictures, and every user action
// bound to a virtual handler whose default lets the event go on.
class FoldBarTemplate : public wxPanel {
 public:
  FoldBarTemplate(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                  long style, const wxString& name);
  ~FoldBarTemplate() override;

 protected:
  // Left double click on the caption.
  virtual void on_rename(wxMouseEvent& event) { event.Skip(); }
  // Left or right button pressed on the caption.
  virtual void on_caption_click(wxMouseEvent& event) { event.Skip(); }
  virtual void on_move_up(wxCommandEvent& event) { event.Skip(); }
  virtual void on_move_down(wxCommandEvent& event) { event.Skip(); }
  virtual void on_remove(wxCommandEvent& event) { event.Skip(); }

  wxBoxSizer* m_sizer;
  wxPanel* m_caption_panel;
  wxStaticText* m_caption;
  wxAuiToolBar* m_toolbar;
  wxAuiToolBarItem* m_tool_up;
  wxAuiToolBarItem* m_tool_down;
  wxAuiToolBarItem* m_tool_delete;

 private:
  // Binds (or unbinds) the caption's mouse events and the tools' commands to the handlers.
  void bind_events(bool bind);
};

class Foldbar : public FoldBarTemplate {
 public:
  Foldbar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

  // The caption's text.
  void SetLabel(const wxString& text) override;
  wxString GetLabel() const override;

  // Replaces the client: null or a child window of this bar other than the current client,
  // which is destroyed.
  void set_client(wxWindow* window);
  wxWindow* client() const { return m_client; }
  void show_client(bool show);
  void fold();
  // Lays the bar out and refits its parent's scroll area.
  void relayout();
  // The caption's background; the client keeps the button-face colour.
  void set_color(const wxColour& colour);

 protected:
  // Folds a shown client and unfolds a hidden one; the press goes on.
  void on_caption_click(wxMouseEvent& event) override;

  wxWindow* m_client = nullptr;
};

// The vertical stack of bars; it always shows its scroll bar, and the wheel scrolls it
// wherever the pointer rests on it, over the bars' own controls too.
class Foldbars : public wxScrolledWindow {
 public:
  Foldbars(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

  // Appends bar (a child of this window) at the bottom; the caller lays out afterwards.
  void add(Foldbar* bar);
  // Destroys every bar.
  void clear();

 private:
  // The wheel over window and its descendants scrolls the stack (wx does not pass wheel
  // events on to parents).
  void take_wheel(wxWindow& window);
  void on_wheel(wxMouseEvent& event);

 protected:
  wxBoxSizer* m_sizer;
  std::vector<Foldbar*> m_bars;  // in the order added; the bars are child windows
};

// The caption's colour: the application-workspace colour, except on GTK, which maps it to the
// white text-view background that would hide the white title.
wxColour fold_caption_colour();
// How many times the tool pictures were decoded (once per program run).
int fold_picture_decodes();

}  // namespace ctrl
