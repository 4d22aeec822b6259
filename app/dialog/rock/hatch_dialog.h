#pragma once
// "Hatch glyph": name, code, pen, line distance and the two angles of a hatch glyph, with a
// live preview of a working copy. Apply and OK write the copy into the glyph, each in its own
// "changing glyph" step. The dialog is the pen handler of its pen tool bar, and a pen goes
// straight into the glyph without a step of its own.

#include <krb/rock/glyph.h>

#include "dialog/rock/glyph_dialog.h"
#include "editor/handler.h"

class wxSlider;
class wxStaticText;
class wxTextCtrl;

namespace editor::glyph {
class GlyphPreview;
}
namespace tool {
class LayoutToolbarSmall;
class PenToolbar;
}  // namespace tool

namespace dialog::rock {

// The generated form; the texts reach on_text, the sliders on_scroll, the buttons on_button.
class HatchDialogTemplate : public GlyphForm {
 public:
  HatchDialogTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);

 protected:
  virtual void on_text(wxCommandEvent& event) = 0;
  virtual void on_scroll(wxScrollEvent& event) = 0;
  virtual void on_button(wxCommandEvent& event) = 0;

  tool::PenToolbar* m_pen_bar = nullptr;
  tool::LayoutToolbarSmall* m_layout_bar = nullptr;
  wxStaticText* m_distance_label = nullptr;
  wxSlider* m_distance = nullptr;
  wxStaticText* m_distance_value = nullptr;
  wxStaticText* m_angle1_label = nullptr;
  wxSlider* m_angle1 = nullptr;
  wxStaticText* m_angle1_value = nullptr;
  wxStaticText* m_angle2_label = nullptr;
  wxSlider* m_angle2 = nullptr;
  wxStaticText* m_angle2_value = nullptr;
  editor::glyph::GlyphPreview* m_preview = nullptr;
};

class HatchDialog : public GlyphCopyDialog<HatchDialogTemplate, krb::rock::HatchGlyph>,
                    public editor::PenHandler {
 public:
  // glyph is not owned and must outlive the dialog; it may be in no group yet (a new glyph).
  explicit HatchDialog(krb::rock::HatchGlyph* glyph);
  ~HatchDialog() override;

  // The pen of the edited glyph, not of the copy.
  const gx::Pen& pen() override;
  // Into the edited glyph at once, without an undo step; the document is marked modified so
  // that closing it asks before the pen is lost.
  void set_pen(const gx::Pen& pen) override;

  // Writes the working copy, with the typed name, into the glyph in one undo step, then
  // renames the uses of its previous name. A refused name throws before anything is written.
  void apply();
  // The copy takes the code, the glyph's pen and the sliders' values; labels and preview follow.
  void sync();

  wxSlider* distance_slider() const { return m_distance; }
  wxSlider* angle1_slider() const { return m_angle1; }
  wxSlider* angle2_slider() const { return m_angle2; }
  wxStaticText* distance_value() const { return m_distance_value; }
  wxStaticText* angle1_value() const { return m_angle1_value; }
  wxStaticText* angle2_value() const { return m_angle2_value; }
  tool::PenToolbar* pen_bar() const { return m_pen_bar; }
  editor::glyph::GlyphPreview* preview() const { return m_preview; }

 protected:
  void on_text(wxCommandEvent& event) override;
  void on_scroll(wxScrollEvent& event) override;
  void on_button(wxCommandEvent& event) override;
};

}  // namespace dialog::rock
