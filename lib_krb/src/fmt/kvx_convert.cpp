// Turning kvx layout blocks into blocks of the document model, and kvx curves into curves.
#include <krb/fmt/kvx.h>

#include <cmath>
#include <limits>

#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_ruller.h>
#include <krb/block/header.h>
#include <krb/curve/kinds.h>
#include <krb/curve/ruller.h>
#include <krb/document/document.h>

namespace krb::fmt {

namespace {

// The bounds of the layout block, then its children's conversions in order; kinds without
// a counterpart add nothing.
void convert_children(const Kvx::Block& from, krb::Block& to)
{
  // Recursion runs through convert, which calls back here for the kinds that hold child blocks.
  to.set_bounds(from.bounds);
  for (const Kvx::Block& child : from)
    if (std::unique_ptr<krb::Block> block = child.convert()) to.append(std::move(block));
}

// Looks at direct children and not at deeper levels; null when there is none of that kind.
template <class Kind>
const Kind* first_child(const Kvx::Block& block)
{
  for (const Kvx::Block& child : block)
    if (auto* found = dynamic_cast<const Kind*>(&child)) return found;
  return nullptr;
}

std::unique_ptr<curve::Ruller> make_ruller(const Kvx::ScaleBlock& scale)
{
  std::unique_ptr<curve::Ruller> ruller;
  if (scale.no_zero) {
    ruller = std::make_unique<curve::NoZeroRuller>();
  } else {
    auto classic = std::make_unique<curve::ClassicRuller>();
    // A step of 0 counts no marks: the default marks stay.
    const double n = std::trunc(scale.bounds.w / scale.step);
    // A width of 100 at step 30 gives 3 marks. NaN bounds fail the first test, and the infinity
    // from a zero step fails the second. The cap keeps the cast within 32 bits.
    if (n > 0 && std::isfinite(n))
      classic->set_marks({0, n < std::numeric_limits<std::int32_t>::max()
                                 ? static_cast<std::int32_t>(n)
                                 : std::numeric_limits<std::int32_t>::max()});
    ruller = std::move(classic);
  }
  ruller->set_step(scale.step);
  ruller->set_position({scale.bounds.x, scale.bounds.y});
  return ruller;
}

// The curve of one curve block, dx from the block's x to the track's left edge; null when
// the block names no curve.
std::unique_ptr<curve::SDiagramm> convert_curve(const Kvx::CurveBlock& block, double dx)
{
  // Happens when the ID was not a number or matched no curve of the layout.
  if (!block.curve) return nullptr;
  std::unique_ptr<curve::SDiagramm> c = block.curve->to_diagramm();
  // Must precede set_pen: set_view writes the curve's own colour into the pen and would undo the
  // block's.
  block.curve->set_view(*c);
  // The block's pen wins over the curve's colour.
  c->set_pen(block.pen);
  // With a left margin of 20, dx is -20 and a block at x 50 lands at 30 within the track.
  c->set_position(block.bounds.x + dx);
  c->value_scaler().set_scale(static_cast<float>(block.value_scale));
  c->value_scaler().set_log_base(block.log_base);
  if (const auto* scale = first_child<Kvx::ScaleBlock>(block)) c->set_ruller(make_ruller(*scale));
  // The text box lends the label its position; its text is not used.
  if (const auto* label = first_child<Kvx::TextBlock>(block))
    c->label().set_position({label->bounds.x, label->bounds.y});
  return c;
}

}  // namespace

// The result is named by the alias, not by the name.
std::unique_ptr<curve::SDiagramm> Kvx::Curve::to_diagramm() const
{
  auto curve = std::make_unique<curve::SDiagramm>(alias, step);
  // Besides giving an empty curve, this guards data[0] and the size minus one below, which would
  // wrap round at zero.
  if (data.empty()) return curve;
  gx::SDiagrammData& series = curve->edit_data();
  series.add(start, data[0]);
  // Three samples from 1000 at step 0.5 span 1000 to 1001, hence the size minus one.
  series.resize({start, start + static_cast<double>(data.size() - 1) * step});
  // Rounding in the series may give it another length than data; the smaller one keeps both
  // indexes in range.
  const std::size_t n = std::min(series.size(), data.size());
  for (std::size_t i = 0; i < n; ++i) series[i] = data[i];
  return curve;
}

void Kvx::Curve::set_view(curve::SDiagramm& curve) const
{
  curve.set_unit(dimension);
  // Works on a copy of the present pen so that its width and style survive the change of colour.
  gx::Pen pen = curve.pen();
  pen.color = color;
  curve.set_pen(pen);
  curve.set_fill_value(fill_value);
  if (std::isnan(fill_value)) return;
  // White stands for no fill on that side.
  auto brush = [](const gx::Color& c) { return gx::Brush(c, c == gx::Color::WHITE ? 1 : 0); };
  curve.set_lo_brush(brush(fill_lo));
  curve.set_hi_brush(brush(fill_hi));
}

std::unique_ptr<krb::Block> Kvx::PageBlock::convert() const
{
  return create_document();
}

std::unique_ptr<Document> Kvx::PageBlock::create_document() const
{
  auto doc = std::make_unique<Document>();
  convert_children(*this, *doc);
  doc->values() = owner->values;
  // Runs after the blocks and the values are in, so that it sees both.
  doc->update();
  // Page "Main" of "a.kvx" is named "a.kvx-Main".
  doc->set_name(owner->path + L"-" + name);
  return doc;
}

std::unique_ptr<krb::Block> Kvx::HeadBlock::convert() const
{
  auto header = std::make_unique<Header>();
  convert_children(*this, *header);
  header->set_min_size({bounds.w, bounds.h});
  return header;
}

std::unique_ptr<krb::Block> Kvx::TextBlock::convert() const
{
  auto block = std::make_unique<HeaderText>();
  convert_children(*this, *block);
  block->set_text(text);
  block->set_border(border);
  block->formated().font = font;
  // Comes after the font is assigned, so that it works with the new one.
  block->formated().update();
  return block;
}

// Does not go through convert_children: the body gets a ruler as wide as the left margin, then the
// track with the remaining width, and children other than curve blocks are ignored.
std::unique_ptr<krb::Block> Kvx::CurvesBlock::convert() const
{
  auto body = std::make_unique<Body>();
  body->set_scale(scale);
  body->set_depth(range);
  auto ruller = std::make_unique<BodyRuller>();
  ruller->set_size(left_margin);
  body->append(std::move(ruller));
  auto curves = std::make_unique<BodyCurves>();
  // Bounds 200 wide with a margin of 20 leave 180 for the curves.
  curves->set_size(bounds.w - left_margin);
  curves->grid() = grid;
  for (const Kvx::Block& child : *this) {
    const auto* curve = dynamic_cast<const CurveBlock*>(&child);
    if (!curve) continue;
    if (auto c = convert_curve(*curve, -left_margin)) curves->curves().push_back(c.release());
  }
  body->append(std::move(curves));
  return body;
}

// A curve block becomes a curve inside its track, made by convert_curve, and not a block of its
// own; placed elsewhere it adds nothing.
std::unique_ptr<krb::Block> Kvx::CurveBlock::convert() const
{
  return nullptr;
}

// convert_curve turns the first scale of a curve block into that curve's ruler, so no block is
// made here.
std::unique_ptr<krb::Block> Kvx::ScaleBlock::convert() const
{
  return nullptr;
}

}  // namespace krb::fmt
