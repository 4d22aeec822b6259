/*
 * Builds a pop-up menu of the blocks in a document that take a table, and runs a paste or an
 * import on the one chosen. The same visitor walks the document before and after the pop-up. In
 * the first walk BlockMenu::add appends items and gives false, so no command runs; the choice then
 * sets m_selected, and in the second walk add gives true for that block alone. Both walks depend
 * on the block addresses kept in m_blocks, so the document must not change between them.
 */
#include "tool/file/block_menu.h"

#include <wx/control.h>
#include <wx/intl.h>

#include <krb/block/body.h>
#include <krb/block/header.h>
#include <krb/document/document.h>

#include "action/block.h"
#include "action/header.h"
#include "action/undo.h"
#include "action/values.h"
#include "editor/block/body/kinds.h"
#include "ui_service.h"

wxBEGIN_EVENT_TABLE(tool::file::BlockMenu, wxMenu)
  EVT_MENU(wxID_ANY, tool::file::BlockMenu::on_menu)
wxEND_EVENT_TABLE()

namespace tool::file {

BlockMenu::BlockMenu(const wxString& title) : m_title(title) {}

BlockMenu::~BlockMenu()
{
  // Only a group left open, say by an exception in the walk, still has its submenu here. A
  // finished one was appended, and wxMenu deletes the submenus it holds.
  delete m_submenu;
}

void BlockMenu::show(wxWindow* window, krb::Document& document, krb::Visitor& visitor)
{
  document.accept(visitor);
  ui_service().popup_menu(*this, *window, wxDefaultPosition);
  // Closing the menu without a choice leaves m_selected null. A second walk would then append the
  // items again.
  if (!m_selected) return;
  // The command may replace what the active handler points into.
  action::reset_handler();
  document.accept(visitor);
}

void BlockMenu::begin_submenu()
{
  if (m_selected) return;
  wxASSERT_MSG(nullptr == m_submenu, "NULL == m_submenu");
  // Where asserts are compiled out, a nested call drops the unfinished outer group here instead of
  // leaking it.
  delete m_submenu;
  m_submenu = new wxMenu;
}

void BlockMenu::end_submenu(const wxString& label)
{
  if (m_selected) return;
  wxASSERT_MSG(m_submenu, "m_submenu");
  if (!m_submenu) return;
  if (m_submenu->GetMenuItemCount() > 0)
    Append(wxID_ANY, wxControl::EscapeMnemonics(label), m_submenu, wxString());
  else
    delete m_submenu;
  // The submenu now belongs to this menu or is deleted. Clearing the pointer sends later items to
  // the top level and keeps the destructor from deleting it again.
  m_submenu = nullptr;
}

bool BlockMenu::add(krb::Block& block, const wxString& name)
{
  if (m_selected) return &block == m_selected;
  const wxString shown = name.empty() ? wxString(block.name()) : name;
  // The id encodes the index the block is about to get in m_blocks, so the push below must follow
  // in the same call.
  const int id = FirstId + static_cast<int>(m_blocks.size());
  // Names holding "&" show as they are, not as mnemonics.
  const wxString text = wxControl::EscapeMnemonics(m_title + wxS(" '") + shown + wxS("'"));
  (m_submenu ? m_submenu : static_cast<wxMenu*>(this))->Append(id, text, wxString());
  m_blocks.push_back(&block);
  return false;
}

void BlockMenu::on_menu(wxCommandEvent& event)
{
  // Id 6001 gives index 2. An id below FirstId wraps to a huge unsigned number, so the single
  // upper bound check rejects it too.
  const auto index = static_cast<unsigned>(event.GetId() - FirstId);
  if (index < m_blocks.size()) m_selected = m_blocks[index];
}

void BlockMenuVisitor::document(krb::Document& b)
{
  // Added before the children are visited, so this item stands above the groups.
  if (m_menu->add(b, _("Parameters"))) {
    if (m_command == Paste)
      action::paste_values(b);
    else
      action::import_values(b);
  }
  krb::SimpleVisitor::document(b);
}

void BlockMenuVisitor::header(krb::Header& b)
{
  // In the second walk both group calls do nothing, and the header is only passed through to reach
  // the chosen block.
  m_menu->begin_submenu();
  krb::SimpleVisitor::header(b);
  m_menu->end_submenu(b.name());
}

void BlockMenuVisitor::body(krb::Body& b)
{
  m_menu->begin_submenu();
  krb::SimpleVisitor::body(b);
  m_menu->end_submenu(b.name());
}

void BlockMenuVisitor::header_table(krb::HeaderTable& b)
{
  if (!m_menu->add(b, wxString())) return;
  if (m_command == Paste)
    action::paste_block_data(b);
  else
    action::import_header_table_data(b);
}

// A track whose kind takes a table is offered under its own name; the others are passed through.
void BlockMenuVisitor::body_block(krb::BodyBlock& b)
{
  const editor::block::body::TableKind* kind = editor::block::body::table_kind_of(b);
  if (!kind) {
    krb::SimpleVisitor::body_block(b);
    return;
  }
  if (!m_menu->add(b, wxString())) return;
  if (m_command == Paste)
    action::paste_block_data(b);
  else
    kind->import(b);
}

void paste_into(wxWindow* window, krb::Document* document)
{
  if (!document || !window) return;
  // Menu and visitor live on the stack, and the visitor keeps a pointer to the menu, so the choice
  // must be made before show returns.
  BlockMenu menu(_("Paste into"));
  BlockMenuVisitor visitor(menu, BlockMenuVisitor::Paste);
  menu.show(window, *document, visitor);
}

void import_into(wxWindow* window, krb::Document* document)
{
  if (!document || !window) return;
  BlockMenu menu(_("Import into"));
  BlockMenuVisitor visitor(menu, BlockMenuVisitor::Import);
  menu.show(window, *document, visitor);
}

}  // namespace tool::file
