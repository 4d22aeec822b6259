#pragma once
// What the canvas of a document editor accepts from a drag: a rock glyph ("kerrin2_glyph"),
// which becomes a header glyph on the header or a glyph layer of the rock interval under the
// drop, and a page guide ("kerrin2_guide"), which becomes a guide of the document at the
// snapped drop point; files from the file manager open as documents (action::open_dropped_files).
// Each drop that changes the document is one undo step. Nothing thrown
// crosses the toolkit's drag-and-drop callback: a failure is refused (wxDragNone) and shown
// once the drop is over.

#include <string>

#include <wx/dnd.h>

#include <gx/core/geometry.h>
#include <gx/core/style.h>
#include <krb/visitor/visitor.h>

namespace gx::floating {
class Range;
}
namespace krb {
class RockRange;
}

namespace editor::block {

class DocumentEditor;

class DropTarget : public wxDropTarget {
 public:
  explicit DropTarget(DocumentEditor* editor);

  wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;
  // The drop of what the data object has received, at canvas pixel (x, y); OnData after the
  // toolkit has filled the data object. Never throws: a failure answers wxDragNone and is
  // shown as "Error" after the drop.
  wxDragResult receive(wxCoord x, wxCoord y, wxDragResult def);

  // Drops the canvas's active handler, then adds the glyph named name at the page point.
  void drop_glyph(const gx::Point2& point, const std::wstring& name);
  // Appends the guide to the document's guides in one step "adding guide".
  void add_guide(const gx::Guide& guide);

  DocumentEditor* editor;

 private:
  wxDragResult deliver(wxCoord x, wxCoord y, wxDragResult def);
};

// Puts a dropped glyph into the header or rock column under the point.
class GlyphDropper : public krb::SimpleVisitor {
 public:
  GlyphDropper(const std::wstring& name, const gx::Point2& point) : name(name), point(point) {}

  void header(krb::Header& hdr) override;
  void body_rock(krb::BodyRock& b) override;

  std::wstring name;
  gx::Point2 point;
};

// The rock payload of the column's interval at depth: the column's chain is first completed
// to cover the depth (one interval over the column's depth range when it has none, an edge at
// the range's start or end when the depth lies beyond the chain) and an interval without a
// rock payload gets an empty one. Throws Error when no interval holds the depth even then.
krb::RockRange* rock_range_at(krb::BodyRock& b, double depth);

}  // namespace editor::block
