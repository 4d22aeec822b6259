// The krd object kinds: shared items, tables, bodies and their tracks, curves.
#include <krb/fmt/krd/objects.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <io/error.h>

#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_graphics.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_ruller.h>
#include <krb/block/body_text.h>
#include <krb/block/header.h>
#include <krb/curve/kinds.h>
#include <krb/document/document.h>
#include <krb/range/payloads.h>
#include <krb/range/rock_range.h>
#include <krb/rock/glyph.h>

#include "krd_samples.h"

namespace {

using namespace krd_test;
namespace krd = krb::fmt::krd;

std::unique_ptr<krb::Document> open(const Node& root, bool with_data = true)
{
  auto doc = std::make_unique<krb::Document>();
  Reader(to_storage(root)).document(*doc, with_data);
  return doc;
}

Node body_node()
{
  return Node(krd::KindBody, gx::Rect(0, 40, 200, 100));
}

std::unique_ptr<krb::Document> open_body(Node body, bool with_data = true)
{
  Node root = document();
  root.add(std::move(body));
  return open(root, with_data);
}

const krb::Block& only_child(const krb::Document& doc)
{
  if (doc.count() != 1) throw std::runtime_error("the document holds no single block");
  return doc[0];
}

TEST(KrdItems, FontRecord)
{
  struct Case {
    std::int32_t weight, escapement;
    bool bold;
    std::int32_t angle;
  };
  const Case cases[] = {
      {700, 900, true, -90}, {699, 905, false, -90}, {900, -905, true, 90}, {0, 0, false, 0}};
  for (const Case& c : cases) {
    Items items;
    put_font(items, c.weight, c.escapement, true, "\xD0\xE0\xE7");  // "Раз" in cp1251
    items.put_int(0x101, 0x16);
    const gx::Font font = krd::read_font(io::CompoundStream(items.bytes()));
    EXPECT_EQ(font.bold, c.bold) << c.weight;
    EXPECT_EQ(font.angle, c.angle) << c.escapement;
    EXPECT_TRUE(font.italic);
    EXPECT_FALSE(font.underline);
    EXPECT_EQ(font.name, L"Раз");
    EXPECT_EQ(font.align, gx::Align2(2, 1));
    EXPECT_EQ(font.size, 12) << "a missing size keeps 12 points";
    EXPECT_EQ(font.charset, 204);
  }
  Items sized;
  sized.put_int(0x105, 9);
  sized.put_int(0x102, 0x0000FF);
  const gx::Font font = krd::read_font(io::CompoundStream(sized.bytes()));
  EXPECT_EQ(font.size, 9);
  EXPECT_EQ(font.color, gx::Color::RED);
  EXPECT_EQ(font.name, L"Arial");
}

TEST(KrdItems, PenAndRectangle)
{
  struct Case {
    std::int32_t style;
    gx::PenStyle expected;
  };
  const Case cases[] = {{1, gx::Pen::Dash},  {2, gx::Pen::Dot},    {3, gx::Pen::DashDot},
                        {4, gx::Pen::Solid}, {-1, gx::Pen::Solid}, {0, gx::Pen::Solid}};
  for (const Case& c : cases) {
    Items items;
    items.put_int(0x1601, c.style);
    items.put_int(0x1600, 0x00FF00);
    const gx::Pen pen = krd::read_pen(io::CompoundStream(items.bytes()), 0.25);
    EXPECT_EQ(pen.style, c.expected) << c.style;
    EXPECT_EQ(pen.color, gx::Color::GREEN);
    EXPECT_EQ(pen.width, 0.25) << "a missing width keeps the default";
  }

  Items ints;
  ints.put_int(1, 5);
  ints.put_int(2, 6);
  ints.put_int(3, 7);
  ints.put_int(4, 8);
  const gx::Rect r = krd::read_rect(io::CompoundStream(ints.bytes()));
  EXPECT_EQ(r.x + r.y + r.w + r.h, 26);
  EXPECT_EQ(r.w, 7);
  ints.put_int(18, 1);
  const gx::Rect floats = krd::read_rect(io::CompoundStream(ints.bytes()));
  EXPECT_TRUE(std::isnan(floats.x) && std::isnan(floats.h));
}

TEST(KrdItems, ColourLineReferences)
{
  struct Case {
    std::wstring ref, fallback, pattern;
  };
  const Case cases[] = {
      {L"C3RN=Sand", L"*", L"Sand"},
      {L"C2S4=x", L"", L"???x*"},
      {L"C2S1=x", L"", L"x*"},
      {L"Sand", L"*", L"*"},
      {L"C2S0=x", L"f", L"f"},
      {L"C2Sx=x", L"f", L"f"},
      {L"C2R=x", L"f", L"f"},
      {L"a=b=c", L"f", L"f"},
      {L"C1S1000=y", L"", std::wstring(999, L'?') + L"y*"},
      {L"C1S1001=y", L"f", L"f"},
      {L"C1S2147483647=y", L"f", L"f"},
  };
  for (const Case& c : cases) EXPECT_EQ(krd::ddline_pattern(c.ref, c.fallback), c.pattern) << c.ref;

  struct Column {
    std::wstring first, second;
    int column;
  };
  const Column columns[] = {{L"C3RN=Sand", L"C2S4=x", 2},
                            {L"", L"C5RN=a", 4},
                            {L"X3RN=a", L"C2S4=x", 0},
                            {L"C0RN=a", L"", 0}};
  for (const Column& c : columns) {
    krd::PrintDDLine line;
    line.first_ref = c.first;
    line.second_ref = c.second;
    EXPECT_EQ(line.column(), c.column) << c.first << " / " << c.second;
  }
}

TEST(KrdItems, TableStreams)
{
  Items items;
  items.put_int(0x1302, 3);
  items.put_int(0x1303, 2);
  items.put_string(0xFF0000 + 0, L"a");
  items.put_string(0xFF0000 + 5, L"f");
  items.put_int(0xF00000 + 5, 0xFF0000);
  const krd::TableStream stream(items.bytes());
  const krb::Table table = stream.read_cells();
  ASSERT_EQ(table.row_count(), 2u);
  ASSERT_EQ(table.col_count(), 3u);
  EXPECT_EQ(table.cell(0, 0).text, L"a");
  EXPECT_EQ(table.cell(2, 1).text, L"f");
  EXPECT_EQ(table.cell(2, 1).color, gx::Color::BLUE);
  EXPECT_EQ(table.cell(1, 0), krb::ColorCell(L"", gx::Color::BLACK, gx::Color::WHITE));
  const krb::Sizes widths = stream.read_widths();
  EXPECT_EQ(widths.sizes, (std::vector<double>{0, 0, 0}));
  EXPECT_TRUE(std::isnan(widths.default_size));

  struct Bad {
    std::int32_t cols, rows;
    const wchar_t* message;
  };
  const Bad bad[] = {{-1, 2, L"Invalid table size -1"},
                     {2, -3, L"Invalid table size -3"},
                     {1000, 1000, L"Table of 1000000 cells is too large"},
                     {983041, 0, L"Table of 983041 cells is too large"},
                     {0x7FFFFFFF, 0x7FFFFFFF, L"Table of 966369607681 cells is too large"}};
  for (const Bad& b : bad) {
    Items counts;
    counts.put_int(0x1302, b.cols);
    counts.put_int(0x1303, b.rows);
    try {
      krd::TableStream(counts.bytes());
      ADD_FAILURE() << b.cols << " x " << b.rows << " read";
    } catch (const io::Error& e) {
      EXPECT_EQ(e.message(), b.message);
    }
  }
  Items largest;
  largest.put_int(0x1302, 960);
  largest.put_int(0x1303, 1024);
  EXPECT_EQ(krd::TableStream(largest.bytes()).read_cells().row_count(), 1024u);
}

TEST(KrdBody, DepthOfPagePositions)
{
  struct Case {
    std::uint32_t scale;
    double start, y, depth;
  };
  const Case cases[] = {{500, 1000, 50, 1005},
                        {500, 1000, 70, 1015},
                        {500, 1000, 40, 1000},
                        {0, 1000, 50, 1002},
                        {1, 0, 1040, 1}};
  for (const Case& c : cases) {
    krd::PrintBody body;
    body.rect = gx::Rect(0, 40, 100, 100);
    body.scale = c.scale;
    body.start = c.start;
    EXPECT_DOUBLE_EQ(body.depth_at(c.y), c.depth) << c.scale << " " << c.y;
  }
  // A body without a scale converts with the scale its depths use.
  Node body = body_node();
  const auto doc = open_body(std::move(body));
  EXPECT_EQ(dynamic_cast<const krb::Body&>(only_child(*doc)).scaler().scale(), 200);
}

TEST(KrdBody, StartDepth)
{
  struct Case {
    double start;
    gx::Range depth;
  };
  const Case cases[] = {
      {0.0005, gx::Range::EMPTY}, {0.001, gx::Range(0.001, gx::NaN)}, {-5, gx::Range(-5, gx::NaN)}};
  for (const Case& c : cases) {
    Node body = body_node();
    body.items.put_double(21, c.start);
    const auto doc = open_body(std::move(body));
    const gx::Range depth = dynamic_cast<const krb::Body&>(only_child(*doc)).depth();
    EXPECT_TRUE(std::isnan(depth.max));
    if (std::isnan(c.depth.min))
      EXPECT_TRUE(std::isnan(depth.min)) << c.start;
    else
      EXPECT_EQ(depth.min, c.depth.min) << c.start;
  }
}

// Tracks at their x and width, converted in a body; each result as kind name and bounds.
struct Track {
  std::int32_t kind;
  double x, w;
};

std::vector<std::string> lay_out(const std::vector<Track>& tracks)
{
  Node body = body_node();
  for (const Track& t : tracks) {
    Node track(t.kind, gx::Rect(t.x, 40, t.w, 100));
    track.items.put_int(16, 1);
    if (t.kind == krd::KindBodyRock) track.add_stream(L"lsd2", Items());
    body.add(std::move(track));
  }
  const auto doc = open_body(std::move(body));
  std::vector<std::string> out;
  for (const krb::Block& block : only_child(*doc)) {
    const auto& track = dynamic_cast<const krb::BodyBlock&>(block);
    std::string kind = dynamic_cast<const krb::EmptyBlock*>(&block)   ? "empty"
                       : dynamic_cast<const krb::BodyRock*>(&block)   ? "rock"
                       : dynamic_cast<const krb::BodyText*>(&block)   ? "text"
                       : dynamic_cast<const krb::BodyCurves*>(&block) ? "curves"
                                                                      : "other";
    if (!dynamic_cast<const krb::EmptyBlock*>(&block) && !block.border()) kind += " filler";
    out.push_back(kind + " " + std::to_string(int(track.size())));
  }
  return out;
}

TEST(KrdBody, TracksSideBySideWithGapsFilled)
{
  using V = std::vector<std::string>;
  const int ruller = krd::KindBodyRuller, curves = krd::KindBodyCurves, rock = krd::KindBodyRock,
            text = krd::KindBodyText;
  EXPECT_EQ(lay_out({{ruller, 0, 20}, {curves, 30, 20}}), (V{"other 20", "empty 10", "curves 20"}));
  EXPECT_EQ(lay_out({{ruller, 0, 20}, {rock, 15, 20}, {curves, 30, 20}}),
            (V{"other 20", "rock filler 10", "curves 20"}));
  EXPECT_EQ(lay_out({{ruller, 5, 20}}), (V{"empty 5", "other 20"}));
  EXPECT_EQ(lay_out({{text, 10, 20}, {curves, 20, 20}}), (V{"empty 20", "curves 20"}));
  EXPECT_EQ(lay_out({{text, 0, 20}, {curves, 20, 20}}), (V{"text 20", "curves 20"}));
  EXPECT_EQ(lay_out({}), V{});
}

TEST(KrdBody, BodyOfHeaderTablesBecomesAHeader)
{
  Node body = body_node();
  Node table(krd::KindHeaderTable, gx::Rect(0, 40, 10, 10));
  table.add_stream(L"table", Items());
  body.add(std::move(table));
  const auto doc = open_body(std::move(body));
  const auto& header = dynamic_cast<const krb::Header&>(only_child(*doc));
  EXPECT_EQ(header.count(), 1u);
  EXPECT_EQ(header.min_size(), gx::Point2(200, 100));
}

TEST(KrdBody, ChildrenWithoutBlocksAreLeftOut)
{
  Items guide;
  put_common(guide, krd::KindFixedRuller, gx::Rect(0, 0, 0, 0));
  Items mark;
  put_common(mark, krd::KindCurveRuller, gx::Rect(0, 0, 0, 0));
  Node root = document();
  Node header(krd::KindHeader, gx::Rect(0, 0, 100, 20));
  header.add_stream(L"values", Items());
  header.add(Node::stream(krd::KindFixedRuller, guide));
  root.add(std::move(header));
  Node body = body_node();
  body.add(Node::stream(krd::KindCurveRuller, mark));
  Node table(krd::KindBodyTable, gx::Rect(0, 40, 20, 100));
  table.add_stream(L"table", Items());
  table.add(Node::stream(krd::KindFixedRuller, guide));
  body.add(std::move(table));
  root.add(std::move(body));
  root.add(Node::stream(krd::KindCurveRuller, mark));
  const auto doc = open(root, false);
  ASSERT_EQ(doc->count(), 2u);
  EXPECT_EQ((*doc)[0].count(), 0u);
  ASSERT_EQ((*doc)[1].count(), 1u);
  EXPECT_EQ((*doc)[1][0].count(), 0u);
  EXPECT_TRUE(doc->guides().empty()) << "only fixed rulers under the root give guides";
}

TEST(KrdBody, GraphicsShapesAndRullerLevels)
{
  Node body = body_node();
  Node graphics(krd::KindBodyGraphics, gx::Rect(0, 40, 20, 100));
  graphics.items.put_int(-10001, 4);
  std::int32_t tag = -10000;
  for (std::int32_t kind : {4, 0, 6, 2}) {
    unsigned char record[32] = {};
    std::memcpy(record, &kind, 4);
    const std::int32_t x2 = 14;
    std::memcpy(record + 16, &x2, 4);
    const double y = 1001;
    std::memcpy(record + 8, &y, 8);
    std::memcpy(record + 24, &y, 8);
    graphics.items.put_bin(tag++, record, sizeof record);
  }
  graphics.items.put_ansi_string(-20000, L"$Bbold$N");
  body.add(std::move(graphics));
  Node ruller(krd::KindBodyRuller, gx::Rect(20, 40, 20, 100));
  ruller.items.put_int(0x1800, 3);
  for (int level : {0, 2, 3}) {
    Items items;
    items.put_double(0x200, level + 1);
    ruller.add_stream(L"ruller" + std::to_wstring(level), items);
  }
  body.add(std::move(ruller));
  const auto doc = open_body(std::move(body));
  const krb::Block& converted = only_child(*doc);
  const auto& shapes = dynamic_cast<const krb::BodyGraphics&>(converted[0]).shapes();
  ASSERT_EQ(shapes.size(), 2u);
  const auto* text = dynamic_cast<const gx::shape2::Text*>(&**shapes.begin());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->font.size, 14);
  const auto& marks = dynamic_cast<const krb::BodyRuller&>(converted[1]).marks().rows;
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].step, 1);
  EXPECT_EQ(marks[1].step, 3);
}

