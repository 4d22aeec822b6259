/*
 * Builds the shared data items of a track's popup and runs the chosen one through the callbacks in
 * DataItems, except Paste, which calls the block action directly.
 */
#include "editor/block/body/popup.h"

#include <wx/dataobj.h>
#include <wx/intl.h>

#include "action/block.h"
#include "data/clipboard.h"

namespace editor::block::body {

bool data_items(Handler::Menu& m, const DataItems& items)
{
  if (m.item(ID_IMPORT, _("Import"))) {
    items.import();
    return items.fresh();
  }
  if (m.item(ID_EXPORT, _("Export")) && items.export_data()) return true;
  m.separator();
  // Copy does not end the menu: control goes on to the items below.
  if (m.item(items.copy_id, _("Copy"))) items.copy();
  if (data::clipboard_supports(wxDF_UNICODETEXT) && m.item(items.paste_id, _("Paste"))) {
    action::paste_block_data(items.block);
    return items.fresh();
  }
  m.separator();
  if (m.item(items.clear_id, _("Clear"))) {
    items.clear();
    return items.fresh();
  }
  m.separator();
  return false;
}

}  // namespace editor::block::body
