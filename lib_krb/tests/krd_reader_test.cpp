// The krd container: signature, factory, the every-kind document and damaged files.
#include <krb/fmt/krd/reader.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>

#include <io/error.h>
#include <io/file.h>

#include <krb/block/body.h>
#include <krb/block/body_colors.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_graphics.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_ruller.h>
#include <krb/block/body_table.h>
#include <krb/block/body_text.h>
#include <krb/block/header.h>
#include <krb/curve/kinds.h>
#include <krb/document/document.h>
#include <krb/fmt/krx/krx.h>
#include <krb/range/payloads.h>
#include <krb/range/rock_range.h>
#include <krb/range/text_range.h>
#include <krb/rock/glyph.h>

#include "krd_samples.h"
#include "krx_samples.h"

namespace {

using namespace krd_test;
namespace krd = krb::fmt::krd;

std::wstring wide(const std::filesystem::path& p)
{
  return p.wstring();
}

// Builds the glyph catalogue of a rock track: the count sits under 0x10000, and glyph i is a
// nested stream under tag i with its name at 1 and its picture at 2. Every glyph gets the same
// picture, so the tests can tell glyphs apart by name alone.
Items glyphs_stream(const std::vector<std::wstring>& names)
{
  Items lsd2;
  lsd2.put_int(0x10000, std::int32_t(names.size()));
  const std::vector<unsigned char> picture = glyph_picture();
  for (std::size_t i = 0; i < names.size(); ++i) {
    Items glyph;
    glyph.put_string(1, names[i]);
    glyph.put_bin(2, picture.data(), picture.size());
    lsd2.put_stream(std::int32_t(i), glyph);
  }
  return lsd2;
}

// The unit string carries $B and $N markup on purpose: the curve that owns this ruller is expected
// to report its unit as <b>m</b>, so the conversion is covered as well as the plain copy.
Node curve_ruller(const gx::Rect& rect, std::int32_t step)
{
  Items items;
  put_common(items, krd::KindCurveRuller, rect);
  items.put_ansi_string(0x1507, L"$Bm$N");
  items.put_int(0x1508, step);
  items.put_int(0x150D, 1);
  items.put_int(0x150E, 3);
  return Node::stream(krd::KindCurveRuller, items);
}

// The colour and the width 0.7 come back as the pen of an edge in the curves track. The rect
// matters by its vertical centre, y plus half the height, which gives the depth of that edge.
Node object_ruller(const gx::Rect& rect, gx::Color color)
{
  Items items;
  put_common(items, krd::KindObjectRuller, rect);
  items.put_int(0x1600, std::int32_t(color.value));
  items.put_double(0x1602, 0.7);
  return Node::stream(krd::KindObjectRuller, items);
}

// Builds a track with its own glyph catalogue and one interval filled with that glyph. The
// interval's y is in page coordinates like the track's, so 50 to 70 under a body that starts at 40
// becomes depth 1005 to 1015. Its line colour 0xFF and width 0.3 are expected back as a solid red
// pen on the edge.
Node rock_track(const gx::Rect& rect, const std::wstring& glyph)
{
  Node rock(krd::KindBodyRock, rect);
  rock.add_stream(L"lsd2", glyphs_stream({glyph}));
  Node interval(krd::KindRockRange, gx::Rect(0, 50, 20, 20));
  interval.items.put_int(-40001, 1);
  interval.items.put_string(-40000, glyph);
  interval.items.put_double(-37000, 0);
  interval.items.put_double(-36900, 0);
  interval.items.put_double(-36800, 2);
  interval.items.put_double(-36700, 1);
  interval.items.put_int(-36600, 2);
  interval.items.put_int(-36500, 1);
  interval.items.put_int(0x1600, 0xFF);
  interval.items.put_double(0x1602, 0.3);
  rock.add(std::move(interval));
  return rock;
}

// Cells are numbered row by row from 0xFF0000, with the matching colours from 0xF00000. With two
// columns, cell 3 is row 1, column 1, which is where the header table test looks for "d". Fewer
// strings than cols * rows would leave the last cells without items.
Items table_stream(std::int32_t cols, std::int32_t rows, const std::vector<std::wstring>& cells)
{
  Items table;
  table.put_int(0x1302, cols);
  table.put_int(0x1303, rows);
  table.put_double(0x1308, 11);
  std::vector<double> widths;
  // Widths differ by column, 10, 11, 12 and so on, so that a reader mixing up the columns would
  // show in the comparison.
  for (std::int32_t c = 0; c < cols; ++c) widths.push_back(10 + c);
  table.put_bin(0x1309, widths.data(), widths.size() * sizeof(double));
  table.put_double(0x130A, 6);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    table.put_string(std::int32_t(0xFF0000 + i), cells[i]);
    table.put_int(std::int32_t(0xF00000 + i), 0x0000FF);
  }
  return table;
}

