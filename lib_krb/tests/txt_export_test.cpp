// Text-table export of table, text and rock tracks: the handler lists and the interval tables
// cell by cell.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <krb/fmt/txt/export.h>
#include <krb/range/curve_range.h>
#include <krb/range/payloads.h>
#include <krb/range/rock_range.h>
#include <krb/range/text_range.h>

#include "block_samples.h"
#include "txt_samples.h"

using krb::fmt::txt::Export;
using samples::add;
using samples::names;
using samples::Rows;
using samples::texts;

namespace {

// Builds a payload with one layer per name, in the given order. The caller gets a bare pointer and
// hands it to a range, as the uses here do.
krb::RockRange* rock_range(std::vector<std::wstring> layers)
{
  auto* payload = new krb::RockRange;
  for (const auto& name : layers) payload->layers().append(krb::rock::Layer(name));
  return payload;
}

// A rock track whose catalogue holds "Sand" and "Clay"; Sand gets code when it is not empty.
struct RockColumn {
  krb::Document doc;
  // Points at the track inside doc, so it must not be used after this object is gone.
  krb::BodyRock* rock = nullptr;

  explicit RockColumn(const std::wstring& sand_code)
  {
    auto& group = doc.rock().insert(L"Rocks");
    samples::add_glyph(group, L"Sand").set_code(sand_code);
    samples::add_glyph(group, L"Clay");
    rock = &add<krb::BodyRock>(add<krb::Body>(doc));
    // The layers refer to the catalogue by name, so the names here must match the glyphs above for
    // a code to be found.
    rock->ranges().insert({0, 10}, gx::Range::EMPTY, rock_range({L"Sand", L"Clay"}));
    rock->ranges().insert({10, 20}, gx::Range::EMPTY, rock_range({L"Clay"}));
    doc.update();
  }
};

}  // namespace

TEST(TxtExport, TracksWithoutIntervalsOfferNothing)
{
  EXPECT_TRUE(Export(krb::BodyTable()).handlers.empty());
  EXPECT_TRUE(Export(krb::BodyText()).handlers.empty());
  EXPECT_TRUE(Export(krb::BodyRock()).handlers.empty());
}

TEST(TxtExport, HandlerListsPerTrackKind)
{
  krb::BodyText text;
  // The range carries no payload: an interval alone is enough to offer the tables.
  text.ranges().insert({0, 1}, gx::Range::EMPTY, nullptr);
  EXPECT_EQ(names(Export(text)), (std::vector<std::wstring>{L"Ranges", L"Ranges sizes", L"Edges"}));

  krb::BodyTable table;
  table.ranges().insert({0, 1}, gx::Range::EMPTY, nullptr);
  EXPECT_EQ(names(Export(table)), (std::vector<std::wstring>{L"Table"}));

  // Sand and Clay are in the catalogue by name, yet without a code the "Coded ranges" table is
  // left out.
  RockColumn uncoded(L"");
  EXPECT_FALSE(krb::fmt::txt::has_coded_ranges(uncoded.rock->ranges()));
  EXPECT_EQ(names(Export(*uncoded.rock)),
            (std::vector<std::wstring>{L"Ranges", L"Ranges sizes", L"Edges"}));

  // One code in the catalogue is enough for the extra table, which comes before Edges and moves it
  // to index 3.
  RockColumn coded(L"S");
  const Export e(*coded.rock);
  EXPECT_EQ(names(e),
            (std::vector<std::wstring>{L"Ranges", L"Ranges sizes", L"Coded ranges", L"Edges"}));
  // Layers without a code are skipped: Sand and Clay in the first range give just S, and the
  // second, with Clay alone, keeps its row with a blank cell. No range has more than one code, so
  // one rock column is enough.
  EXPECT_EQ(texts(e.handlers[2]),
            (Rows{{L"From", L"To", L"Rock1"}, {L"0", L"10", L"S"}, {L"10", L"20", L""}}));
}

TEST(TxtExport, TableTrackRowsWithColoursAndNoTitleRow)
{
  krb::BodyTable table;
  table.cols().sizes = {10, 10, 10};
  const krb::ColorCell red(L"b", gx::Color(0xff0000), gx::Color(0x00ff00));
  table.ranges().insert({0, 1}, gx::Range::EMPTY,
                        new krb::TableRowRange({krb::ColorCell(L"a"), red, krb::ColorCell(L"c")}));
  table.ranges().insert(
      {2, 3}, gx::Range::EMPTY,
      new krb::TableRowRange({krb::ColorCell(L"d"), krb::ColorCell(L"e"), krb::ColorCell(L"f")}));
  const krb::fmt::txt::ExportTable t(table);
  EXPECT_EQ(texts(t), (Rows{{L"a", L"b", L"c"}, {L"d", L"e", L"f"}})) << "the gap adds no row";
  // texts() drops the colours, so this compares a whole cell, column 1 of row 0. Row 0 is already
  // data here.
  EXPECT_EQ(t.cell(1, 0), red);
}