Node rock_interval(double y, double h, double pen_width = gx::NaN)
{
  Node interval(krd::KindRockRange, gx::Rect(0, y, 40, h));
  if (!std::isnan(pen_width)) interval.items.put_double(0x1602, pen_width);
  return interval;
}

TEST(KrdTracks, RockIntervalsFollowTheChain)
{
  Node body = body_node();
  body.items.put_int(6, 500);
  body.items.put_double(21, 1000);
  Node rock(krd::KindBodyRock, gx::Rect(0, 40, 40, 100));
  rock.add_stream(L"lsd2", Items());
  rock.add(rock_interval(50, 20));          // 1005 - 1015
  rock.add(rock_interval(60, 20, 1.0005));  // 1010 - 1020 -> 1015 - 1020
  rock.add(rock_interval(50, 14, 1.01));    // 1005 - 1012: skipped
  rock.add(rock_interval(90, 10, 1.01));    // 1025 - 1030 with its pen
  body.add(std::move(rock));
  const auto doc = open_body(std::move(body));
  const auto& track = dynamic_cast<const krb::BodyRock&>(only_child(*doc)[0]);
  EXPECT_TRUE(track.border());
  EXPECT_EQ(edge_values(track.ranges()), (std::vector<double>{1005, 1015, 1020, 1025, 1030}));
  std::vector<bool> pens;
  for (gx::floating::Iterator<gx::floating::Edge> it(track.ranges().first_edge()); it; ++it)
    pens.push_back(it->data() != nullptr);
  EXPECT_EQ(pens, (std::vector<bool>{false, false, false, true, false}));
}

