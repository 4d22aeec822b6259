#pragma once
// The formatting tool bar of the "Edit text" dialog. It acts on one rich-text control: toggles
// bold, italic, underline, strikethrough, subscript and superscript, sets the colour, size and
// face of the selected text, and shows the font it is given (the dialog polls the control).
// It records no undo step: the dialog's caller reads the edited text.

#include <cstdint>

#include <wx/aui/auibar.h>
#include <wx/combobox.h>
#include <wx/richtext/richtextbuffer.h>

#include <gx/core/style.h>

namespace ctrl {
class FormatedTextCtrl;
}

namespace tool {

class FontToolbarRich : public wxAuiToolBar {
 public:
  // Tool ids; the size and face boxes are controls of the bar with ids of their own.
  enum ToolId {
    ID_BOLD = 6000,
    ID_ITALIC,
    ID_UNDERLINE,
    ID_STRIKE,
    ID_SUBSCRIPT,
    ID_SUPERSCRIPT,
    ID_COLOUR,
    ID_SIZE,
    ID_FACE,
  };

  FontToolbarRich(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                  long style);

  // The control the tools act on (not owned; null unbinds and disables every tool).
  void set_editor(ctrl::FormatedTextCtrl* editor);
  // Shows a font in the size and face boxes and the colour tool; nothing when it equals the
  // font shown.
  void set_font(const gx::Font& font);
  // A 24 × 24 square of the colour.
  static wxBitmap color_bitmap(const gx::Color& color);

  // How many times set_font changed what the tool bar shows: a poll that finds the same font
  // must do no work.
  std::uint64_t shown_changes() const { return m_shown_changes; }

 private:
  wxRichTextAttr selection_style() const;

  void on_color(wxCommandEvent& event);
  void on_tool(wxCommandEvent& event);
  void on_size(wxCommandEvent& event);
  void on_face(wxCommandEvent& event);
  void on_update_ui(wxUpdateUIEvent& event);

  ctrl::FormatedTextCtrl* m_editor = nullptr;
  wxComboBox* m_size_box;
  wxComboBox* m_face_box;
  gx::Font m_shown;
  std::uint64_t m_shown_changes = 0;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace tool
