#pragma once
// The main frame's status bar: the pointer's page position (mm), the depth under it (m), a
// free message and the editor's zoom (percent). Numbers are written with "." whatever the
// process locale; the field widths are measured from the longest texts in the bar's font (again
// when the font changes), with room for the toolkit's text margins and, in the last field,
// for the size grip.

#include <wx/statusbr.h>

#include <gx/core/geometry.h>

namespace ctrl {

class StatusBar : public wxStatusBar {
 public:
  StatusBar(wxWindow* parent, wxWindowID id, long style, const wxString& name);

  // NaN in x or y empties the position field, a NaN depth the depth field.
  void set_position(const gx::Point2& position, double depth);
  void set_zoom(int percent);
  // Empties the zoom field: no editor is shown.
  void clear_zoom();
  // of_page: the message belongs to a document page (action::show_status), so it goes when
  // another page is shown.
  void set_message(const wxString& text, bool of_page = false);
  bool message_of_page() const { return m_message_of_page; }
  // A new font measures the fields again.
  bool SetFont(const wxFont& font) override;

 private:
  void fit_fields();

  bool m_message_of_page = false;
};

// The field texts ("12.3 x 5.0", "123.5 m", "100%"); empty for NaN.
wxString position_text(const gx::Point2& position);
wxString depth_text(double depth);
wxString zoom_text(int percent);

}  // namespace ctrl
