// Drops onto a document page: the drop target given the payloads of the program's own drag
// data objects, as the toolkit hands them over. Glyphs go to the header or to the rock
// interval under the drop, guides onto the snapped drop point; anything else is refused
// without a change and without an exception leaving the callback.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_rock.h>
#include <krb/block/header.h>
#include <krb/document/document.h>
#include <krb/fmt/serialize.h>
#include <krb/range/rock_range.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>

#include "action/undo.h"
#include "data/data_objects.h"
#include "document_frame.h"
#include "editor/block/document_editor.h"
#include "editor/block/drop_target.h"
#include "editor/canvas.h"

namespace {

// 100 pixels a millimetre, so that page points of two decimals are whole pixels.
constexpr double PixelsPerMm = 100;

class DropTest : public gui_test::DocumentFrameTest {
 protected:
  // A header with a text and, in a body 20 m deep at 1:200 (5 mm a metre), a curves column
  // and a rock column, 20 mm each; a catalogue holding "Sand".
  void SetUp() override
  {
    DocumentFrameTest::SetUp();
    auto document = std::make_unique<krb::Document>();
    std::unique_ptr<krb::rock::Glyph> sand = std::make_unique<krb::rock::FillGlyph>(L"Sand");
    document->rock().insert(L"Rocks").insert(sand, nullptr);
    header = new krb::Header;
    document->append(header);
    auto* text = new krb::HeaderText;
    text->set_text(L"Well");
    header->append(text);
    text->set_bounds({0, 0, 60, 30});
    auto* body = new krb::Body;
    document->append(body);
    body->set_depth(gx::Range{0, 20});
    curves = new krb::BodyCurves;
    curves->set_size(20);
    body->append(curves);
    rock = new krb::BodyRock;
    rock->set_size(20);
    body->append(rock);
    document->update();
    doc = document.get();
    page = &add_page(std::move(document));
    gui_test::process_events();
    editor::Canvas& canvas = *page->editor().canvas;
    canvas.transform.zoom = PixelsPerMm / canvas.transform.ppm.x;
    canvas.transform.view.x = 0;
    canvas.transform.view.y = 0;
    ASSERT_DOUBLE_EQ(canvas.transform.ppm.x, canvas.transform.ppm.y);
  }

  editor::block::DropTarget& target()
  {
    return dynamic_cast<editor::block::DropTarget&>(*page->editor().canvas->GetDropTarget());
  }
  // The payload as the toolkit delivers it (less trim bytes), dropped at the page point.
  wxDragResult drop(const std::unique_ptr<data::GlyphObject>& payload, const gx::Point2& at)
  {
    return drop(*payload, at);
  }
  wxDragResult drop(const std::unique_ptr<data::GuideObject>& payload, const gx::Point2& at)
  {
    return drop(*payload, at);
  }
  wxDragResult drop(const data::format::StringDataObject& payload, const gx::Point2& at,
                    const std::size_t trim = 0)
  {
    std::vector<char> bytes(payload.GetDataSize() + 1);
    payload.GetDataHere(bytes.data());
    target().GetDataObject()->SetData(payload.GetFormat(), payload.GetDataSize() - trim,
                                      bytes.data());
    const wxDragResult result =
        target().receive(static_cast<wxCoord>(std::lround(at.x * PixelsPerMm)),
                         static_cast<wxCoord>(std::lround(at.y * PixelsPerMm)), wxDragCopy);
    gui_test::process_events();
    return result;
  }
  static std::unique_ptr<data::GlyphObject> glyph(const std::wstring& name)
  {
    auto object = std::make_unique<data::GlyphObject>();
    object->text = krb::fmt::Serialize::glyph(krb::rock::FillGlyph(name));
    return object;
  }
  static std::unique_ptr<data::GuideObject> guide(const std::wstring& kind)
  {
    auto object = std::make_unique<data::GuideObject>();
    object->text = kind;
    return object;
  }
  // The page point in the rock column at the depth, x mm right of its centre.
  gx::Point2 in_rock(const double depth, const double x = 0)
  {
    const gx::Rect& b = rock->bounds();
    return {b.x + b.w / 2 + x, rock->scaler().to_mm(depth)};
  }
  static std::vector<std::wstring> layer_names(const gx::floating::Range& range)
  {
    std::vector<std::wstring> names;
    if (const auto* payload = dynamic_cast<const krb::RockRange*>(range.data()))
      for (const krb::rock::Layer& layer : payload->layers()) names.push_back(layer.name());
    return names;
  }

