#pragma once
// The table of body track kinds: one row for each kind that the editor edits, written in the
// kind's own folder (editor/block/body/<kind>/kind.cpp) beside its handlers, their makers and
// its popup menu. The Structure menu's "Add" items, the no-data handler's Import and the import
// dialog's mapping panel come from the row; a new kind adds its folder and its row, and the
// visit that finds a track's row (kinds.cpp) must answer it.

#include <memory>
#include <vector>

#include "dialog/table/import_panel.h"

class wxWindow;

namespace krb {
class Block;
class BodyBlock;
}  // namespace krb

namespace editor {
class Handler;
}

namespace editor::block {
class DocumentEditor;
}

namespace editor::block::body {

class Handlers;

struct TrackKind {
  // The kind's "type" in the krx file.
  const wchar_t* xml_type;
  // The Structure menu's "Add" item: its id and its label (translated where shown).
  int add_id;
  const char* add_label;
  // A new empty track of the kind.
  std::unique_ptr<krb::BodyBlock> (*make)();
  // The handler of the whole track that Data mode offers (its popup is the kind's menu), from
  // the makers; the caller owns it. track is of this kind.
  Handler* (*data_handler)(Handlers& makers, DocumentEditor* editor, krb::BodyBlock& track);
  // The import dialog's mapping panel for the track (id dialog::table::ID_BLOCK_PANEL, also
  // an ImportBlockPanel); null where the kind takes no table.
  wxWindow* (*import_panel)(wxWindow* parent, krb::BodyBlock& track);
  // The help page of the import dialog with that panel; null: the dialog's own.
  const wchar_t* import_help;
  // The import from a file that the menu of a track without data runs; null where none.
  void (*import)(krb::BodyBlock& track);
};

template <class Track>
std::unique_ptr<krb::BodyBlock> make_track()
{
  return std::make_unique<Track>();
}

// The track as its kind's block: a row's functions are only given tracks of the row's kind.
template <class Track>
Track& track_of(krb::BodyBlock& track)
{
  return static_cast<Track&>(track);
}

// The import panel of a kind whose panel takes its parent, its id and the track.
template <class Panel, class Track>
wxWindow* make_import_panel(wxWindow* parent, krb::BodyBlock& track)
{
  return new Panel(parent, dialog::table::ID_BLOCK_PANEL, &track_of<Track>(track));
}

// The rows, each written in its kind's folder.
namespace curves {
extern const TrackKind Kind;
}
namespace graphics {
extern const TrackKind Kind;
}
namespace rock {
extern const TrackKind Kind;
}
namespace ruller {
extern const TrackKind Kind;
}
namespace table {
extern const TrackKind Kind;
}
namespace text {
extern const TrackKind Kind;
}

// Every kind, in the order of the Structure menu's "Add" items.
const std::vector<const TrackKind*>& track_kinds();

// The row of the block's kind; null for a block that is no track kind of the table (the body,
// header blocks, the colour and empty tracks).
const TrackKind* kind_of(krb::Block& block);

}  // namespace editor::block::body
