// Copies of the tracks and header groups: what each kind carries into its copy, and a
// document holding every kind and every payload copied, its source deleted, laid out and
// walked.

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include <krb/range/curve_range.h>
#include <krb/range/payloads.h>
#include <krb/range/rock_range.h>
#include <krb/range/text_range.h>

#include "block_samples.h"

using samples::add;

namespace {

// The caller owns the copy. The cast is unchecked and relies on clone() returning the same kind as
// the block it is called on.
template <class T>
std::unique_ptr<T> copy_of(const T& block)
{
  return std::unique_ptr<T>(static_cast<T*>(block.clone()));
}

// The kinds of every range and edge payload of a chain, in chain order.
std::vector<std::string> payload_kinds(const gx::floating::Ranges& chain)
{
  // Edges and ranges alternate, and an empty payload is written as "-", so positions stay
  // comparable: one interval with a payload on its range alone gives "-", the kind, "-". The last
  // edge has no next range.
  std::vector<std::string> out;
  for (gx::floating::Iterator<gx::floating::Edge> it(chain.first_edge()); it; ++it) {
    out.push_back(it->data() ? typeid(*it->data()).name() : "-");
    if (it->next_range()) {
      const auto* data = it->next_range()->data();
      out.push_back(data ? typeid(*data).name() : "-");
    }
  }
  return out;
}

// Kind, name, rectangle and payload kinds of every block, depth first.
void describe(const krb::Block& b, std::vector<std::string>& out)
{
  // The name is narrowed character by character, which is enough here because both documents are
  // described the same way.
  std::string line = typeid(b).name();
  line += " " + std::string(b.name().begin(), b.name().end());
  line += " " + std::to_string(b.bounds().x) + "," + std::to_string(b.bounds().y) + "," +
          std::to_string(b.bounds().w) + "," + std::to_string(b.bounds().h);
  if (const auto* ranges = dynamic_cast<const krb::BodyRanges*>(&b))
    for (const std::string& kind : payload_kinds(ranges->ranges())) line += " " + kind;
  out.push_back(line);
  // The parent is written before its children, so a copy with blocks missing, added or reordered
  // gives another list.
  for (const krb::Block& child : b) describe(child, out);
}

}  // namespace

TEST(TracksCopy, EachKindCarriesItsOwnFields)
{
  // A field that a copy forgets would keep its default and fail its check, so a new field of a
  // track needs a value set before the copy and a check after it.
  krb::BodyTable table;
  table.set_column_range({2, 5});
  table.cols().sizes = {7, 8, 9};
  table.set_col(2);
  table.set_chess_mask(L"s*");
  table.set_dots_mask(L"c*");
  auto table_copy = copy_of(table);
  EXPECT_EQ(table_copy->column_range().min, 2);
  EXPECT_EQ(table_copy->column_range().max, 5);
  EXPECT_EQ(table_copy->cols().sizes, table.cols().sizes);
  EXPECT_EQ(table_copy->col(), 2u);
  EXPECT_EQ(table_copy->chess_mask(), L"s*");
  EXPECT_EQ(table_copy->dots_mask(), L"c*");

  krb::BodyText text;
  text.set_wrap(true);
  text.set_smart_options({L"p", L"s", L"d", false});
  auto text_copy = copy_of(text);
  EXPECT_TRUE(text_copy->wrap());
  EXPECT_EQ(text_copy->smart_options().prefix, L"p");
  EXPECT_EQ(text_copy->smart_options().suffix, L"s");
  EXPECT_EQ(text_copy->smart_options().delimiter, L"d");
  EXPECT_FALSE(text_copy->smart_options().show_range);

  krb::BodyRuller ruller;
  // A new ruler has three rows of marks, so two in the copy show that the rows were copied and not
  // built afresh.
  ruller.marks().rows.pop_back();
  ruller.set_chess({1, 2, 3});
  auto ruller_copy = copy_of(ruller);
  EXPECT_EQ(ruller_copy->marks().rows.size(), 2u);
  EXPECT_EQ(ruller_copy->chess().step, 3);

  krb::HeaderLegend legend;
  legend.set_gap(4);
  legend.set_icon_size({3, 4});
  legend.set_border_icon(false);
  gx::Font font;
  // One font object serves both setters; the 7 checked below also shows that the later change to 8
  // does not reach the group font.
  font.size = 7;
  legend.set_group_font(font);
  font.size = 8;
  legend.set_glyph_font(font);
  auto legend_copy = copy_of(legend);
  // The mode is not set above: a legend is horizontal from the start.
  EXPECT_EQ(legend_copy->mode(), krb::HeaderGroup::Horizontal);
  EXPECT_EQ(legend_copy->gap(), 4);
  EXPECT_EQ(legend_copy->icon_size(), (gx::Point2{3, 4}));
  EXPECT_FALSE(legend_copy->border_icon());
  EXPECT_EQ(legend_copy->group_font().size, 7);
  EXPECT_EQ(legend_copy->glyph_font().size, 8);

  krb::BodyGraphics graphics;
  graphics.add_rect({0, 1, 2, 3});
  // The update builds the view from the shapes, so the copy is taken from a block with both
  // filled.
  graphics.update();
  auto graphics_copy = copy_of(graphics);
  EXPECT_EQ(graphics_copy->shapes().size(), 1u);
  EXPECT_EQ(graphics_copy->view().size(), 1u);
  // Only the copy moves. Its scaler must follow its own bounds: x 1 in a track starting at 40
  // lands at 41, which a scaler still tied to the source would miss.
  graphics_copy->set_bounds({40, 0, 20, 100});
  EXPECT_EQ(graphics_copy->shape_scaler().to_global(gx::Point2{1, 0}).x, 41);
}