  krb::Document* doc = nullptr;
  pane::center::DocumentPage* page = nullptr;
  krb::Header* header = nullptr;
  krb::BodyCurves* curves = nullptr;
  krb::BodyRock* rock = nullptr;
};

TEST_F(DropTest, AGlyphOnTheHeaderBecomesAHeaderGlyphAtTheDropPoint)
{
  const std::size_t blocks = header->count();
  EXPECT_EQ(drop(glyph(L"Sand"), {12.34, 5.67}), wxDragCopy);
  ASSERT_EQ(header->count(), blocks + 1);
  auto* added = dynamic_cast<krb::HeaderGlyph*>(&(*header)[blocks]);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->name(), L"Sand");
  EXPECT_NEAR(added->bounds().x, 12.34, 1e-9);
  EXPECT_NEAR(added->bounds().y, 5.67, 1e-9);
  EXPECT_EQ(action::undo_count(), 1u);
  EXPECT_EQ(action::undo_name(), L"Adding glyph");
  action::undo();
  gui_test::process_events();
  EXPECT_EQ(page->document()[0].count(), blocks) << "one step takes it away";
}

TEST_F(DropTest, AGlyphOnARockColumnBecomesALayerOfTheIntervalUnderTheDrop)
{
  // An interval 5 to 15 m with a rock payload.
  rock->ranges().insert(gx::Range{5, 15}, gx::Range::EMPTY, new krb::RockRange);
  EXPECT_EQ(drop(glyph(L"Sand"), in_rock(10, 3)), wxDragCopy);
  EXPECT_EQ(action::undo_name(), L"adding glyph");
  EXPECT_EQ(action::undo_count(), 1u);
  EXPECT_EQ(layer_names(*rock->ranges().first_range()), std::vector<std::wstring>{L"Sand"});

  // An empty column: one interval over its whole depth range, then the layer.
  rock->ranges().clear();
  EXPECT_EQ(drop(glyph(L"Sand"), in_rock(7)), wxDragCopy);
  gx::floating::Range* whole = rock->ranges().first_range();
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole, rock->ranges().last_range());
  EXPECT_DOUBLE_EQ(whole->min(), 0);
  EXPECT_DOUBLE_EQ(whole->max(), 20);
  EXPECT_EQ(layer_names(*whole), std::vector<std::wstring>{L"Sand"});

  // Above the first edge: an edge at the column's start depth, the layer in the new interval.
  rock->ranges().clear();
  rock->ranges().insert(gx::Range{10, 15}, gx::Range::EMPTY, new krb::RockRange);
  EXPECT_EQ(drop(glyph(L"Sand"), in_rock(2)), wxDragCopy);
  gx::floating::Range* above = rock->ranges().first_range();
  EXPECT_DOUBLE_EQ(above->min(), 0);
  EXPECT_DOUBLE_EQ(above->max(), 10);
  EXPECT_EQ(layer_names(*above), std::vector<std::wstring>{L"Sand"});
  EXPECT_TRUE(layer_names(*rock->ranges().last_range()).empty());
  EXPECT_EQ(action::undo_count(), 3u);
  EXPECT_TRUE(errors().empty());
}

