// A document holding every kind of block, curve, payload and glyph survives saving and opening,
// and saving it again gives the same streams. The saves also feed the fuzz seeds.
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include <gx/core/xml.h>
#include <gx/fmt/png.h>
#include <io/encoding.h>
#include <io/error.h>
#include <io/file.h>
#include <io/path.h>
#include <io/str.h>
#include <io/xml.h>

#include <krb/curve/kinds.h>
#include <krb/curve/ruller.h>
#include <krb/fmt/krx/krx.h>
#include <krb/fmt/xml.h>
#include <krb/options/options.h>
#include <krb/range/curve_range.h>
#include <krb/range/payloads.h>
#include <krb/range/rock_range.h>
#include <krb/range/text_range.h>
#include <krb/rock/glyph.h>

#include <testing/command.h>
#include <testing/zip_claims.h>

#include "block_samples.h"
#include "glyph_samples.h"
#include "krx_samples.h"

namespace {

using samples::add;

// The glyph is made as a G with the name first and the remaining arguments behind it, then handed
// to the group. The reference that insert() returns is cast back to G, which holds because the
// object was made as one here, so callers can go on to set fields that the base class lacks.
template <class G, class... Args>
G& add_glyph(krb::rock::Group& group, const std::wstring& name, Args&&... args)
{
  std::unique_ptr<krb::rock::Glyph> glyph = std::make_unique<G>(name, std::forward<Args>(args)...);
  return static_cast<G&>(group.insert(glyph, nullptr));
}

// Gives the catalogue two groups and four glyph classes: fill, hatch, shape and EMF. The names
// Sand, Shale and Coal are used again by the rock layers in add_body(), and Sand by the header's
// glyph block, so renaming one here breaks those links.
void fill_catalogue(krb::rock::Rock& rock)
{
  krb::rock::Group& clastic = rock.insert(L"Clastic");
  add_glyph<krb::rock::FillGlyph>(clastic, L"Sand").set_color(gx::Color(240, 220, 0));
  auto& shale = add_glyph<krb::rock::HatchGlyph>(clastic, L"Shale");
  shale.set_pen({gx::Color(0, 80, 0), 0.25, gx::Pen::Dash});
  shale.set_d(3);
  shale.set_a1(45);
  shale.set_a2(-30);
  shale.set_code(L"SH");
  shale.set_legend(false);
  auto& coal = add_glyph<krb::rock::ShapeGlyph>(clastic, L"Coal");
  coal.set_image(samples::rect_picture({0, 0, 4, 2}));
  coal.set_style(krb::rock::ImageGlyph::Style::grid);
  coal.set_count(3);
  const std::vector<unsigned char> emf = samples::emf_fixture();
  // The slash and the question mark in the group's name are deliberate. Saving turns them into
  // underscores, and the tests look for "Evaporite_Salt_" after opening.
  auto& salt = add_glyph<krb::rock::EmfGlyph>(rock.insert(L"Evaporite/Salt?"), L"Salt", emf.data(),
                                              emf.size());
  salt.set_style(krb::rock::ImageGlyph::Style::chess1_ymirror);
}

// The order of the blocks is part of the fixture. Tests reach them by position: the table is 0,
// the glyph 3 and the group 4, so a block put in before these has to be matched by new offsets
// there.
void add_header(krb::Document& doc)
{
  auto& header = add<krb::Header>(doc);
  header.set_min_size({150, 30});
  auto& table = add<krb::HeaderTable>(header);
  // Three cells of a two by two table are set and (0, 1) is left alone, so a table with a hole
  // goes through the round trip too.
  table.table().set_cell(0, 0, krb::ColorCell(L"Well", gx::Color::RED, gx::Color(200, 200, 255)));
  table.table().set_cell(1, 0, krb::ColorCell(L"%WELL%"));
  table.table().set_cell(1, 1, krb::ColorCell(L"Field"));
  table.widths() = krb::Sizes({30, 40}, 12);
  table.heights() = krb::Sizes({6}, 5);
  auto& text = add<krb::HeaderText>(header, L"Title");
  text.set_text(L"<b>Well</b> %WELL% of %FIELD%");
  text.set_font(samples::font(L"Arial", 16));
  samples::place(text, {0, 20, 80, 12});
  auto& bitmap = add<krb::HeaderBitmap>(header, L"Logo");
  // Unequal sides, unequal colour channels and one odd pixel off the middle column make swapped
  // sides, swapped red and blue or a left-right mirroring change the saved picture.
  gx::Bitmap pixels(4, 3, gx::Bitmap::Pixel(0, 128, 255));
  pixels.set_pixel(1, 1, 255, 0, 0);
  bitmap.set_bitmap(pixels);
  samples::place(bitmap, {90, 0, 20, 15});
  // The icon size of 22 by 8 is read back by WhatIsNotStoredReadsBackAsDefined, so the two places
  // change together.
  auto& glyph = add<krb::HeaderGlyph>(header, L"Sand", gx::Point2(22, 8));
  samples::place(glyph, {0, 40, 50, 8});
  // Neither the Vertical mode nor the gap of 3 set below comes back from a file: they read as Free
  // and 1. Values other than those are needed here for the tests to show the loss.
  auto& group = add<krb::HeaderGroup>(header, L"Remarks", krb::HeaderGroup::Vertical);
  group.set_gap(3);
  samples::place(group, {0, 50, 60, 30});
  add<krb::HeaderText>(group, L"Note").set_text(L"Cored");
  auto& legend = add<krb::HeaderLegend>(header);
  legend.set_icon_size({20, 12});
  legend.set_border_icon(false);
}

// Fills one track with three curves, a range, a mark and a gridline. Tests index the curves as GR
// 0, RES 1 and POR 2. The objects made with new are handed to the track's containers and nothing
// here deletes them.
void add_curves(krb::BodyCurves& track)
{
  auto* gr = new krb::curve::SDiagramm(L"GR", 0.5);
  // Forty evenly spaced samples from depth 100 to 119.5. Where i % 7 is 3 (3, 10, 17, 24, 31 and
  // 38) the value is NaN, a hole in the curve: i = 3 gives NaN at 101.5, and i = 4 gives 14 at
  // 102.
  for (int i = 0; i < 40; ++i) gr->edit_data().add(100 + 0.5 * i, i % 7 == 3 ? gx::NaN : 10 + i);
  gr->set_unit(L"API");
  gr->set_fill_value(20);
  gr->set_lo_brush({gx::Color(255, 255, 0), 0});
  gr->set_hi_brush({gx::Color::BLACK, 1});
  gr->label().set_position({3, 4});
  gr->label().set_visible(false);
  // A classic ruller gets back 0 for the first coordinate of its position whatever it was, while
  // the NoZeroRuller below keeps both of its own. The tests depend on this difference between
  // curves 0 and 1.
  auto classic = std::make_unique<krb::curve::ClassicRuller>();
  classic->set_position({0, 6});
  classic->set_precision(3);
  classic->set_marks({1, 4});
  gr->set_ruller(std::move(classic));
  track.curves().push_back(gr);

  auto* res = new krb::curve::DDiagramm(L"RES");
  // Unlike GR, these depths are unevenly spaced, so each has to be stored with its value: 101.25
  // goes with 10.125 and 119 with 11.9. The values are positive, as the logarithmic scale set next
  // needs.
  for (double d : {100.0, 101.25, 107.5, 119.0}) res->edit_data().insert(d, d / 10);
  res->value_scaler().set_log_base(10);
  res->value_scaler().set_scale(2.5f);
  res->set_position(12.5);
  res->set_pen({gx::Color::BLUE, 0.3, gx::Pen::Dot});
  auto nozero = std::make_unique<krb::curve::NoZeroRuller>();
  nozero->set_position({5, 7});
  res->set_ruller(std::move(nozero));
  track.curves().push_back(res);

  auto* por = new krb::curve::Histogramm(L"POR");
  // The two intervals meet at 104 without a gap and differ in length, 4 and 6.
  por->edit_data().add({{100, 104}, 0.2});
  por->edit_data().add({{104, 110}, 0.15});
  por->set_pen({gx::Color::GREEN, 0, gx::Pen::Transparent});
  // A curve may have no ruller at all. It has to come back as null and not as some default ruller,
  // which the tests check on curve 2.
  por->set_ruller(nullptr);
  track.curves().push_back(por);

  auto* stats = new krb::CurveRange;
  stats->set_brush({gx::Color(0, 200, 200), 0});
  stats->title().text = L"Pay zone";
  stats->set_offset({2, 3});
  track.ranges().insert({105, 115}, gx::Range::EMPTY, stats);
  track.marks().emplace_back(112, L"Top");
  track.marks().back().set_extent({2, 18});
  track.grid().push_back(
      gx::Gridline(gx::Gridline::VERTICAL, 5, gx::Pen(gx::Color::BLACK, 0.1, gx::Pen::Solid)));
  // The step of 25 and the single gridline above belong to the look of the track, so the template
  // test expects both to outlive the curves and marks.
  track.ruller_style().step = 25;
}

// Adds the tracks in a fixed order that tests count on: the table is the body's first child, with
// the colour track as its own first child, and the curves are the second.
void add_body(krb::Document& doc)
{
  auto& body = add<krb::Body>(doc);
  body.set_scale(500);
  // NaN leaves the far end of the depth range open. With the scale of 500 this gives the template
  // test a pair to tell apart: the scale is kept and the depth comes back empty.
  body.set_depth({100, gx::NaN});

  auto& table = add<krb::BodyTable>(body);
  // The rows added below begin with Sand and Clay, so S* fits the first and C* the second, and the
  // colour track has intervals to take from the table.
  table.set_chess_mask(L"S*");
  table.set_dots_mask(L"C*");
  table.ranges().insert({100, 110}, gx::Range::EMPTY,
                        new krb::TableRowRange({krb::ColorCell(L"Sand"), krb::ColorCell(L"")}));
  table.ranges().insert(
      {110, 120}, gx::Range::EMPTY,
      new krb::TableRowRange({krb::ColorCell(L"Clay", gx::Color::RED),
                              krb::ColorCell(L"x", gx::Color::BLACK, gx::Color::BLUE)}));
  add<krb::BodyColors>(table);

  add_curves(add<krb::BodyCurves>(body));

  auto& graphics = add<krb::BodyGraphics>(body);
  graphics.add_rect({2, 101, 10, 3});
  graphics.add_text({1, 105}, 9, L"gas");
  graphics.add_arrow({0, 110}, {8, 112});

  auto& rock = add<krb::BodyRock>(body);
  rock.set_show_edges(false);
  // Sand has two points, one with a negative coordinate, Shale has the flag set and a point at
  // zero, and Coal further down has no points. The ranges 100 to 105 and 110 to 118 leave a gap
  // between them.
  auto* layers = new krb::RockRange;
  krb::rock::Layer sand(L"Sand");
  sand.push_back({1, 2});
  sand.push_back({-3, 0.5});
  layers->layers().append(sand);
  krb::rock::Layer shale(L"Shale", true);
  shale.push_back({0, 0});
  layers->layers().append(shale);
  rock.ranges().insert({100, 105}, gx::Range::EMPTY, layers);
  auto* coal = new krb::RockRange;
  coal->layers().append(krb::rock::Layer(L"Coal"));
  rock.ranges().insert({110, 118}, gx::Range::EMPTY, coal);

  auto& ruller = add<krb::BodyRuller>(body);
  ruller.set_chess({3, 4, 5});
  // The name a new ruler track had when the earlier writer's fixture was saved.
  ruller.set_name(L"Ruller");

  auto& text = add<krb::BodyText>(body);
  text.set_wrap(true);
  // An opening angle bracket cannot stand bare in an XML value, so these options also test the
  // escaping; without it the stream would neither parse again nor pass xmllint.
  text.set_smart_options({L"<", L">", L", ", false});
  auto* plain = new krb::TextRange;
  plain->set_text(L"Sandstone, <i>fine</i>");
  text.ranges().insert({100, 110}, gx::Range::EMPTY, plain);
  text.ranges().insert({110, 120}, gx::Range::EMPTY,
                       new krb::SmartTextRange({L"grey", L"", L"{hard}"}));
  auto* note = new krb::TextEdge;
  note->set_text(L"contact");
  // Edges come into being with the ranges, and an empty chain has none, so the three edge settings
  // must follow both inserts. The ranges 100 to 110 and 110 to 120 meet, and the edge after the
  // first is the one given the delta.
  text.ranges().last_edge()->set(note);
  text.ranges().first_edge()->set(new krb::PenEdge({gx::Color::RED, 0.7, gx::Pen::DashDot}));
  text.ranges().first_edge()->next_edge()->set_delta(0.75, false);

  auto& spacer = add<krb::EmptyBlock>(body);
  spacer.set_name(L"Spacer");
  spacer.set_size(5);
}

// Every kind of block, curve, payload and glyph, laid out as a saved document would be.
std::unique_ptr<krb::Document> full_document()
{
  // The catalogue and the values go in before the blocks that name them: the header shows the Sand
  // glyph and the %WELL% and %FIELD% texts.
  auto doc = std::make_unique<krb::Document>();
  fill_catalogue(doc->rock());
  doc->values().set_value(L"WELL", L"7-bis");
  doc->values().set_value(L"FIELD", L"North");
  doc->guides().push_back(gx::Guide(10, gx::NaN, gx::Pen(gx::Color::BLUE, 0.1, gx::Pen::Dash)));
  doc->set_pen({gx::Color(10, 20, 30), 0.8, gx::Pen::Solid});
  add_header(*doc);
  add_body(*doc);
  // Has to come after the last block is added: expect_same_tree() compares bounds, and those of an
  // opened document are set against the ones laid out here.
  doc->update();
  return doc;
}

// Writes the block into a throwaway XML document and returns that as UTF-8. Comparing two such
// texts compares whatever the writer stores, with no list of fields to keep up; a field that the
// writer leaves out cannot show a difference here. A krb::Document can be passed as well, being a
// block itself.
std::string element_text(const krb::Block& block)
{
  pugi::xml_document xml;
  krb::fmt::Xml::write(xml.append_child("b"), block);
  return io::Encoding::wide_to_utf8(io::Xml::to_str(xml));
}

// The same for a glyph, through the writer the catalogue uses. The group's name is not part of the
// text, so catalogue_texts() puts it in front.
std::string glyph_text(const krb::rock::Glyph& glyph)
{
  pugi::xml_document xml;
  krb::fmt::Xml::write_glyph(xml.append_child("g"), glyph);
  return io::Encoding::wide_to_utf8(io::Xml::to_str(xml));
}

// The blocks in pre-order, side by side: what the format stores compares through the
// element each writes, and the fields that the format drops are checked apart.
void expect_same_tree(const krb::Block& a, const krb::Block& b, const std::string& where)
{
  // A failed ASSERT leaves this call alone: the subtree is skipped, while the caller goes on with
  // the next sibling. The types are compared as the objects really are, so testing just a for a
  // legend below is enough.
  ASSERT_EQ(typeid(a), typeid(b)) << where;
  EXPECT_EQ(element_text(a), element_text(b)) << where;
  EXPECT_EQ(a.name(), b.name()) << where;
  EXPECT_EQ(a.bounds(), b.bounds()) << where;
  if (dynamic_cast<const krb::HeaderLegend*>(&a)) return;  // rebuilt at every layout
  // The loop runs over the children of a and steps through b alongside, so unequal counts would
  // take the iterator past the end of b.
  ASSERT_EQ(a.count(), b.count()) << where;
  auto it = b.begin();
  // The index is added to the place shown on failure. Sections start as "0" and "1", so "1/0/0" is
  // the first child of the first track of the second section, the colour track in the full
  // document.
  int i = 0;
  for (const krb::Block& child : a)
    expect_same_tree(child, *it++, where + "/" + std::to_string(i++));
}

// Gives one line per glyph, in catalogue order, as the group's name, a colon with a space, and the
// glyph's element. The round trip test splits at the first such separator, so a group name in the
// fixture must not contain one.
std::vector<std::wstring> catalogue_texts(const krb::rock::Rock& rock)
{
  std::vector<std::wstring> texts;
  for (const krb::rock::Group& group : rock)
    for (const krb::rock::Glyph& glyph : group)
      texts.push_back(group.name() + L": " + io::Encoding::utf8_to_wide(glyph_text(glyph)));
  return texts;
}

// The two vectors run in parallel: streams[i] is the stream called names[i]. The pointers lead
// into storage, which therefore has to stay with them for as long as they are used.
struct Saved {
  std::vector<std::wstring> names;
  std::vector<const io::Stream*> streams;
  io::Storage storage;
};

Saved open_container(const std::wstring& path)
{
  Saved saved;
  // The container is put in its place in the result before the streams are listed, so that the
  // pointers are taken from the storage that is handed back and not from a temporary.
  saved.storage = samples::load_container(path);
  std::vector<std::pair<std::wstring, const io::Stream*>> list;
  samples::list_streams(saved.storage, L"", list);
  for (const auto& [name, stream] : list) {
    saved.names.push_back(name);
    saved.streams.push_back(stream);
  }
  return saved;
}

// Clears the curve options before and after a test. They are reached through krb::options() and
// outlive a single document, so what one test leaves there would otherwise affect the next. The
// member is made before SetUp() and destroyed after TearDown().
class KrxRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override { krb::options().curves.clear(); }
  void TearDown() override { krb::options().curves.clear(); }
  samples::FreshVersionMax m_fresh;
};

