// kvx pages become documents: header areas, text boxes and curve panels with their curves,
// rulers and labels; and kvx files on disk, whole or damaged.
#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include <io/error.h>
#include <io/file.h>
#include <io/storage.h>
#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_ruller.h>
#include <krb/block/header.h>
#include <krb/curve/kinds.h>
#include <krb/curve/ruller.h>
#include <krb/document/document.h>
#include <krb/fmt/kvx.h>
#include <testing/compound_file.h>
#include <testing/testdata.h>

#include "kvx_samples.h"

namespace {

using krb::fmt::Kvx;

template <class Kind, class Base>
const Kind& as(const Base& block)
{
  auto* kind = dynamic_cast<const Kind*>(&block);
  if (!kind) throw std::runtime_error("unexpected block kind");
  return *kind;
}

std::wstring wide(const std::filesystem::path& p)
{
  return p.wstring();
}

TEST(KvxPage, BecomesDocument)
{
  io::Storage s;
  kvx_samples::fill(s);
  Kvx kvx(L"/data/well.kvx", s);
  ASSERT_EQ(kvx.pages.size(), 1u);
  std::unique_ptr<krb::Document> doc = kvx.pages[0].create_document();

  // Named after the path, a hyphen and the page; the layout's values; laid out.
  EXPECT_EQ(doc->name(), L"/data/well.kvx-Main");
  EXPECT_EQ(doc->values().get_value(L"WELL"), L"12");
  EXPECT_GT(doc->bounds().h, 0);
  // Curve and scale blocks under the page and the header add nothing.
  ASSERT_EQ(doc->count(), 2u);
  const auto& header = as<krb::Header>((*doc)[0]);
  EXPECT_EQ(header.min_size(), gx::Point2(200, 40));
  ASSERT_EQ(header.count(), 1u);
  const auto& text = as<krb::HeaderText>(header[0]);
  EXPECT_EQ(text.name(), L"");
  EXPECT_EQ(text.text(), L"Well <b>%WELL%");  // markup kept as it stands
  EXPECT_TRUE(text.border());
  EXPECT_EQ(text.font().name, L"Times");
  EXPECT_EQ(text.font().size, 14);
  EXPECT_EQ(text.font().align, gx::Align2(2, 2));
  EXPECT_EQ(text.bounds().x, 5);

  const auto& body = as<krb::Body>((*doc)[1]);
  EXPECT_EQ(body.scaler().scale(), 500);
  EXPECT_EQ(body.depth(), gx::Range(90, 120));
  ASSERT_EQ(body.count(), 2u);
  // The ruler takes the left margin, the curves the rest of the panel.
  EXPECT_EQ(as<krb::BodyRuller>(body[0]).size(), 15);
  const auto& track = as<krb::BodyCurves>(body[1]);
  EXPECT_EQ(track.size(), 85);
  EXPECT_TRUE(track.grid().equal(as<Kvx::CurvesBlock>(kvx.pages[0][1]).grid, true));
  ASSERT_EQ(track.curves().size(), 1u);  // the absent and the garbled id add nothing
  const auto& curve = dynamic_cast<const krb::curve::SDiagramm&>(track.curves()[0]);
  EXPECT_EQ(curve.name(), L"GR");
  EXPECT_EQ(curve.unit(), L"API");
  // The block's pen wins over the curve's blue.
  EXPECT_EQ(curve.pen(), gx::Pen(gx::Color::RED, 0.4, gx::Pen::Dash));
  EXPECT_EQ(curve.position(), 25);  // x 40 less the margin 15
  EXPECT_EQ(curve.value_scaler().scale(), 25.f);
  EXPECT_EQ(curve.value_scaler().log_base(), 0);
  EXPECT_EQ(curve.label().position(), gx::Point2(4, 6));
  EXPECT_EQ(curve.fill_value(), 5);
  EXPECT_EQ(curve.lo_brush(), gx::Brush(gx::Color::WHITE, 1));
  EXPECT_EQ(curve.hi_brush(), gx::Brush(gx::Color(0, 128, 0), 0));
  EXPECT_NE(dynamic_cast<const krb::curve::ClassicRuller*>(curve.ruller()), nullptr);
  ASSERT_EQ(curve.data().size(), 21u);
  EXPECT_EQ(curve.data().start(), 100);
  EXPECT_EQ(curve.data().step(), 0.5);
  EXPECT_EQ(curve.data()[20], 20);
  EXPECT_FALSE(curve.view().lines.empty());

  // convert() gives the same document.
  std::unique_ptr<krb::Block> block = kvx.pages[0].convert();
  ASSERT_NE(dynamic_cast<krb::Document*>(block.get()), nullptr);
  EXPECT_EQ(block->name(), doc->name());
}

// The first scale block under a curve block gives the ruler; its width over its step counts
// the classic ruler's marks when that is above 0.
TEST(KvxPage, ScaleBlocksGiveRulers)
{
  struct Case {
    const char* scales;
    bool no_zero;
    gx::IntRange marks;
    gx::Point2 position;
    double step;
  };
  const Case cases[] = {
      {R"(<CURVESCALE><Bounds X="2" Y="3" Width="50" Height="5"/></CURVESCALE>)",
       false,
       {0, 2},
       {2, 3},
       20},
      {R"(<CURVESCALE><Bounds X="2" Y="3" Width="10" Height="5"/></CURVESCALE>)",
       false,
       {0, 3},
       {2, 3},
       20},
      {R"(<CURVESCALE><Bounds X="1" Y="1" Width="130" Height="5"/><Step>30</Step></CURVESCALE>
          <CURVESCALE><NoZero>True</NoZero></CURVESCALE>)",
       false,
       {0, 4},
       {1, 1},
       30},
      {R"(<CURVESCALE><Bounds X="7" Y="8" Width="50" Height="5"/><NoZero>True</NoZero>
          </CURVESCALE>)",
       true,
       {0, 0},
       {7, 8},
       20},
      {R"(<CURVESCALE><Bounds X="0" Y="0" Width="50" Height="5"/><Step>0</Step></CURVESCALE>)",
       false,
       {0, 3},
       {0, 0},
       0},
  };
  for (const Case& c : cases) {
    io::Storage s;
    kvx_samples::fill(s);
    kvx_samples::fill_panel(
        s, std::string("<CURVES><CURVE><ID>7</ID>") + c.scales + "</CURVE></CURVES>");
    Kvx kvx(L"r.kvx", s);
    std::unique_ptr<krb::Block> body = kvx.pages[0][0].convert();
    const auto& track = as<krb::BodyCurves>((*body)[1]);
    ASSERT_EQ(track.curves().size(), 1u);
    const krb::curve::Ruller* ruller = track.curves()[0].ruller();
    ASSERT_NE(ruller, nullptr) << c.scales;
    EXPECT_EQ(ruller->position(), c.position) << c.scales;
    EXPECT_EQ(ruller->step(), c.step) << c.scales;  // until a layout takes the track's
    auto* classic = dynamic_cast<const krb::curve::ClassicRuller*>(ruller);
    EXPECT_EQ(classic == nullptr, c.no_zero) << c.scales;
    if (classic) {
      EXPECT_EQ(classic->marks(), c.marks) << c.scales;
    }
  }
}

