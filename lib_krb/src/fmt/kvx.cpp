// Reading kvx layouts: the container, the curve list with its data streams, the values and
// the page trees.
#include <krb/fmt/kvx.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <pugixml.hpp>

#include <io/error.h>
#include <io/storage.h>
#include <io/str.h>
#include <io/translator.h>
#include <io/xml.h>

#include <krb/block/block.h>

namespace krb::fmt {

namespace {

std::wstring text_of(const pugi::xml_node& node, const char* name)
{
  return io::Xml::read_text(node, name);
}

double number_of(const pugi::xml_node& node, const char* name, double fallback)
{
  return io::Str::to_double(text_of(node, name), fallback);
}

int int_of(const pugi::xml_node& node, const char* name, int fallback)
{
  return io::Str::to_int(text_of(node, name), fallback);
}

// Only the exact spelling True counts; "true" or "1" reads as false.
bool flag_of(const pugi::xml_node& node, const char* name)
{
  return text_of(node, name) == L"True";
}

// The low byte of a number truncated toward zero, as a two's-complement integer would have
// it; NaN and values too large for any integer give what their digits give (0).
std::uint8_t low_byte(double v)
{
  if (!std::isfinite(v)) return 0;
  // fmod keeps the sign of its first operand, hence the correction below: -1 becomes 255, while
  // 300.7 is cut to 300 and gives 44.
  double r = std::fmod(std::trunc(v), 256.0);
  if (r < 0) r += 256;
  return static_cast<std::uint8_t>(r);
}

// A missing channel falls back to 0, so an absent colour element reads as black.
gx::Color read_rgb(const pugi::xml_node& node)
{
  return gx::Color(low_byte(io::Xml::read_attr(node, "R", 0.0)),
                   low_byte(io::Xml::read_attr(node, "G", 0.0)),
                   low_byte(io::Xml::read_attr(node, "B", 0.0)));
}

// The defaults go in first: a node without attributes gives a black, solid pen of width 0.3, and
// an unknown style word stays Solid too.
gx::Pen read_pen(const pugi::xml_node& node)
{
  gx::Pen pen{gx::Color::BLACK, io::Xml::read_attr(node, "Width", 0.3), gx::Pen::Solid};
  pen.color = gx::Color::from_string(io::Xml::read_attr(node, "Color", L""), gx::Color::BLACK);
  const std::wstring style = io::Xml::read_attr(node, "Style", L"");
  if (style == L"Dash")
    pen.style = gx::Pen::Dash;
  else if (style == L"Dot")
    pen.style = gx::Pen::Dot;
  else if (style == L"DashDot")
    pen.style = gx::Pen::DashDot;
  return pen;
}

// Serves both axes with one code: 1 is the middle, 2 the far side, and 0 takes whatever word is
// left, the empty one included.
std::int32_t read_align(const std::wstring& word)
{
  if (word == L"Center") return 1;
  if (word == L"Bottom" || word == L"Right") return 2;
  return 0;
}

// {Min, Max} of the "Range" child; NaN where missing.
gx::Range read_range(const pugi::xml_node& node)
{
  const pugi::xml_node range = node.child("Range");
  return {io::Xml::read_attr(range, "Min", gx::NaN), io::Xml::read_attr(range, "Max", gx::NaN)};
}

// Samples of a curve from min to max at step, but never more than the data stream holds:
// a garbled range must not allocate more than the file brought.
std::size_t sample_count(const gx::Range& range, double step, std::size_t bytes)
{
  // Integer division drops a trailing partial sample: 10 bytes hold 2.
  const std::size_t held = bytes / sizeof(float);
  // std::round rounds halves away from zero.
  const double n = std::round((range.max - range.min) / step) + 1;
  // Written as a negation so that NaN is caught along with negative counts. Both, and infinity,
  // must go before the cast below, which is undefined for values size_t cannot hold.
  if (!(n >= 0) || !std::isfinite(n)) return 0;
  // From 100 to 101 at step 0.2 the count is round(5) + 1 = 6; a stream of 16 bytes holds 4, so
  // the result is 4.
  return n < static_cast<double>(held) ? static_cast<std::size_t>(n) : held;
}

// Fills data with n samples stored with the low byte first, whatever the byte order of the
// machine.
void read_floats(const io::Stream& stream, std::size_t n, std::vector<float>& data)
{
  static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4,
                "kvx samples are IEEE 754 single precision");
  // Samples that the stream fails to deliver keep this NaN, so a short read leaves gaps and not
  // zeros.
  data.assign(n, std::numeric_limits<float>::quiet_NaN());
  std::vector<unsigned char> bytes(n * 4);
  const std::size_t got = stream.read(bytes.data(), bytes.size()) / 4;
  for (std::size_t i = 0; i < got; ++i) {
    const unsigned char* b = &bytes[i * 4];
    // The bytes 00 00 80 3F make the word 0x3F800000, which is 1.0.
    const std::uint32_t word = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                               std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    // Copying the bits avoids reading an integer through a float pointer, which the aliasing rules
    // forbid.
    std::memcpy(&data[i], &word, 4);
  }
}

// The curve of one "Curve" element; null when its range is not valid or its step is not a
// positive number (no sample count exists for it). Every curve may name the same data stream:
// samples counts against one budget for the whole layout, so that curves cannot multiply
// a stream past what a load may read.
std::unique_ptr<Kvx::Curve> read_curve(const pugi::xml_node& node, const io::Storage& storage,
                                       std::size_t& budget, const std::wstring& path)
{
  auto curve = std::make_unique<Kvx::Curve>();
  curve->name = text_of(node, "Name");
  curve->alias = text_of(node, "Alias");
  curve->dimension = text_of(node, "Dimension");
  // NaN marks a missing step, which the check further down then refuses.
  curve->step = number_of(node, "Step", gx::NaN);
  const std::wstring status = text_of(node, "Status");
  curve->status = status == L"Control" ? 1 : status == L"Print" ? 2 : 0;
  curve->id = int_of(node, "ID", 0);
  curve->color = read_rgb(node.child("Color"));
  // NaN here means that the curve has no fill: set_view sets no brushes for it.
  curve->fill_value = number_of(node, "Fill_value", gx::NaN);
  curve->fill_lo = read_rgb(node.child("Fill_LoColor"));
  curve->fill_hi = read_rgb(node.child("Fill_HiColor"));
  const gx::Range range = read_range(node);
  // The negated comparison refuses a NaN step as well as zero and negative ones. An infinite step
  // needs its own test, because it would pass as a curve of one sample.
  if (!range.valid() || !(curve->step > 0) || !std::isfinite(curve->step)) return nullptr;
  // A curve whose stream is not found is still returned, with no samples; to_diagramm copes with
  // that.
  if (const io::Stream* data = storage.find_stream(text_of(node, "Data"))) {
    curve->start = range.min;
    const std::size_t n = sample_count(range, curve->step, data->size());
    // Must come before the subtraction, since the unsigned budget would wrap round to a huge
    // value, and before read_floats allocates.
    if (n > budget) throw io::Error(io::Translator::tr("Layout '%s' holds too many samples"), path);
    budget -= n;
    read_floats(*data, n, curve->data);
  }
  return curve;
}

// Declared ahead because read_common and read_block call each other, one level deeper for each
// generation of children.
std::unique_ptr<Kvx::Block> read_block(const pugi::xml_node& node, const Kvx& owner, int depth);

void read_common(Kvx::Block& block, const pugi::xml_node& node, int depth)
{
  // Without this element the block keeps the bounds it was constructed with; with it, a missing
  // attribute becomes NaN.
  if (const pugi::xml_node bounds = node.child("Bounds")) {
    block.bounds = {io::Xml::read_attr(bounds, "X", gx::NaN),
                    io::Xml::read_attr(bounds, "Y", gx::NaN),
                    io::Xml::read_attr(bounds, "Width", gx::NaN),
                    io::Xml::read_attr(bounds, "Height", gx::NaN)};
  }
  block.pen = read_pen(node.child("Pen"));
  // Goes over all child elements, so Bounds, Pen and the like are tried as blocks too; read_block
  // answers null for them and they are passed over.
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    // The child list takes over the released pointer.
    if (auto kid = read_block(child, *block.owner, depth + 1)) block.push_back(kid.release());
  }
}

