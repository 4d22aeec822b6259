// Text-table import into table, edge and rock tracks, and the round trip through the export.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <io/error.h>
#include <krb/fmt/txt/export.h>
#include <krb/fmt/txt/import.h>
#include <krb/range/payloads.h>
#include <krb/range/rock_range.h>

#include "block_samples.h"

using krb::fmt::txt::Import;
using samples::add;

namespace {

// Top and bottom of every range, and whether it carries a payload.
struct Span {
  double min;
  double max;
  bool data;
  bool operator==(const Span& o) const { return min == o.min && max == o.max && data == o.data; }
};

std::vector<Span> spans(const gx::floating::Ranges& chain)
{
  std::vector<Span> out;
  // A gap inside the chain is a range too, one without data, so it appears here with data ==
  // false.
  for (auto it = gx::floating::Iterator<gx::floating::Range>(chain.first_range()); it; ++it)
    out.push_back({it->min(), it->max(), it->data() != nullptr});
  return out;
}

std::vector<double> edges(const gx::floating::Ranges& chain)
{
  std::vector<double> out;
  for (auto* e = chain.first_edge(); e; e = e->next_edge()) out.push_back(e->value());
  return out;
}

std::vector<std::wstring> layer_names(const gx::floating::Range& range)
{
  std::vector<std::wstring> out;
  // The cast gives null both for a range without a payload and for another kind of payload, so
  // either yields an empty list.
  if (const auto* rock = dynamic_cast<const krb::RockRange*>(range.data()))
    for (const auto& layer : rock->layers()) out.push_back(layer.name());
  return out;
}

// Only io::Error becomes text; another kind of exception leaves the helper and fails the test.
std::wstring error_of(const Import& import, krb::BodyTable& track)
{
  try {
    import.to_body_table(track);
  } catch (const io::Error& e) {
    return e.message();
  }
  return L"no error";
}

}  // namespace

TEST(TxtImport, TableRowsWithHeaderAndGap)
{
  krb::BodyTable track;
  track.cols().sizes = {10, 10, 10};
  // The title row is skipped, and the hole from 20 to 25 becomes a range without data: three rows,
  // four spans.
  Import(L"From\tTo\tName\n0\t10\ta\n10\t20\tb\n25\t30\tc\n").to_body_table(track);
  EXPECT_EQ(spans(track.ranges()),
            (std::vector<Span>{{0, 10, true}, {10, 20, true}, {20, 25, false}, {25, 30, true}}));
  const auto* row = dynamic_cast<const krb::TableRowRange*>(track.ranges().first_range()->data());
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->cell(2).text, L"a");

  krb::BodyTable upwards;
  // These rows come from the bottom up and must still build the same chain as the sorted ones.
  Import(L"20;30;x\n10;20;y\n").to_body_table(upwards);
  krb::BodyTable downwards;
  Import(L"10;20;y\n20;30;x\n").to_body_table(downwards);
  EXPECT_EQ(spans(upwards.ranges()), spans(downwards.ranges()));
}

TEST(TxtImport, TableErrorsLeaveTheTrack)
{
  krb::BodyTable track;
  // A good import first gives the track one range, 1 to 2, so the spans check below can tell that
  // the failed imports left it untouched.
  Import(L"1;2\n").to_body_table(track);
  // The third row would fill the hole between the first two, which the chain refuses. Rows are
  // counted from 1, and the prefix with its two line breaks takes 16 characters before the chain's
  // reason.
  const std::wstring middle = error_of(Import(L"0;10\n20;30\n10;20\n"), track);
  EXPECT_EQ(middle.substr(0, 15), L"Error in row 3\n");
  EXPECT_EQ(middle.substr(14, 2), L"\n\n");
  EXPECT_GT(middle.size(), 16u) << "the chain's own message follows";
  EXPECT_EQ(error_of(Import(L"0;10\n20;\n"), track).substr(0, 14), L"Error in row 2");
  EXPECT_EQ(spans(track.ranges()), (std::vector<Span>{{1, 2, true}}));

  // Columns 0 to 5 are six, while the row has three cells. The exception carries the wanted count,
  // so it is caught by its own type.
  track.set_column_range({0, 5});
  try {
    Import(L"1;2;3\n").to_body_table(track);
    FAIL();
  } catch (const io::ExpectedColumns& e) {
    EXPECT_EQ(e.count(), 6u);
  }
  track.set_column_range({1, 1});
  EXPECT_NE(error_of(Import(L"1;2\n"), track), L"no error");
}

TEST(TxtImport, EdgesSkipDepthsAlreadyInTheChain)
{
  krb::BodyText track;
  track.ranges().insert({0, 10}, gx::Range::EMPTY, nullptr);
  // 5 is new and splits the range; 10.0005 counts as the existing 10; x is passed over without an
  // error; 20 extends the chain; the second 5 is already there.
  Import(L"5\n10.0005\nx\n20\n5\n").to_body_edges(track);
  EXPECT_EQ(edges(track.ranges()), (std::vector<double>{0, 5, 10, 20}));
  EXPECT_THROW(Import(L"").to_body_edges(track), io::Error);
}