// A document holding every object kind: a header with values, a text and a table; a fixed
// ruler; a body with a ruler, graphics, a table with a colour line, a rock track, a rock track
// under a curves track (background and gap filler), a curves track with every curve object
// and a text track.
Node every_kind()
{
  Node root = document();

  Node header(krd::KindHeader, gx::Rect(0, 0, 200, 40), L"Head");
  Items values;
  // Item 10 is the number of pairs. Names count up from 1000 and their values from 2000, so Well
  // at 1000 pairs with 12 at 2000.
  values.put_int(10, 2);
  values.put_string(1000, L"Well");
  values.put_string(2000, L"12");
  values.put_string(1001, L"Field");
  values.put_string(2001, L"North");
  header.add_stream(L"values", values);
  header.add(text_object(gx::Rect(5, 5, 60, 10), "$BWell$N %Well%"));
  Node head_table(krd::KindHeaderTable, gx::Rect(80, 5, 40, 20));
  head_table.add_stream(L"table", table_stream(2, 2, {L"a", L"b", L"c", L"d"}));
  header.add(std::move(head_table));
  root.add(std::move(header));

  Items guide;
  // The guide is vertical: the test expects x to be 25 and y to be NaN, although the stored y is
  // 0.
  put_common(guide, krd::KindFixedRuller, gx::Rect(25, 0, 0, 0));
  guide.put_int(0x11, 0x0000FF);
  guide.put_int(0x1801, 1);
  root.add(Node::stream(krd::KindFixedRuller, guide));

  Node body(krd::KindBody, gx::Rect(0, 40, 200, 200), L"Well body");
  // Scale 500 and top depth 1000 turn page positions into depths for everything below: depth =
  // 1000 + (y - 40) * 0.5. For example, y 60 gives 1010. Changing the body's y, the scale or the
  // top depth moves nearly every expected edge in the first test.
  body.items.put_int(6, 500);
  body.items.put_double(21, 1000);

  Node ruller(krd::KindBodyRuller, gx::Rect(0, 40, 20, 200));
  // The number of levels here has to agree with the streams ruller0 and ruller1 added below. The
  // second level alone carries a font, and that is the font expected for the whole ruller.
  ruller.items.put_int(0x1800, 2);
  Items level0;
  level0.put_double(0x200, 1);
  level0.put_double(0x201, 2);
  ruller.add_stream(L"ruller0", level0);
  Items level1;
  level1.put_double(0x200, 10);
  level1.put_double(0x201, 5);
  level1.put_int(0x203, 1);
  level1.put_int(0x204, 1);
  put_font(level1, 400, 0, false, "Times", 9);
  ruller.add_stream(L"ruller1", level1);
  body.add(std::move(ruller));

  Node graphics(krd::KindBodyGraphics, gx::Rect(20, 40, 20, 200));
  // Two shape records follow, under -10000 and -9999, so the tags count upwards from the first
  // one.
  graphics.items.put_int(-10001, 2);
  // A record is 32 bytes: the kind at 0, x1 at 4, y1 as a double at 8, x2 at 16 and y2 as a double
  // at 24. The doubles are depths and not page positions. Writing single bytes works for the small
  // numbers because the array starts zeroed and the fields are little-endian.
  unsigned char record[32] = {};
  record[0] = 1;   // rectangle
  record[4] = 2;   // x1
  record[16] = 8;  // x2
  const double y1 = 1002, y2 = 1004;
  std::memcpy(record + 8, &y1, 8);
  std::memcpy(record + 24, &y2, 8);
  graphics.items.put_bin(-10000, record, sizeof record);
  // The same buffer is reused, so x1 and both depths of the rectangle carry over into the text
  // record.
  record[0] = 4;  // text of 14 points
  record[16] = 14;
  graphics.items.put_bin(-9999, record, sizeof record);
  graphics.items.put_ansi_string(-19999, L"$Inote$N");
  body.add(std::move(graphics));

  // This track starts at 45 while the graphics end at 40. The hole is expected to become an
  // EmptyBlock of size 5 between them.
  Node table(krd::KindBodyTable, gx::Rect(45, 40, 20, 200));
  table.items.put_int(0x1200, 0);
  table.items.put_int(0x1201, 1);
  // Columns 0 and 1 hold the top and bottom of each row, and column 2 the name. The rows meet at
  // 1005, so the ranges have three edges, 1000, 1005 and 1010, and not four.
  table.add_stream(L"table",
                   table_stream(3, 2, {L"1000", L"1005", L"Sand", L"1005", L"1010", L"Clay"}));
  Node line(krd::KindDDLine, gx::Rect(60, 40, 1, 200));
  line.items.put_string(0x1700, L"C3RN=Sand");
  line.items.put_string(0x1701, L"C2S4=x");
  table.add(std::move(line));
  body.add(std::move(table));

  body.add(rock_track(gx::Rect(65, 40, 20, 200), L"Sand"));
  // This track spans 85 to 135 and the curves track added next spans 95 to 125, so it lies beneath
  // it. The reader is expected to leave 10 visible on either side as two borderless or plain rock
  // blocks, and to use its interval as the background of the curves.
  body.add(rock_track(gx::Rect(85, 40, 50, 200), L"Clay"));

  Node curves(krd::KindBodyCurves, gx::Rect(95, 40, 30, 200), L"Logs");
  // The curve's place is taken relative to its track: 100 - 95 gives position 5.
  Node diagramm(krd::KindDiagramm, gx::Rect(100, 40, 10, 200));
  diagramm.items.put_string(0x1500, L"GR");
  diagramm.items.put_int(0x1504, 0x00FF00);
  diagramm.items.put_double(0x1511, 0.4);
  diagramm.items.put_double(0x1505, 50);
  diagramm.items.put_int(0x1514, 1);
  diagramm.items.put_int(0x1502, 4);
  // Both ways of marking a missing sample are covered. The second value equals the absent value
  // stored under 0x1506 and the fourth is already NaN; both must read as NaN, and the four samples
  // must keep their places.
  const double samples[4] = {1.5, -999.25, 2.0, std::nan("")};
  diagramm.items.put_bin(0x1501, samples, sizeof samples);
  diagramm.items.put_double(0x150F, 1000);
  diagramm.items.put_double(0x1503, 0.5);
  diagramm.items.put_double(0x1506, -999.25);
  diagramm.add(curve_ruller(gx::Rect(101, 30, 20, 5), 10));
  // A text child becomes the curve's label, placed relative to the curve's corner: (102 - 100, 35
  // - 40) gives (2, -5). The histogramm below has no such child, so its label is expected to be
  // hidden.
  diagramm.add(text_object(gx::Rect(102, 35, 10, 4), "GR"));
  curves.add(std::move(diagramm));

  Node histogramm(krd::KindHistogramm, gx::Rect(95, 40, 10, 200));
  histogramm.items.put_string(0x1500, L"PORO");
  histogramm.items.put_int(0x1512, 3);
  // Triples of top, bottom and value. The second, 1005 to 1012, starts inside the first and runs
  // into the third, so two of the three intervals are kept.
  const double intervals[9] = {1000, 1010, 1, 1005, 1012, 2, 1010, 1020, 3};
  histogramm.items.put_bin(0x1513, intervals, sizeof intervals);
  histogramm.add(curve_ruller(gx::Rect(95, 30, 20, 5), 10));
  curves.add(std::move(histogramm));

  curves.add(text_object(gx::Rect(105, 60, 20, 5), "top"));
  // The centre is 60 + 4 / 2 = 62, which is depth 1011 and splits the background of 1005 to 1015.
  // The blue one below is centred on 50, depth 1005, exactly the background's top edge, so it adds
  // no edge and passes on its pen.
  curves.add(object_ruller(gx::Rect(95, 60, 30, 4), gx::Color::RED));
  curves.add(object_ruller(gx::Rect(95, 50, 30, 0), gx::Color::BLUE));
  body.add(std::move(curves));

  Node text(krd::KindBodyText, gx::Rect(135, 40, 20, 200));
  text.items.put_int(0x101, 0x16);
  // The texts touch at y 70, so they share the edge 1015: the ranges run 1005 to 1015 and 1015 to
  // 1020.
  text.add(text_object(gx::Rect(135, 50, 20, 20), "first"));
  text.add(text_object(gx::Rect(135, 70, 20, 10), "second"));
  body.add(std::move(text));

  root.add(std::move(body));
  return root;
}

