#pragma once
// "Split to pages": cuts a document into page documents of a chosen height, each with a
// copy of the first header and of the last header (the footer) when those repeat. The
// source document is only read.

#include <memory>

#include <wx/dialog.h>

#include <gx/core/geometry.h>

#include "dialog/iface/split_pages.h"

class wxButton;
class wxCheckBox;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;

namespace krb {
class Block;
class Header;
}  // namespace krb

namespace dialog::document {

// The generated form; the height field and both boxes go to on_changed.
class SplitDlgTemplate : public wxDialog {
 public:
  SplitDlgTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxDEFAULT_DIALOG_STYLE);
  ~SplitDlgTemplate() override;

 protected:
  virtual void on_changed(wxCommandEvent& event) = 0;

  wxStaticText* m_height_label = nullptr;
  wxTextCtrl* m_height = nullptr;
  wxCheckBox* m_repeat_header = nullptr;
  wxCheckBox* m_repeat_footer = nullptr;
  wxStaticLine* m_line = nullptr;
  wxButton* m_ok = nullptr;
  wxButton* m_cancel = nullptr;
};

class SplitDlg : public SplitDlgTemplate, public dialog::SplitPages {
 public:
  // document may be null until show_modal gives it; it must outlive the last make_page.
  explicit SplitDlg(krb::Document* document = nullptr);

  int show_modal(krb::Document& document) override;
  // The page numbered number whose content starts at position. A page is filled from its
  // start down to the start plus the page height less the repeated header and footer: a
  // header goes whole when it fits in what is left (or starts the page), a body is cut to
  // what is left; position ends where the page's last piece ends. Null once position has
  // passed the last block that does not repeat. Error "Cloning of %s is not supported" for
  // a top-level block that is neither a header nor a body.
  std::unique_ptr<krb::Document> make_page(int number, double& position) override;
  // An empty page with the source's values, rock catalogue and pen, named after the source's
  // path without its extension, then " (number)".
  std::unique_ptr<krb::Document> new_page(int number) const;

  // The field as a number; NaN when empty or no number.
  double page_height() const;
  // The first (last) top-level block of a document of three or more when it is a header.
  krb::Header* first_header() const;
  krb::Header* last_footer() const;
  // The height of the first header (last footer) when it exists and repeats, else 0.
  double header_height() const;
  double footer_height() const;
  // OK only for a finite height that leaves more than 10 mm below the first header and above
  // the last footer, whether they repeat or not.
  void update_ok();

  // The controls, for tests that act as a user does.
  wxTextCtrl* height_ctrl() const { return m_height; }
  wxCheckBox* header_ctrl() const { return m_repeat_header; }
  wxCheckBox* footer_ctrl() const { return m_repeat_footer; }
  wxButton* ok_ctrl() const { return m_ok; }

 protected:
  void on_changed(wxCommandEvent& event) override;

 private:
  void set_document(krb::Document* document);

  krb::Document* m_document = nullptr;
};

}  // namespace dialog::document
