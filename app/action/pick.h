#pragma once
// The pick of one block of a kind in another document (loaded to import from it): none when
// it holds none, the one without asking when it holds one, otherwise the user's choice in
// "Select block", rows named by the blocks in document order. It changes nothing and records
// no step; the caller opens its change bracket only after a block was chosen.

#include <type_traits>
#include <vector>

#include <wx/intl.h>

#include <krb/block/collect_blocks.h>
#include <krb/document/document.h>

#include "dialog/select_item_dlg.h"

namespace action {

// The chosen block, or null.
template <class T>
T* select_block(
    std::conditional_t<std::is_const_v<T>, const krb::Document&, krb::Document&> document)
{
  const auto blocks = krb::collect_blocks<std::remove_const_t<T>>(document);
  const auto chosen =
      dialog::SelectItemDlg::select(blocks.begin(), blocks.end(), _("Select block"));
  return chosen == blocks.end() ? nullptr : *chosen;
}

}  // namespace action