// Checked access to a child block. It throws instead of returning null, so a wrong kind ends the
// test with the child's index in the message. The index must be below block.count(), which is why
// the tests assert the counts first.
template <class T>
const T& child_as(const krb::Block& block, std::size_t i)
{
  const T* found = dynamic_cast<const T*>(&block[i]);
  if (!found) throw std::runtime_error("child " + std::to_string(i) + " is of another kind");
  return *found;
}

// Reads the sample from memory and checks the result block by block. The expected depths and
// offsets follow from the page rects in every_kind(), so the two have to be changed together.
TEST(KrdReader, OpensTheEveryKindDocumentIntoItsTree)
{
  krb::Document doc;
  Reader(to_storage(every_kind(), L"/data/well.krd")).document(doc, true);

  EXPECT_EQ(doc.name(), L"/data/well.krd");
  ASSERT_EQ(doc.values().pairs().size(), 2u);
  EXPECT_EQ(doc.values().get_value(L"Well"), L"12");
  EXPECT_EQ(doc.values().get_value(L"Field"), L"North");
  ASSERT_EQ(doc.guides().size(), 1u);
  EXPECT_EQ(doc.guides()[0].x, 25);
  EXPECT_TRUE(std::isnan(doc.guides()[0].y));
  EXPECT_EQ(doc.guides()[0].pen, gx::Pen(gx::Color::RED, -1, gx::Pen::Dash));
  // The glyphs of both rock tracks joined the catalogue.
  EXPECT_NE(doc.rock().find_glyph(L"Sand"), nullptr);
  EXPECT_NE(doc.rock().find_glyph(L"Clay"), nullptr);
  ASSERT_EQ(doc.count(), 2u);

  const auto& header = child_as<krb::Header>(doc, 0);
  EXPECT_EQ(header.name(), L"Head");
  ASSERT_EQ(header.count(), 2u);
  // The $B and $N markup turns into tags, while the field %Well% stays unreplaced in the stored
  // text.
  EXPECT_EQ(child_as<krb::HeaderText>(header, 0).text(), L"<b>Well</b> %Well%");
  const auto& head_table = child_as<krb::HeaderTable>(header, 1);
  ASSERT_EQ(head_table.table().row_count(), 2u);
  EXPECT_EQ(head_table.table().cell(1, 1).text, L"d");
  EXPECT_EQ(head_table.table().cell(1, 1).color, gx::Color::RED);
  EXPECT_EQ(head_table.widths().sizes, (std::vector<double>{10, 11}));

  const auto& body = child_as<krb::Body>(doc, 1);
  EXPECT_EQ(body.name(), L"Well body");
  EXPECT_EQ(body.scaler().scale(), 500);
  EXPECT_EQ(body.depth().min, 1000);
  // Ruller, graphics, filler, table, rock, rock under the curves (gap), curves, rock (gap),
  // text.
  ASSERT_EQ(body.count(), 9u);
  const auto& ruller = child_as<krb::BodyRuller>(body, 0);
  ASSERT_EQ(ruller.marks().rows.size(), 2u);
  EXPECT_EQ(ruller.marks().rows[1].step, 10);
  EXPECT_TRUE(ruller.marks().rows[1].t);
  EXPECT_EQ(ruller.marks().font().name, L"Times");
  EXPECT_EQ(ruller.marks().font().align.x.mode, 2);

  const auto& graphics = child_as<krb::BodyGraphics>(body, 1);
  EXPECT_EQ(graphics.shapes().size(), 2u);

  EXPECT_EQ(child_as<krb::EmptyBlock>(body, 2).size(), 5);

  const auto& table = child_as<krb::BodyTable>(body, 3);
  EXPECT_EQ(table.col(), 2u);
  EXPECT_EQ(table.chess_mask(), L"Sand");
  EXPECT_EQ(table.dots_mask(), L"???x*");
  ASSERT_EQ(table.count(), 1u);
  EXPECT_NE(dynamic_cast<const krb::BodyColors*>(&table[0]), nullptr);
  EXPECT_EQ(edge_values(table.ranges()), (std::vector<double>{1000, 1005, 1010}));

  const auto& rock = child_as<krb::BodyRock>(body, 4);
  ASSERT_NE(rock.ranges().first_range(), nullptr);
  EXPECT_EQ(edge_values(rock.ranges()), (std::vector<double>{1005, 1015}));
  auto* interval = dynamic_cast<krb::RockRange*>(rock.ranges().first_range()->data());
  ASSERT_NE(interval, nullptr);
  ASSERT_EQ(interval->layers().size(), 1u);
  EXPECT_EQ(interval->layers().begin()->name(), L"Sand");
  auto* pen = dynamic_cast<krb::PenEdge*>(rock.ranges().first_edge()->data());
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(pen->pen(), gx::Pen(gx::Color::RED, 0.3, gx::Pen::Solid));

  const auto& gap = child_as<krb::BodyRock>(body, 5);
  EXPECT_FALSE(gap.border());
  EXPECT_EQ(gap.size(), 10);

  const auto& curves = child_as<krb::BodyCurves>(body, 6);
  EXPECT_EQ(curves.name(), L"Logs");
  EXPECT_EQ(curves.ruller_style().step, 10);
  ASSERT_EQ(curves.curves().size(), 2u);
  // Casting to a reference throws std::bad_cast on another kind, so a wrong curve type ends the
  // test here rather than giving a null.
  const auto& gr = dynamic_cast<const krb::curve::SDiagramm&>(curves.curves()[0]);
  EXPECT_EQ(gr.name(), L"GR");
  EXPECT_EQ(gr.pen(), gx::Pen(gx::Color::GREEN, 0.4, gx::Pen::Solid));
  EXPECT_EQ(gr.position(), 5);
  EXPECT_EQ(gr.value_scaler().log_base(), 10);
  EXPECT_EQ(gr.unit(), L"<b>m</b>");
  ASSERT_NE(dynamic_cast<const krb::curve::ClassicRuller*>(gr.ruller()), nullptr);
  EXPECT_TRUE(gr.label().visible());
  EXPECT_EQ(gr.label().position(), gx::Point2(2, -5));
  ASSERT_EQ(gr.data().size(), 4u);
  EXPECT_EQ(gr.data().start(), 1000);
  EXPECT_EQ(gr.data()[0], 1.5);
  EXPECT_TRUE(std::isnan(gr.data()[1]));
  EXPECT_EQ(gr.data()[2], 2.0);
  EXPECT_TRUE(std::isnan(gr.data()[3]));
  const auto& poro = dynamic_cast<const krb::curve::Histogramm&>(curves.curves()[1]);
  EXPECT_FALSE(poro.label().visible());
  EXPECT_EQ(poro.data().size(), 2u);  // the crossing interval is left out
  ASSERT_EQ(curves.marks().size(), 1u);
  EXPECT_EQ(curves.marks()[0].depth(), 1010);
  EXPECT_EQ(curves.marks()[0].text(), L"top");
  EXPECT_EQ(curves.marks()[0].extent(), gx::Range(10, 10));
  EXPECT_FALSE(curves.marks()[0].show_depth());
  // The background of the rock track beneath, split by one object ruler; the other sits on
  // the background's top edge and takes its pen.
  EXPECT_EQ(edge_values(curves.ranges()), (std::vector<double>{1005, 1011, 1015}));
  auto* top = dynamic_cast<krb::PenEdge*>(curves.ranges().first_edge()->data());
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->pen().color, gx::Color::BLUE);
  auto* split = dynamic_cast<krb::PenEdge*>(curves.ranges().first_edge()->next_edge()->data());
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->pen(), gx::Pen(gx::Color::RED, 0.7, gx::Pen::Solid));

  EXPECT_EQ(child_as<krb::BodyRock>(body, 7).size(), 10);

  const auto& text = child_as<krb::BodyText>(body, 8);
  EXPECT_TRUE(text.wrap());
  EXPECT_EQ(text.font().align, gx::Align2(2, 1));
  EXPECT_EQ(edge_values(text.ranges()), (std::vector<double>{1005, 1015, 1020}));
  auto* second = dynamic_cast<krb::TextRange*>(text.ranges().last_range()->data());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->text().text, L"second");
}