// Takes a document through three files. The original is compared in memory with the one opened
// from the first file, and the second and third files are compared byte by byte. Both of those
// were saved from opened documents, so what the first save changes, such as group names, is
// already settled in them.
TEST_F(KrxRoundTrip, SavedDocumentsOpenAsTheyWereAndSaveAlike)
{
  const std::filesystem::path folder = testing_support::scratch_dir("round");
  const std::wstring first = (folder / "first.krx").wstring();
  const std::wstring second = (folder / "second.krx").wstring();
  const std::wstring third = (folder / "third.krx").wstring();

  auto original = full_document();
  original->save_krx(first);
  // The second argument asks for the document's data too; false would open the file as a template.
  krb::Document opened(first, true);
  opened.save_krx(second);
  krb::Document reopened(second, true);
  reopened.save_krx(third);

  EXPECT_EQ(opened.name(), first);
  EXPECT_EQ(opened.version().as_string(), krb::Version().as_string());
  // The loop below steps through the opened document while it counts the original's sections, so
  // the counts have to agree first.
  ASSERT_EQ(opened.count(), original->count());
  auto it = opened.begin();
  int i = 0;
  for (const krb::Block& section : *original) expect_same_tree(section, *it++, std::to_string(i++));
  EXPECT_EQ(element_text(opened), element_text(*original));

  // Group names lose their restricted characters; glyphs keep everything.
  std::vector<std::wstring> expected = catalogue_texts(original->rock());
  // Just the part before the separator is changed: "Evaporite/Salt?: " becomes "Evaporite_Salt_:
  // ". The rest is the glyph's XML, which has slashes of its own that a replacement over the whole
  // text would destroy.
  for (std::wstring& text : expected)
    text =
        io::Str::replace_any(text.substr(0, text.find(L": ")), io::Path::RestrictedSymbols, L'_') +
        text.substr(text.find(L": "));
  EXPECT_EQ(catalogue_texts(opened.rock()), expected);

  const Saved two = open_container(second);
  const Saved three = open_container(third);
  // Streams are paired by index, so the names must match before any bytes are compared. The
  // preview is compared as well, since both files were drawn by the same program.
  ASSERT_EQ(two.names, three.names);
  for (std::size_t s = 0; s < two.streams.size(); ++s)
    EXPECT_EQ(two.streams[s]->bytes(), three.streams[s]->bytes())
        << io::Encoding::wide_to_utf8(two.names[s]);
}

