#pragma once
// The "Paste into" and "Import into" menus of the file tool bar: every block of the document
// that takes a table, grouped by header and body. One visitor walks the tree twice: the first
// walk offers the blocks, the second finds the chosen one and runs its command; the two menus
// differ only in the command they run.

#include <vector>

#include <wx/menu.h>

#include <krb/visitor/visitor.h>

namespace krb {
class Block;
class BodyBlock;
class Document;
}  // namespace krb

namespace tool::file {

class BlockMenu : public wxMenu {
 public:
  static constexpr int FirstId = 5999;

  // title: the prefix of every item ("Paste into").
  explicit BlockMenu(const wxString& title);
  ~BlockMenu() override;

  // Offers the blocks that visitor adds, pops the menu up over window at the pointer and,
  // after a choice, drops the current canvas's handler and lets visitor act on the block.
  void show(wxWindow* window, krb::Document& document, krb::Visitor& visitor);

  // Groups do not nest. Both do nothing once a block is chosen; an empty group leaves no
  // submenu.
  void begin_submenu();
  void end_submenu(const wxString& label);
  // True exactly for the chosen block. While nothing is chosen, offers the block as
  // "<title> '<name>'" (name empty: the block's own) and gives false.
  bool add(krb::Block& block, const wxString& name);

  const std::vector<krb::Block*>& blocks() const { return m_blocks; }
  krb::Block* selected() const { return m_selected; }

 private:
  void on_menu(wxCommandEvent& event);

  wxString m_title;
  std::vector<krb::Block*> m_blocks;
  krb::Block* m_selected = nullptr;
  wxMenu* m_submenu = nullptr;

  wxDECLARE_EVENT_TABLE();
};

// Offers the document's values and every header table, curves, graphics, rock, table and text
// block, and pastes the clipboard into the chosen one or imports a file into it (a track
// through its kind's import). The header and each body are groups of the menu.
class BlockMenuVisitor : public krb::SimpleVisitor {
 public:
  enum Command { Paste, Import };

  BlockMenuVisitor(BlockMenu& menu, Command command) : m_menu(&menu), m_command(command) {}

  void document(krb::Document& b) override;
  void header(krb::Header& b) override;
  void body(krb::Body& b) override;
  void header_table(krb::HeaderTable& b) override;
  // Offers a track whose kind takes a table under its own name and runs the command on it
  // when it is the chosen one.
  void body_block(krb::BodyBlock& b) override;

 private:
  BlockMenu* m_menu;
  Command m_command;
};

// Nothing for a null document.
void paste_into(wxWindow* window, krb::Document* document);
void import_into(wxWindow* window, krb::Document* document);

}  // namespace tool::file
