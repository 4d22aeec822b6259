/*
 * Stores a chain of depth ranges and its edges as XML and builds it again, payloads included, and
 * does the same for single coloured cells. Writing puts down the ranges first, each with its
 * bounds and typed content, and then the edges that say more than the ranges do. Reading keeps
 * that order, because the "e" elements are matched by value to the edges the chain has once its
 * ranges are in. The "type" attribute ties the two directions together: writers pick it from the
 * payload's class and readers pick the class from it, so a new kind of payload needs a branch on
 * both sides.
 */
#include <krb/fmt/xml.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <gx/core/xml.h>
#include <gx/floating/ranges.h>
#include <io/xml.h>

#include <krb/block/body.h>
#include <krb/range/curve_range.h>
#include <krb/range/payloads.h>
#include <krb/range/rock_range.h>
#include <krb/range/text_range.h>
#include <krb/table.h>

namespace krb::fmt {

namespace {

// Edges written to a file are found again within this distance.
constexpr double EdgeTolerance = 0.01;

// ---- Range payloads --------------------------------------------------------------------

void write_range_data(pugi::xml_node r, const gx::floating::RangeData* data)
{
  // A smart text is a text too: it is tested first.
  if (const auto* smart = dynamic_cast<const SmartTextRange*>(data)) {
    io::Xml::write_attr(r, "type", L"smart_text");
    // One "t" for each line, in order; a plain text has a single "t".
    for (const std::wstring& line : smart->lines()) io::Xml::write_text(r, "t", line);
  } else if (const auto* text = dynamic_cast<const TextRange*>(data)) {
    io::Xml::write_attr(r, "type", L"text");
    io::Xml::write_text(r, "t", text->text().text);
  } else if (const auto* row = dynamic_cast<const TableRowRange*>(data)) {
    io::Xml::write_attr(r, "type", L"row");
    for (const ColorCell& cell : row->cells()) Xml::write_cell(r.append_child("c"), cell);
  } else if (const auto* rock = dynamic_cast<const RockRange*>(data)) {
    io::Xml::write_attr(r, "type", L"rock");
    for (const rock::Layer& layer : rock->layers()) {
      pugi::xml_node l = r.append_child("l");
      io::Xml::write_attr(l, "name", layer.name());
      if (layer.cut()) io::Xml::write_attr(l, "cut", 1);
      for (const gx::Point2& p : layer) gx::Xml::write_point2(l.append_child("p"), p);
    }
  } else if (const auto* color = dynamic_cast<const ColorRange*>(data)) {
    io::Xml::write_attr(r, "type", L"color");
    gx::Xml::write_color(r, color->color(), "color");
  } else if (const auto* curve = dynamic_cast<const CurveRange*>(data)) {
    io::Xml::write_attr(r, "type", L"curve");
    gx::Xml::write_brush(r, curve->brush(), "color");
    // An empty title gets no element, so its offset is not stored either and the reader leaves the
    // new range's own.
    if (!curve->title().text.empty()) {
      pugi::xml_node title = r.append_child("title");
      gx::Xml::write_point2(title, curve->offset());
      io::Xml::write_attr(title, "text", curve->title().text);
    }
  }
}

std::unique_ptr<gx::floating::RangeData> read_text_range(const pugi::xml_node& r)
{
  auto range = std::make_unique<TextRange>();
  range->set_text(io::Xml::read_text(r, "t"));
  return range;
}

std::unique_ptr<gx::floating::RangeData> read_smart_text_range(const pugi::xml_node& r)
{
  std::vector<std::wstring> lines;
  for (const pugi::xml_node& t : r.children("t")) lines.push_back(io::Xml::text(t));
  return std::make_unique<SmartTextRange>(std::move(lines));
}

std::unique_ptr<gx::floating::RangeData> read_rock_range(const pugi::xml_node& r)
{
  auto range = std::make_unique<RockRange>();
  for (const pugi::xml_node& l : r.children("l")) {
    // Any stored value but 0, a text that is no number included, sets the flag.
    const bool cut = l.attribute("cut") && io::Xml::read_attr(l, "cut", 1.0) != 0;
    rock::Layer layer(io::Xml::read_attr(l, "name", L""), cut);
    // Any element child counts as a point, whatever its name. A coordinate that does not read
    // falls back to 0.
    for (const pugi::xml_node& p : l.children())
      if (p.type() == pugi::node_element) layer.push_back(gx::Xml::read_point2(p, {0, 0}));
    range->layers().append(layer);
  }
  return range;
}

std::unique_ptr<gx::floating::RangeData> read_row_range(const pugi::xml_node& r)
{
  std::vector<ColorCell> cells;
  for (const pugi::xml_node& c : r.children("c")) cells.push_back(Xml::read_cell(c));
  return std::make_unique<TableRowRange>(std::move(cells));
}

std::unique_ptr<gx::floating::RangeData> read_color_range(const pugi::xml_node& r)
{
  return std::make_unique<ColorRange>(gx::Xml::read_color(r, gx::Color::WHITE, "color"));
}

std::unique_ptr<gx::floating::RangeData> read_curve_range(const pugi::xml_node& r)
{
  auto range = std::make_unique<CurveRange>();
  // Present: a solid fill (black when the colour does not read); missing: no fill.
  range->set_brush(gx::Xml::read_brush(r, gx::Brush(gx::Color::BLACK, 1), "color"));
  if (const pugi::xml_node title = r.child("title")) {
    range->set_offset(gx::Xml::read_point2(title, {0, 0}));
    // The text goes straight into the title's field, so update has to be called by hand after it.
    range->title().text = io::Xml::read_attr(title, "text", L"");
    range->title().update();
  }
  return range;
}

// Picks the reader by the stored type. A missing or unknown type gives null, and read_ranges then
// inserts the range without a payload, so its bounds are kept.
std::unique_ptr<gx::floating::RangeData> read_range_data(const pugi::xml_node& r)
{
  const std::wstring type = io::Xml::read_attr(r, "type", L"");
  if (type == L"text") return read_text_range(r);
  if (type == L"smart_text") return read_smart_text_range(r);
  if (type == L"rock") return read_rock_range(r);
  if (type == L"row") return read_row_range(r);
  if (type == L"color") return read_color_range(r);
  // Both names give a CurveRange, which is written as "curve", so a "stats" range changes its name
  // at the next save.
  if (type == L"stats" || type == L"curve") return read_curve_range(r);
  return nullptr;
}

// ---- Edges -----------------------------------------------------------------------------

void write_edge_data(pugi::xml_node e, const gx::floating::EdgeData* data)
{
  if (const auto* text = dynamic_cast<const TextEdge*>(data)) {
    io::Xml::write_attr(e, "type", L"text");
    io::Xml::write_text(e, "t", text->text().text);
  } else if (const auto* pen = dynamic_cast<const PenEdge*>(data)) {
    io::Xml::write_attr(e, "type", L"pen");
    // A transparent pen has no attributes: no element either.
    if (pen->pen().style.count != 0) gx::Xml::write_pen(e.append_child("pen"), pen->pen());
  }
}

// The new payload of an "e", or null when its type names none (the edge keeps its own).
std::unique_ptr<gx::floating::EdgeData> read_edge_data(const pugi::xml_node& e)
{
  const std::wstring type = io::Xml::read_attr(e, "type", L"");
  if (type == L"text") {
    auto edge = std::make_unique<TextEdge>();
    edge->set_text(io::Xml::read_text(e, "t"));
    return edge;
  }
  if (type == L"pen") {
    // The counterpart of the pen element the writer leaves out: an edge of type "pen" without one
    // gets a transparent pen, not a missing payload.
    const gx::Pen transparent(gx::Color::BLACK, 0, gx::Pen::Transparent);
    return std::make_unique<PenEdge>(gx::Xml::read_pen(e.child("pen"), transparent));
  }
  return nullptr;
}

// Finds the edges that "e" elements name. Edges closer than the tolerance cannot be told
// apart by distance alone: an element takes the edge of exactly its value first, and
// otherwise the nearest edge within the tolerance that no earlier element took, so that two
// such edges keep their own payloads.
class EdgeMatcher {
 public:
  explicit EdgeMatcher(const gx::floating::Ranges& ranges)
  {
    // A snapshot of the chain: an edge inserted later is not found until a new matcher is built.
    for (gx::floating::Iterator<gx::floating::Edge> it(ranges.first_edge()); it; ++it)
      m_edges.push_back({it->value(), it.get(), false});
    // The chain is in depth order already; sorting keeps the search right whatever it holds.
    std::stable_sort(m_edges.begin(), m_edges.end(),
                     [](const Entry& a, const Entry& b) { return a.value < b.value; });
  }

