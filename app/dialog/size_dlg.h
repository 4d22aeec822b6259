#pragma once
// Asks for a width and a height in millimetres; OK is enabled only while both fields hold a
// number. No range check: zero and negative numbers come back as typed.

#include <utility>

#include <wx/dialog.h>

class wxButton;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;

namespace dialog {

// The generated form; text changes of either field go to on_text.
class SizeDlgTemplate : public wxDialog {
 public:
  SizeDlgTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxDEFAULT_DIALOG_STYLE);
  ~SizeDlgTemplate() override;

 protected:
  virtual void on_text(wxCommandEvent& event) = 0;

  wxStaticText* m_width_label = nullptr;
  wxTextCtrl* m_width = nullptr;
  wxStaticText* m_height_label = nullptr;
  wxTextCtrl* m_height = nullptr;
  wxStaticLine* m_line = nullptr;
  wxButton* m_ok = nullptr;
  wxButton* m_cancel = nullptr;
};

class SizeDlg : public SizeDlgTemplate {
 public:
  using Size = std::pair<double, double>;  // width, height in mm; NaN: no number

  using SizeDlgTemplate::SizeDlgTemplate;

  // Writes both fields, then update_ok; call before showing.
  void set_size(const Size& size);
  // Both fields as read; NaN for a field that holds no number.
  Size size() const;
  // OK enabled exactly when both fields hold a number.
  void update_ok();

  // The controls, for tests that type as a user does.
  wxTextCtrl* width_ctrl() const { return m_width; }
  wxTextCtrl* height_ctrl() const { return m_height; }
  wxButton* ok_ctrl() const { return m_ok; }

 protected:
  void on_text(wxCommandEvent& event) override;
};

}  // namespace dialog
