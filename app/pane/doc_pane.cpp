/*
 * Turns a document's top-level blocks into fold bars, and the bars' mouse and button events into
 * undoable edits of the block tree. set_document hands the document to the bar list, whose rebuild
 * first tries update_bars and recreates the bars only when that fails. The move and remove
 * commands look up the block's place through its parent when they run, so no position is stored.
 * None of the commands touches the bars, which stay as they are until set_document is called
 * again.
 */
#include "pane/doc_pane.h"

#include <iterator>

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include <krb/block/body.h>
#include <krb/block/header.h>
#include <krb/document/document.h>

#include "action/structure.h"
#include "action/undo.h"
#include "dialog/input.h"
#include "entry_point.h"
#include "pane/body_panel.h"
#include "pane/header_panel.h"

namespace pane {

// --- The bar list ------------------------------------------------------------------------

DocFoldbars::DocFoldbars(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                         const wxSize& size, const long style)
    : ctrl::Foldbars(parent, id, pos, size, style)
{
}

bool DocFoldbars::update_bars()
{
  // Without a document an empty list is in step and a filled one is not, so rebuild clears it.
  if (!document) return m_bars.empty();
  if (m_bars.size() != document->count()) return false;
  for (std::size_t i = 0; i < m_bars.size(); ++i) {
    auto* bar = dynamic_cast<BlockFoldbar*>(m_bars[i]);
    if (!bar) continue;
    // Addresses are compared, not contents: blocks A, B reordered to B, A fail at i = 0. This
    // comes before update() reads the block, since the bar may still hold the pointer of a removed
    // one.
    if (bar->block != &(*document)[i]) return false;
    bar->update();
  }
  return true;
}

void DocFoldbars::rebuild()
{
  if (update_bars()) return;
  const wxWindowUpdateLocker frozen(this);
  clear();
  if (document)
    for (krb::Block& child : *document) add(BlockFoldbar::create(this, &child));
  FitInside();
}

// --- One block's bar ---------------------------------------------------------------------

BlockFoldbar* BlockFoldbar::create(wxWindow* parent, krb::Block* block)
{
  // A block of neither kind, or a null one, fails both casts and gets the plain bar.
  if (auto* header = dynamic_cast<krb::Header*>(block)) return new HeaderFoldbar(parent, header);
  if (auto* body = dynamic_cast<krb::Body*>(block)) return new BodyFoldbar(parent, body);
  return new BlockFoldbar(parent, block);
}

BlockFoldbar::BlockFoldbar(wxWindow* parent, krb::Block* block_)
    : ctrl::Foldbar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0), block(block_)
{
  if (block) SetLabel(block->name());
}

// The handlers do not let their events go on. Every command runs guarded: an uncaught
// exception here would end the program.
void BlockFoldbar::on_rename(wxMouseEvent&)
{
  guarded([this] { rename(); });
}

void BlockFoldbar::on_move_up(wxCommandEvent&)
{
  guarded([this] { move_up(); });
}

void BlockFoldbar::on_move_down(wxCommandEvent&)
{
  guarded([this] { move_down(); });
}

void BlockFoldbar::on_remove(wxCommandEvent&)
{
  guarded([this] { remove(); });
}

void BlockFoldbar::rename()
{
  if (!block) return;
  const std::wstring name = dialog::ask_text(block->name(), _("Enter text"));
  // An unchanged name leaves before the Change exists, so it makes no undo step.
  if (name == block->name()) return;
  const action::Change change(_("renaming"));
  block->set_name(name);
}

void BlockFoldbar::move_up()
{
  krb::Block* parent = block ? block->parent() : nullptr;
  if (!parent) return;
  const auto it = parent->find(block);
  if (it == parent->end() || it == parent->begin()) return;
  const auto previous = std::prev(it);
  // The sibling is remembered by address and looked up again after release, which alters the child
  // list. Moving C up in A B C: before is B, release leaves A B, and the insert gives A C B.
  krb::Block* before = &*previous;
  const action::Change change(_("moving"));
  std::unique_ptr<krb::Block> taken = parent->release(it);
  parent->insert(parent->find(before), std::move(taken));
}

void BlockFoldbar::move_down()
{
  krb::Block* parent = block ? block->parent() : nullptr;
  if (!parent) return;
  const auto it = parent->find(block);
  // The last block stops here, which also guarantees that the step of two below does not run past
  // the end.
  if (it == parent->end() || std::next(it) == parent->end()) return;
  // The block goes after its next sibling: before the one two places on, or at the end.
  const auto after_next = std::next(it, 2);
  krb::Block* before = after_next == parent->end() ? nullptr : &*after_next;
  const action::Change change(_("moving"));
  // Moving A down in A B C: before is C, release leaves B C, and the insert gives B A C. For B,
  // before is null and the block goes to the end: A C B.
  std::unique_ptr<krb::Block> taken = parent->release(it);
  parent->insert(before ? parent->find(before) : parent->end(), std::move(taken));
}

void BlockFoldbar::remove()
{
  krb::Block* parent = block ? block->parent() : nullptr;
  if (!parent) return;
  const auto it = parent->find(block);
  if (it == parent->end()) return;
  // The canvas's handlers may point into the block.
  action::reset_handler();
  const action::Change change(_("removing"));
  parent->remove(it);
}

// --- The pane ----------------------------------------------------------------------------

DocPaneTemplate::DocPaneTemplate(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                                 const wxSize& size, const long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name)
{
  auto* outer = new wxBoxSizer(wxVERTICAL);
  foldbars = new DocFoldbars(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  outer->Add(foldbars, 1, wxEXPAND | wxALL, 5);
  auto* inner = new wxBoxSizer(wxVERTICAL);
  add_button = new wxButton(this, ID_ADD_BLOCK, _("Add block"));
  inner->Add(add_button, 1, wxEXPAND | wxALL, 5);
  outer->Add(inner, 0, wxEXPAND, 5);
  SetSizer(outer);
  Layout();
  outer->Fit(this);
  add_button->Bind(wxEVT_BUTTON, &DocPaneTemplate::on_add_button, this);
}

DocPaneTemplate::~DocPaneTemplate()
{
  // The button, a child window, is destroyed only later by the base class, so the pointer still
  // holds here.
  add_button->Unbind(wxEVT_BUTTON, &DocPaneTemplate::on_add_button, this);
}

DocPane::DocPane(wxWindow* parent, const wxWindowID id, const wxPoint& pos, const wxSize& size,
                 const long style)
    : DocPaneTemplate(parent, id, pos, size, style, wxString())
{
}

void DocPane::set_document(krb::Document* document)
{
  // Must be set before rebuild, which reads it to compare and to create the bars.
  foldbars->document = document;
  foldbars->rebuild();
  m_document = document;
}

void DocPane::on_add_block(wxCommandEvent&)
{
  guarded([this] {
    if (m_document) action::add_block(*m_document);
  });
}

}  // namespace pane