  // Binary search gives the first edge not below v, and the nearest free edge is then sought
  // upwards and downwards from there. With edges at 10.000 and 10.006, the value 10.004 takes
  // 10.006, at 0.002 against 0.004. If 10.006 is taken already, it takes 10.000. The result is
  // null when no free edge is near enough.
  gx::floating::Edge* find(double v)
  {
    if (std::isnan(v)) return nullptr;
    const auto at = std::lower_bound(m_edges.begin(), m_edges.end(), v,
                                     [](const Entry& a, double x) { return a.value < x; });
    // An exact value gets its edge even if an earlier element took it, so a repeated "e" sets the
    // same edge again.
    if (at != m_edges.end() && at->value == v) return take(*at);
    Entry* best = nullptr;
    // The values rise from here, so the first free entry is the nearest one above. The comparison
    // is strict: an edge a full tolerance away does not match.
    for (auto it = at; it != m_edges.end() && it->value - v < EdgeTolerance; ++it)
      if (!it->taken) {
        best = &*it;
        break;
      }
    // Looks at the entry before the iterator, which also works when the search ended past the last
    // edge. The test against begin keeps std::prev inside the list.
    for (auto it = at; it != m_edges.begin() && v - std::prev(it)->value < EdgeTolerance; --it)
      if (!std::prev(it)->taken) {
        Entry& below = *std::prev(it);
        // The lower of two as near wins, as a search from the chain's start finds it.
        if (!best || v - below.value <= best->value - v) best = &below;
        break;
      }
    return best ? take(*best) : nullptr;
  }