TEST(KrdTracks, RockLayersPlacePictures)
{
  krb::rock::Rock catalogue;
  const std::vector<unsigned char> picture = glyph_picture();
  std::unique_ptr<krb::rock::Glyph> glyph =
      std::make_unique<krb::rock::EmfGlyph>(L"Sand", picture.data(), picture.size());
  catalogue.insert(L"g").insert(glyph, nullptr);
  std::unique_ptr<krb::rock::Glyph> fill = std::make_unique<krb::rock::FillGlyph>(L"Red");
  catalogue[0].insert(fill, nullptr);

  struct Case {
    std::wstring glyph;
    std::int32_t columns, rows;
    std::vector<gx::Point2> points;  // empty: check the count only
    std::size_t count;
    std::size_t layers;
  };
  const Case cases[] = {
      {L"Sand", 2, 1, {{-15, -7.5}, {-3, -7.5}}, 2, 1},
      {L"sand",
       2,
       3,
       {{-15, -7.5}, {-15, -1.5}, {-15, 4.5}, {-3, -7.5}, {-3, -1.5}, {-3, 4.5}},
       6,
       1},
      {L"Sand", 0, 3, {}, 0, 1},
      {L"Sand", 100000, 100000, {}, 100000, 1},
      {L"Red", 2, 2, {}, 0, 0},
      {L"None", 2, 2, {}, 0, 0},
  };
  for (const Case& c : cases) {
    krd::PrintRockRange interval;
    interval.rect = gx::Rect(0, 0, 40, 20);
    interval.layers.push_back({c.glyph, 0, 0, 2, 1, c.columns, c.rows, false});
    const std::unique_ptr<krb::RockRange> payload = interval.to_payload(catalogue);
    ASSERT_EQ(payload->layers().size(), c.layers) << c.glyph;
    if (!c.layers) continue;
    const krb::rock::Layer& layer = *payload->layers().begin();
    EXPECT_EQ(layer.size(), c.count) << c.columns << " x " << c.rows;
    if (!c.points.empty()) {
      EXPECT_EQ(std::vector<gx::Point2>(layer.begin(), layer.end()), c.points);
    }
  }
}

