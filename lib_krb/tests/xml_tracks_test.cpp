// The XML of body tracks: what each kind keeps, its defaults, and what a template (read
// without data) leaves out.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <gx/core/xml.h>
#include <io/error.h>
#include <io/xml.h>

#include <krb/fmt/xml.h>
#include <krb/range/rock_range.h>
#include <krb/range/text_range.h>

#include "block_samples.h"
#include "krx_samples.h"

namespace {

using krb::fmt::Xml;

// Checks the attribute's place in the written element, then its value after a round trip, then
// what a track without it gets.
TEST(TrackXml, WidthComesFirstAndDefaultsToTheNewTracks)
{
  krb::BodyRuller ruller;
  ruller.set_size(42);
  pugi::xml_document xml;
  pugi::xml_node node = xml.append_child("b");
  Xml::write(node, ruller);
  // The first attribute is stepped over; size must come directly after it.
  EXPECT_EQ(std::string(node.first_attribute().next_attribute().name()), "size");
  EXPECT_EQ(samples::xml_round_trip<krb::BodyRuller>(ruller)->size(), 42);
  // Compared with a newly made ruller instead of a number, so the test still holds if that default
  // width changes.
  EXPECT_EQ(samples::read_xml_as<krb::BodyRuller>(R"(<b type="body_ruller"/>)")->size(),
            krb::BodyRuller().size());
}

// The first part takes a table through a round trip; the second reads small fragments to pin down
// the defaults and how bad column numbers are treated.
TEST(TrackXml, TableKeepsItsColumnsAndMasks)
{
  krb::BodyTable table;
  // Three columns, so the range 1 to 2 and the column 2 set below are valid indexes counted from
  // 0.
  table.cols() = krb::Sizes({15, 25, 10}, 10);
  table.set_column_range({1, 2});
  table.set_col(2);
  // Empty masks are the delicate case: a track with no chess element reads its chess mask as "*",
  // so an empty one has to be written in a way that does not bring that default back.
  table.set_chess_mask(L"");
  table.set_dots_mask(L"");
  table.set_font(samples::font(L"Courier", 9));
  auto back = samples::xml_round_trip<krb::BodyTable>(table);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->cols().sizes, table.cols().sizes);
  EXPECT_EQ(back->column_range().min, 1);
  EXPECT_EQ(back->column_range().max, 2);
  EXPECT_EQ(back->col(), 2u);
  EXPECT_EQ(back->chess_mask(), L"");
  EXPECT_EQ(back->dots_mask(), L"");
  EXPECT_EQ(back->font(), table.font());

  struct Case {
    std::string chess;
    std::uint32_t col;
    std::wstring chess_mask, dots_mask;
  };
  // The "*" appears only when the chess element is missing; an element without mask attributes
  // gives empty masks. The column drops its fraction, 4.9 to 4, while -1 and 1e20, which do not
  // fit an unsigned 32-bit number, give 0.
  const Case cases[] = {
      {"", 0, L"*", L""},
      {R"(<chess col="3"/>)", 3, L"", L""},
      {R"(<chess col="4.9" chess_mask="S*" dots_mask="C*"/>)", 4, L"S*", L"C*"},
      {R"(<chess col="-1"/>)", 0, L"", L""},
      {R"(<chess col="1e20"/>)", 0, L"", L""},
  };
  for (const Case& c : cases) {
    auto track =
        samples::read_xml_as<krb::BodyTable>(R"(<b type="body_table">)" + c.chess + "</b>");
    ASSERT_TRUE(track);
    EXPECT_EQ(track->col(), c.col) << c.chess;
    EXPECT_EQ(track->chess_mask(), c.chess_mask) << c.chess;
    EXPECT_EQ(track->dots_mask(), c.dots_mask) << c.chess;
  }
}

