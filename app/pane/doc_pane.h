#pragma once
// The side pane "Structure": one fold bar per top-level block of the current document, in
// the document's order, each with rename, move and delete commands, and an "Add block" button
// below. The pane keeps only pointers into the document: every command changes the model in
// one undo step and waits for the main frame's next set_document to show the result.

#include <wx/button.h>
#include <wx/panel.h>

#include "ctrl/foldbar.h"

namespace krb {
class Block;
class Document;
}  // namespace krb

namespace pane {

constexpr int ID_ADD_BLOCK = 1000;

// The stack of bars. In step: one BlockFoldbar per top-level block of document, position for
// position; empty without a document.
class DocFoldbars : public ctrl::Foldbars {
 public:
  DocFoldbars(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

  // Keeps the bars when they are in step (refreshing them from their blocks); otherwise
  // recreates them all, unfolded, inside one freeze.
  void rebuild();
  // Whether the bars are in step; refreshes the matching bars on the way.
  bool update_bars();
  const std::vector<ctrl::Foldbar*>& bars() const { return m_bars; }

  krb::Document* document = nullptr;
};

// The bar of one block; the header and body bars add their panels.
class BlockFoldbar : public ctrl::Foldbar {
 public:
  // The bar for block's kind, a child of parent.
  static BlockFoldbar* create(wxWindow* parent, krb::Block* block);

  BlockFoldbar(wxWindow* parent, krb::Block* block);

  // Refreshes the bar from its block; nothing for a plain block.
  virtual void update() {}

  krb::Block* block;

 protected:
  void on_rename(wxMouseEvent& event) override;
  void on_move_up(wxCommandEvent& event) override;
  void on_move_down(wxCommandEvent& event) override;
  void on_remove(wxCommandEvent& event) override;

 private:
  void rename();
  void move_up();
  void move_down();
  void remove();
};

class DocPaneTemplate : public wxPanel {
 public:
  DocPaneTemplate(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                  long style, const wxString& name);
  ~DocPaneTemplate() override;

  DocFoldbars* foldbars;
  wxButton* add_button;

 protected:
  virtual void on_add_block(wxCommandEvent& event) { event.Skip(); }

 private:
  void on_add_button(wxCommandEvent& event) { on_add_block(event); }
};

class DocPane : public DocPaneTemplate {
 public:
  DocPane(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

  // Shows the document's blocks (not owned; null: none). Called after every change; the
  // bars are recreated only when the block list itself changed.
  void set_document(krb::Document* document);
  krb::Document* document() const { return m_document; }

 protected:
  void on_add_block(wxCommandEvent& event) override;

 private:
  krb::Document* m_document = nullptr;
};

}  // namespace pane