// A scale below 1 uses 200; an empty range lets the body show the depths of its data.
TEST(KvxPage, PanelScaleAndRange)
{
  struct Case {
    const char* panel;
    double scale;
    gx::Range shown;
  };
  const Case cases[] = {
      {R"(<Scale>0</Scale><Range Min="1200" Max="1100"/>)", 200, {100, 110}},
      {R"(<Scale>x</Scale>)", 200, {100, 110}},
      {R"(<Scale>1000</Scale><Range Min="95" Max="130"/>)", 1000, {95, 130}},
  };
  for (const Case& c : cases) {
    io::Storage s;
    kvx_samples::fill(s);
    kvx_samples::fill_panel(s, std::string("<CURVES><Bounds X=\"0\" Y=\"0\" Width=\"60\" "
                                           "Height=\"100\"/>") +
                                   c.panel + "<CURVE><ID>7</ID></CURVE></CURVES>");
    Kvx kvx(L"s.kvx", s);
    auto doc = kvx.pages[0].create_document();
    const auto& body = as<krb::Body>((*doc)[0]);
    EXPECT_EQ(body.scaler().scale(), c.scale) << c.panel;
    EXPECT_TRUE(body.scaler().range().equal(c.shown)) << c.panel << " " << body.scaler().range();
  }
}

TEST(KvxPage, EmptyPageGivesEmptyDocument)
{
  io::Storage s;
  kvx_samples::fill_panel(s, "<CURVE><ID>1</ID></CURVE><CURVESCALE/><Other/>");
  Kvx kvx(L"e.kvx", s);
  auto doc = kvx.pages[0].create_document();
  EXPECT_EQ(doc->count(), 0u);
  EXPECT_EQ(doc->name(), L"e.kvx-Page");
}

