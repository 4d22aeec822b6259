// Every payload of interval tracks copies what it holds, reports its minimum extent, and a copy
// starts attached to no range or edge.

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include <krb/range/curve_range.h>
#include <krb/range/payloads.h>
#include <krb/range/rock_range.h>
#include <krb/range/text_range.h>

namespace {

using gx::floating::EdgeData;
using gx::floating::RangeData;

// One row of the table: how to make a payload, the minimum extent expected of it, and how to
// compare it with its clone.
struct RangeCase {
  const char* kind;
  // Returns an object made with new, which the test hands to a chain of ranges. The test itself
  // deletes just the clone.
  std::function<RangeData*()> make;
  // Expected of the original and the clone alike. It is 1.0 where the row sets nothing, and 2.5 or
  // 3 where it calls set_min_size(), which shows that a changed value is copied too.
  double minsize;
  // Compares what a clone must have copied.
  std::function<void(const RangeData& original, const RangeData& copy)> same;
};

// A cast to a reference throws std::bad_cast on a wrong type, where a pointer cast would give
// null, so a clone of another class fails its case.
template <class T>
const T& as(const RangeData& d)
{
  return dynamic_cast<const T&>(d);
}

RangeData* text_range()
{
  auto* t = new krb::TextRange;
  t->set_text(L"laid out");
  return t;
}

}  // namespace

// Each original is put into a chain before it is cloned, so the copy has an attachment that it
// must not take over.
TEST(PayloadCopy, EveryRangePayload)
{
  const RangeCase cases[] = {
      {"colour", [] { return new krb::ColorRange(gx::Color::RED); }, 1.0,
       [](const RangeData& a, const RangeData& b) {
         EXPECT_EQ(as<krb::ColorRange>(a).color(), as<krb::ColorRange>(b).color());
       }},
      {"dots", [] { return new krb::DotsRange; }, 1.0, [](const RangeData&, const RangeData&) {}},
      {"table row",
       [] {
         auto* row = new krb::TableRowRange({krb::ColorCell(L"a"), krb::ColorCell(L"b")});
         row->set_min_size(2.5);
         return row;
       },
       2.5,
       [](const RangeData& a, const RangeData& b) {
         EXPECT_EQ(as<krb::TableRowRange>(a).cells(), as<krb::TableRowRange>(b).cells());
       }},
      {"curve statistics",
       [] {
         auto* c = new krb::CurveRange;
         c->set_curve_name(L"GR");
         c->set_offset({3, 4});
         c->title().text = L"mean";
         // The text is assigned as a plain field, so update() is called before the clone is made.
         // The title's size is compared along with its text.
         c->title().update();
         return c;
       },
       1.0,
       [](const RangeData& a, const RangeData& b) {
         const auto& x = as<krb::CurveRange>(a);
         const auto& y = as<krb::CurveRange>(b);
         EXPECT_EQ(x.curve_name(), y.curve_name());
         EXPECT_EQ(x.offset(), y.offset());
         EXPECT_EQ(x.title().text, y.title().text);
         EXPECT_EQ(x.title().size, y.title().size);
       }},
      {"rock",
       [] {
         auto* r = new krb::RockRange;
         r->layers().append(krb::rock::Layer(L"sand", true));
         r->set_min_size(3);
         return r;
       },
       3.0,
       [](const RangeData& a, const RangeData& b) {
         const auto& x = as<krb::RockRange>(a).layers();
         const auto& y = as<krb::RockRange>(b).layers();
         // ASSERT leaves this lambda when the counts differ, so the first layer is not looked at
         // in a copy that lost it.
         ASSERT_EQ(x.size(), y.size());
         EXPECT_EQ(y.begin()->name(), L"sand");
         // The layer was made from a name and has no glyph, and the copy must not gain one.
         EXPECT_EQ(y.begin()->glyph(), nullptr);
       }},
      {"rock level",
       [] {
         krb::rock::Layout layout;
         layout.push_back({1, 2});
         return new krb::RockLevelRange(layout);
       },
       1.0,
       [](const RangeData& a, const RangeData& b) {
         EXPECT_EQ(as<krb::RockLevelRange>(a).layout(), as<krb::RockLevelRange>(b).layout());
       }},
      {"text", text_range, 1.0,
       [](const RangeData& a, const RangeData& b) {
         EXPECT_EQ(as<krb::TextRange>(a).text().text, as<krb::TextRange>(b).text().text);
         EXPECT_EQ(as<krb::TextRange>(a).text().size, as<krb::TextRange>(b).text().size);
         EXPECT_EQ(as<krb::TextRange>(a).text().rows.size(),
                   as<krb::TextRange>(b).text().rows.size());
       }},
      {"smart text",
       [] {
         auto* s = new krb::SmartTextRange({L"{a}", L"b"}, true);
         krb::SmartTextRange::Options o;
         o.prefix = L"P";
         s->set_options(o);
         // Called before the clone is made, so the comparison covers the resulting text and not
         // just the lines and options it depends on.
         s->update_text({1, 2});
         return s;
       },
       1.0,
       [](const RangeData& a, const RangeData& b) {
         const auto& x = as<krb::SmartTextRange>(a);
         const auto& y = as<krb::SmartTextRange>(b);
         EXPECT_EQ(x.lines(), y.lines());
         EXPECT_EQ(x.options().prefix, y.options().prefix);
         EXPECT_EQ(x.text().text, y.text().text);
       }},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.kind);
    gx::floating::Ranges chain;
    RangeData* original = c.make();
    chain.insert({0, 10}, gx::Range::EMPTY, original);
    // Without this the null range of the copy would prove nothing, as the original might have had
    // none either.
    ASSERT_NE(original->range(), nullptr);
    // Reset right before the clone, so that layouts done while making the original are not
    // counted.
    gx::gui::FormatedText::reset_layout_count();
    std::unique_ptr<RangeData> copy(original->clone());
    EXPECT_EQ(gx::gui::FormatedText::layout_count(), 0u);  // laid-out texts are copied
    // Compares the dynamic types. A derived payload that inherits clone() from its base would
    // yield a base object, and this line catches it.
    EXPECT_EQ(typeid(*copy), typeid(*original));
    EXPECT_EQ(copy->range(), nullptr);
    EXPECT_DOUBLE_EQ(copy->minsize(), c.minsize);
    // Cloning must leave the original as it was.
    EXPECT_DOUBLE_EQ(original->minsize(), c.minsize);
    c.same(*original, *copy);
  }
}