void read_text_box(Kvx::TextBlock& block, const pugi::xml_node& node)
{
  block.text = text_of(node, "Text");
  block.border = flag_of(node, "Border");
  if (const pugi::xml_node format = node.child("Format")) {
    block.font.align.x = read_align(io::Xml::read_attr(format, "Horz", L""));
    block.font.align.y = read_align(io::Xml::read_attr(format, "Vert", L""));
  }
  // A Font element without a Size sets 12, whereas a missing element leaves the block's font name
  // and size alone.
  if (const pugi::xml_node font = node.child("Font")) {
    block.font.name = io::Xml::read_attr(font, "Name", L"");
    block.font.size = io::Xml::read_attr(font, "Size", 12.0);
  }
}

void read_curves(Kvx::CurvesBlock& block, const pugi::xml_node& node)
{
  // A scale below 1 has no depth axis and would divide the gridline step by zero.
  block.scale = int_of(node, "Scale", 200);
  if (block.scale < 1) block.scale = 200;
  block.left_margin = number_of(node, "LeftMargin", 0);
  const int h = int_of(node, "HorzLinesStep", 0);
  const int v = int_of(node, "VertLinesStep", 0);
  if (h > 0) {
    // Multiplied in 64 bits, as h * 1000 overflows an int from 2147484 on; the result is capped to
    // fit the gridline's 32 bits. A step of 10 at scale 200 gives 50.
    const std::int64_t step = std::int64_t(h) * 1000 / block.scale;
    block.grid.emplace_back(gx::Gridline::HORIZONTAL,
                            static_cast<std::uint32_t>(std::min<std::int64_t>(step, UINT32_MAX)),
                            read_pen(node.child("HorzLines")));
  }
  if (v > 0)
    block.grid.emplace_back(gx::Gridline::VERTICAL, static_cast<std::uint32_t>(v),
                            read_pen(node.child("VertLines")));
  // With both ends given, the range must ascend: 500 to 500 becomes EMPTY just as 600 to 500 does.
  // A range with one NaN end is kept as it is.
  block.range = read_range(node);
  if (!std::isnan(block.range.min) && !std::isnan(block.range.max) &&
      !(block.range.min < block.range.max))
    block.range = gx::Range::EMPTY;
}