TEST(TxtImport, RockRowsWithCodesAndOneColumnSplits)
{
  krb::Document doc;
  auto& group = doc.rock().insert(L"Rocks");
  samples::add_glyph(group, L"Sand");
  samples::add_glyph(group, L"Clay").set_code(L"C1");
  auto& rock = add<krb::BodyRock>(add<krb::Body>(doc));

  // The depth cells and the blank one give no layer. With the catalogue, C1 is found as Clay's
  // code; with a null catalogue, below, it stays as the layer's name.
  const Import import(L"0;1;Sand;;C1\n");
  std::unique_ptr<krb::RockRange> coded(
      import.create_rock_range(&doc.rock(), import.table().rows[0]));
  ASSERT_NE(coded, nullptr);
  std::vector<std::wstring> got;
  for (const auto& layer : coded->layers()) got.push_back(layer.name());
  EXPECT_EQ(got, (std::vector<std::wstring>{L"Sand", L"Clay"}));
  std::unique_ptr<krb::RockRange> plain(import.create_rock_range(nullptr, import.table().rows[0]));
  EXPECT_EQ(std::prev(plain->layers().end())->name(), L"C1");
  EXPECT_EQ(
      Import(L"0;1\n").create_rock_range(nullptr, {krb::ColorCell(L"0"), krb::ColorCell(L"1")}),
      nullptr);

  // Sand repeated within the second row gives one layer, not two.
  Import(L"0;10;Sand\n10;20;Sand;Sand\n").to_body_rock(rock, false);
  EXPECT_EQ(layer_names(*rock.ranges().last_range()), (std::vector<std::wstring>{L"Sand"}));
  // A row with a single depth adds an edge: 0 to 10 is split at 5, and the upper part keeps Sand.
  Import(L"5\n").to_body_rock(rock, true);
  EXPECT_EQ(edges(rock.ranges()), (std::vector<double>{0, 5, 10, 20}));
  EXPECT_EQ(layer_names(*rock.ranges().first_range()), (std::vector<std::wstring>{L"Sand"}));
}

TEST(TxtImport, MergeAddsRocksToCoveredRanges)
{
  struct Case {
    double edge;  // the track's inner edge near 10
    std::vector<double> edges;
    std::vector<std::vector<std::wstring>> layers;
  };
  // The import covers 10 to 20. With the inner edge at 15, edges appear at 10 and 20 and both
  // pieces between them get Clay. At 10.005 no edge is added at 10, and the range from 10.005 to
  // 20 gets Clay. At 9.995 none is added either, but that range starts before 10, is not fully
  // covered and stays Sand.
  const std::vector<Case> cases = {
      {15, {0, 10, 15, 20, 30}, {{L"Sand"}, {L"Sand", L"Clay"}, {L"Sand", L"Clay"}, {L"Sand"}}},
      {10.005, {0, 10.005, 20, 30}, {{L"Sand"}, {L"Sand", L"Clay"}, {L"Sand"}}},
      {9.995, {0, 9.995, 20, 30}, {{L"Sand"}, {L"Sand"}, {L"Sand"}}},
  };
  for (const auto& c : cases) {
    krb::BodyRock rock;
    auto* top = new krb::RockRange;
    top->layers().append(krb::rock::Layer(L"Sand"));
    rock.ranges().insert({0, c.edge}, gx::Range::EMPTY, top);
    // The second range gets its own copy, so layers added to one range do not appear in the other.
    rock.ranges().insert({c.edge, 30}, gx::Range::EMPTY, top->clone());
    Import(L"10;20;Clay\n").to_body_rock(rock, true);
    EXPECT_EQ(edges(rock.ranges()), c.edges) << c.edge;
    std::vector<std::vector<std::wstring>> got;
    for (auto it = gx::floating::Iterator<gx::floating::Range>(rock.ranges().first_range()); it;
         ++it)
      got.push_back(layer_names(*it));
    EXPECT_EQ(got, c.layers) << c.edge;
  }
}

TEST(TxtImport, TableSurvivesExportAndImport)
{
  krb::BodyTable source;
  source.cols().sizes = {10, 10, 10};
  // The hole from 3 to 4 has no row in the export and must come back on import, which the spans
  // comparison checks.
  Import(L"0.5\t1.25\tfirst\n1.25\t3\tsecond\n4\t5\tthird\n").to_body_table(source);
  const krb::fmt::txt::Export exported(source);
  ASSERT_EQ(exported.handlers.size(), 1u);
  const std::wstring text = exported.handlers[0].to_str(L"\t");

  krb::BodyTable copy;
  copy.cols().sizes = {10, 10, 10};
  Import(text).to_body_table(copy);
  EXPECT_EQ(spans(copy.ranges()), spans(source.ranges()));
  EXPECT_EQ(krb::fmt::txt::ExportTable(copy).rows, krb::fmt::txt::ExportTable(source).rows);
}

TEST(TxtImport, ShortRowFailsAsItsRow)
{
  krb::Table table;
  table.set_col_count(3);
  table.append_row() = {krb::ColorCell(L"0"), krb::ColorCell(L"1"), krb::ColorCell(L"Sand")};
  table.rows.push_back({krb::ColorCell(L"1")});  // a row the parser never makes
  krb::BodyRock rock;
  try {
    Import(table).to_body_rock(rock, false);
    FAIL();
  } catch (const io::Error& e) {
    EXPECT_EQ(e.message().substr(0, 16), L"Error in row 2\n\n");
    EXPECT_GT(e.message().size(), 16u) << "the standard out-of-range message follows";
  }
  // The first row was valid, yet nothing of it stays: the failure in row 2 leaves the track
  // without a single edge.
  EXPECT_EQ(rock.ranges().first_edge(), nullptr);
}