TEST(PayloadCopy, EveryEdgePayload)
{
  gx::floating::Ranges chain;
  // The range gets no payload, since the test needs only the two edges that it creates.
  chain.insert({0, 10}, gx::Range::EMPTY, nullptr);
  auto* pen = new krb::PenEdge(gx::Pen{gx::Color::BLUE, 0.7, gx::Pen::Dot});
  // The edge is given the same pointer that the test keeps, so the clone can be compared with the
  // original afterwards.
  chain.first_edge()->set(pen);
  auto* text = new krb::TextEdge;
  text->set_text(L"top");
  chain.last_edge()->set(text);

  std::unique_ptr<EdgeData> pen_copy(pen->clone());
  EXPECT_EQ(pen_copy->edge(), nullptr);
  EXPECT_EQ(dynamic_cast<krb::PenEdge&>(*pen_copy).pen(), pen->pen());

  // Counted from here because set_text() above may lay the text out, while the clone must take
  // over the finished layout.
  gx::gui::FormatedText::reset_layout_count();
  std::unique_ptr<EdgeData> text_copy(text->clone());
  EXPECT_EQ(gx::gui::FormatedText::layout_count(), 0u);
  EXPECT_EQ(text_copy->edge(), nullptr);
  EXPECT_EQ(dynamic_cast<krb::TextEdge&>(*text_copy).text().text, L"top");
  EXPECT_EQ(dynamic_cast<krb::TextEdge&>(*text_copy).text().size, text->text().size);
}