// What the format leaves out comes back as its readers define it.
TEST_F(KrxRoundTrip, WhatIsNotStoredReadsBackAsDefined)
{
  const std::wstring path = samples::scratch_file("dropped", L"sheet.krx");
  auto original = full_document();
  // Steps to the second section, the body, and there to its second track. The cast is to a
  // reference, so if the fixture's order changes it throws and fails the test instead of going on
  // with another block.
  auto& curves = dynamic_cast<krb::BodyCurves&>(*std::next((++original->begin())->begin()));
  // The 7 is there to be lost: the position is expected back as (0, 6).
  curves.curves()[0].ruller()->set_position({7, 6});
  auto& group = dynamic_cast<krb::HeaderGroup&>(*std::next(original->begin()->begin(), 4));
  // Makes sure that position 4 is still the group and that its mode is not already Free, or the
  // check after opening would prove nothing.
  ASSERT_EQ(group.mode(), krb::HeaderGroup::Vertical);
  original->save_krx(path);
  krb::Document opened(path, true);

  const krb::Block& body = *std::next(opened.begin());
  const auto& back = dynamic_cast<const krb::BodyCurves&>(*std::next(body.begin()));
  EXPECT_EQ(back.curves()[0].ruller()->position(), gx::Point2(0, 6));
  EXPECT_TRUE(dynamic_cast<const krb::curve::NoZeroRuller*>(back.curves()[1].ruller()));
  EXPECT_EQ(back.curves()[1].ruller()->position(), gx::Point2(5, 7));
  EXPECT_EQ(back.curves()[2].ruller(), nullptr);
  EXPECT_EQ(back.curves()[2].pen().style, gx::Pen::Transparent);
  EXPECT_EQ(back.curves()[0].label().position(), gx::Point2(3, 4));
  EXPECT_FALSE(back.curves()[0].label().visible());

  const auto& group_back =
      dynamic_cast<const krb::HeaderGroup&>(*std::next(opened.begin()->begin(), 4));
  EXPECT_EQ(group_back.mode(), krb::HeaderGroup::Free);
  EXPECT_EQ(group_back.gap(), 1.0);
  const auto& glyph_back =
      dynamic_cast<const krb::HeaderGlyph&>(*std::next(opened.begin()->begin(), 3));
  EXPECT_EQ(glyph_back.icon_size(), gx::Point2(22, 8));
  // The block finds its glyph in the opened catalogue again, not merely its size.
  EXPECT_TRUE(glyph_back.glyph());

  // The colour track takes its intervals from its table again: one per row that a mask takes.
  const auto& table = dynamic_cast<const krb::BodyTable&>(*body.begin());
  const auto& colors = dynamic_cast<const krb::BodyColors&>(*table.begin());
  EXPECT_TRUE(colors.ranges().first_range());
  ASSERT_TRUE(opened.rock().find_group(L"Evaporite_Salt_"));

  // Colour payloads go through the chain functions alone.
  gx::floating::Ranges chain;
  // The full document inserts no ColorRange itself, so this payload is written and read directly,
  // without a file. The element made for writing is the document's root, which is why it can be
  // read back as document_element().
  chain.insert({1, 2}, gx::Range::EMPTY, new krb::ColorRange(gx::Color(1, 2, 3)));
  chain.insert({2, 4}, gx::Range::EMPTY, new krb::ColorRange(gx::Color::WHITE));
  pugi::xml_document xml;
  krb::fmt::Xml::write_ranges(xml.append_child("data"), chain);
  gx::floating::Ranges read;
  krb::fmt::Xml::read_ranges(xml.document_element(), read);
  ASSERT_TRUE(read.first_range());
  auto* color = dynamic_cast<const krb::ColorRange*>(read.first_range()->data());
  ASSERT_TRUE(color);
  EXPECT_EQ(color->color(), gx::Color(1, 2, 3));
}