TEST(KvxCurve, ToDiagrammAndView)
{
  Kvx::Curve kc;
  kc.name = L"GK";
  kc.alias = L"Gamma";
  kc.dimension = L"uR/h";
  kc.start = 1000;
  kc.step = 0.1;
  kc.color = gx::Color::BLUE;
  kc.data = {1.5f, std::numeric_limits<float>::quiet_NaN(), -9999.f};
  std::unique_ptr<krb::curve::SDiagramm> c = kc.to_diagramm();
  EXPECT_EQ(c->name(), L"Gamma");
  EXPECT_EQ(c->data().step(), 0.1);
  EXPECT_EQ(c->data().start(), 1000);
  ASSERT_EQ(c->data().size(), 3u);
  EXPECT_EQ(c->data()[0], 1.5);
  EXPECT_TRUE(std::isnan(c->data()[1]));
  EXPECT_EQ(c->data()[2], -9999);  // no value is taken for missing

  struct Case {
    double fill_value;
    gx::Color lo, hi;
    gx::Brush want_lo, want_hi;
  };
  const gx::Brush keep_lo(gx::Color::GREEN, 0), keep_hi(gx::Color::RED, 1);
  const Case cases[] = {
      {gx::NaN, gx::Color::RED, gx::Color::RED, keep_lo, keep_hi},
      {5, gx::Color::WHITE, gx::Color::RED, {gx::Color::WHITE, 1}, {gx::Color::RED, 0}},
      {-1, gx::Color::BLACK, gx::Color::WHITE, {gx::Color::BLACK, 0}, {gx::Color::WHITE, 1}},
  };
  for (const Case& v : cases) {
    kc.fill_value = v.fill_value;
    kc.fill_lo = v.lo;
    kc.fill_hi = v.hi;
    c->set_pen({gx::Color::RED, 0.7, gx::Pen::Dot});
    c->set_fill_value(3);
    c->set_lo_brush(keep_lo);
    c->set_hi_brush(keep_hi);
    kc.set_view(*c);
    EXPECT_EQ(c->unit(), L"uR/h");
    EXPECT_EQ(c->pen(), gx::Pen(gx::Color::BLUE, 0.7, gx::Pen::Dot));
    EXPECT_TRUE(c->fill_value() == v.fill_value ||
                (std::isnan(c->fill_value()) && std::isnan(v.fill_value)));
    EXPECT_EQ(c->lo_brush(), v.want_lo) << v.fill_value;
    EXPECT_EQ(c->hi_brush(), v.want_hi) << v.fill_value;
  }

  // Without samples: an empty series; samples past the finite depths: io::Error.
  kc.data.clear();
  EXPECT_TRUE(kc.to_diagramm()->data().empty());
  kc.data = {1, 2, 3};
  kc.start = 1.7e308;
  kc.step = 1e308;
  EXPECT_THROW(kc.to_diagramm(), io::Error);
}

// The layout read from a compound file on disk; damaged files fail with io::Error or read
// with defaults, and a page that fails leaves no document.
TEST(KvxFile, ReadsCompoundFilesAndSurvivesDamage)
{
  auto dir = testing_support::scratch_dir("kvx_file");
  const auto path = dir / "well.kvx";
  {
    io::Storage s;
    kvx_samples::fill(s);
    testing_support::write_compound_file(s, path);
  }
  Kvx kvx(wide(path));
  ASSERT_EQ(kvx.curves.size(), 3u);
  EXPECT_EQ(kvx.curves[0].data.size(), 21u);
  ASSERT_EQ(kvx.pages.size(), 1u);
  EXPECT_EQ(kvx.pages[0].create_document()->name(), wide(path) + L"-Main");

  EXPECT_THROW(Kvx(wide(dir / "missing.kvx")), io::Error);
  io::File::write(wide(dir / "text.kvx"), "<PAGE><Name>x</Name></PAGE>", 27);
  EXPECT_THROW(Kvx(wide(dir / "text.kvx")), io::Error);

  const auto whole = io::File::read(wide(path));
  std::mt19937 random(22);
  const auto damaged = dir / "damaged.kvx";
  for (int round = 0; round < 60; ++round) {
    auto bytes = whole;
    if (round % 3 == 0) {
      bytes.resize(random() % bytes.size());
    } else {
      for (int i = 0; i < 1 + round % 8; ++i) bytes[random() % bytes.size()] ^= 1 << random() % 8;
    }
    io::File::write(wide(damaged), bytes.data(), bytes.size());
    try {
      Kvx read(wide(damaged));
      for (const Kvx::PageBlock& page : read.pages) page.create_document();
    } catch (const io::Error&) {
    }
  }

  // A curve whose samples pass the finite depths fails the page it is drawn on.
  io::Storage s;
  s.add_stream(L"CURVES", R"(<C><Curve><ID>1</ID><Step>1e308</Step>
      <Range Min="1e308" Max="1.6e308"/><Data>D</Data></Curve></C>)");
  s.add_stream(L"D", kvx_samples::float_bytes(8));
  kvx_samples::fill_panel(s, "<HEAD><TEXTBOX/></HEAD><CURVES><CURVE><ID>1</ID></CURVE></CURVES>");
  Kvx far(L"far.kvx", s);
  ASSERT_EQ(far.curves.size(), 1u);
  ASSERT_EQ(far.pages.size(), 1u);
  std::unique_ptr<krb::Document> doc;
  EXPECT_THROW(doc = far.pages[0].create_document(), io::Error);
  EXPECT_EQ(doc, nullptr);
}

}  // namespace
