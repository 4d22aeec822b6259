// Reading kvx layouts from in-memory storages: curves with their samples, values, pages and
// their block trees, and the defaults that stand in for missing or garbled numbers.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include <io/error.h>
#include <io/storage.h>
#include <krb/fmt/kvx.h>

#include "kvx_samples.h"

namespace {

using krb::fmt::Kvx;

// Builds small kvx containers in memory, constructs a Kvx from each and checks the curves, values
// and page tree that come out. Blocks are reached by index through their parents and narrowed with
// as, which throws on a wrong kind, so the test fails with a message instead of dereferencing
// null. Curve blocks are compared by address with entries of kvx.curves, so the Kvx has to outlive
// the references taken from it. Table-driven tests build a new storage for each case, so no stream
// carries over from one case to the next.
template <class Kind>
const Kind& as(const Kvx::Block& block)
{
  auto* kind = dynamic_cast<const Kind*>(&block);
  if (!kind) throw std::runtime_error("unexpected block kind");
  return *kind;
}

// The curve panel of a page made of panel.
const Kvx::CurvesBlock& read_panel(io::Storage& s, std::unique_ptr<Kvx>& kvx,
                                   const std::string& panel)
{
  kvx_samples::fill_panel(s, "<CURVES>" + panel + "</CURVES>");
  // The layout goes back to the caller through kvx because the returned reference points into its
  // page tree; the panel is valid only while that Kvx lives.
  kvx = std::make_unique<Kvx>(L"p.kvx", s);
  // Throws instead of using ASSERT_EQ, since gtest's fatal assertions return void and cannot stand
  // in a function with a return value. The counts must be checked before the indexing below.
  if (kvx->pages.size() != 1 || kvx->pages[0].size() != 1)
    throw std::runtime_error("panel not read");
  return as<Kvx::CurvesBlock>(kvx->pages[0][0]);
}

TEST(KvxReader, ReadsCurvesValuesAndPages)
{
  io::Storage s;
  kvx_samples::fill(s);
  Kvx kvx(L"/data/well.kvx", s);
  EXPECT_EQ(kvx.path, L"/data/well.kvx");

  ASSERT_EQ(kvx.curves.size(), 3u);  // the one without "Max" is dropped
  const Kvx::Curve& gk = kvx.curves[0];
  EXPECT_EQ(gk.name, L"GK");
  EXPECT_EQ(gk.alias, L"GR");
  EXPECT_EQ(gk.dimension, L"API");
  EXPECT_EQ(gk.status, 2);
  EXPECT_EQ(gk.id, 7);
  EXPECT_EQ(gk.start, 100);
  EXPECT_EQ(gk.step, 0.5);
  EXPECT_EQ(gk.color, gx::Color(0, 0, 255));
  EXPECT_EQ(gk.fill_value, 5);
  EXPECT_EQ(gk.fill_lo, gx::Color::WHITE);
  EXPECT_EQ(gk.fill_hi, gx::Color(0, 128, 0));
  ASSERT_EQ(gk.data.size(), 21u);
  EXPECT_EQ(gk.data[20], 20.f);
  EXPECT_EQ(kvx.curves[1].status, 1);
  EXPECT_EQ(kvx.curves[1].data, (std::vector<float>{10, 11, 12, 13}));
  // No data stream: no samples, no start.
  EXPECT_TRUE(kvx.curves[2].data.empty());
  EXPECT_TRUE(std::isnan(kvx.curves[2].start));
  EXPECT_EQ(kvx.curves[2].color, gx::Color::BLACK);
  // The addresses are compared, so find_curve has to return the entry inside curves and not a
  // copy. An id without a kept curve gives null.
  EXPECT_EQ(kvx.find_curve(8), &kvx.curves[1]);
  EXPECT_EQ(kvx.find_curve(9), nullptr);

  // Later names replace earlier values whatever their case.
  EXPECT_EQ(kvx.values.get_value(L"WELL"), L"12");
  EXPECT_EQ(kvx.values.get_value(L"AREA"), L"North");

  // "missing" has no stream, and "NotPage" holds no page.
  ASSERT_EQ(kvx.pages.size(), 1u);
  const Kvx::PageBlock& page = kvx.pages[0];
  EXPECT_EQ(page.name, L"Main");
  EXPECT_EQ(page.path, L"/data/well.kvx");
  // The page points back to the very Kvx that read it, not to an equal one.
  EXPECT_EQ(page.owner, &kvx);
  EXPECT_EQ(page.bounds, gx::Rect(0, 0, 210, 297));
  ASSERT_EQ(page.size(), 3u);  // head, panel, scale

  const auto& head = as<Kvx::HeadBlock>(page[0]);
  ASSERT_EQ(head.size(), 2u);
  const auto& text = as<Kvx::TextBlock>(head[0]);
  EXPECT_EQ(text.text, L"Well <b>%WELL%");
  EXPECT_TRUE(text.border);
  EXPECT_EQ(text.font.name, L"Times");
  EXPECT_EQ(text.font.size, 14);
  EXPECT_EQ(text.font.align, gx::Align2(2, 2));
  EXPECT_EQ(text.bounds, gx::Rect(5, 6, 100, 10));
  // Without a "Pen": solid black, 0.3 wide.
  EXPECT_EQ(text.pen, gx::Pen(gx::Color::BLACK, 0.3, gx::Pen::Solid));

  const auto& panel = as<Kvx::CurvesBlock>(page[1]);
  EXPECT_EQ(panel.scale, 500);
  EXPECT_EQ(panel.left_margin, 15);
  ASSERT_EQ(panel.grid.size(), 1u);
  EXPECT_EQ(panel.grid[0].dir, gx::Gridline::HORIZONTAL);
  EXPECT_EQ(panel.grid[0].step, 2u);  // 1 x 1000 / 500
  EXPECT_EQ(panel.grid[0].pen, gx::Pen(gx::Color(128, 128, 128), 0.1, gx::Pen::Dot));
  EXPECT_EQ(panel.range, gx::Range(90, 120));
  ASSERT_EQ(panel.size(), 4u);
  const auto& curve = as<Kvx::CurveBlock>(panel[0]);
  // Identity again: the block shares the entry in kvx.curves, so the samples and colours checked
  // above are the ones it refers to.
  EXPECT_EQ(curve.curve, &gk);
  EXPECT_EQ(curve.value_scale, 25);
  EXPECT_EQ(curve.log_base, 0);
  EXPECT_EQ(curve.pen, gx::Pen(gx::Color::RED, 0.4, gx::Pen::Dash));
  ASSERT_EQ(curve.size(), 3u);
  EXPECT_EQ(as<Kvx::ScaleBlock>(curve[0]).step, 20);
  EXPECT_FALSE(as<Kvx::ScaleBlock>(curve[0]).no_zero);
  EXPECT_EQ(as<Kvx::ScaleBlock>(curve[1]).step, 20);  // the default
  EXPECT_TRUE(as<Kvx::ScaleBlock>(curve[1]).no_zero);
  // An absent id and an id that is not a number: no curve.
  EXPECT_EQ(as<Kvx::CurveBlock>(panel[1]).curve, nullptr);
  EXPECT_EQ(as<Kvx::CurveBlock>(panel[2]).curve, nullptr);
  EXPECT_EQ(as<Kvx::ScaleBlock>(page[2]).step, 5);
}

TEST(KvxReader, StorageWithoutStreamsGivesEmptyLayout)
{
  io::Storage s;
  // CURVES, VALUES and PAGES are all absent, which counts as an empty layout and not as an error.
  // A stream that exists but holds broken XML throws instead, as MalformedXmlIsAnError checks.
  s.add_stream(L"Other", "<x/>");
  Kvx kvx(L"e.kvx", s);
  EXPECT_TRUE(kvx.curves.empty());
  EXPECT_TRUE(kvx.values.pairs().empty());
  EXPECT_TRUE(kvx.pages.empty());
}

// The sample count comes from the range and the step, rounded half away from zero, and is
// never more than the data stream holds; a curve without a count is dropped.
TEST(KvxReader, SampleCountFollowsRangeStepAndData)
{
  // samples is not looked at when kept is false, because the loop moves on once the curve is known
  // to be dropped.
  struct Case {
    const char* range;
    const char* step;
    std::size_t floats;  // in the data stream
    bool kept;
    std::size_t samples;
  };
  // From 100 to 110 by 0.5 there are 10 / 0.5 + 1 = 21 samples. A Max of 110.2 gives 21.4, rounded
  // to 21, and 110.25 gives 21.5, rounded to 22. Equal bounds still give one sample. The span from
  // -1e308 to 1e308 overflows a double to infinity, so the curve is kept but has no samples. A
  // step that is not above 0, a missing bound or a Max below Min drops the curve.
  const Case cases[] = {
      {R"(Min="100" Max="110")", "0.5", 25, true, 21},
      {R"(Min="100" Max="110.2")", "0.5", 25, true, 21},
      {R"(Min="100" Max="110.25")", "0.5", 25, true, 22},
      {R"(Min="100" Max="110")", "0.5", 10, true, 10},        // short stream
      {R"(Min="100" Max="1e300")", "0.5", 3, true, 3},        // garbled range
      {R"(Min="-1e308" Max="1e308")", "1e-300", 3, true, 0},  // no finite count
      {R"(Min="100" Max="100")", "0.5", 3, true, 1},
      {R"(Min="100" Max="110")", "0", 25, false, 0},
      {R"(Min="100" Max="110")", "-0.5", 25, false, 0},
      {R"(Min="100" Max="110")", "half", 25, false, 0},
      {R"(Min="100" Max="110")", "", 25, false, 0},
      {R"(Min="100")", "0.5", 25, false, 0},
      {R"(Max="110")", "0.5", 25, false, 0},
      {R"(Min="110" Max="100")", "0.5", 25, false, 0},
  };
  for (const Case& c : cases) {
    io::Storage s;
    // Step and range are spliced in as raw text so that a case can leave out an attribute or hold
    // something that is no number. The Data element names the stream with the samples.
    s.add_stream(L"CURVES", std::string("<C><Curve><ID>1</ID><Step>") + c.step + "</Step><Range " +
                                c.range + "/><Data>D</Data></Curve></C>");
    s.add_stream(L"D", kvx_samples::float_bytes(c.floats));
    Kvx kvx(L"c.kvx", s);
    SCOPED_TRACE(std::string(c.range) + " step " + c.step);
    // Fatal on purpose: the checks below index curves[0], which does not exist if the curve was
    // dropped.
    ASSERT_EQ(kvx.curves.size(), c.kept ? 1u : 0u);
    if (!c.kept) continue;
    EXPECT_EQ(kvx.curves[0].data.size(), c.samples);
    // Sample i holds the value i, so a shifted or misread stream shows up even when the count is
    // right.
    for (std::size_t i = 0; i < kvx.curves[0].data.size(); ++i)
      EXPECT_EQ(kvx.curves[0].data[i], static_cast<float>(i));
  }
}

// Scale, margin and gridline steps of a curve panel, with the defaults for what is not a
// number; the horizontal step is worked out in 64 bits.
TEST(KvxReader, PanelNumbersAndGrid)
{
  struct Case {
    const char* scale;
    const char* margin;
    const char* h;
    const char* v;
    int want_scale;
    double want_margin;
    std::vector<std::pair<gx::Gridline::Dir, std::uint32_t>> grid;
  };
  // The horizontal step is h x 1000 / scale: at the default scale 200, 1 gives 5 and 2 gives 10.
  // 5000000 x 1000 is already past 32 bits before the division by 1000 brings it back, and
  // 2147483647 x 1000 at scale 1 ends at the 32-bit maximum 4294967295 instead of wrapping. The
  // vertical step is taken unscaled. A step of 0, below 0 or not a number adds no gridline, and
  // the horizontal line comes before the vertical one.
  const Case cases[] = {
      {"500", "15", "1", "0", 500, 15, {{gx::Gridline::HORIZONTAL, 2}}},
      {"0", "x", "1", "7", 200, 0, {{gx::Gridline::HORIZONTAL, 5}, {gx::Gridline::VERTICAL, 7}}},
      {"-3", "", "2", "-1", 200, 0, {{gx::Gridline::HORIZONTAL, 10}}},
      {"many", "2.5", "one", "two", 200, 2.5, {}},
      {"1000",
       "1",
       "5000000",
       "3",
       1000,
       1,
       {{gx::Gridline::HORIZONTAL, 5000000}, {gx::Gridline::VERTICAL, 3}}},
      {"1", "1", "2147483647", "0", 1, 1, {{gx::Gridline::HORIZONTAL, 4294967295u}}},
  };
  for (const Case& c : cases) {
    io::Storage s;
    // Declared outside the call so that it keeps the layout alive while panel refers into it.
    std::unique_ptr<Kvx> kvx;
    const auto& panel =
        read_panel(s, kvx,
                   std::string("<Scale>") + c.scale + "</Scale><LeftMargin>" + c.margin +
                       "</LeftMargin><HorzLinesStep>" + c.h + "</HorzLinesStep><VertLinesStep>" +
                       c.v + "</VertLinesStep>");
    SCOPED_TRACE(std::string("scale ") + c.scale + " h " + c.h + " v " + c.v);
    EXPECT_EQ(panel.scale, c.want_scale);
    EXPECT_EQ(panel.left_margin, c.want_margin);
    ASSERT_EQ(panel.grid.size(), c.grid.size());
    for (std::size_t i = 0; i < c.grid.size(); ++i) {
      EXPECT_EQ(panel.grid[i].dir, c.grid[i].first);
      EXPECT_EQ(panel.grid[i].step, c.grid[i].second);
      EXPECT_EQ(panel.grid[i].pen, gx::Pen(gx::Color::BLACK, 0.3, gx::Pen::Solid));
    }
  }
}

TEST(KvxReader, PanelRange)
{
  struct Case {
    const char* range;
    gx::Range want;
  };
  // Max has to be above Min: equal bounds give EMPTY, just as reversed ones do. A lone Min is kept
  // with NaN as its Max, so a reader of the range can meet a half-open one.
  const Case cases[] = {
      {R"(<Range Min="1100" Max="1200"/>)", {1100, 1200}},
      {R"(<Range Min="1200" Max="1100"/>)", gx::Range::EMPTY},
      {R"(<Range Min="1100" Max="1100"/>)", gx::Range::EMPTY},
      {R"(<Range Min="1100"/>)", {1100, gx::NaN}},
      {R"(<Range Max="x"/>)", gx::Range::EMPTY},
      {"", gx::Range::EMPTY},
  };
  for (const Case& c : cases) {
    io::Storage s;
    std::unique_ptr<Kvx> kvx;
    const gx::Range got = read_panel(s, kvx, c.range).range;
    // NaN is unequal to itself, so a bound expected to be NaN needs the isnan test; a plain
    // comparison would fail for the case with only Min.
    EXPECT_TRUE(got.min == c.want.min || (std::isnan(got.min) && std::isnan(c.want.min)))
        << c.range;
    EXPECT_TRUE(got.max == c.want.max || (std::isnan(got.max) && std::isnan(c.want.max)))
        << c.range;
  }
}

TEST(KvxReader, TextBoxFontPenAndColours)
{
  struct Case {
    const char* xml;
    gx::Align2 align;
    std::wstring font_name;
    double font_size;
    gx::Pen pen;
  };
  const gx::Pen solid(gx::Color::BLACK, 0.3, gx::Pen::Solid);
  // Right and Bottom both mean 2 and Center means 1, whichever attribute they stand in, and the
  // match is case-sensitive: "right" falls back to 0. Without a Font element the font is Arial 12,
  // but a Font element without a Name leaves the name empty while a missing Size still gives 12. A
  // pen's colour, width and style fall back separately, so Style="Dot" alone keeps black and 0.3.
  const Case cases[] = {
      {R"(<Format Horz="Right" Vert="Bottom"/>)", {2, 2}, L"Arial", 12, solid},
      {R"(<Format Horz="Center" Vert="Center"/>)", {1, 1}, L"Arial", 12, solid},
      {R"(<Format Horz="Bottom" Vert="Right"/>)", {2, 2}, L"Arial", 12, solid},
      {R"(<Format Horz="right" Vert="Top"/>)", {0, 0}, L"Arial", 12, solid},
      {R"(<Format/>)", {0, 0}, L"Arial", 12, solid},
      {R"(<Font Size="9"/>)", {0, 0}, L"", 9, solid},
      {R"(<Font Name="Courier"/>)", {0, 0}, L"Courier", 12, solid},
      {R"(<Pen Color="00FF00" Width="1.5" Style="DashDot"/>)",
       {0, 0},
       L"Arial",
       12,
       gx::Pen(gx::Color::GREEN, 1.5, gx::Pen::DashDot)},
      {R"(<Pen Color="blue" Style="dash"/>)", {0, 0}, L"Arial", 12, solid},
      {R"(<Pen Style="Dot"/>)", {0, 0}, L"Arial", 12, gx::Pen(gx::Color::BLACK, 0.3, gx::Pen::Dot)},
  };
  for (const Case& c : cases) {
    io::Storage s;
    kvx_samples::fill_panel(s, std::string("<TEXTBOX>") + c.xml + "</TEXTBOX>");
    Kvx kvx(L"t.kvx", s);
    ASSERT_EQ(kvx.pages.size(), 1u);
    ASSERT_EQ(kvx.pages[0].size(), 1u);
    const auto& text = as<Kvx::TextBlock>(kvx.pages[0][0]);
    EXPECT_EQ(text.font.align, c.align) << c.xml;
    EXPECT_EQ(text.font.name, c.font_name) << c.xml;
    EXPECT_EQ(text.font.size, c.font_size) << c.xml;
    EXPECT_EQ(text.pen, c.pen) << c.xml;
    EXPECT_FALSE(text.border) << c.xml;
    EXPECT_EQ(text.bounds, gx::Rect(0, 0, 0, 0)) << c.xml;
  }

  // Colour channels: truncated toward zero, low byte kept, 0 when missing or not a number.
  io::Storage s;
  // 257.9 is cut to 257, whose low byte is 1; -1 has the low byte 255; "x" gives 0. 1e30 is beyond
  // 64 bits and gives 0 as well.
  s.add_stream(L"CURVES", R"(<C><Curve><Step>1</Step><Range Min="0" Max="1"/>
      <Color R="257.9" G="-1" B="x"/><Fill_HiColor R="1e30" G="255"/></Curve></C>)");
  Kvx kvx(L"c.kvx", s);
  ASSERT_EQ(kvx.curves.size(), 1u);
  EXPECT_EQ(kvx.curves[0].color, gx::Color(1, 255, 0));
  EXPECT_EQ(kvx.curves[0].fill_hi, gx::Color(0, 255, 0));
  EXPECT_EQ(kvx.curves[0].id, 0);
  // A missing fill value is NaN and not 0, because 0 would be a real level to fill from;
  // Curve::set_view leaves the brushes alone on NaN.
  EXPECT_TRUE(std::isnan(kvx.curves[0].fill_value));
}

TEST(KvxReader, CurveBlocksFindTheFirstCurveOfTheirId)
{
  io::Storage s;
  kvx_samples::fill(s);
  // The panel takes the place of the page that fill made, while the curves from fill stay for the
  // ids to refer to.
  kvx_samples::fill_panel(
      s,
      "<CURVES><CURVE><ID>8</ID></CURVE><CURVE><ID> 7 </ID></CURVE><CURVE><ID>9</ID></CURVE>"
      "<CURVE><ID>7.5</ID></CURVE><CURVE/></CURVES>");
  Kvx kvx(L"c.kvx", s);
  ASSERT_EQ(kvx.pages.size(), 1u);
  const Kvx::Block& panel = kvx.pages[0][0];
  ASSERT_EQ(panel.size(), 5u);
  // Two curves carry id 8, and only the address tells which one was found.
  EXPECT_EQ(as<Kvx::CurveBlock>(panel[0]).curve, &kvx.curves[1]);  // not its twin
  EXPECT_EQ(as<Kvx::CurveBlock>(panel[1]).curve, &kvx.curves[0]);
  EXPECT_EQ(as<Kvx::CurveBlock>(panel[2]).curve, nullptr);  // dropped for its range
  // Blanks around an id are accepted, as " 7 " shows, but 7.5 is not cut to 7 the way colour
  // channels are.
  EXPECT_EQ(as<Kvx::CurveBlock>(panel[3]).curve, nullptr);
  EXPECT_EQ(as<Kvx::CurveBlock>(panel[4]).curve, nullptr);
  EXPECT_EQ(as<Kvx::CurveBlock>(panel[4]).value_scale, 10);
  EXPECT_EQ(as<Kvx::CurveBlock>(panel[4]).log_base, 0);
}

// Pages nest as deep as MaxDepth levels below the page; one more is refused.
TEST(KvxReader, NestingIsBounded)
{
  for (int levels : {Kvx::MaxDepth, Kvx::MaxDepth + 1}) {
    // The tags are closed in full so that the XML stays well formed and only the depth can cause
    // the refusal.
    std::string xml = "<PAGE>";
    for (int i = 0; i < levels; ++i) xml += "<HEAD>";
    for (int i = 0; i < levels; ++i) xml += "</HEAD>";
    io::Storage s;
    s.add_stream(L"PAGES", "<P><Page>P</Page></P>");
    s.add_stream(L"P", xml + "</PAGE>");
    // The deepest allowed page must read without throwing; an exception here would fail the test.
    if (levels == Kvx::MaxDepth) {
      Kvx kvx(L"d.kvx", s);
      ASSERT_EQ(kvx.pages.size(), 1u);
      continue;
    }
    try {
      Kvx kvx(L"d.kvx", s);
      // Reached only if the constructor did not throw; without it the catch would be skipped and
      // the test would pass.
      ADD_FAILURE() << "no error";
    } catch (const io::Error& e) {
      // 256 is a literal here, not taken from MaxDepth, so a change of the limit has to be
      // followed by hand.
      EXPECT_NE(e.message().find(L"256"), std::wstring::npos) << e.what();
    }
  }
}

TEST(KvxReader, MalformedXmlIsAnError)
{
  // One stream at a time is broken while the rest stay as fill wrote them, so each parse has to
  // report its own error, including that of the page stream P1.
  for (const wchar_t* stream : {L"CURVES", L"VALUES", L"PAGES", L"P1"}) {
    io::Storage s;
    kvx_samples::fill(s);
    s.add_stream(stream, "<Broken><Page>");
    EXPECT_THROW(Kvx(L"m.kvx", s), io::Error) << stream;
  }
}

}  // namespace
