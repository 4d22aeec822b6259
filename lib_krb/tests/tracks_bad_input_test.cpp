// Values of the tracks and groups as a damaged file may give them: the document lays out and
// distributes without crash or hang.

#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include <krb/range/payloads.h>
#include <krb/range/text_range.h>

#include "block_samples.h"

using samples::add;

TEST(TracksBadInput, LayOutWithoutCrashOrHang)
{
  const double nan = gx::NaN;
  const double inf = std::numeric_limits<double>::infinity();
  // NaN fails every ordered comparison, so it slips past checks such as v < 0; 1e300 is finite but
  // overflows to infinity once squared.
  const double values[] = {nan, inf, -inf, -5, 0, 1e300};
  for (const double v : values) {
    // Failures inside the loop name the value that caused them.
    SCOPED_TRACE(v);
    krb::Document doc;
    auto& header = add<krb::Header>(doc);
    auto& group = add<krb::HeaderGroup>(header, L"caption", krb::HeaderGroup::Mode(-3));
    group.set_gap(v);
    add<krb::HeaderGroup>(group, L"inner", krb::HeaderGroup::Vertical).set_gap(v);
    auto& legend = add<krb::HeaderLegend>(header);
    legend.set_gap(v);
    legend.set_icon_size({v, v});
    auto& body = add<krb::Body>(doc);
    auto& ruller = add<krb::BodyRuller>(body);
    ruller.set_size(v);
    ruller.set_chess({v, v, v});
    auto& table = add<krb::BodyTable>(body);
    table.cols().sizes = {v, 10};
    table.cols().default_size = v;
    // The largest index lies far beyond the two columns, and adding 1 to it wraps round to 0.
    table.set_col(std::numeric_limits<std::uint32_t>::max());
    // Wildcards side by side match the same text in many ways, which can make a backtracking
    // matcher very slow.
    table.set_chess_mask(L"**?*?**");
    gx::Font font;
    font.size = v;
    table.set_font(font);
    table.ranges().insert({0, 1}, gx::Range::EMPTY, new krb::TableRowRange);
    table.ranges().insert({1, 2}, gx::Range::EMPTY, new krb::TableRowRange);
    add<krb::BodyColors>(table);
    auto& text = add<krb::BodyText>(body);
    text.set_font(font);
    text.set_wrap(true);
    text.set_edge_width(v);
    // Braces unclosed, closed before they open and doubled go through the description's bracket
    // handling, and the options set below add more as prefix and suffix.
    auto* smart = new krb::SmartTextRange({L"{", L"}}{{", L"a {b c"}, true);
    text.ranges().insert({0, 1}, gx::Range::EMPTY, smart);
    text.ranges().insert({1, 2}, gx::Range::EMPTY, new krb::TextRange);
    text.set_smart_options({L"{", L"}", L"", true});
    auto& graphics = add<krb::BodyGraphics>(body);
    graphics.add_line({v, v}, {v, 1}, gx::Pen::Solid);
    graphics.add_line({v, 1}, {v, v}, gx::Pen::Solid);
    graphics.add_rect({v, v, v, v});
    graphics.add_text({v, v}, v, L"t");
    graphics.add_arrow({v, 0}, {0, v});
    doc.update();
    // The second update starts from the sizes and positions the first one left, so bad results are
    // fed back in.
    doc.update();
    // Distributing comes after the layout, as it works on ranges that already went through the bad
    // fonts and widths.
    table.distribute();
    text.distribute();
    // No sizes are checked: getting this far is most of the test, and the chain must still hold
    // its ranges.
    EXPECT_TRUE(text.ranges().first_range() != nullptr);
  }
}