// Whether text is a whole number (two fallbacks agree only on a number); stores it in value.
bool read_int(const std::wstring& text, int& value)
{
  // "abc" gives 0 here and 1 below, so it is refused; "0" gives 0 both times and passes. After a
  // refusal value holds 0 and means nothing.
  value = io::Str::to_int(text, 0);
  return value == io::Str::to_int(text, 1);
}

void read_curve_block(Kvx::CurveBlock& block, const pugi::xml_node& node)
{
  // An id that is not a number names no curve.
  int id = 0;
  // Points into the owner's curve list, so the curves must be loaded already and must outlive this
  // block. An unknown id leaves null, and the conversion then skips the block.
  if (read_int(text_of(node, "ID"), id)) block.curve = block.owner->find_curve(id);
  // A number in this element, unlike the Dimension of a Curve element, which is the text of its
  // unit.
  block.value_scale = number_of(node, "Dimension", 10);
  block.log_base = int_of(node, "LogBase", 0);
}

std::unique_ptr<Kvx::Block> read_block(const pugi::xml_node& node, const Kvx& owner, int depth)
{
  // The root has depth 0, so a block at MaxDepth itself is still accepted. The limit keeps a
  // garbled file from exhausting the stack through recursion.
  if (depth > Kvx::MaxDepth)
    throw io::Error(io::Translator::tr("Layout blocks are nested deeper than %d levels"),
                    static_cast<long long>(Kvx::MaxDepth));
  const std::string_view name = node.name();
  std::unique_ptr<Kvx::Block> block;
  if (name == "PAGE") {
    auto page = std::make_unique<Kvx::PageBlock>(owner);
    page->path = owner.path;
    page->name = text_of(node, "Name");
    block = std::move(page);
  } else if (name == "HEAD") {
    block = std::make_unique<Kvx::HeadBlock>(owner);
  } else if (name == "TEXTBOX") {
    auto text = std::make_unique<Kvx::TextBlock>(owner);
    read_text_box(*text, node);
    block = std::move(text);
  } else if (name == "CURVES") {
    auto curves = std::make_unique<Kvx::CurvesBlock>(owner);
    read_curves(*curves, node);
    block = std::move(curves);
  } else if (name == "CURVE") {
    auto curve = std::make_unique<Kvx::CurveBlock>(owner);
    read_curve_block(*curve, node);
    block = std::move(curve);
  } else if (name == "CURVESCALE") {
    auto scale = std::make_unique<Kvx::ScaleBlock>(owner);
    scale->step = number_of(node, "Step", 20);
    scale->no_zero = flag_of(node, "NoZero");
    block = std::move(scale);
  } else {
    // The whole subtree is dropped with an unknown element: its children are not looked at.
    return nullptr;
  }
  read_common(*block, node, depth);
  return block;
}

