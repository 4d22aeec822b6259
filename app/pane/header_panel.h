#pragma once
// The header's bar in the structure pane and its panel: the header's minimal width and
// height, applied as they are typed. Typing in one field is one undo step until Enter or the
// focus leaves it (action::Typing); a text that is no number counts as 0.

#include <wx/panel.h>
#include <wx/textctrl.h>

#include "action/undo.h"
#include "pane/doc_pane.h"

namespace krb {
class Header;
}

namespace pane {

class HeaderPanelTemplate : public wxPanel {
 public:
  HeaderPanelTemplate(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                      long style, const wxString& name);
  ~HeaderPanelTemplate() override;

  wxTextCtrl* width_text;
  wxTextCtrl* height_text;

 protected:
  virtual void on_size_changed(wxCommandEvent& event) = 0;

 private:
  void size_changed(wxCommandEvent& event) { on_size_changed(event); }
};

class HeaderPanel : public HeaderPanelTemplate {
 public:
  HeaderPanel(wxWindow* parent, krb::Header* header);

  // Writes the header's minimal size into the texts that differ from it, but for the one being
  // typed in; records nothing.
  void refresh();

  krb::Header* header;
  bool updating = false;

 protected:
  void on_size_changed(wxCommandEvent& event) override;

 private:
  action::Typing m_width_typing;
  action::Typing m_height_typing;
};

class HeaderFoldbar : public BlockFoldbar {
 public:
  HeaderFoldbar(wxWindow* parent, krb::Header* header);

  void update() override;

  HeaderPanel* panel;
};

}  // namespace pane