// A template leaves out a document's data and keeps the rest.
TEST_F(KrxRoundTrip, TemplatesKeepTheLookWithoutTheData)
{
  const std::wstring path = samples::scratch_file("template", L"sheet.krx");
  // The same file is opened twice below, with and without its data, so the kept parts can be
  // compared with a full opening and not just with constants.
  full_document()->save_krx(path);
  krb::Document with(path, true);
  krb::Document without(path, false);
  EXPECT_FALSE(with.values().pairs().empty());
  // The header texts' fields come back as keys without values.
  for (const auto& [key, value] : without.values().pairs()) EXPECT_EQ(value, L"") << key;
  EXPECT_TRUE(without.guides().empty());
  // The catalogue counts as look and not as data, so its groups stay.
  EXPECT_EQ(without.rock().count(), with.rock().count());
  const krb::Block& header = *without.begin();
  EXPECT_EQ(dynamic_cast<const krb::HeaderTable&>(*header.begin()).table().row_count(), 0u);
  const auto& body = dynamic_cast<const krb::Body&>(*std::next(without.begin()));
  EXPECT_EQ(body.depth(), gx::Range::EMPTY);
  EXPECT_EQ(body.scaler().scale(), 500);
  // Goes through the body's own tracks; the casts pick the checks that apply to a track's kind.
  for (const krb::Block& track : body) {
    auto* ranges = dynamic_cast<const krb::BodyRanges*>(&track);
    if (ranges && !dynamic_cast<const krb::BodyColors*>(ranges)) {
      // Without a first edge the chain is empty, so the texts and pens held by edges are gone
      // along with the ranges.
      EXPECT_FALSE(ranges->ranges().first_edge());
    }
    if (auto* curves = dynamic_cast<const krb::BodyCurves*>(&track)) {  // look kept
      EXPECT_TRUE(curves->curves().empty());
      EXPECT_TRUE(curves->marks().empty());
      EXPECT_EQ(curves->ruller_style().step, 25);
      EXPECT_EQ(curves->grid().size(), 1u);
    }
    if (auto* graphics = dynamic_cast<const krb::BodyGraphics*>(&track)) {
      EXPECT_TRUE(graphics->shapes().empty());
    }
  }
}