// The root element of an XML stream.
pugi::xml_node parse(pugi::xml_document& doc, const io::Stream& stream)
{
  // The returned node is a handle into doc, so the caller must keep doc alive while it walks the
  // nodes.
  io::Xml::read(doc, stream);
  return doc.document_element();
}

}  // namespace

Kvx::Block::~Block() = default;

Kvx::Kvx(const std::wstring& path_) : path(path_)
{
  io::Storage storage;
  storage.load_kvx(path_);
  load(storage);
}

// Reads from a storage that is already filled; the path is not opened here and serves for messages
// and document names.
Kvx::Kvx(const std::wstring& path_, const io::Storage& storage) : path(path_)
{
  load(storage);
}

Kvx::~Kvx() = default;

void Kvx::load(const io::Storage& storage)
{
  // Curves must come before pages, because the curve blocks of a page look up their curve by id
  // while they are being read.
  load_curves(storage);
  load_values(storage);
  load_pages(storage);
}

void Kvx::load_curves(const io::Storage& storage)
{
  // A layout without this stream is accepted and simply has no curves.
  const io::Stream* stream = storage.find_stream(L"CURVES");
  if (!stream) return;
  pugi::xml_document doc;
  std::size_t budget = MaxSamples;
  for (const pugi::xml_node& node : parse(doc, *stream).children("Curve"))
    if (auto curve = read_curve(node, storage, budget, path)) curves.push_back(curve.release());
}

void Kvx::load_values(const io::Storage& storage)
{
  const io::Stream* stream = storage.find_stream(L"VALUES");
  if (!stream) return;
  pugi::xml_document doc;
  for (const pugi::xml_node& node : parse(doc, *stream).children()) {
    // The element's own name does not matter; the entry is made from its Name and Value
    // attributes.
    if (node.type() != pugi::node_element) continue;
    values.set_value(io::Xml::read_attr(node, "Name", L""), io::Xml::read_attr(node, "Value", L""));
  }
}

void Kvx::load_pages(const io::Storage& storage)
{
  const io::Stream* stream = storage.find_stream(L"PAGES");
  if (!stream) return;
  pugi::xml_document doc;
  for (const pugi::xml_node& node : parse(doc, *stream).children("Page")) {
    // The text of a Page element is the name of another stream, which holds the page's own XML. An
    // entry whose stream is not found is skipped.
    const io::Stream* page_stream = storage.find_stream(io::Xml::text(node));
    if (!page_stream) continue;
    if (auto page = load_page(*page_stream)) pages.push_back(page.release());
  }
}

std::unique_ptr<Kvx::PageBlock> Kvx::load_page(const io::Stream& stream) const
{
  pugi::xml_document doc;
  std::unique_ptr<Block> block = read_block(parse(doc, stream), *this, 0);
  // Catches both an unknown root, where the block is null, and a root of another kind, which is
  // freed on return.
  if (!dynamic_cast<PageBlock*>(block.get())) return nullptr;
  return std::unique_ptr<PageBlock>(static_cast<PageBlock*>(block.release()));
}

const Kvx::Curve* Kvx::find_curve(int id) const
{
  // With duplicate ids the first curve in the list wins.
  for (const Curve& curve : curves)
    if (curve.id == id) return &curve;
  return nullptr;
}

}  // namespace krb::fmt