// With false the tree, guides, glyphs and styles are still read, but table rows, shapes, curves,
// marks and ranges stay empty. The body must keep its nine blocks, fillers included, because the
// layout does not depend on the data.
TEST(KrdReader, WithoutDataReadsTheStructureOnly)
{
  krb::Document doc;
  // Set before reading, to show that this mode does not clear or replace values the document
  // already holds.
  doc.values().set_value(L"Kept", L"1");
  Reader(to_storage(every_kind())).document(doc, false);

  // The values stay as they were; the header text only asks for its own field.
  EXPECT_EQ(doc.values().get_value(L"Kept"), L"1");
  EXPECT_EQ(doc.values().get_index(L"Field"), krb::KeyValues::npos);
  EXPECT_EQ(doc.guides().size(), 1u);
  EXPECT_NE(doc.rock().find_glyph(L"Sand"), nullptr);
  const auto& header = child_as<krb::Header>(doc, 0);
  EXPECT_EQ(child_as<krb::HeaderTable>(header, 1).table().row_count(), 0u);
  const auto& body = child_as<krb::Body>(doc, 1);
  ASSERT_EQ(body.count(), 9u);
  EXPECT_EQ(child_as<krb::BodyGraphics>(body, 1).shapes().size(), 0u);
  EXPECT_EQ(child_as<krb::BodyTable>(body, 3).ranges().first_edge(), nullptr);
  EXPECT_EQ(child_as<krb::BodyRock>(body, 4).ranges().first_edge(), nullptr);
  const auto& curves = child_as<krb::BodyCurves>(body, 6);
  EXPECT_TRUE(curves.curves().empty());
  EXPECT_TRUE(curves.marks().empty());
  EXPECT_EQ(curves.ranges().first_edge(), nullptr);
  EXPECT_EQ(curves.ruller_style().step, 10);
  EXPECT_EQ(child_as<krb::BodyText>(body, 8).ranges().first_edge(), nullptr);
  EXPECT_TRUE(child_as<krb::BodyText>(body, 8).wrap());
}

