// The XML of the body tracks: each writer adds its kind's content to the track's element, and
// each reader builds a new track of its kind, keeping the new track's value for whatever is
// missing.
#include <krb/fmt/xml.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include <gx/core/xml.h>
#include <gx/shape2/shape.h>
#include <io/xml.h>

#include <krb/block/body.h>
#include <krb/block/body_colors.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_graphics.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_ruller.h>
#include <krb/block/body_table.h>
#include <krb/block/body_text.h>
#include <krb/depth_mark.h>
#include <krb/sizes.h>

namespace krb::fmt {

namespace {

// The element names of the chain inside the track's element.
constexpr const char* RangesOfTrack = "data";
// Curve tracks keep their ranges under a name of their own, because "data" in their element holds
// the curves themselves.
constexpr const char* RangesOfCurves = "ranges";

// Writes the part that all kinds share, and each track writer calls it before adding its own
// content. The node is a pugixml handle, so a copy passed by value still changes the same element
// of the document.
void start_track(pugi::xml_node node, const wchar_t* type, const BodyBlock& track)
{
  io::Xml::write_attr(node, "type", type);
  Xml::write_body_block(node, track);
}

// The track is default-constructed first, and the shared block values are then read over it. The
// caller reads the kind's own content afterwards and can use the track's getters as fallbacks,
// since they still give the constructor's values.
template <class Track>
std::unique_ptr<Track> new_track(const pugi::xml_node& node)
{
  auto track = std::make_unique<Track>();
  Xml::read_body_block(node, *track);
  return track;
}

bool read_flag(const pugi::xml_node& node, const char* name, bool def)
{
  // A flag is stored as a number and everything but 0 counts as set, so "2" reads as true. The
  // default travels through the number reading as 1.0 or 0.0 and comes back as the same flag.
  return io::Xml::read_attr(node, name, def ? 1.0 : 0.0) != 0;
}

// A whole number from 0 to max; def for anything else.
std::uint32_t read_unsigned(const pugi::xml_node& node, const char* name, std::uint32_t def,
                            std::uint32_t max = std::numeric_limits<std::uint32_t>::max())
{
  // Reading into 64 bits lets the range check see negative and oversized numbers before the cast
  // could wrap them: 4294967296 gives def, where a plain cast to 32 bits would give 0.
  const std::int64_t v = Xml::read_int64(node, name, def);
  return v >= 0 && v <= std::int64_t(max) ? static_cast<std::uint32_t>(v) : def;
}

void write_font(pugi::xml_node node, const gx::Font& font)
{
  gx::Xml::write_font(node.append_child("font"), font);
}

gx::Font read_font(const pugi::xml_node& node, const gx::Font& def)
{
  // Without a "font" child pugixml returns a null node, so def is passed along as the font to fall
  // back on.
  return gx::Xml::read_font(node.child("font"), def);
}

}  // namespace

void Xml::write_body_block(pugi::xml_node node, const BodyBlock& block)
{
  io::Xml::write_attr(node, "size", block.size());
  write_block(node, block);
}

void Xml::read_body_block(const pugi::xml_node& node, BodyBlock& block)
{
  // The block's present size is the default, so a missing attribute sets the size it already has.
  block.set_size(io::Xml::read_attr(node, "size", block.size()));
  read_block(node, block);
}

void Xml::write_body_table(pugi::xml_node node, const BodyTable& track)
{
  start_track(node, BlockType::BodyTable, track);
  write_font(node, track.font());
  pugi::xml_node cols = node.append_child("cols");
  write_sizes(cols, track.cols());
  // The column range shares the "cols" element with the sizes, and the reader takes both from that
  // one child.
  gx::Xml::write_int_range(cols, track.column_range());
  pugi::xml_node chess = node.append_child("chess");
  io::Xml::write_attr(chess, "col", track.col());
  // An empty mask is not written. The reader's default for a missing mask is the empty text, so it
  // comes back the same.
  if (!track.chess_mask().empty()) io::Xml::write_attr(chess, "chess_mask", track.chess_mask());
  if (!track.dots_mask().empty()) io::Xml::write_attr(chess, "dots_mask", track.dots_mask());
  write_body_ranges(node, track, RangesOfTrack);
}

std::unique_ptr<BodyTable> Xml::read_body_table(const pugi::xml_node& node, bool with_data)
{
  auto track = new_track<BodyTable>(node);
  track->set_font(read_font(node, track->font()));
  const pugi::xml_node cols = node.child("cols");
  // The sizes replace the new track's columns outright, with no fallback passed, while the range
  // on the next line falls back to the track's own.
  track->cols() = read_sizes(cols);
  track->set_column_range(gx::Xml::read_int_range(cols, track->column_range()));
  // Without a "chess" element the new track keeps its column and masks. With one, a missing
  // attribute means column 0 or an empty mask, not the track's earlier value.
  if (const pugi::xml_node chess = node.child("chess")) {
    track->set_col(read_unsigned(chess, "col", 0));
    track->set_chess_mask(io::Xml::read_attr(chess, "chess_mask", L""));
    track->set_dots_mask(io::Xml::read_attr(chess, "dots_mask", L""));
  }
  read_body_ranges(node, *track, with_data, RangesOfTrack);
  return track;
}

void Xml::write_body_text(pugi::xml_node node, const BodyText& track)
{
  start_track(node, BlockType::BodyText, track);
  io::Xml::write_attr(node, "wrap", track.wrap() ? 1 : 0);
  write_font(node, track.font());
  pugi::xml_node smart = node.append_child("smart_options");
  const SmartTextRange::Options& options = track.smart_options();
  io::Xml::write_attr(smart, "prefix", options.prefix);
  io::Xml::write_attr(smart, "suffix", options.suffix);
  io::Xml::write_attr(smart, "delimiter", options.delimiter);
  io::Xml::write_attr(smart, "range", options.show_range ? 1 : 0);
  write_body_ranges(node, track, RangesOfTrack);
}

std::unique_ptr<BodyText> Xml::read_body_text(const pugi::xml_node& node, bool with_data)
{
  auto track = new_track<BodyText>(node);
  track->set_wrap(read_flag(node, "wrap", track->wrap()));
  track->set_font(read_font(node, track->font()));
  track->update();
  if (const pugi::xml_node smart = node.child("smart_options")) {
    // The options are edited in a copy that starts from the track's own, so each missing attribute
    // keeps its value and the track gets the whole set in one call.
    SmartTextRange::Options options = track->smart_options();
    options.prefix = io::Xml::read_attr(smart, "prefix", options.prefix);
    options.suffix = io::Xml::read_attr(smart, "suffix", options.suffix);
    options.delimiter = io::Xml::read_attr(smart, "delimiter", options.delimiter);
    options.show_range = read_flag(smart, "range", options.show_range);
    track->set_smart_options(options);
  }
  read_body_ranges(node, *track, with_data, RangesOfTrack);
  return track;
}

void Xml::write_body_rock(pugi::xml_node node, const BodyRock& track)
{
  start_track(node, BlockType::BodyRock, track);
  write_body_ranges(node, track, RangesOfTrack);
}

std::unique_ptr<BodyRock> Xml::read_body_rock(const pugi::xml_node& node, bool with_data)
{
  auto track = new_track<BodyRock>(node);
  read_body_ranges(node, *track, with_data, RangesOfTrack);
  return track;
}

void Xml::write_body_graphics(pugi::xml_node node, const BodyGraphics& track)
{
  start_track(node, BlockType::BodyGraphics, track);
  gx::Xml::write_pen(node.append_child("pen"), track.pen());
  write_font(node, track.font());
  // The shapes can use the name "data" because this kind writes no ranges that would claim it.
  gx::Xml::write_image(node.append_child("data"), track.shapes());
}

std::unique_ptr<BodyGraphics> Xml::read_body_graphics(const pugi::xml_node& node, bool with_data)
{
  auto track = new_track<BodyGraphics>(node);
  track->set_pen(gx::Xml::read_pen(node.child("pen"), track->pen()));
  track->set_font(read_font(node, track->font()));
  // Without with_data the pen and font are still read, and the shapes stay as the constructor left
  // them.
  if (with_data) gx::Xml::read_image(node.child("data"), track->shapes());
  return track;
}

void Xml::write_body_colors(pugi::xml_node node, const BodyColors& track)
{
  // This kind adds nothing to the shared part, which is why its reader needs neither a data flag
  // nor any steps of its own.
  start_track(node, BlockType::BodyColors, track);
}

std::unique_ptr<BodyColors> Xml::read_body_colors(const pugi::xml_node& node)
{
  return new_track<BodyColors>(node);
}

void Xml::write_body_empty(pugi::xml_node node, const EmptyBlock& track)
{
  start_track(node, BlockType::BodyEmpty, track);
}

std::unique_ptr<EmptyBlock> Xml::read_body_empty(const pugi::xml_node& node)
{
  return new_track<EmptyBlock>(node);
}

void Xml::write_body_ruller(pugi::xml_node node, const BodyRuller& track)
{
  start_track(node, BlockType::BodyRuller, track);
  // The font belongs to the marks but is written directly under the track's element, where the
  // reader looks for it too.
  write_font(node, track.marks().font());
  const BodyRuller::Chess& chess = track.chess();
  // A NaN step stands for no chess pattern. No element is written then, and the reader leaves the
  // new track's pattern alone.
  if (!std::isnan(chess.step)) {
    pugi::xml_node element = node.append_child("chess");
    io::Xml::write_attr(element, "step", chess.step);
    io::Xml::write_attr(element, "x", chess.x);
    io::Xml::write_attr(element, "w", chess.w);
  }
  pugi::xml_node marks = node.append_child("marks");
  for (const BodyRullerMark& mark : track.marks().rows) {
    pugi::xml_node element = marks.append_child("mark");
    io::Xml::write_attr(element, "step", mark.step);
    io::Xml::write_attr(element, "size", mark.size);
    if (mark.t) io::Xml::write_attr(element, "t", 1);
  }
}

std::unique_ptr<BodyRuller> Xml::read_body_ruller(const pugi::xml_node& node)
{
  auto track = new_track<BodyRuller>(node);
  if (const pugi::xml_node element = node.child("chess")) {
    // Missing attributes fall back to the defaults of a fresh Chess, not to the pattern the track
    // already has.
    BodyRuller::Chess chess;
    chess.step = io::Xml::read_attr(element, "step", chess.step);
    chess.x = io::Xml::read_attr(element, "x", chess.x);
    chess.w = io::Xml::read_attr(element, "w", chess.w);
    track->set_chess(chess);
  }
  // The marks are built from scratch and replace the track's whole set at the end. Rows the new
  // track came with do not survive, and a missing "marks" element leaves it with none.
  BodyRullerMarks marks;
  marks.set_font(read_font(node, marks.font()));
  for (const pugi::xml_node& element : node.child("marks").children("mark")) {
    BodyRullerMark mark;
    // A mark without these attributes gets step 10 and size 3, since there is no earlier mark to
    // take them from.
    mark.step = io::Xml::read_attr(element, "step", 10.0);
    mark.size = io::Xml::read_attr(element, "size", 3.0);
    mark.t = read_flag(element, "t", false);
    marks.rows.push_back(mark);
  }
  track->marks() = marks;
  return track;
}

void Xml::write_body_curves(pugi::xml_node node, const BodyCurves& track)
{
  start_track(node, BlockType::BodyCurves, track);
  write_body_ranges(node, track, RangesOfCurves);
  write_font(node, track.ruller_style().font);
  io::Xml::write_attr(node.append_child("ruller"), "step", track.ruller_style().step);
  // An empty grid, curve list or mark list leaves no element behind, and the reader's loops over
  // missing children simply run zero times.
  if (!track.grid().empty()) gx::Xml::write_grid(node.append_child("grid"), track.grid());
  if (!track.curves().empty()) {
    pugi::xml_node data = node.append_child("data");
    for (const curve::Curve& curve : track.curves()) write_curve(data.append_child("curve"), curve);
  }
  if (!track.marks().empty()) {
    pugi::xml_node marks = node.append_child("marks");
    for (const DepthMark& mark : track.marks()) write_depth_mark(marks.append_child("mark"), mark);
  }
}

// When samples is given, it holds series parsed earlier by read_samples_ahead. A series whose step
// matches is moved out and erased, so it serves one reading only; otherwise the values are parsed
// from the text here.
std::unique_ptr<BodyCurves> Xml::read_body_curves(const pugi::xml_node& node, bool with_data,
                                                  Samples* samples)
{
  auto track = new_track<BodyCurves>(node);
  // The ranges are skipped altogether without data, while the other kinds call read_body_ranges
  // either way and pass the flag on.
  if (with_data) read_body_ranges(node, *track, true, RangesOfCurves);
  BodyCurves::RullerStyle& style = track->ruller_style();
  style.font = read_font(node, style.font);
  // The step is kept as a signed 32-bit number, so the limit stops the cast below from turning it
  // negative: 3000000000 gives the default of 20.
  constexpr auto MaxStep = std::uint32_t(std::numeric_limits<std::int32_t>::max());
  style.step = std::int32_t(read_unsigned(node.child("ruller"), "step", 20, MaxStep));
  track->grid() = gx::Xml::read_grid(node.child("grid"));
  // Up to here come the settings that are read in both cases; curves and depth marks count as
  // data.
  if (!with_data) return track;
  // read_curve throws for a curve of unknown type or with unusable depths, and nothing here
  // catches it, so one such curve ends the reading of the whole track. release() gives up the
  // pointer's ownership to the track's list.
  for (const pugi::xml_node& element : node.child("data").children("curve"))
    track->curves().push_back(read_curve(element, samples).release());
  for (const pugi::xml_node& element : node.child("marks").children("mark"))
    track->marks().push_back(read_depth_mark(element));
  return track;
}

}  // namespace krb::fmt
