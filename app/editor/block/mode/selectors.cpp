// The decision tables of the three selectors. Inside a method the rows run in order and the
// first that applies makes the method's only offer; a maker that gives null does not apply.
// Across the visit the last offer wins, so later blocks beat earlier ones.

#include <cmath>
#include <limits>

#include <krb/block/body.h>
#include <krb/block/body_colors.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_graphics.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_ruller.h>
#include <krb/block/body_table.h>
#include <krb/block/body_text.h>
#include <krb/block/header.h>
#include <krb/block/header_group.h>
#include <krb/curve/curve.h>
#include <krb/curve/ruller.h>
#include <krb/document/document.h>

#include "editor/block/body/handlers.h"
#include "editor/block/document_editor.h"
#include "editor/block/guide/guide_handler.h"
#include "editor/block/header/block_resizer.h"
#include "editor/block/header/glyph_handler.h"
#include "editor/block/header/struct_handler.h"
#include "editor/block/header/table_handler.h"
#include "editor/block/mode/mode.h"
#include "editor/canvas.h"

namespace editor::block::mode {
namespace {

namespace body = editor::block::body;
namespace header = editor::block::header;

// Gives the guide near the pointer its handler; true when there was one.
bool offer_guide(Selector& s, krb::Document& document)
{
  guide::GuideHandler* h = guide::find_guide_handler(s.editor, document.guides(), s.point);
  if (!h) return false;
  const Cursor cursor = h->cursor_kind();
  s.offer(h, cursor);
  return true;
}

bool inside(const Selector& s, const krb::Block& b)
{
  return b.bounds().contains(s.point);
}

// The graphics column is edited alike in Data and Edge mode.
void offer_graphics(Selector& s, krb::BodyGraphics& b)
{
  if (Handler* h = body::handlers().find_shape_handler(s.editor, b, s.point))
    s.offer(h, Cursor::Moving);
  else if (inside(s, b))
    s.offer(body::handlers().graphics_edit_handler(s.editor, b), Cursor::Arrow);
}

// Whether a column of the block's kind offers its no-data handler near its top edge in an
// empty body: the data columns do, colours and rulers do not.
class HasNoDataHandler : public krb::ConstTrackVisitor {
 public:
  explicit HasNoDataHandler(const krb::Block& b) { b.accept(*this); }

  void body_colors(const krb::BodyColors&) override {}
  void body_curves(const krb::BodyCurves&) override { answer = true; }
  void body_graphics(const krb::BodyGraphics&) override { answer = true; }
  void body_rock(const krb::BodyRock&) override { answer = true; }
  void body_ruller(const krb::BodyRuller&) override {}
  void body_table(const krb::BodyTable&) override { answer = true; }
  void body_text(const krb::BodyText&) override { answer = true; }
  // The one block only, not its children.
  void block(const krb::Block&) override {}

