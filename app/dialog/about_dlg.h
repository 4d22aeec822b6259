#pragma once
// The about box: the product's name and logo and the running program's version.

#include <wx/bitmap.h>
#include <wx/dialog.h>

class wxStaticBitmap;
class wxStaticLine;
class wxStaticText;
class wxStdDialogButtonSizer;
class wxButton;

// The logo (a 150 x 60 GIF embedded in the program), decoded by the first call; every call
// gives the same bitmap, which lives until the program ends.
const wxBitmap& about_logo_bitmap();

namespace dialog {

// The generated form.
class AboutDlgTemplate : public wxDialog {
 public:
  AboutDlgTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxDEFAULT_DIALOG_STYLE);

  // The controls, for tests.
  wxStaticText* product_ctrl() const { return m_product; }
  wxStaticBitmap* logo_ctrl() const { return m_logo; }
  wxStaticText* version_ctrl() const { return m_version; }

 protected:
  wxStaticText* m_product = nullptr;
  wxStaticBitmap* m_logo = nullptr;
  wxStaticText* m_version = nullptr;
  wxStaticLine* m_line = nullptr;
  wxStdDialogButtonSizer* m_buttons = nullptr;
  wxButton* m_ok = nullptr;
};

class AboutDlg : public AboutDlgTemplate {
 public:
  // Titled "About program", with "Version <running version>".
  explicit AboutDlg(wxWindow* parent);
};

// Shows the about box modally over parent (may be null).
void show_about(wxWindow* parent);

}  // namespace dialog