TEST(KrdTracks, RockGlyphsOfTheTrack)
{
  const std::vector<unsigned char> picture = glyph_picture();
  Items first;
  first.put_string(1, L"Sand");
  first.put_bin(2, picture.data(), picture.size());
  Items again;
  again.put_string(1, L"SAND");  // no picture, and not read further
  Items lsd2;
  lsd2.put_int(0x10000, 2);
  lsd2.put_stream(0, first);
  lsd2.put_stream(1, again);
  io::Storage storage(L"r");
  Items index;
  put_common(index, krd::KindBodyRock, gx::Rect(0, 0, 10, 10));
  storage.add_stream(L"index", index.bytes());
  storage.add_stream(L"lsd2", lsd2.bytes());
  auto track = Reader::read_body_rock(storage);
  const auto& rock = dynamic_cast<krd::PrintBodyRock&>(*track).rock;
  ASSERT_EQ(rock.count(), 1u);
  EXPECT_EQ(rock[0].name(), L"Unnamed");
  EXPECT_EQ(rock[0].count(), 1u);

  struct Bad {
    std::int32_t count;
    bool picture;
    const wchar_t* message;
  };
  const Bad bad[] = {{3, true, L"Glyph 2 not found"},
                     {0x7FFFFFFF, true, L"Glyph 2 not found"},
                     {1, false, L"Glyph 0 not found"}};
  for (const Bad& b : bad) {
    Items glyph;
    glyph.put_string(1, L"Clay");
    if (b.picture) glyph.put_bin(2, picture.data(), picture.size());
    Items items;
    items.put_int(0x10000, b.count);
    items.put_stream(0, glyph);
    items.put_stream(1, first);
    storage.add_stream(L"lsd2", items.bytes());
    try {
      Reader::read_body_rock(storage);
      ADD_FAILURE() << b.count;
    } catch (const io::Error& e) {
      EXPECT_EQ(e.message(), b.message);
    }
  }
}

