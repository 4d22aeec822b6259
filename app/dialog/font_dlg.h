#pragma once
// The program's font dialog: face, whole-point size, bold, italic, underline, strike-out,
// colour and a preview line. GTK's own font chooser has no colour, underline or strike-out.

#include <wx/dialog.h>

#include <gx/core/style.h>

class wxCheckBox;
class wxColourPickerCtrl;
class wxColourPickerEvent;
class wxComboBox;
class wxPaintEvent;
class wxPanel;
class wxSpinCtrl;

namespace dialog {

class FontDlg : public wxDialog {
 public:
  // The sizes the size field offers, in points.
  static constexpr int SmallestSize = 1;
  static constexpr int LargestSize = static_cast<int>(gx::Font::LargestSize);
  // Where a size that is no usable number opens.
  static constexpr int FallbackSize = 12;

  // Opens on font: its face (kept as typed text when fontconfig does not know it), its size
  // (see opening_size), its flags and colour.
  FontDlg(wxWindow* parent, const gx::Font& font);
  ~FontDlg() override;

  // The font given, with the face, whole-point size, flags and colour of the dialog; its
  // alignments, angle, script and character set unchanged.
  gx::Font font() const;

  // The whole-point size the dialog opens on: points truncated; FallbackSize when that is
  // not finite or below SmallestSize; LargestSize when above it.
  static int opening_size(double points);

  // The controls, for tests that drive the dialog as a user does.
  wxComboBox* face_ctrl() const { return m_face; }
  wxSpinCtrl* size_ctrl() const { return m_size; }
  wxCheckBox* bold_ctrl() const { return m_bold; }
  wxCheckBox* underline_ctrl() const { return m_underline; }
  wxColourPickerCtrl* color_ctrl() const { return m_color; }
  wxPanel* preview_ctrl() const { return m_preview; }

 private:
  void on_change(wxCommandEvent& event);
  void on_color(wxColourPickerEvent& event);
  void on_paint_preview(wxPaintEvent& event);

  gx::Font m_font;
  wxComboBox* m_face = nullptr;
  wxSpinCtrl* m_size = nullptr;
  wxCheckBox* m_bold = nullptr;
  wxCheckBox* m_italic = nullptr;
  wxCheckBox* m_underline = nullptr;
  wxCheckBox* m_strikeout = nullptr;
  wxColourPickerCtrl* m_color = nullptr;
  wxPanel* m_preview = nullptr;
};

}  // namespace dialog