// Takes the way through a real compound file and the Document constructor, where the first test
// hands the storage to Reader directly.
TEST(KrdReader, DocumentOpensKrdFilesFromDisk)
{
  const auto dir = testing_support::scratch_dir("krd_open");
  const auto path = dir / "well.krd";
  ASSERT_TRUE(save_compound(to_storage(every_kind()), path));
  krb::Document doc(wide(path), true);
  EXPECT_EQ(doc.name(), wide(path));
  ASSERT_EQ(doc.count(), 2u);
  EXPECT_EQ(child_as<krb::Body>(doc, 1).count(), 9u);
}

// Three files that are valid containers but not accepted documents: a root built without
// document(), a signature with the right magic but a version one too high, and a storage with no
// index stream at all. All must give the same message, naming the full path.
TEST(KrdReader, RefusesCompoundFilesOfOtherLayouts)
{
  const auto dir = testing_support::scratch_dir("krd_refuse");
  const auto unsigned_path = dir / "plain.krd";
  Node plain(krd::KindDocument, gx::Rect(0, 0, 10, 10));
  ASSERT_TRUE(save_compound(to_storage(plain), unsigned_path));
  Items wrong_version;
  Items signature;
  signature.put_string(1, Reader::SignatureMagic);
  signature.put_int(2, Reader::LayoutVersion + 1);
  wrong_version.put_stream(Reader::SignatureTag, signature);
  io::Storage other(L"x");
  other.add_stream(L"index", wrong_version.bytes());
  ASSERT_TRUE(save_compound(other, dir / "newer.krd"));
  io::Storage no_index(L"x");
  no_index.add_stream(L"values", std::vector<unsigned char>{1, 2, 3});
  ASSERT_TRUE(save_compound(no_index, dir / "empty.krd"));

  for (const char* name : {"plain.krd", "newer.krd", "empty.krd"}) {
    const std::wstring path = wide(dir / name);
    try {
      krb::Document doc(path, true);
      ADD_FAILURE() << name << " opened";
    } catch (const io::Error& e) {
      EXPECT_EQ(e.message(), L"'" + path + L"' is not a krd document of this program's layout");
    }
  }
}

