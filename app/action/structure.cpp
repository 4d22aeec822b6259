#include "action/structure.h"

#include <memory>

#include <wx/defs.h>
#include <wx/intl.h>

#include <krb/document/document.h>

#include "action/undo.h"
#include "dialog/iface/add_block.h"
#include "dialog/iface/split_pages.h"
#include "dialog/iface/structure_view.h"
#include "dialog/provider.h"
#include "error.h"
#include "main_frame.h"
#include "pane/center/document_page.h"
#include "pane/center/pane.h"

namespace action {

void split_document(krb::Document& document)
{
  MainForm* frame = main_frame();
  if (!frame) return;
  auto split = dialog::Provider<dialog::SplitPages>::make(nullptr, _("Split to pages"));
  if (split->show_modal(document) != wxID_OK) return;
  double position = 0;
  // A missing page does not end the requests: the dialog decides where the document ends.
  for (int number = 1; number <= MaxSplitPages; ++number)
    if (std::unique_ptr<krb::Document> page = split->make_page(number, position))
      // A page exists nowhere but here: closing it or the program asks, as for a change.
      frame->center->add_document(std::move(page))->mark_unsaved();
}

void show_structure(const krb::Document& document)
{
  dialog::Provider<dialog::StructureView>::make(nullptr, _("Structure"))->show_modal(document);
}

void add_block(krb::Document& document)
{
  std::unique_ptr<krb::Block> block =
      dialog::Provider<dialog::AddBlock>::make(nullptr, _("Add block"))->block();
  if (!block) return;
  const Change change(document, _("adding block"));
  document.append(std::move(block));
  document.update();
}

}  // namespace action