  bool answer = false;
};

bool has_no_data_handler(const krb::Block& b)
{
  return HasNoDataHandler(b).answer;
}

// The first rule of a curve's own objects that applies (rulers, label, fill line): each is
// picked by its ink, which lies over the lines.
bool offer_curve_object(Selector& s, krb::BodyCurves& b, krb::curve::Curve& c)
{
  body::Handlers& f = body::handlers();
  DocumentEditor* e = s.editor;
  const gx::Point2& p = s.point;
  if (krb::curve::ClassicRuller* r = f.classic_ruller_at(e, c, p)) {
    if (f.hit_ruller_first_mark(e, b, *r, p))
      s.offer(f.classic_ruller_mark_handler(e, b, c, *r, 0), Cursor::SizeWE);
    else if (f.hit_ruller_second_mark(e, b, *r, p))
      s.offer(f.classic_ruller_mark_handler(e, b, c, *r, 1), Cursor::SizeWE);
    else
      s.offer(f.classic_ruller_handler(e, b, c, *r), Cursor::Moving);
  } else if (krb::curve::NoZeroRuller* r = f.no_zero_ruller_at(e, c, p)) {
    s.offer(f.no_zero_ruller_handler(e, b, c, *r), Cursor::Moving);
  } else if (f.hit_label(c, p)) {
    s.offer(f.label_handler(e, b, c), Cursor::Moving);
  } else if (f.hit_separator(e, b, c, p)) {
    s.offer(f.separator_handler(e, b, c, p), Cursor::SizeWE);
  } else {
    return false;
  }
  return true;
}

// A curve's fill under the point, the high side first.
bool offer_curve_fill(Selector& s, krb::BodyCurves& b, krb::curve::Curve& c)
{
  body::Handlers& f = body::handlers();
  DocumentEditor* e = s.editor;
  const gx::Point2& p = s.point;
  if (f.hit_hi_fill(e, b, c, p))
    s.offer(f.hi_fill_handler(e, b, c), Cursor::Arrow);
  else if (f.hit_lo_fill(e, b, c, p))
    s.offer(f.lo_fill_handler(e, b, c), Cursor::Arrow);
  else
    return false;
  return true;
}

// What of the curves lies under the point: a ruler, label or fill line (of the later curve
// where several do); else the drawn line nearest to the point, the later curve at equal
// distance; else a fill (the later curve's, drawn over the earlier).
void offer_curves(Selector& s, krb::BodyCurves& b)
{
  bool object = false;
  for (krb::curve::Curve& c : b.curves()) object = offer_curve_object(s, b, c) || object;
  if (object) return;
  body::Handlers& f = body::handlers();
  krb::curve::Curve* nearest = nullptr;
  double best = std::numeric_limits<double>::infinity();
  for (krb::curve::Curve& c : b.curves()) {
    const double d = f.curve_distance(s.editor, b, c, s.point);
    if (d <= best) {
      best = d;
      nearest = &c;
    }
  }
  if (nearest && std::isfinite(best)) {
    s.offer(f.curve_handler(s.editor, b, *nearest), Cursor::SizeWE);
    return;
  }
  for (krb::curve::Curve& c : b.curves()) offer_curve_fill(s, b, c);
}

// The first rule of a depth mark that applies (text, ends, line).
void offer_mark(Selector& s, krb::BodyCurves& b, krb::DepthMark& mark)
{
  body::Handlers& f = body::handlers();
  DocumentEditor* e = s.editor;
  const gx::Point2& p = s.point;
  if (f.hit_mark_text(mark, p))
    s.offer(f.mark_text_handler(e, b, mark), Cursor::Moving);
  else if (f.hit_mark_left(e, mark, p))
    s.offer(f.mark_left_pos_handler(e, b, mark), Cursor::Moving);
  else if (f.hit_mark_right(e, mark, p))
    s.offer(f.mark_right_pos_handler(e, b, mark), Cursor::Moving);
  else if (f.hit_mark_line(e, mark, p))
    s.offer(f.mark_move_handler(e, b, mark), Cursor::SizeNS);
}

}  // namespace

// Data mode.

void DataSelector::document(krb::Document& b)
{
  if (!offer_guide(*this, b)) krb::SimpleVisitor::document(b);
}

void DataSelector::header(krb::Header& b)
{
  if (inside(*this, b)) offer(new header::DataHandler(editor, &b), Cursor::Arrow);
  krb::SimpleVisitor::header(b);
}

void DataSelector::body(krb::Body& b)
{
  if (b.bounds().h < gx::LengthTolerance) {  // no depth to edit
    for (krb::Block& child : b) {
      auto* track = dynamic_cast<krb::BodyBlock*>(&child);
      if (track && has_no_data_handler(child) && body::near_top_edge(*editor, child, point))
        offer(body::handlers().no_data_handler(editor, *track), Cursor::Arrow);
    }
  }
  krb::SimpleVisitor::body(b);
}

void DataSelector::header_table(krb::HeaderTable& b)
{
  if (!inside(*this, b)) return;
  if (Handler* h = header::table::make_col_resizer(editor, &b, point))
    offer(h, Cursor::SizeWE);
  else if (Handler* r = header::table::make_row_resizer(editor, &b, point))
    offer(r, Cursor::SizeNS);
  else
    offer(new header::table::DataHandler(editor, &b), Cursor::Arrow);
}

void DataSelector::header_legend(krb::HeaderLegend& b)
{
  if (Handler* h = header::legend::make_glyph_handler(editor, &b, point)) offer(h, Cursor::Arrow);
}

void DataSelector::header_glyph(krb::HeaderGlyph& b)
{
  if (inside(*this, b)) offer(new header::glyph::MoveHandler(editor, &b), Cursor::Arrow);
}

// Colour columns have nothing to edit in Data mode.
void DataSelector::body_colors(krb::BodyColors& b)
{
  body_block(b);
}

void DataSelector::body_ruller(krb::BodyRuller& b)
{
  if (inside(*this, b)) offer(body::handlers().ruller_handler(editor, b), Cursor::Arrow);
}

void DataSelector::body_graphics(krb::BodyGraphics& b)
{
  offer_graphics(*this, b);
}

void DataSelector::body_text(krb::BodyText& b)
{
  body::Handlers& f = body::handlers();
  if (body::Edge* edge = body::ranges::find_edge(*editor, b, point))
    offer(f.text_edge_handler(editor, b, *edge), Cursor::SizeNS);
  else if (body::Range* range = body::ranges::range_border_at(b, point))
    offer(f.text_range_handler(editor, b, *range), Cursor::Arrow);
  else if (inside(*this, b))
    offer(f.text_data_handler(editor, b), Cursor::Arrow);
}

void DataSelector::body_rock(krb::BodyRock& b)
{
  body::Handlers& f = body::handlers();
  if (body::Edge* edge = body::ranges::find_edge(*editor, b, point)) {
    offer(f.rock_visible_edge_handler(editor, b, *edge), Cursor::SizeNS);
  } else if (body::Range* range = body::ranges::range_border_at(b, point)) {
    const double tolerance = editor->canvas->pick_tolerance();
    if (Handler* h = f.rock_glyph_handler(editor, b, *range, point, tolerance))
      offer(h, Cursor::Sizing);
    else
      offer(f.rock_range_handler(editor, b, *range), Cursor::Arrow);
  } else if (inside(*this, b)) {
    offer(f.rock_data_handler(editor, b), Cursor::Arrow);
  }
}

void DataSelector::body_table(krb::BodyTable& b)
{
  body::Handlers& f = body::handlers();
  if (body::Edge* edge = body::ranges::find_edge(*editor, b, point))
    offer(f.visible_edge_handler(editor, b, *edge), Cursor::SizeNS);
  else if (Handler* h = f.make_cell_handler(editor, b, point))
    offer(h, Cursor::Arrow);
  else if (inside(*this, b))
    offer(f.table_data_handler(editor, b), Cursor::Arrow);
}

void DataSelector::body_curves(krb::BodyCurves& b)
{
  offer_curves(*this, b);
  for (krb::DepthMark& mark : b.marks()) offer_mark(*this, b, mark);
  // Edges, ranges and the column itself only where nothing at all was offered.
  if (candidate) return;
  body::Handlers& f = body::handlers();
  if (body::Edge* edge = body::ranges::find_edge(*editor, b, point))
    offer(f.curves_edge_handler(editor, b, *edge, point), Cursor::SizeNS);
  else if (body::Range* range = body::ranges::range_border_at(b, point))
    offer(f.curves_range_handler(editor, b, *range, point), Cursor::Arrow);
  else if (inside(*this, b))
    offer(f.curves_data_handler(editor, b), Cursor::Arrow);
}

// Edge mode.

void EdgeSelector::document(krb::Document& b)
{
  if (!offer_guide(*this, b)) krb::SimpleVisitor::document(b);
}

void EdgeSelector::ranges(krb::BodyRanges& b)
{
  if (!inside(*this, b)) return;
  body::Handlers& f = body::handlers();
  if (body::Edge* edge = body::ranges::find_edge_by_depth(*editor, b, point))
    offer(f.edge_handler(editor, b, *edge, point), Cursor::SizeNS);
  else
    offer(f.edge_appender(editor, b, point), Cursor::Arrow);
}

void EdgeSelector::body_curves(krb::BodyCurves& b)
{
  ranges(b);
}

void EdgeSelector::body_rock(krb::BodyRock& b)
{
  ranges(b);
}

void EdgeSelector::body_text(krb::BodyText& b)
{
  ranges(b);
}

void EdgeSelector::body_graphics(krb::BodyGraphics& b)
{
  offer_graphics(*this, b);
}

// Columns without edges to move in Edge mode.
void EdgeSelector::body_colors(krb::BodyColors& b)
{
  body_block(b);
}

void EdgeSelector::body_ruller(krb::BodyRuller& b)
{
  body_block(b);
}

void EdgeSelector::body_table(krb::BodyTable& b)
{
  body_block(b);
}

// Structure mode.

void StructSelector::document(krb::Document& b)
{
  if (offer_guide(*this, b)) return;
  if (inside(*this, b))
    krb::SimpleVisitor::document(b);
  else
    offer(new document::StructHandler(editor, &b), Cursor::Arrow);
}

void StructSelector::header(krb::Header& b)
{
  krb::SimpleVisitor::header(b);
  if (!candidate && inside(*this, b)) offer(new header::StructHandler(editor, &b), Cursor::Arrow);
}

void StructSelector::body(krb::Body& b)
{
  krb::SimpleVisitor::body(b);
  if (!candidate && inside(*this, b))
    offer(body::handlers().struct_base_handler(editor, b), Cursor::Arrow);
}

template <class Resizer, class B>
void StructSelector::offer_resizer(B& b)
{
  const int side = header::resize_side(editor, b, point);
  if (side != 0) offer(new Resizer(editor, &b), zone_cursor(static_cast<unsigned>(side)));
}

void StructSelector::header_text(krb::HeaderText& b)
{
  offer_resizer<header::text::ResizeHandler>(b);
}

void StructSelector::header_table(krb::HeaderTable& b)
{
  offer_resizer<header::table::ResizeHandler>(b);
}

void StructSelector::header_bitmap(krb::HeaderBitmap& b)
{
  offer_resizer<header::bitmap::ResizeHandler>(b);
}

void StructSelector::header_glyph(krb::HeaderGlyph& b)
{
  if (inside(*this, b)) offer(new header::glyph::MoveHandler(editor, &b), Cursor::Moving);
}

void StructSelector::header_legend(krb::HeaderLegend& b)
{
  if (inside(*this, b)) offer(new header::legend::MoveHandler(editor, &b), Cursor::Moving);
}

// These columns are resized and moved as a whole (body_block).
void StructSelector::body_colors(krb::BodyColors& b)
{
  body_block(b);
}

void StructSelector::body_curves(krb::BodyCurves& b)
{
  body_block(b);
}

void StructSelector::body_graphics(krb::BodyGraphics& b)
{
  body_block(b);
}

void StructSelector::body_rock(krb::BodyRock& b)
{
  body_block(b);
}

void StructSelector::body_text(krb::BodyText& b)
{
  body_block(b);
}

void StructSelector::body_table(krb::BodyTable& b)
{
  body::Handlers& f = body::handlers();
  if (Handler* h = f.make_move_sub_block_handler(editor, b, point))
    offer(h, Cursor::Arrow);
  else if (Handler* r = f.make_col_resizer(editor, b, point))
    offer(r, Cursor::SizeWE);
  else if (inside(*this, b))
    offer(f.ranges_move_handler(editor, b, point), Cursor::Arrow);
}

void StructSelector::body_ruller(krb::BodyRuller& b)
{
  body::Handlers& f = body::handlers();
  if (Handler* h = f.make_resize_block_handler(editor, b, point))
    offer(h, Cursor::SizeWE);
  else if (f.hit_chess(b, point))
    offer(f.chess_handler(editor, b), Cursor::Arrow);
  else if (inside(*this, b))
    offer(f.ruller_move_handler(editor, b, point), Cursor::Arrow);
}

void StructSelector::body_block(krb::BodyBlock& b)
{
  body::Handlers& f = body::handlers();
  if (Handler* h = f.make_resize_block_handler(editor, b, point)) {
    offer(h, Cursor::SizeWE);
  } else if (inside(*this, b)) {
    if (auto* ranges = dynamic_cast<krb::BodyRanges*>(&b))
      offer(f.ranges_move_handler(editor, *ranges, point), Cursor::Arrow);
    else
      offer(f.move_block_handler(editor, b, point), Cursor::Arrow);
  }
}

}  // namespace editor::block::mode