// An .xls workbook is itself a compound file, so neither the extension nor the container tells it
// apart from a krd document; the refusal has to come from the content.
TEST(KrdReader, RefusesAWorkbookNamedKrd)
{
  const auto xls = testing_support::testdata("excel/datasets.xls");
  KERRIN_REQUIRE_TESTDATA(xls);
  const auto path = testing_support::scratch_dir("krd_xls") / "datasets.krd";
  // Without options copy_file throws when the target exists, so the scratch directory must not
  // still hold a copy from an earlier run.
  std::filesystem::copy_file(xls, path);
  try {
    krb::Document doc(wide(path), true);
    ADD_FAILURE() << "a workbook opened as a krd document";
  } catch (const io::Error& e) {
    EXPECT_EQ(e.message(), L"'" + wide(path) + L"' is not a krd document of this program's layout");
  }
}

TEST(KrdReader, FactoryReadsNumberedChildrenInTheirShape)
{
  Node root = document();
  for (int i = 0; i < 5; ++i) {
    Node child = text_object(gx::Rect(i, 0, 1, 1), std::to_string(i));
    // Leaves a hole at number 3. The reader must carry on past it, so child 4 is still found; the
    // x of each rect equals its number and shows which ones arrived.
    if (i == 3) child.skip();
    root.add(std::move(child));
  }
  io::Storage storage = to_storage(root);
  std::unique_ptr<krd::PrintDocument> tree = Reader::read_document(storage);
  ASSERT_EQ(tree->children.size(), 4u);
  std::vector<double> xs;
  for (const auto& child : tree->children) xs.push_back(child->rect.x);
  EXPECT_EQ(xs, (std::vector<double>{0, 1, 2, 4}));
  EXPECT_EQ(tree->name, L"sample.krd");

  // Child 2 as a storage of a stream kind, child 1 as a stream of a storage kind, child 0
  // both a storage and a stream: the storage wins with the storage kinds.
  io::Storage shapes(L"s");
  Items index;
  put_signature(index);
  index.put_int(TagChildCount, 3);
  index.put_int(std::int32_t(TagFirstChildKind + 0), krd::KindBodyCurves);
  index.put_int(std::int32_t(TagFirstChildKind + 1), krd::KindBodyCurves);
  index.put_int(std::int32_t(TagFirstChildKind + 2), krd::KindText);
  shapes.add_stream(L"index", index.bytes());
  // The same bytes serve for every entry below, so what decides the outcome is the kind listed in
  // the root's index and whether the entry is a storage or a stream.
  Items child;
  put_common(child, krd::KindBodyCurves, gx::Rect(7, 0, 1, 1));
  shapes.add_storage(L"0").add_stream(L"index", child.bytes());
  shapes.add_stream(L"0", child.bytes());
  shapes.add_stream(L"1", child.bytes());
  shapes.add_storage(L"2").add_stream(L"index", child.bytes());
  // Names that are no plain decimal number below the count are not children.
  shapes.add_storage(L"02").add_stream(L"index", child.bytes());
  // The count is 3, so the valid numbers are 0 to 2 and this entry is ignored for now. It becomes
  // a child once the larger count is set below.
  shapes.add_storage(L"3").add_stream(L"index", child.bytes());
  tree = Reader::read_document(shapes);
  // Child 0 survives through its storage. Child 1 has no storage for its storage kind, and child 2
  // no stream for its stream kind, so both are dropped.
  ASSERT_EQ(tree->children.size(), 1u);
  EXPECT_NE(dynamic_cast<krd::PrintBodyCurves*>(tree->children[0].get()), nullptr);

  // A huge count costs no more than the entries present.
  Items large;
  // A loop up to this count would take over two billion steps, so the reader has to go by the
  // entries that exist. Numbers 0 and 3 have both a kind in this index and a storage, which makes
  // two children. The index carries no signature, and read_document is still expected to build the
  // tree.
  large.put_int(TagChildCount, 0x7FFFFFFF);
  large.put_int(std::int32_t(TagFirstChildKind + 0), krd::KindBodyCurves);
  large.put_int(std::int32_t(TagFirstChildKind + 3), krd::KindBodyCurves);
  shapes.add_stream(L"index", large.bytes());
  EXPECT_EQ(Reader::read_document(shapes)->children.size(), 2u);
}