TEST(TxtExport, EmptyChainsGiveTitleRowsOnly)
{
  const gx::floating::Ranges none;
  EXPECT_EQ(texts(krb::fmt::txt::ExportEdges(none)), (Rows{{L"Depth"}}));
  EXPECT_EQ(texts(krb::fmt::txt::ExportRanges(none, false, L"")), (Rows{{L"From", L"To"}}));
  EXPECT_EQ(texts(krb::fmt::txt::ExportRangesSizes(none)), (Rows{{L"From", L"To", L"Size"}}));
  EXPECT_EQ(krb::fmt::txt::max_depth_precision(none), 0);

  gx::floating::Ranges one;
  // A lone edge encloses no range: the edge table lists it, while the ranges table keeps only its
  // titles.
  one.insert(5.0, nullptr);
  EXPECT_EQ(texts(krb::fmt::txt::ExportEdges(one)), (Rows{{L"Depth"}, {L"5"}}));
  EXPECT_EQ(texts(krb::fmt::txt::ExportRanges(one, false, L"")), (Rows{{L"From", L"To"}}));
}

TEST(TxtExport, OnePrecisionOverTheWholeChain)
{
  gx::floating::Ranges chain;
  // 12.5 needs one decimal and sets the precision for every depth and size of the chain, so 10 is
  // written 10.0.
  chain.insert({10, 12.5}, gx::Range::EMPTY, nullptr);
  chain.insert({12.5, 20}, gx::Range::EMPTY, nullptr);
  EXPECT_EQ(krb::fmt::txt::max_depth_precision(chain), 1);
  EXPECT_EQ(texts(krb::fmt::txt::ExportEdges(chain)),
            (Rows{{L"Depth"}, {L"10.0"}, {L"12.5"}, {L"20.0"}}));
  EXPECT_EQ(
      texts(krb::fmt::txt::ExportRangesSizes(chain)),
      (Rows{{L"From", L"To", L"Size"}, {L"10.0", L"12.5", L"2.5"}, {L"12.5", L"20.0", L"7.5"}}));
}

TEST(TxtExport, TextsEdgesKeepMarkupRangesLoseIt)
{
  gx::floating::Ranges chain;
  chain.insert({0, 1}, gx::Range::EMPTY, nullptr);
  chain.insert({1, 2}, gx::Range::EMPTY, nullptr);
  auto* text = new krb::TextRange;
  text->set_text(L"<b>bold</b>");
  chain.insert({2, 3}, gx::Range::EMPTY, text);
  auto* edge = new krb::TextEdge;
  edge->set_text(L"<b>mark</b>");
  // Only the edge at 3 has a text, yet that is enough for a Text column, blank in the other rows.
  // Texts of ranges and edges stay in their own tables, so "bold" does not show up among the
  // edges.
  chain.last_edge()->set(edge);
  EXPECT_EQ(
      texts(krb::fmt::txt::ExportEdges(chain)),
      (Rows{{L"Depth", L"Text"}, {L"0", L""}, {L"1", L""}, {L"2", L""}, {L"3", L"<b>mark</b>"}}));
  EXPECT_EQ(
      texts(krb::fmt::txt::ExportRanges(chain, false, L"")),
      (Rows{
          {L"From", L"To", L"Text"}, {L"0", L"1", L""}, {L"1", L"2", L""}, {L"2", L"3", L"bold"}}));

  gx::floating::Ranges curves;
  auto* curve = new krb::CurveRange;
  // A curve range brings the heading Name instead of Text, and its title loses the markup in the
  // same way.
  curve->title().text = L"<b>zone</b>";
  curves.insert({0, 1}, gx::Range::EMPTY, curve);
  EXPECT_EQ(texts(krb::fmt::txt::ExportRanges(curves, false, L"")),
            (Rows{{L"From", L"To", L"Name"}, {L"0", L"1", L"zone"}}));
}

TEST(TxtExport, RockNamesPackFromTheFirstRockColumn)
{
  gx::floating::Ranges chain;
  // The middle layer gives no cell, so Clay moves up to Rock2 and the blank ends up in Rock3.
  chain.insert({0, 1}, gx::Range::EMPTY, rock_range({L"Sand", L"", L"Clay"}));
  chain.insert({1, 2}, gx::Range::EMPTY, rock_range({L"A", L"B", L"C"}));
  const krb::fmt::txt::ExportRanges t(chain, false, L"");
  EXPECT_EQ(t.name, L"Ranges");
  EXPECT_EQ(texts(t), (Rows{{L"From", L"To", L"Rock1", L"Rock2", L"Rock3"},
                            {L"0", L"1", L"Sand", L"Clay", L""},
                            {L"1", L"2", L"A", L"B", L"C"}}));
  EXPECT_EQ(krb::fmt::txt::ExportRanges(chain, true, L"Coded").name, L"Coded");
}