TEST(KrdTracks, TextIntervals)
{
  Node body = body_node();
  body.items.put_int(6, 500);
  body.items.put_double(21, 1000);
  Node text(krd::KindBodyText, gx::Rect(0, 40, 20, 100));
  text.add(text_object(gx::Rect(0, 50, 20, 20), "a"));  // 1005 - 1015
  text.add(text_object(gx::Rect(0, 50, 20, 20), "b"));  // 1015 - 1015
  text.add(text_object(gx::Rect(0, 50, 20, 14), "c"));  // 1005 - 1012: skipped
  text.add(text_object(gx::Rect(0, 90, 20, 0), "d"));   // empty: skipped
  Items ranged;
  put_common(ranged, krd::KindText, gx::Rect(0, 0, 20, 200));
  ranged.put_double(0x1005, 62);
  ranged.put_double(0x1006, 68);
  ranged.put_int(0x1007, 1);
  text.add(Node::stream(krd::KindText, ranged));  // 1011 - 1014 -> skipped after 1015
  Items later;
  put_common(later, krd::KindText, gx::Rect(0, 0, 20, 200));
  later.put_double(0x1005, 86);
  later.put_double(0x1006, 80);
  later.put_int(0x1007, 1);
  text.add(Node::stream(krd::KindText, later));  // not a valid range: the rectangle, to 1080
  body.add(std::move(text));
  const auto doc = open_body(std::move(body));
  const auto& track = dynamic_cast<const krb::BodyText&>(only_child(*doc)[0]);
  EXPECT_EQ(edge_values(track.ranges()), (std::vector<double>{1005, 1015, 1015, 1080}));
}

