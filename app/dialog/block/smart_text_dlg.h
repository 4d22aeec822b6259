#pragma once
// "Description editor": the template lines of one description, composed from the text
// catalogue's phrases, with a live preview of the text they make. The catalogue edited here
// goes back into the options when the dialog is destroyed, whatever button closed it.

#include <memory>
#include <string>

#include <wx/dialog.h>

#include <gx/core/geometry.h>
#include <krb/range/text_range.h>

#include "dialog/iface/smart_text.h"

class wxButton;
class wxStdDialogButtonSizer;

namespace ctrl {
class FormatedTextCtrl;
namespace catalog {
class ListBox;
}
namespace smarttext {
class ListBox;
}
}  // namespace ctrl

namespace dialog::block {

// The generated form; it binds no events.
class SmartTextDlgTemplate : public wxDialog {
 public:
  enum { ID_CATALOG = 1000, ID_TEMPLATE = 1001, ID_PREVIEW = 1002 };

  SmartTextDlgTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxSize(908, 445),
                       long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

 protected:
  ctrl::catalog::ListBox* m_catalog = nullptr;
  ctrl::smarttext::ListBox* m_template = nullptr;
  ctrl::FormatedTextCtrl* m_preview = nullptr;
  wxStdDialogButtonSizer* m_buttons = nullptr;
  wxButton* m_ok = nullptr;
  wxButton* m_cancel = nullptr;
};

class SmartTextDlg : public SmartTextDlgTemplate, public dialog::SmartText {
 public:
  explicit SmartTextDlg(wxWindow* parent = nullptr);
  // Writes the catalogue list's catalogue into the options.
  ~SmartTextDlg() override;

  void set_depth_range(double lower, double upper) override;
  void set_options(const krb::SmartTextRange::Options& options) override;
  void load_range(const krb::SmartTextRange& range) override;
  int show_modal() override;
  std::unique_ptr<krb::SmartTextRange> make_range() const override;

  // The preview shows the text that make_range builds for the depth range.
  void update_preview();
  // The markup the preview shows last.
  const std::wstring& preview_text() const { return m_preview_text; }

  ctrl::catalog::ListBox* catalog_list() const { return m_catalog; }
  ctrl::smarttext::ListBox* template_list() const { return m_template; }
  ctrl::FormatedTextCtrl* preview() const { return m_preview; }

 private:
  void on_smarttext_changed(wxCommandEvent& event);

  gx::Range m_depths{gx::NaN, gx::NaN};
  krb::SmartTextRange::Options m_options;
  std::wstring m_preview_text;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace dialog::block
