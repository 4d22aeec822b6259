#pragma once
// The popup ids of the body tracks and the items that open every data track's menu. A popup
// shows one track's menu, so the kinds number their items over the same range from 5999 on:
// the data items keep one number in every kind that offers them, and each kind numbers its own
// items after them in its own folder.

#include <functional>

#include <wx/defs.h>

#include "editor/handler.h"

namespace krb {
class Block;
}

namespace editor::block::body {

enum PopupId {
  // The data items (data_items below).
  ID_IMPORT = 5999,
  ID_EXPORT = 6000,
  ID_COPY = 6001,
  ID_PASTE = 6002,
  ID_CLEAR = 6003,
  // The menu of a track whose body has no depth extent yet (frame::NoDataHandler).
  ID_NO_DATA_IMPORT = wxID_OPEN,
  ID_NO_DATA_PASTE = wxID_PASTE,
  ID_NO_DATA_MAX_DEPTH = 6000,
};

// What a data track's shared items run. export_data answers true to end the menu there;
// fresh puts a fresh data handler of the track in place of the running one (which may be gone
// then) and answers true.
struct DataItems {
  krb::Block& block;
  std::function<void()> import;
  std::function<bool()> export_data;
  std::function<void()> copy;
  std::function<void()> clear;
  std::function<bool()> fresh;
  // The curves track numbers these three otherwise.
  int copy_id = ID_COPY;
  int paste_id = ID_PASTE;
  int clear_id = ID_CLEAR;
};

// Offers Import and Export; Copy, and Paste when the clipboard holds text; Clear; a separator
// after each group. Import, Paste and Clear end with fresh(), even when their dialog was
// cancelled. True when the caller's menu must end at once with true (its handler may be gone).
bool data_items(Handler::Menu& m, const DataItems& items);

}  // namespace editor::block::body
