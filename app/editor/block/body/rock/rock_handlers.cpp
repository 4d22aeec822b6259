/*
 * Carries out what a user does to a rock column in Data mode: menu commands, removing glyph
 * layers, dragging or deleting one picture, and giving an edge its own pen. The handlers build on
 * each other, so an interval's menu starts with the column's, and a glyph handler acts as an
 * interval handler that also holds a GlyphRef. Edits made here open an action::Change before they
 * touch the data. A menu command may replace the running handler, so what is needed afterwards is
 * copied to locals first.
 */
#include "editor/block/body/rock/rock_handlers.h"

#include <cassert>
#include <cmath>

#include <wx/dataobj.h>
#include <wx/intl.h>

#include <gx/floating/ranges.h>
#include <gx/gui/graphics.h>
#include <krb/block/body_rock.h>
#include <krb/document/document.h>
#include <krb/gui/render.h>
#include <krb/range/payloads.h>
#include <krb/range/rock_range.h>
#include <krb/rock/glyph.h>

#include "action/block.h"
#include "action/rock.h"
#include "action/undo.h"
#include "data/clipboard.h"
#include "editor/block/body/popup.h"

namespace editor::block::body::rock {

namespace {

// The column's own items, after the data items.
enum Id {
  ID_REPLACE = 6004,
  ID_DISTRIBUTE = 6005,
  ID_UNDISTRIBUTE = 6006,
  // "Remove <layer>" items: this id plus the layer's index.
  ID_FIRST_LAYER = 6008,
};

// Null for a missing interval, an interval without data and data of another type alike, so callers
// need one test for all three.
krb::RockRange* rock_range_of(gx::floating::Range* range)
{
  return range ? dynamic_cast<krb::RockRange*>(range->data()) : nullptr;
}

// Replaces the running handler (and so, perhaps, the caller) by a fresh column handler.
bool install_data_handler(DocumentEditor* editor, krb::BodyRock* block)
{
  return install_handler<DataHandler>(editor, block);
}

}  // namespace

// Stops at the first hit, so where pictures overlap the earlier layer wins. The payload, layer and
// index are set together; without a hit they keep their defaults and valid() stays false.
GlyphRef::GlyphRef(krb::BodyRock* block, gx::floating::Range* range, const gx::Point2& point,
                   double tolerance)
    : block(block), range(range)
{
  krb::RockRange* payload = rock_range_of(range);
  if (!payload) return;
  for (krb::rock::Layer& l : payload->layers()) {
    if (!l.movable()) continue;
    for (std::size_t i = 0; i < l.size(); ++i) {
      gx::Rect r = rect_of(l, static_cast<int>(i));
      r.inflate({tolerance, tolerance});
      if (r.contains(point)) {
        rock_range = payload;
        layer = &l;
        index = static_cast<int>(i);
        return;
      }
    }
  }
}

GlyphRef::GlyphRef(krb::BodyRock* block, gx::floating::Range* range, krb::RockRange* rock_range,
                   krb::rock::Layer* layer, int index)
    : block(block), range(range), rock_range(rock_range), layer(layer), index(index)
{
}

// Glyph positions are offsets in mm from the centre of the shown interval, not page coordinates.
// With a track at x 100, 40 wide, and borders drawn at 50 and 70 mm, the centre is (120, 60); a
// picture of 10 by 6 at position (5, -2) then gets the rectangle x 120, y 55, 10 by 6. A glyph
// that is no image, or an index out of range, gives the empty rectangle.
gx::Rect GlyphRef::rect_of(const krb::rock::Layer& l, int i) const
{
  const auto* picture = dynamic_cast<const krb::rock::ImageGlyph*>(l.glyph());
  if (!picture || !l.movable() || i < 0 || static_cast<std::size_t>(i) >= l.size())
    return gx::Rect::EMPTY;
  const gx::Rect& b = block->bounds();
  const gx::Range shown = range->borders();
  const gx::Point2 centre{
      b.x + b.w / 2, (block->scaler().to_mm(shown.min) + block->scaler().to_mm(shown.max)) / 2};
  const double w = picture->bounds().w;
  const double h = picture->bounds().h;
  const gx::Point2& p = l[static_cast<std::size_t>(i)];
  return {centre.x + p.x - w / 2, centre.y + p.y - h / 2, w, h};
}

gx::Rect GlyphRef::rect() const
{
  assert(valid() && "valid()");
  return rect_of(*layer, index);
}

void GlyphRef::remove()
{
  assert(valid() && "valid()");
  layer->erase(layer->begin() + index);
  if (layer->empty()) rock_range->layers().erase(layer);
  // The layer may just have been erased, so the pointers are cleared to keep the reference from
  // leading to it.
  rock_range = nullptr;
  layer = nullptr;
  index = -1;
}

DataHandler::DataHandler(DocumentEditor* editor, krb::BodyRock* block)
    : BlockHandler(editor, block), rock(block)
{
}

bool DataHandler::menu(Menu& m)
{
  // Installing a new handler may destroy this one, so the items and their callbacks use these
  // copies and never the members.
  DocumentEditor* const e = editor;
  krb::BodyRock* const b = rock;
  // A column without a first edge gets a short menu: Import, and Paste while the clipboard offers
  // text.
  if (!b->ranges().first_edge()) {
    if (m.item(ID_IMPORT, _("Import"))) {
      action::import_rock_data(*b);
      return install_data_handler(e, b);
    }
    if (data::clipboard_supports(wxDF_UNICODETEXT)) {
      m.separator();
      if (m.item(ID_PASTE, _("Paste"))) {
        action::paste_block_data(*b);
        return install_data_handler(e, b);
      }
    }
    return false;
  }
  const DataItems items{
      *b,
      [b] { action::import_rock_data(*b); },
      [b] {
        action::export_rock_data(*b);
        return false;
      },
      [b] { action::copy_rock_data(*b); },
      [b] { action::clear_ranges(*b); },
      [e, b] { return install_data_handler(e, b); },
  };
  if (data_items(m, items)) return true;
  if (m.item(ID_REPLACE, _("Find and replace"))) return action::replace_rock_codes(*b);
  // These two keep the handler in place and fall through to false, which lets RangeHandler::menu
  // go on with its layer items.
  if (m.item(ID_DISTRIBUTE, _("Distribute"))) action::distribute_ranges(*b);
  if (m.item(ID_UNDISTRIBUTE, _("Undistribute"))) action::undistribute_ranges(*b);
  return false;
}

RangeHandler::RangeHandler(DocumentEditor* editor, krb::BodyRock* block, gx::floating::Range* range)
    : DataHandler(editor, block), range(range)
{
}

void RangeHandler::draw(gx::gui::Graphics& g) const
{
  krb::gui::Render(g).range(*rock, *range);
}

bool RangeHandler::menu(Menu& m)
{
  DocumentEditor* const e = editor;
  krb::BodyRock* const b = rock;
  gx::floating::Range* const r = range;
  // True can mean that this handler has already been replaced, so the method leaves at once
  // without reading a member.
  if (DataHandler::menu(m)) return true;
  krb::RockRange* payload = rock_range_of(r);
  if (!payload || payload->layers().empty()) return false;
  m.separator();
  unsigned index = 0;
  for (const krb::rock::Layer& l : payload->layers()) {
    // The id follows the layer's place in the list: the first layer gets 6008, the third 6010.
    if (m.item(ID_FIRST_LAYER + static_cast<int>(index), _("Remove") + L" " + wxString(l.name()))) {
      // Erasing changes the list this loop walks, so the method must return right after it.
      remove_layer(index);
      return install_data_handler(e, b);
    }
    ++index;
  }
  return false;
}

void RangeHandler::remove_layer(unsigned index)
{
  krb::RockRange* payload = rock_range_of(range);
  // Checked before the Change is opened, so a missing layer leaves no empty step behind.
  if (!payload || index >= payload->layers().size()) return;
  const action::Change change(_("removing"));
  // Erases by the element's address, which singles out this layer even if another shows the same
  // glyph.
  payload->layers().erase(&*(payload->layers().begin() + index));
}

GlyphHandler::GlyphHandler(DocumentEditor* editor, krb::BodyRock* block, gx::floating::Range* range,
                           krb::RockRange* rock_range, krb::rock::Layer* layer, int index)
    : RangeHandler(editor, block, range), glyph(block, range, rock_range, layer, index)
{
}

void GlyphHandler::draw(gx::gui::Graphics& g) const
{
  if (!glyph.valid()) return;
  gx::Rect r = glyph.rect();
  r.x += offset.x;
  r.y += offset.y;
  g.draw_rect(r);
}

bool GlyphHandler::mouse(const Mouse& m)
{
  switch (m.kind) {
    case Mouse::DRAG:
      // Measured from the press and not from the last event, so repeated drags don't add up:
      // pressed at (10, 10) with the pointer now at (13, 9), the offset is (3, -1). The stored
      // position stays untouched until the button is released.
      offset = {m.point.x - m.press.x, m.point.y - m.press.y};
      refresh();
      return true;
    case Mouse::LEFT_UP: {
      // A click, or a drag that ends where it began, is taken but records no change.
      if (!glyph.valid() ||
          (std::abs(offset.x) < gx::LengthTolerance && std::abs(offset.y) < gx::LengthTolerance))
        return true;
      const action::Change change(_("moving"));
      gx::Point2& p = (*glyph.layer)[static_cast<std::size_t>(glyph.index)];
      p.x += offset.x;
      p.y += offset.y;
      // The stored position now includes the offset; left standing, it would be added again in
      // draw().
      offset = {0, 0};
      return true;
    }
    default:
      return false;
  }
}

bool GlyphHandler::remove()
{
  if (!glyph.valid()) return false;
  // Copied because handing over to the next handler may destroy this one. The interval itself
  // stays, even when its last picture goes, so the new handler can point to it.
  DocumentEditor* const e = editor;
  krb::BodyRock* const b = rock;
  gx::floating::Range* const r = range;
  const action::Change change(_("removing"));
  glyph.remove();
  auto* next = new RangeHandler(e, b, r);
  return next->set_handler(next);
}

VisibleEdgeHandler::VisibleEdgeHandler(DocumentEditor* editor, krb::BodyRanges* block,
                                       gx::floating::Edge* edge)
    : frame::VisibleEdgeHandler(editor, block, edge)
{
}

void VisibleEdgeHandler::set_pen(const gx::Pen& pen)
{
  const action::Change change(_("changing pen style"));
  // The cast fails both for an edge without data and for data of another type; either way a new
  // PenEdge becomes the edge's data.
  if (auto* own = dynamic_cast<krb::PenEdge*>(m_edge->data()))
    own->set_pen(pen);
  else
    m_edge->set(new krb::PenEdge(pen));
}

const gx::Pen& VisibleEdgeHandler::pen()
{
  // An edge without its own pen follows the document's pen, and a column outside any document gets
  // the library's default, so there is always a pen to refer to.
  if (const auto* own = dynamic_cast<const krb::PenEdge*>(m_edge->data())) return own->pen();
  const krb::Document* document = block->document();
  return document ? document->pen() : krb::Document::default_pen;
}

}  // namespace editor::block::body::rock