TEST(KrdReader, EmptyRootKeepsItsFrame)
{
  Node root = document(gx::Rect(1, 2, 150, 250));
  // Item 16 is what turns the document's border on, as checked below.
  root.items.put_int(16, 1);
  krb::Document doc;
  Reader(to_storage(root, L"frame.krd")).document(doc, true);
  EXPECT_EQ(doc.count(), 0u);
  EXPECT_TRUE(doc.border());
  EXPECT_EQ(doc.name(), L"frame.krd");
  // The group must exist even though this document has no rock track to bring glyphs along.
  EXPECT_NE(doc.rock().find_group(L"Unnamed"), nullptr);
}

TEST(KrdReader, DamagedFilesFailCleanlyOrOpen)
{
  const auto dir = testing_support::scratch_dir("krd_damage");
  const auto good = dir / "good.krd";
  ASSERT_TRUE(save_compound(to_storage(every_kind()), good));
  const std::vector<unsigned char> bytes = io::File::read(wide(good));
  // The fixed seed makes every run damage the same bytes, since the standard defines the output of
  // mt19937 exactly.
  std::mt19937 random(11);
  const auto path = wide(dir / "bad.krd");
  int opened = 0;
  for (int round = 0; round < 60; ++round) {
    std::vector<unsigned char> bad = bytes;
    // Rounds 0 to 19 cut the file to round twentieths of its length: round 0 leaves it empty,
    // round 10 half, round 19 95 percent. The other 40 rounds keep the length and change bytes.
    if (round < 20) {
      bad.resize(bad.size() * round / 20);
    } else {
      // Between 1 and 8 changes, for example 5 in round 20 because 20 % 8 is 4. The mask lies in 1
      // to 255 and is never 0, so each change really alters its byte.
      for (int flips = 0; flips < 1 + round % 8; ++flips)
        bad[random() % bad.size()] ^= static_cast<unsigned char>(1 + random() % 255);
    }
    io::File::write(path, bad.data(), bad.size());
    try {
      krb::Document doc(path, true);
      // Either result is fine for a single round, opening or io::Error. Any other standard
      // exception counts as a failure, and at least one round must open, or a reader that refuses
      // everything would pass.
      ++opened;
    } catch (const io::Error&) {
    } catch (const std::exception& e) {
      ADD_FAILURE() << "round " << round << ": " << e.what();
    }
  }
  EXPECT_GT(opened, 0) << "flips outside the items should leave a readable file";
}

}  // namespace