TEST_F(DropTest, AGlyphOffTheHeaderAndEveryRockColumnChangesNothing)
{
  const gx::Rect& c = curves->bounds();
  EXPECT_EQ(drop(glyph(L"Sand"), {c.x + 5, c.y + 20}), wxDragCopy);
  const gx::Rect& d = doc->bounds();
  EXPECT_EQ(drop(glyph(L"Sand"), {d.x + d.w + 20, d.y + 20}), wxDragCopy);
  EXPECT_EQ(action::undo_count(), 0u);
  EXPECT_EQ(rock->ranges().first_edge(), nullptr);
}

TEST_F(DropTest, AGuideLandsOnTheSnappedDropPoint)
{
  struct Row {
    const wchar_t* kind;
    gx::Point2 at;
    double x, y;  // the guide's
  };
  const Row rows[] = {{L"H", {7.77, 12.26}, gx::NaN, 12.5},
                      {L"V", {7.77, 12.26}, 8.0, gx::NaN},
                      {L"C", {30.2, 40.9}, 30.0, 41.0}};
  for (const Row& row : rows) {
    EXPECT_EQ(drop(guide(row.kind), row.at), wxDragCopy);
    const gx::Guide& g = doc->guides().back();
    const std::string kind(row.kind, row.kind + 1);
    if (std::isnan(row.x))
      EXPECT_TRUE(std::isnan(g.x)) << kind;
    else
      EXPECT_DOUBLE_EQ(g.x, row.x) << kind;
    if (std::isnan(row.y))
      EXPECT_TRUE(std::isnan(g.y)) << kind;
    else
      EXPECT_DOUBLE_EQ(g.y, row.y) << kind;
    EXPECT_EQ(g.pen, gx::Pen(gx::Color::RED, -1, gx::Pen::Solid)) << kind;
    EXPECT_EQ(action::undo_name(), L"adding guide") << kind;
  }
  EXPECT_EQ(doc->guides().size(), 3u);
  EXPECT_EQ(action::undo_count(), 3u);
}

TEST_F(DropTest, PayloadsThatAreNoGlyphOfTheDocumentOrNoGuideAreRefused)
{
  data::GlyphObject foreign;
  foreign.text = L"\x01\x02 not the program's";
  struct Row {
    const char* what;
    const data::format::StringDataObject& payload;
    std::size_t trim;
  };
  const auto sand = glyph(L"Sand");
  const auto granite = glyph(L"Granite");
  const auto other = guide(L"X");
  const auto empty = guide(L"");
  const Row rows[] = {{"an odd byte count", *sand, 1},
                      {"a name the catalogue lacks", *granite, 0},
                      {"another program's bytes", foreign, 0},
                      {"a guide of no kind", *other, 0},
                      {"an empty guide", *empty, 0}};
  const std::size_t blocks = header->count();
  for (const Row& row : rows) {
    EXPECT_EQ(drop(row.payload, {5, 5}, row.trim), wxDragNone) << row.what;
    EXPECT_EQ(header->count(), blocks) << row.what;
    EXPECT_TRUE(doc->guides().empty()) << row.what;
    EXPECT_EQ(action::undo_count(), 0u) << row.what;
  }
  // Plain text is no format of the target: the toolkit refuses it while dragging.
  EXPECT_FALSE(
      target().GetDataObject()->IsSupported(wxDataFormat(wxDF_UNICODETEXT), wxDataObject::Set));
  EXPECT_TRUE(
      target().GetDataObject()->IsSupported(data::GlyphObject().GetFormat(), wxDataObject::Set));
}

TEST_F(DropTest, AGlyphNoIntervalCanHoldIsShownAsAnErrorAfterTheDrop)
{
  // The interval 0 to 20 shows its top 3 m lower, so nothing is shown at 1 m.
  rock->ranges().insert(gx::Range{0, 20}, gx::Range::EMPTY, new krb::RockRange);
  rock->ranges().first_edge()->set_delta(3, false);
  EXPECT_EQ(drop(glyph(L"Sand"), in_rock(1)), wxDragNone);
  EXPECT_EQ(errors(), std::vector<wxString>{"You dropped glyph outside of borders"});
  EXPECT_EQ(action::undo_count(), 0u);
}

}  // namespace