 private:
  struct Entry {
    double value;
    // Borrowed: the chain owns the edge and has to outlive the matcher's use.
    gx::floating::Edge* edge;
    bool taken;
  };

  static gx::floating::Edge* take(Entry& entry)
  {
    entry.taken = true;
    return entry.edge;
  }

  std::vector<Entry> m_edges;
};

void read_edges(const pugi::xml_node& node, gx::floating::Ranges& ranges)
{
  EdgeMatcher matcher(ranges);
  for (const pugi::xml_node& e : node.children("e")) {
    const double v = io::Xml::read_attr(e, "v", gx::NaN);
    // A missing "v" reads as NaN and ends here too. The element is reported and the others are
    // still read.
    if (!std::isfinite(v)) {
      io::Xml::NumberWatch::left_out(e);
      continue;
    }
    gx::floating::Edge* edge = nullptr;
    if (!ranges.first_edge()) {
      // A chain of one edge and no range is stored by its "e" alone.
      edge = ranges.insert(v, nullptr);
      // The old snapshot was empty. Finding the new edge at once marks it as taken, so that a
      // second "e" close by cannot claim it: after a lone edge at 5, one at 5.004 finds nothing
      // and is passed over.
      matcher = EdgeMatcher(ranges);
      matcher.find(v);
    } else {
      edge = matcher.find(v);
    }
    if (!edge) continue;
    // A missing "d" sets the delta to 0, which is what the writer means by leaving it out.
    edge->set_delta(io::Xml::read_attr(e, "d", 0.0), false);
    if (std::unique_ptr<gx::floating::EdgeData> data = read_edge_data(e)) edge->set(data.release());
  }
}

}  // namespace

// Black text on white is the default and is left out, so a plain cell with "12" has just its "t".
// The defaults in read_cell must stay the same as these, or cells already stored would change
// colour.
void Xml::write_cell(pugi::xml_node node, const ColorCell& cell)
{
  if (!cell.text.empty()) io::Xml::write_attr(node, "t", cell.text);
  if (cell.color != gx::Color::BLACK) gx::Xml::write_color(node, cell.color, "c");
  if (cell.back_color != gx::Color::WHITE) gx::Xml::write_color(node, cell.back_color, "b");
}

ColorCell Xml::read_cell(const pugi::xml_node& node)
{
  return ColorCell(io::Xml::read_attr(node, "t", L""),
                   gx::Xml::read_color(node, gx::Color::BLACK, "c"),
                   gx::Xml::read_color(node, gx::Color::WHITE, "b"));
}

void Xml::write_body_ranges(pugi::xml_node node, const BodyRanges& block, const char* name)
{
  Xml::write_bool(node, "show_edges", block.show_edges());
  write_ranges(node.append_child(name), block.ranges());
}

void Xml::read_body_ranges(const pugi::xml_node& node, BodyRanges& block, bool with_data,
                           const char* name)
{
  // read_bool gives true for a missing attribute, so a block stored without it shows its edges.
  block.set_show_edges(Xml::read_bool(node, "show_edges"));
  // Without with_data the block's ranges stay untouched.
  if (with_data) read_ranges(node.child(name), block.ranges());
}

void Xml::write_ranges(pugi::xml_node node, const gx::floating::Ranges& ranges)
{
  if (!ranges.first_edge()) return;
  for (gx::floating::Iterator<gx::floating::Range> it(ranges.first_range()); it; ++it) {
    pugi::xml_node r = node.append_child("r");
    gx::Xml::write_range(r, gx::Range(it->min(), it->max()));
    write_range_data(r, it->data());
  }
  // A chain of one edge and no range has no "r" to bring it back, so its edge is written even when
  // it has neither a shift nor a payload. read_edges inserts it again.
  const bool lone_edge = !ranges.first_range();
  for (gx::floating::Iterator<gx::floating::Edge> it(ranges.first_edge()); it; ++it) {
    // An edge with nothing but its value is left to the bounds of the ranges written above.
    if (!it->moved() && !it->data() && !lone_edge) continue;
    pugi::xml_node e = node.append_child("e");
    io::Xml::write_attr(e, "v", it->value());
    if (it->moved()) io::Xml::write_attr(e, "d", it->delta());
    write_edge_data(e, it->data());
  }
}

// Adds to the chain as it stands; nothing is cleared first, so a caller that wants only the stored
// ranges passes an empty chain.
void Xml::read_ranges(const pugi::xml_node& node, gx::floating::Ranges& ranges)
{
  for (const pugi::xml_node& r : node.children("r")) {
    const gx::Range bounds = gx::Xml::read_range(r, gx::Range::EMPTY);
    // Missing bounds read as EMPTY. Such a range is reported and skipped, and the reading goes on
    // with the next one.
    if (!bounds.valid()) {
      io::Xml::NumberWatch::left_out(r);
      continue;
    }
    std::unique_ptr<gx::floating::RangeData> data = read_range_data(r);
    // The chain owns the payload only once the insertion succeeded.
    ranges.insert(bounds, gx::Range::EMPTY, data.get());
    data.release();
  }
  read_edges(node, ranges);
}

}  // namespace krb::fmt