TEST(KrdTracks, IntervalTracksOutsideABodyHaveNoIntervals)
{
  Node root = document();
  Node rock(krd::KindBodyRock, gx::Rect(0, 0, 20, 100));
  rock.add_stream(L"lsd2", Items());
  rock.add(rock_interval(10, 10));
  root.add(std::move(rock));
  Node text(krd::KindBodyText, gx::Rect(20, 0, 20, 100));
  text.add(text_object(gx::Rect(20, 10, 20, 10), "t"));
  root.add(std::move(text));
  const auto doc = open(root);
  ASSERT_EQ(doc->count(), 2u);
  EXPECT_EQ(dynamic_cast<const krb::BodyRock&>((*doc)[0]).ranges().first_edge(), nullptr);
  EXPECT_EQ(dynamic_cast<const krb::BodyText&>((*doc)[1]).ranges().first_edge(), nullptr);
}

TEST(KrdCurves, RullerStepVote)
{
  struct Case {
    std::vector<std::int32_t> steps;  // -1: a ruler without a step item
    std::int32_t step;
  };
  const Case cases[] = {
      {{10, 10, 20, 20}, 20}, {{10, 10, 20}, 10}, {{}, 20}, {{-1}, 0}, {{30, -1, -1}, 0}};
  for (const Case& c : cases) {
    krd::PrintBodyCurves track;
    for (std::int32_t step : c.steps) {
      auto curve = std::make_unique<krd::PrintDiagramm>();
      auto ruller = std::make_unique<krd::PrintCurveRuller>();
      ruller->step = step < 0 ? 0 : step;
      curve->children.push_back(std::move(ruller));
      track.children.push_back(std::move(curve));
    }
    EXPECT_EQ(track.ruller_style().step, c.step) << c.steps.size();
  }
}