TEST(TracksCopy, EveryKindAndPayloadCopiesWithoutItsSource)
{
  auto source = samples::every_kind();
  // The indexes and unchecked casts below depend on the order in which every_kind() adds its
  // blocks: a change there must be followed here, or a cast gives the wrong type.
  krb::Block& body = (*source)[1];
  auto& colors = static_cast<krb::BodyColors&>(body[0]);
  colors.ranges().insert({0, 1}, gx::Range::EMPTY, new krb::DotsRange);
  colors.ranges().insert({1, 2}, gx::Range::EMPTY, new krb::ColorRange(gx::Color::RED));
  auto& curves = static_cast<krb::BodyCurves&>(body[1]);
  auto* stats = new krb::CurveRange;
  stats->set_curve_name(L"GR");
  curves.ranges().insert({0, 5}, gx::Range::EMPTY, stats);
  curves.ranges().first_edge()->set(new krb::PenEdge);
  auto& graphics = static_cast<krb::BodyGraphics&>(body[2]);
  graphics.add_line({0, 1}, {2, 3}, gx::Pen::Dash);
  graphics.add_text({1, 4}, 9, L"note");
  graphics.add_arrow({1, 5}, {2, 6});
  graphics.add_rect({0, 7, 3, 2});
  auto& rock = static_cast<krb::BodyRock&>(body[3]);
  auto* layers = new krb::RockRange;
  layers->layers().append(krb::rock::Layer(L"sand"));
  rock.ranges().insert({20, 30}, gx::Range::EMPTY, layers);
  static_cast<krb::BodyRuller&>(body[4]).set_chess({0, 3, 1});
  auto& table = static_cast<krb::BodyTable&>(body[5]);
  table.ranges().insert({0, 1}, gx::Range::EMPTY,
                        new krb::TableRowRange({krb::ColorCell(L"sand")}));
  // A track inside a track, so the copy has to go deeper than the body's direct children.
  add<krb::BodyColors>(table);
  auto& text = static_cast<krb::BodyText&>(body[6]);
  auto* plain = new krb::TextRange;
  plain->set_text(L"<b>bold</b> text");
  text.ranges().insert({0, 1}, gx::Range::EMPTY, plain);
  text.ranges().insert({1, 2}, gx::Range::EMPTY, new krb::SmartTextRange({L"{a}"}, true));
  auto* edge = new krb::TextEdge;
  edge->set_text(L"top");
  text.ranges().first_edge()->set(edge);
  // The layout has to run before describe(), which records the rectangles.
  source->update();

  std::vector<std::string> expected;
  describe(*source, expected);
  auto copy = std::make_unique<krb::Document>(*source);
  // The source goes before the copy is used, so a pointer left into it would dangle during the
  // update and the walk. The expected lines are plain strings and outlive it.
  source.reset();
  copy->update();
  std::vector<std::string> copied;
  describe(*copy, copied);
  // The copy was laid out anew, so equal lines mean the same rectangles as well as the same kinds
  // and payloads.
  EXPECT_EQ(copied, expected);
  auto walk = samples::Walk<krb::ConstSimpleVisitor, true>();
  copy->accept(walk);
  // describe() writes one line per block, so the const visitor must have seen as many blocks as
  // there are lines.
  EXPECT_EQ(walk.seen.size(), expected.size());
}