namespace {

// The streams of the every-kind document saved as krx, but for the preview picture and the
// version record, which belong to the writer and the running program.
std::map<std::string, std::string> krx_streams()
{
  krb::Document doc;
  Reader(to_storage(every_kind(), L"well.krd")).document(doc, true);
  krb::fmt::krx::Writer writer;
  writer.document(doc);
  // The list holds bare pointers to the streams, so the writer has to stay alive until their bytes
  // are copied into texts.
  std::vector<std::pair<std::wstring, const io::Stream*>> streams;
  samples::list_streams(writer.storage(), L"", streams);
  std::map<std::string, std::string> texts;
  for (const auto& [name, stream] : streams) {
    if (name == L"preview.png" || name == L"version.xml") continue;
    // The key is the stream's path in UTF-8. It is compared with generic_string() of the golden
    // files, so nested names must use forward slashes.
    texts[io::Encoding::wide_to_utf8(name)] =
        std::string(stream->bytes().begin(), stream->bytes().end());
  }
  return texts;
}

// Set KERRIN_UPDATE_GOLDEN to write the golden files anew after a deliberate change.
TEST(KrdReader, SavedAsKrxTheStreamsEqualTheGoldenXml)
{
  const std::filesystem::path golden =
      testing_support::source_dir() / "lib_krb/tests/fixtures/krd_every_kind";
  const std::map<std::string, std::string> streams = krx_streams();
  // The variable counts as set even when its value is empty. The old directory is removed first so
  // that files of streams no longer written do not linger, and the comparison below then runs
  // against the new files.
  if (std::getenv("KERRIN_UPDATE_GOLDEN")) {
    std::filesystem::remove_all(golden);
    for (const auto& [name, text] : streams) {
      std::filesystem::create_directories((golden / name).parent_path());
      io::File::write((golden / name).wstring(), text.data(), text.size());
    }
  }
  std::map<std::string, std::string> expected;
  // The iterator throws if the golden directory is missing, which ends the test as failed.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(golden)) {
    if (!entry.is_regular_file()) continue;
    const std::vector<unsigned char> bytes = io::File::read(entry.path().wstring());
    expected[entry.path().lexically_relative(golden).generic_string()] =
        std::string(bytes.begin(), bytes.end());
  }
  // Without this, an empty directory and an empty set of streams would agree and the test would
  // pass having compared nothing.
  ASSERT_FALSE(expected.empty());
  for (const auto& [name, text] : expected) {
    auto found = streams.find(name);
    // An assertion and not an expectation, because found is dereferenced on the next line.
    // Differing text does not stop the loop, so one run reports all changed streams.
    ASSERT_NE(found, streams.end()) << name << " is not written";
    EXPECT_EQ(found->second, text) << name;
  }
  // The loop above finds golden files without a stream; this one finds the reverse, streams that
  // have no golden file.
  for (const auto& entry : streams) EXPECT_TRUE(expected.count(entry.first)) << entry.first;
}

}  // namespace