// The container lists exactly the streams of its blocks, glyphs, tree, version and preview,
// and every XML stream is well-formed for other tools.
TEST_F(KrxRoundTrip, OtherToolsReadTheContainer)
{
  // A small document is used so that the complete list of entries can be written out by hand
  // below: thirteen, with blocks numbered from 1 within their kind.
  krb::Document doc;
  samples::fill_rock(doc.rock());
  auto& header = add<krb::Header>(doc);
  for (int i = 0; i < 3; ++i) add<krb::HeaderText>(header);
  auto& body = add<krb::Body>(doc);
  add<krb::BodyCurves>(body).set_name(L"first");
  add<krb::BodyCurves>(body).set_name(L"second");
  const std::filesystem::path folder = testing_support::scratch_dir("tools");
  const std::wstring path = (folder / "sheet.krx").wstring();
  doc.save_krx(path);

  const auto list = testing_support::run("unzip -l '" + io::Encoding::wide_to_utf8(path) + "'");
  ASSERT_EQ(list.status, 0) << "unzip missing?";
  // Entry lines: length, date, time, name.
  std::set<std::string> entries;
  std::istringstream lines(list.out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string length, date, time, name;
    // Keeps the entry lines of the listing. The heading fails on the digit, the rules on the digit
    // too, and the total, such as "5120 13 files", has no fourth field. The cast matters because
    // isdigit() is undefined for a negative char. Names are read up to a space, so this suits
    // names without one.
    if (fields >> length >> date >> time >> name &&
        std::isdigit(static_cast<unsigned char>(length[0])) && date.find('-') != std::string::npos)
      entries.insert(name);
  }
  EXPECT_EQ(entries,
            (std::set<std::string>{
                "document.xml", "blocks/document_1.xml", "blocks/head_1.xml", "blocks/body_1.xml",
                "blocks/body_curves_1.xml", "blocks/body_curves_2.xml", "blocks/head_text_1.xml",
                "blocks/head_text_2.xml", "blocks/head_text_3.xml", "rock/Rocks/Sand.xml",
                "rock/Rocks/Clay.xml", "version.xml", "preview.png"}));
  const io::Storage saved = samples::load_container(path);
  pugi::xml_document tree = samples::parse_stream(saved, L"document.xml");
  // Walks the tree from the document to its first child, the header, and on to the next, the body,
  // whose first child is the track named "first".
  const pugi::xml_node tracks = tree.child("b").child("b").next_sibling("b");
  EXPECT_EQ(io::Xml::read_attr(tracks.first_child(), "data", L""), L"blocks/body_curves_1.xml");
  pugi::xml_document first = samples::parse_stream(saved, L"blocks/body_curves_1.xml");
  EXPECT_EQ(io::Xml::read_attr(first.child("b"), "name", L""), L"first");
  // The preview is the document at a tenth of its size.
  gx::Bitmap preview;
  gx::fmt::Png::read(saved.find_stream(L"preview.png")->bytes(), preview);
  EXPECT_EQ(preview.width, doc.to_image(0.1).width);

  // Every XML stream of the full document, through xmllint.
  const std::wstring full = (folder / "full.krx").wstring();
  full_document()->save_krx(full);
  const std::filesystem::path unpacked = folder / "unpacked";
  const auto unzip = testing_support::run("unzip -q -o '" + io::Encoding::wide_to_utf8(full) +
                                          "' -d '" + unpacked.string() + "' 2>&1");
  ASSERT_EQ(unzip.status, 0) << unzip.out;
  int checked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(unpacked)) {
    if (entry.path().extension() != ".xml") continue;
    // Fonts' align:x and align:y are the format's own names: xmllint only warns of them.
    const auto lint = testing_support::run("xmllint --noout '" + entry.path().string() + "' 2>&1");
    EXPECT_EQ(lint.status, 0) << entry.path() << "\n" << lint.out;
    ++checked;
  }
  // Guards the loop itself: if nothing had been unpacked, it would pass without having checked a
  // stream.
  EXPECT_GT(checked, 20);

  // The seeds of the fuzz targets come from this file; KERRIN_FUZZ_SEEDS names where to put them.
  if (const char* seeds = std::getenv("KERRIN_FUZZ_SEEDS")) {
    const std::filesystem::path xml_seeds = std::filesystem::path(seeds) / "krx_xml";
    const std::filesystem::path file_seeds = std::filesystem::path(seeds) / "krx_file";
    std::filesystem::create_directories(xml_seeds);
    std::filesystem::create_directories(file_seeds);
    std::filesystem::copy_file(path, file_seeds / "small.krx",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(full, file_seeds / "full.krx",
                               std::filesystem::copy_options::overwrite_existing);
    // Damaged forms: a block's stream missing, and a stream's name damaged in the tree.
    const io::Storage small = samples::load_container(path);
    std::vector<std::pair<std::wstring, const io::Stream*>> streams;
    samples::list_streams(small, L"", streams);
    io::Storage missing, renamed;
    for (const auto& [name, stream] : streams) {
      // This container lacks the second curve track's stream, though its tree still names it. The
      // other one, filled in the same pass, keeps its streams but has a tree that names one that
      // does not exist.
      if (name != L"blocks/body_curves_2.xml") missing.add_stream(name, stream->bytes());
      std::vector<unsigned char> bytes = stream->bytes();
      if (name == L"document.xml") {
        std::string text(bytes.begin(), bytes.end());
        // Both names are 15 characters long, so the tree keeps its length and stays well-formed.
        // If the name were not found, replace() would throw and end the test.
        text.replace(text.find("head_text_2.xml"), 15, "head_text_2.xmk");
        bytes.assign(text.begin(), text.end());
      }
      renamed.add_stream(name, std::move(bytes));
    }
    io::File::write((file_seeds / "missing_stream.krx").wstring(), missing.save_zip_data());
    io::File::write((file_seeds / "damaged_stream_name.krx").wstring(), renamed.save_zip_data());
    // One byte of the directory: an entry of the 10 KB file claims 1 GB compressed.
    std::vector<unsigned char> claims = io::File::read(full);
    ASSERT_TRUE(testing_support::claim_size(claims, "blocks/body_curves_1.xml",
                                            testing_support::CompressedSize, 1u << 30));
    io::File::write((file_seeds / "claims_1gb_entry.krx").wstring(), claims);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(unpacked)) {
      if (entry.path().extension() != ".xml") continue;
      const std::string name = std::filesystem::relative(entry.path(), unpacked).string();
      std::string flat = name;
      // The folder becomes part of the file name, as in "blocks-body_1.xml", so the seeds lie in
      // one folder and streams with the same name in different folders do not overwrite each
      // other.
      for (char& c : flat)
        if (c == '/') c = '-';
      std::filesystem::copy_file(entry.path(), xml_seeds / flat,
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
}

// Files are as readable both ways across changes of how the container is packed. The fixture
// was saved from full_document() by the writer that deflated through libzip at its default
// level; the writer now deflates with its own level (several times faster). The earlier file
// opens whole, and a file saved now holds, uncompressed, exactly the XML the earlier writer
// wrote, in entries every zip reader takes: what the earlier reader read from the one it reads
// from the other. (A change of the XML writer itself means making the fixture again.)
TEST_F(KrxRoundTrip, FilesOfTheEarlierWriterAndOfThisOneReadBothWays)
{
  const std::wstring earlier =
      (testing_support::source_dir() / "lib_krb/tests/fixtures/saved_by_the_earlier_writer.krx")
          .wstring();
  const std::filesystem::path folder = testing_support::scratch_dir("both-ways");
  const std::wstring now = (folder / "now.krx").wstring();
  auto original = full_document();
  original->save_krx(now);

  krb::Document opened(earlier, true);
  ASSERT_EQ(opened.count(), original->count());
  auto it = opened.begin();
  int i = 0;
  for (const krb::Block& section : *original) expect_same_tree(section, *it++, std::to_string(i++));
  EXPECT_EQ(element_text(opened), element_text(*original));
  // Just the numbers of glyphs are compared: the texts would differ in the group
  // "Evaporite/Salt?", whose name comes back from a file with underscores.
  EXPECT_EQ(catalogue_texts(opened.rock()).size(), catalogue_texts(original->rock()).size());

  const Saved before = open_container(earlier);
  const Saved after = open_container(now);
  // As above, the streams are paired by index, which needs equal lists of names.
  ASSERT_EQ(after.names, before.names);
  for (std::size_t s = 0; s < before.streams.size(); ++s) {
    const std::string name = io::Encoding::wide_to_utf8(before.names[s]);
    if (name == "preview.png") continue;  // a picture of the document: drawing may change
    EXPECT_EQ(after.streams[s]->bytes(), before.streams[s]->bytes()) << name;
  }
  // Other readers: every entry checks out, and the XML entries are deflated.
  const std::string path = io::Encoding::wide_to_utf8(now);
  // unzip -t unpacks the entries in memory and checks them against their checksums, giving a
  // status other than 0 on a mismatch.
  EXPECT_EQ(testing_support::run("unzip -tq '" + path + "' > /dev/null 2>&1").status, 0);
  const auto python = testing_support::run(
      "/usr/bin/python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
      "print(z.testzip(), all(i.compress_type == zipfile.ZIP_DEFLATED for i in z.infolist() "
      "if i.filename.endswith('.xml')))\" '" +
      path + "'");
  // testzip() returns None when no entry is damaged, and True says that the XML entries are
  // deflated. If Python cannot be run the output is empty, which fails here too.
  EXPECT_EQ(python.out, "None True\n");
}

}  // namespace
