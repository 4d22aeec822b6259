#pragma once
// "Fill Glyph": the name, code and colour of a solid-colour rock glyph. It keeps no copy:
// each Apply and OK writes the controls into the glyph in its own "changing glyph" step.

#include "dialog/rock/glyph_dialog.h"

class wxColourPickerCtrl;
class wxStaticText;

namespace krb::rock {
class FillGlyph;
}

namespace dialog::rock {

// The generated form; Help, OK, Cancel and Apply reach on_button.
class FillDialogTemplate : public GlyphForm {
 public:
  FillDialogTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     long style = wxDEFAULT_DIALOG_STYLE);

 protected:
  virtual void on_button(wxCommandEvent& event) = 0;

  wxStaticText* m_color_label = nullptr;
  wxColourPickerCtrl* m_color = nullptr;
};

class FillDialog : public GlyphDialog<FillDialogTemplate, krb::rock::FillGlyph> {
 public:
  // glyph is not owned and must outlive the dialog; it may be in no group yet (a new glyph).
  explicit FillDialog(krb::rock::FillGlyph* glyph);

  // Writes name, code and colour into the glyph in one undo step, then renames the uses of
  // its previous name. A refused name throws before anything is written.
  void apply();

  wxColourPickerCtrl* color_picker() const { return m_color; }

 protected:
  void on_button(wxCommandEvent& event) override;
};

}  // namespace dialog::rock