TEST(KrdCurves, DiagrammValuesAndLook)
{
  krd::PrintBodyCurves track;
  track.rect = gx::Rect(30, 40, 40, 100);
  struct Case {
    double null_value, step;
    std::vector<double> values;
    std::vector<double> expected;  // NaN written as NaN
  };
  const double nan = gx::NaN;
  const Case cases[] = {
      {-999.25, 0.5, {1.5, -999.25, 2.0, nan}, {1.5, nan, 2.0, nan}},
      {nan, 0.5, {1.5, -999.25, nan}, {1.5, -999.25, nan}},
      {0, 0.5, {0.0005, 0.002}, {nan, 0.002}},
      {0, 0.5, {}, {}},
  };
  for (const Case& c : cases) {
    krd::PrintDiagramm diagramm;
    diagramm.curve_name = L"GR";
    diagramm.values = c.values;
    diagramm.start = 1000;
    diagramm.step = c.step;
    diagramm.null_value = c.null_value;
    const auto curve = diagramm.to_curve(track);
    const auto& series = dynamic_cast<const krb::curve::SDiagramm&>(*curve).data();
    ASSERT_EQ(series.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      if (std::isnan(c.expected[i]))
        EXPECT_TRUE(std::isnan(series[i])) << i;
      else
        EXPECT_EQ(series[i], c.expected[i]) << i;
    }
  }

  // Without a positive step: an empty depth/value curve of the same name and look.
  for (double step : {nan, 0.0, -1.0}) {
    krd::PrintDiagramm diagramm;
    diagramm.curve_name = L"DT";
    diagramm.rect.x = 35;
    diagramm.pen = gx::Pen(gx::Color::BLUE, nan, gx::Pen::Solid);
    diagramm.scale = 40;
    diagramm.log_scale = true;
    diagramm.values = {1, 2};
    diagramm.step = step;
    const auto curve = diagramm.to_curve(track);
    const auto* empty = dynamic_cast<const krb::curve::DDiagramm*>(curve.get());
    ASSERT_NE(empty, nullptr) << step;
    EXPECT_TRUE(empty->data().empty());
    EXPECT_EQ(empty->name(), L"DT");
    EXPECT_EQ(empty->position(), 5);
    EXPECT_EQ(empty->pen().color, gx::Color::BLUE);
    EXPECT_EQ(empty->pen().width, 0.5) << "a missing width keeps the curve's own";
    EXPECT_EQ(empty->value_scaler().scale(), 40);
    EXPECT_EQ(empty->value_scaler().log_base(), 10);
    EXPECT_EQ(empty->ruller(), nullptr);
    EXPECT_FALSE(empty->label().visible());
  }
}

