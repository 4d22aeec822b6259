// The main road from a LAS file to a printed sheet: a log of nine curves imported into the
// curves track of a sheet made from "Empty sheet" gets labels and rulers that lie apart, also
// after "Auto arrange"; and in the PDF and the PNG of that sheet and of both shipped
// examples, every ruler and label of a curves track is drawn inside the track's frame.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <testing/command.h>
#include <testing/testdata.h>

#include <gx/fmt/png.h>
#include <krb/block/body_curves.h>
#include <krb/block/collect_blocks.h>
#include <krb/curve/curve.h>
#include <krb/curve/ruller.h>
#include <krb/document/document.h>

#include "action/document.h"
#include "action/export.h"
#include "action/las.h"
#include "action/undo.h"
#include "app_paths.h"
#include "dialog/install.h"
#include "document_frame.h"
#include "editor/block/body/curves/data_handler.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"
#include "editor/handler.h"
#include "pane/center/document_page.h"

namespace {

namespace fs = std::filesystem;
using testing_support::run;

std::wstring example(const char* name)
{
  return (paths().examples_dir + wxS("/") + wxString::FromUTF8(name)).ToStdWstring();
}

std::string name_of(const krb::curve::Curve& c)
{
  return wxString(c.name()).ToStdString();
}

// The boxes a track's curves print their names and rulers in, each with what it is.
std::vector<std::pair<std::string, gx::Rect>> boxes(const krb::BodyCurves& track)
{
  std::vector<std::pair<std::string, gx::Rect>> out;
  for (const krb::curve::Curve& c : track.curves()) {
    const krb::curve::Label& label = c.label();
    if (label.visible())
      out.push_back({"label " + name_of(c), gx::Rect(label.abs_position(), label.text().size)});
    if (c.ruller()) out.push_back({"ruler " + name_of(c), c.ruller()->bounds()});
  }
  return out;
}

void expect_apart(const krb::BodyCurves& track)
{
  const auto all = boxes(track);
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      const gx::Rect& a = all[i].second;
      const gx::Rect& b = all[j].second;
      const bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
      EXPECT_FALSE(overlap) << all[i].first << " and " << all[j].first << " overlap";
    }
}

class CurvesSheetTest : public gui_test::DocumentFrameTest {
 protected:
  void SetUp() override
  {
    DocumentFrameTest::SetUp();
    // The import asks its options in the real dialog, answered through the UI service.
    dialog::install_block_dialogs();
  }
  krb::Document& document() { return *frame->current_document(); }
  std::vector<krb::BodyCurves*> tracks()
  {
    return krb::collect_blocks<krb::BodyCurves>(document());
  }

  // A picture of the document: the PNG export, or the PDF export drawn by mutool.
  gx::Bitmap picture(bool pdf, const std::string& name)
  {
    const fs::path dir = testing_support::scratch_dir("curves_sheet");
    const fs::path out = dir / (name + (pdf ? ".pdf" : ".png"));
    ui.answer_paths({out.wstring()});
    if (pdf)
      action::export_pdf(document());
    else
      action::export_png(document());
    gx::Bitmap shot;
    if (pdf) {
      const fs::path png = dir / (name + "_pdf.png");
      const auto drawn =
          run("mutool draw -r 150 -o '" + png.string() + "' '" + out.string() + "' 1 2>&1");
      EXPECT_EQ(drawn.status, 0) << drawn.out;
      gx::fmt::Png::read(png.wstring(), shot);
    } else {
      gx::fmt::Png::read(out.wstring(), shot);
    }
    return shot;
  }