// Covers the marks and the chess settings, both written from a ruller and read from a fragment
// with gaps in it.
TEST(TrackXml, RullerKeepsItsChessColumnAndMarks)
{
  krb::BodyRuller ruller;
  // The values are step, size and t, in that order, as the checks below show.
  ruller.marks().rows = {{2, 1, false}, {10, 4, true}};
  auto back = samples::xml_round_trip<krb::BodyRuller>(ruller);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->marks().rows.size(), 2u);
  EXPECT_EQ(back->marks().rows[1].step, 10);
  EXPECT_EQ(back->marks().rows[1].size, 4);
  EXPECT_TRUE(back->marks().rows[1].t);
  EXPECT_FALSE(back->marks().rows[0].t);
  // NaN stands for a step that is not set. It needs isnan, since NaN is not equal even to itself.
  EXPECT_TRUE(std::isnan(back->chess().step));

  pugi::xml_document xml;
  pugi::xml_node node = xml.append_child("b");
  Xml::write(node, ruller);
  EXPECT_FALSE(node.child("chess"));  // no step, no column

  // The chess element has no step but keeps its x and w. Of the marks, the bare one takes the
  // defaults of step 10, size 3 and t off; the tick element is passed over, so the mark with step
  // 50 becomes the second row and not the third.
  auto read = samples::read_xml_as<krb::BodyRuller>(
      R"(<b type="body_ruller"><chess x="3" w="2"/><marks><mark/><tick step="5"/>)"
      R"(<mark step="50" size="6" t="1"/></marks></b>)");
  ASSERT_TRUE(read);
  EXPECT_TRUE(std::isnan(read->chess().step));
  EXPECT_EQ(read->chess().x, 3);
  EXPECT_EQ(read->chess().w, 2);
  ASSERT_EQ(read->marks().rows.size(), 2u);
  EXPECT_EQ(read->marks().rows[0].step, 10);
  EXPECT_EQ(read->marks().rows[0].size, 3);
  EXPECT_FALSE(read->marks().rows[0].t);
  EXPECT_TRUE(read->marks().rows[1].t);
  // Defaults fill in a mark that is present; they do not create marks for a ruller that has none.
  auto bare = samples::read_xml_as<krb::BodyRuller>(R"(<b type="body_ruller"/>)");
  EXPECT_TRUE(bare->marks().rows.empty());
}

// Options that were set must survive, and a track without them must read like freshly made
// options.
TEST(TrackXml, TextKeepsItsWrappingAndDescriptionOptions)
{
  krb::BodyText text;
  text.set_wrap(true);
  // The order is prefix, suffix, delimiter and show_range. The last is false because true is the
  // default, which a lost attribute would give back.
  text.set_smart_options({L"[", L"]", L"; ", false});
  auto back = samples::xml_round_trip<krb::BodyText>(text);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->wrap());
  EXPECT_EQ(back->smart_options().prefix, L"[");
  EXPECT_EQ(back->smart_options().suffix, L"]");
  EXPECT_EQ(back->smart_options().delimiter, L"; ");
  EXPECT_FALSE(back->smart_options().show_range);

  auto bare = samples::read_xml_as<krb::BodyText>(R"(<b type="body_text"/>)");
  const krb::SmartTextRange::Options fresh;
  EXPECT_EQ(bare->smart_options().suffix, fresh.suffix);
  EXPECT_EQ(bare->smart_options().delimiter, fresh.delimiter);
  EXPECT_TRUE(bare->smart_options().show_range);
}

