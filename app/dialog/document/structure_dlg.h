#pragma once
// The structure view: the block tree of one document beside a text with the facts of the
// selected block (name, bounds, data and depth ranges, scale). It changes nothing.

#include <string>

#include <wx/dialog.h>
#include <wx/treebase.h>

#include "dialog/iface/structure_view.h"

class wxTextCtrl;
class wxTreeCtrl;
class wxTreeEvent;

namespace krb {
class Block;
}

namespace dialog::document {

// The generated form: the tree and the text side by side; selections go to on_sel_changed.
class StructureDlgTemplate : public wxDialog {
 public:
  StructureDlgTemplate(wxWindow* parent, wxWindowID id = wxID_ANY,
                       const wxString& title = wxEmptyString,
                       const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxSize(767, 334), long style = wxDEFAULT_DIALOG_STYLE);
  ~StructureDlgTemplate() override;

 protected:
  virtual void on_sel_changed(wxTreeEvent& event);

  wxTreeCtrl* m_tree = nullptr;
  wxTextCtrl* m_info = nullptr;
};

class StructureDlg : public StructureDlgTemplate, public dialog::StructureView {
 public:
  // The tree's payload: the block of its item (not owned).
  class ItemData : public wxTreeItemData {
   public:
    explicit ItemData(const krb::Block* block) : block(block) {}
    const krb::Block* block;
  };

  // document may be null; show_modal gives the one to show.
  StructureDlg(wxWindow* parent, const krb::Document* document = nullptr);

  void show_modal(const krb::Document& document) override;

  // Refills the tree with the whole block tree, depth first, in document order.
  void update_tree();
  void append_children(wxTreeItemId parent, const krb::Block& block);
  // The block's name, or "<No name>".
  static wxString item_label(const krb::Block& block);
  void show_info(const krb::Block& block);

  // The lines the text shows for block.
  static std::wstring info_text(const krb::Block& block);

  // The controls, for tests that act as a user does.
  wxTreeCtrl* tree() const { return m_tree; }
  wxTextCtrl* info_ctrl() const { return m_info; }

 protected:
  void on_sel_changed(wxTreeEvent& event) override;

 private:
  const krb::Document* m_document = nullptr;
};

}  // namespace dialog::document