TEST(KrdCurves, CurveRullerMarksAndLabel)
{
  krd::PrintBodyCurves track;
  track.rect = gx::Rect(30, 40, 40, 100);
  struct Case {
    std::int32_t first, last;
    gx::IntRange marks;
  };
  const Case cases[] = {{2, 5, {2, 5}}, {5, 5, {0, 3}}, {4, 4, {0, 3}}, {0, 4, {0, 4}}};
  for (const Case& c : cases) {
    krd::PrintHistogramm histogramm;
    histogramm.rect.x = 40;
    auto ruller = std::make_unique<krd::PrintCurveRuller>();
    ruller->rect = gx::Rect(45, 30, 10, 5);
    ruller->first_mark = c.first;
    ruller->last_mark = c.last;
    histogramm.children.push_back(std::move(ruller));
    for (double x : {52.0, 60.0}) {
      auto label = std::make_unique<krd::PrintText>();
      label->rect = gx::Rect(x, 35, 5, 5);
      histogramm.children.push_back(std::move(label));
    }
    const auto curve = histogramm.to_curve(track);
    const auto* classic = dynamic_cast<const krb::curve::ClassicRuller*>(curve->ruller());
    ASSERT_NE(classic, nullptr);
    EXPECT_EQ(classic->marks(), c.marks) << c.first << " " << c.last;
    EXPECT_EQ(classic->position(), gx::Point2(15, -10));
    EXPECT_TRUE(curve->label().visible());
    EXPECT_EQ(curve->label().position(), gx::Point2(12, -5));
  }
}

TEST(KrdHeaders, ValuesTextsAndGlyphsGathered)
{
  struct Pair {
    std::wstring key, value;
  };
  struct Case {
    std::vector<Pair> first, second;
    std::vector<std::pair<std::wstring, std::wstring>> values;
  };
  const Case cases[] = {
      {{{L"Well", L"12"}}, {{L"well", L""}}, {{L"Well", L"12"}}},
      {{{L"Well", L"12"}}, {{L"WELL", L"14"}}, {{L"Well", L"14"}}},
      {{{L"", L"x"}, {L"A", L"1"}, {L"a", L"2"}}, {}, {{L"A", L"2"}}},
  };
  for (const Case& c : cases) {
    Node root = document();
    for (const auto* pairs : {&c.first, &c.second}) {
      Node header(krd::KindHeader, gx::Rect(0, 0, 100, 20));
      Items values;
      values.put_int(10, 1000000);  // the pairs present count, not the count
      for (std::size_t i = 0; i < pairs->size(); ++i) {
        values.put_string(std::int32_t(1000 + i), (*pairs)[i].key);
        values.put_string(std::int32_t(2000 + i), (*pairs)[i].value);
      }
      header.add_stream(L"values", values);
      root.add(std::move(header));
    }
    const auto doc = open(root);
    EXPECT_EQ(doc->values().pairs(), c.values);
  }

  Items both;
  put_common(both, krd::KindText, gx::Rect(0, 0, 10, 10));
  both.put_ansi_string(0x1000, L"plain");
  both.put_ansi_string(0x1003, L"$Brich$N");
  const auto text = Reader::read_text(io::CompoundStream(both.bytes()));
  EXPECT_EQ(dynamic_cast<krd::PrintText&>(*text).text, "$Brich$N");

  // Two rock tracks with a glyph of one name: the first met gives the copy.
  Node root = document();
  for (const wchar_t* group : {L"first", L"second"}) {
    Node rock(krd::KindBodyRock, gx::Rect(0, 0, 10, 10), group);
    const std::vector<unsigned char> picture = glyph_picture();
    Items glyph;
    glyph.put_string(1, L"Sand");
    glyph.put_bin(2, picture.data(), std::wstring(group) == L"first" ? picture.size() : 100);
    Items lsd2;
    lsd2.put_int(0x10000, 1);
    lsd2.put_stream(0, glyph);
    rock.add_stream(L"lsd2", lsd2);
    root.add(std::move(rock));
  }
  const auto doc = open(root, false);
  const auto* sand = dynamic_cast<const krb::rock::EmfGlyph*>(doc->rock().find_glyph(L"Sand"));
  ASSERT_NE(sand, nullptr);
  EXPECT_EQ(sand->bytes().size(), glyph_picture().size());
  EXPECT_EQ(doc->rock().count(), 1u);
}

}  // namespace
