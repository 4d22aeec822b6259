#pragma once
// The rows of the body track kinds: each kind's row, written in its own folder
// (editor/block/body/<kind>/kind.{h,cpp}) beside its handlers, is everything the editor asks of
// the kind: what the three modes offer inside its tracks and the handlers they make, its
// Structure menu "Add" item, a new track, and, for a kind that takes a table, its import. The
// blocks of the body that are no kind of the table (colours, empty) have the frame's row: the
// shared defaults alone. kind_of (kinds.cpp) is the one visit in the program that answers every
// kind; a test swaps a row for its scope with ScopedRow.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <gx/core/geometry.h>

#include "dialog/table/import_panel.h"

class wxWindow;

namespace gx::floating {
class Edge;
class Range;
}  // namespace gx::floating

namespace krb {
class Block;
class BodyBlock;
class BodyRanges;
}  // namespace krb

namespace editor {
class Handler;
}

namespace editor::block {
class DocumentEditor;
}

namespace editor::block::mode {
class Selector;
}

namespace editor::block::body {

using Edge = gx::floating::Edge;
using Range = gx::floating::Range;

// What the modes offer inside a body track, and the frame's handlers of those offers. Every
// member answers the shared way; a kind's row overrides what its tracks do otherwise. Each
// offer goes to the selector (mode/mode.h); every maker returns a handler the caller owns.
class TrackRow {
 public:
  using Editor = DocumentEditor*;
  using P = const gx::Point2&;

  virtual ~TrackRow() = default;

  // Data and Edge mode: nothing.
  virtual void offer_data(mode::Selector& s, krb::BodyBlock& track) const;
  virtual void offer_edge(mode::Selector& s, krb::BodyBlock& track) const;
  // Structure mode: the right edge resizes the track, inside it the track moves (with its
  // edges when it has them).
  virtual void offer_structure(mode::Selector& s, krb::BodyBlock& track) const;

  virtual Handler* resize_block_handler(Editor e, krb::BodyBlock& track, P p) const;
  virtual Handler* move_block_handler(Editor e, krb::BodyBlock& track, P p) const;
  virtual Handler* ranges_move_handler(Editor e, krb::BodyRanges& track, P p) const;
  virtual Handler* edge_handler(Editor e, krb::BodyRanges& track, Edge& edge, P p) const;
  virtual Handler* edge_appender(Editor e, krb::BodyRanges& track, P p) const;

 protected:
  // Edge mode on a track of edges: the edge at the pointer's depth, else a new edge there.
  void offer_edges(mode::Selector& s, krb::BodyRanges& track) const;
};

// The Structure menu's "Add" item of a kind: its id and its label (translated where shown).
struct AddItem {
  int id;
  const char* label;
};

// A kind of the table, its facts set by name in the row's constructor. Its functions are only
// given tracks of its own kind (track_of).
class TrackKind : public TrackRow {
 public:
  AddItem add{};
  // A new empty track of the kind (make_track_of).
  std::unique_ptr<krb::BodyBlock> (*make_track)(){};

  // The handler of the whole track that Data mode offers; its popup is the kind's menu.
  virtual Handler* data_handler(Editor e, krb::BodyBlock& track) const = 0;

 protected:
  // Data mode on a track of edges: the edge shown under the pointer (on_edge's handler), else
  // the interval whose shown borders hold the pointer's depth (on_range offers what lies
  // there), else the whole track.
  void offer_intervals(mode::Selector& s, krb::BodyRanges& track,
                       const std::function<Handler*(Edge&)>& on_edge,
                       const std::function<void(Range&)>& on_range) const;
};

// A kind whose tracks take a table: Paste and Import into them (the file tool bar's block
// menus), the import dialog's mapping panel, and in a body without depth the no-data handler
// near the track's top edge, whose Import runs the kind's import.
class TableKind : public TrackKind {
 public:
  // The import dialog's mapping panel for the track (id dialog::table::ID_BLOCK_PANEL, an
  // ImportBlockPanel; make_import_panel).
  wxWindow* (*import_panel)(wxWindow* parent, krb::BodyBlock& track){};
  // The help page of the import dialog with that panel; empty: the dialog's own.
  const wchar_t* import_help = L"";
  // The import from a file (import_of).
  void (*import)(krb::BodyBlock& track){};

  virtual Handler* no_data_handler(Editor e, krb::BodyBlock& track) const;

 protected:
  // Sets the facts of a kind whose tracks are Track: new tracks, Panel (taking its parent, its
  // id and the track) for the import dialog, with the help page help, and Import.
  template <class Track, class Panel, void (*Import)(Track&)>
  void takes_table(const wchar_t* help = L"");
};

// The track as its kind's block.
template <class Track>
Track& track_of(krb::BodyBlock& track)
{
  return static_cast<Track&>(track);
}

template <class Track>
std::unique_ptr<krb::BodyBlock> make_track_of()
{
  return std::make_unique<Track>();
}

// The import of a kind whose import command takes its own kind of track.
template <class Track, void (*Import)(Track&)>
void import_of(krb::BodyBlock& track)
{
  Import(track_of<Track>(track));
}

// The import panel of a kind whose panel takes its parent, its id and the track.
template <class Panel, class Track>
wxWindow* make_import_panel(wxWindow* parent, krb::BodyBlock& track)
{
  return new Panel(parent, dialog::table::ID_BLOCK_PANEL, &track_of<Track>(track));
}

template <class Track, class Panel, void (*Import)(Track&)>
void TableKind::takes_table(const wchar_t* help)
{
  make_track = make_track_of<Track>;
  import_panel = make_import_panel<Panel, Track>;
  import_help = help;
  import = import_of<Track, Import>;
}

// The installed row of class Row (a kind's Kind, or TrackRow for the frame's row): its own, or
// the one a test put in its place.
template <class Row>
const Row*& installed_row()
{
  static const Row row;
  static const Row* installed = &row;
  return installed;
}

// Puts row, of class Row or derived from it, in the place of Row's row for a scope (tests).
template <class Row>
class ScopedRow {
 public:
  explicit ScopedRow(const Row& row) : m_previous(std::exchange(installed_row<Row>(), &row)) {}
  ~ScopedRow() { installed_row<Row>() = m_previous; }
  ScopedRow(const ScopedRow&) = delete;
  ScopedRow& operator=(const ScopedRow&) = delete;

 private:
  const Row* m_previous;
};

// Every kind, in the order of the Structure menu's "Add" items.
std::vector<const TrackKind*> track_kinds();

// The row of the block's kind; null for a block that is no track kind of the table (the body,
// header blocks, the colour and empty tracks).
const TrackKind* kind_of(krb::Block& block);

// The row that answers for a track: its kind's, else the frame's.
const TrackRow& row_of(krb::BodyBlock& track);

// The row of a kind that takes a table; null for any other block.
const TableKind* table_kind_of(krb::Block& block);

}  // namespace editor::block::body