  // Each curves track's names and rulers, told from the rest by drawing the sheet once
  // without them, leave no pixel outside the track's frame (a pixel of slack for smoothing).
  void expect_texts_inside(const std::string& what)
  {
    for (const bool pdf : {false, true}) {
      SCOPED_TRACE(what + (pdf ? " as PDF" : " as PNG"));
      const gx::Bitmap with = picture(pdf, what + "_all");
      ASSERT_GT(with.width, 0u);
      const gx::Rect page = document().bounds();
      const double px_x = with.width / page.w;
      const double px_y = with.height / page.h;
      int track_no = 0;
      for (krb::BodyCurves* track : tracks()) {
        // Names hidden and rulers taken away for one picture, then given back.
        std::vector<bool> shown;
        std::vector<std::unique_ptr<krb::curve::Ruller>> rulers;
        for (krb::curve::Curve& c : track->curves()) {
          shown.push_back(c.label().visible());
          c.label().set_visible(false);
          rulers.emplace_back(c.ruller() ? c.ruller()->clone() : nullptr);
          c.set_ruller(nullptr);
        }
        document().update();
        const gx::Bitmap without = picture(pdf, what + "_" + std::to_string(track_no++));
        std::size_t i = 0;
        for (krb::curve::Curve& c : track->curves()) {
          c.label().set_visible(shown[i]);
          c.set_ruller(std::move(rulers[i]));
          ++i;
        }
        document().update();
        ASSERT_EQ(without.width, with.width);
        ASSERT_EQ(without.height, with.height);
        const gx::Rect& frame = track->bounds();
        const double left = (frame.x - page.x) * px_x - 1.5;
        const double right = (frame.x + frame.w - page.x) * px_x + 1.5;
        const double top = (frame.y - page.y) * px_y - 1.5;
        const double bottom = (frame.y + frame.h - page.y) * px_y + 1.5;
        int inside = 0, outside = 0;
        for (std::uint32_t y = 0; y < with.height; ++y)
          for (std::uint32_t x = 0; x < with.width; ++x) {
            if (with.get_pixel(x, y).value() == without.get_pixel(x, y).value()) continue;
            const bool in = x + 1 > left && x < right && y + 1 > top && y < bottom;
            (in ? inside : outside) += 1;
          }
        EXPECT_GT(inside, 0) << wxString(track->name()) << ": its names and rulers show";
        EXPECT_EQ(outside, 0) << wxString(track->name()) << ": pixels outside its frame";
      }
    }
  }

  // "Auto arrange" from the popup of the track's data handler.
  void auto_arrange(krb::BodyCurves& track)
  {
    editor::Canvas& canvas = *frame->current_page()->editor().canvas;
    canvas.set_handler(
        new editor::block::body::curves::DataHandler(&frame->current_page()->editor(), &track));
    const gx::Point2 point{track.bounds().x + 1, track.bounds().y + 1};
    canvas.popup_point = point;
    editor::MenuCreator creator(&canvas, point);
    canvas.offer_menu(creator);
    ui.answer(6002);
    creator.popup();
    gui_test::process_events();
  }
};

TEST_F(CurvesSheetTest, ALogImportedIntoTheEmptySheetPrintsNoNameOrRulerOverAnother)
{
  action::create_document_from(example("Empty sheet.krx"));
  ASSERT_NE(frame->current_document(), nullptr);
  ASSERT_EQ(tracks().size(), 1u);
  ui.answer(wxID_OK);
  // The log lies below the sheet's depths: shown, as asked.
  ui.answer(wxYES);
  action::import_las(*tracks()[0], example("Sample well.las"));
  gui_test::process_events();
  ASSERT_TRUE(errors().empty()) << errors()[0];
  krb::BodyCurves& track = *tracks()[0];
  ASSERT_EQ(track.curves().size(), 9u);
  document().update();
  expect_apart(track);
  expect_texts_inside("imported");

  auto_arrange(track);
  ASSERT_TRUE(errors().empty()) << errors()[0];
  EXPECT_EQ(action::undo_name(), L"arranging");
  document().update();
  expect_apart(track);
}

TEST_F(CurvesSheetTest, TheShippedExamplesPrintTheirNamesAndRulersInsideTheirTracks)
{
  action::open_document(example("Sample well.krx"));
  ASSERT_NE(frame->current_document(), nullptr);
  ASSERT_EQ(tracks().size(), 3u);
  expect_texts_inside("sample_well");
  for (krb::BodyCurves* track : tracks()) expect_apart(*track);

  action::open_document(example("Empty sheet.krx"));
  ASSERT_NE(frame->current_document(), nullptr);
  // The empty sheet has no curve: nothing of its track may show, and nothing does.
  for (krb::BodyCurves* track : tracks()) EXPECT_TRUE(track->curves().empty());
  EXPECT_TRUE(errors().empty());
}

}  // namespace