// A template keeps every track's look and leaves out its data.
TEST(TrackXml, ReadingWithoutDataLeavesOutTheData)
{
  // One range of type text, shared by the table, the text and the rock track.
  const std::string ranges = R"(<data><r min="10" max="20" type="text"><t>x</t></r></data>)";
  // Holds both kinds of content: the font, the ruller step and the grid belong to the look, while
  // the ranges, the curve and the mark count as data.
  const std::string curves =
      R"(<b type="body_curves" show_edges="false"><ranges><r min="1" max="2" type="curve"/></ranges>)"
      R"(<font size="8"/><ruller step="30"/><grid><line dir="1" step="5"/></grid>)"
      R"(<data><curve name="GR"><data type="ddgm"><p d="1" v="2"/></data></curve></data>)"
      R"(<marks><mark depth="5"/></marks></b>)";
  // The same fragments are read both ways, so with_data is itself the expected answer in many of
  // the checks.
  for (bool with_data : {true, false}) {
    auto table = samples::read_xml_as<krb::BodyTable>(R"(<b type="body_table">)" + ranges + "</b>",
                                                      with_data);
    auto text =
        samples::read_xml_as<krb::BodyText>(R"(<b type="body_text">)" + ranges + "</b>", with_data);
    auto rock = samples::read_xml_as<krb::BodyRock>(
        R"(<b type="body_rock" show_edges="false">)" + ranges + "</b>", with_data);
    auto track = samples::read_xml_as<krb::BodyCurves>(curves, with_data);
    auto graphics = samples::read_xml_as<krb::BodyGraphics>(
        R"(<b type="body_graphics"><pen color="FF0000" w="2"/><font size="7"/>)"
        R"(<data type="rect"><p x="1" y="2" w="3" h="4"/></data></b>)",
        with_data);
    // One assertion covers the five pointers before they are used below.
    ASSERT_TRUE(table && text && rock && track && graphics);
    EXPECT_EQ(table->ranges().first_range() != nullptr, with_data);
    EXPECT_EQ(text->ranges().first_range() != nullptr, with_data);
    EXPECT_EQ(rock->ranges().first_range() != nullptr, with_data);
    EXPECT_FALSE(rock->show_edges());  // a look, read either way
    EXPECT_EQ(track->ranges().first_range() != nullptr, with_data);
    // Unlike the rock track's flag, this one goes with the data: the fragment says false, and a
    // template ignores that and keeps true.
    EXPECT_EQ(track->show_edges(), !with_data);
    EXPECT_EQ(track->curves().size(), with_data ? 1u : 0u);
    // The marks element lies outside the data element, yet a template leaves it out as well.
    EXPECT_EQ(track->marks().size(), with_data ? 1u : 0u);
    EXPECT_EQ(track->ruller_style().font.size, 8);
    EXPECT_EQ(track->ruller_style().step, 30);
    // The grid is part of the look, so its single line is there in both passes.
    EXPECT_EQ(track->grid().size(), 1u);
    EXPECT_EQ(graphics->shapes().size(), with_data ? 1u : 0u);
    EXPECT_EQ(graphics->pen().color, gx::Color::RED);
    EXPECT_EQ(graphics->font().size, 7);
  }
}

// The step is read into a 32-bit signed number, and whatever cannot serve as one falls back to 20
// without failing the track.
TEST(TrackXml, CurvesRullerStepIsAWholeNumberOrTwenty)
{
  struct Case {
    std::string step;
    std::int32_t read;
  };
  // A fraction is cut, not rounded: 12.9 gives 12. The fallback covers a negative number, a text
  // that is no number, 1e12, which is beyond the 32-bit range, and an empty attribute.
  const Case cases[] = {{"35", 35}, {"12.9", 12}, {"-3", 20}, {"x", 20}, {"1e12", 20}, {"", 20}};
  for (const Case& c : cases) {
    auto track = samples::read_xml_as<krb::BodyCurves>(R"(<b type="body_curves"><ruller step=")" +
                                                       c.step + R"("/></b>)");
    ASSERT_TRUE(track);
    EXPECT_EQ(track->ruller_style().step, c.read) << c.step;
  }
}

// A curve whose values cannot be read fails the track, naming the element: skipping it would
// lose it at the next save. Other elements among the curves are passed over.
TEST(TrackXml, CurvesThatCannotBeReadFailTheTrack)
{
  // The %s marks where a further curve can be inserted, after A, a foreign element and C.
  const std::string curves =
      R"(<b type="body_curves"><data><curve name="A"><data type="ddgm"><p d="1" v="2"/></data></curve>)"
      R"(<other/><curve name="C"><data type="hst"><r min="1" max="2" v="3"/></data></curve>%s)"
      "</data></b>";
  // Works on a copy, so the pattern can be filled again, and replaces just the two characters of
  // the mark; no printf formatting is involved.
  auto with = [&](const std::string& curve) {
    std::string text = curves;
    return text.replace(text.find("%s"), 2, curve);
  };
  // With nothing inserted the track reads, and C comes directly after A because the foreign
  // element leaves no gap in the list.
  auto track = samples::read_xml_as<krb::BodyCurves>(with(""));
  ASSERT_TRUE(track);
  ASSERT_EQ(track->curves().size(), 2u);
  EXPECT_EQ(track->curves()[1].name(), L"C");
  try {
    // The inserted curve is well-formed XML, but its data has a type that the reader does not
    // know.
    samples::read_xml_as<krb::BodyCurves>(with(R"(<curve name="B"><data type="future"/></curve>)"));
    ADD_FAILURE() << "read";
  } catch (const io::Error& e) {
    // The index counts curve elements only, starting from 1: A, C and then B give 3, where
    // counting the foreign element would give 4. The path leads to the data element that holds the
    // bad attribute, and the value found comes last.
    EXPECT_EQ(e.message(), L"Wrong 'type' in 'b/data/curve[3]/data': 'future'");
  }
}

}  // namespace
