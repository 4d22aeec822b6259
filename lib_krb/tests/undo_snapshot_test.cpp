// Whole-document undo snapshots share the curves' samples, their views and the header pictures'
// pixels with the live document and with each other, while a change on any side stays out of
// the others.

#include <krb/detail/undo.h>

#include <cstddef>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/header.h>
#include <krb/curve/kinds.h>
#include <krb/document/document.h>

#include "block_samples.h"
#include "curve_samples.h"

namespace {

constexpr std::size_t Tracks = 2;
constexpr std::size_t CurvesPerTrack = 2;
constexpr std::size_t Samples = 1000;

std::unique_ptr<krb::Document> copy_of(const krb::Document& document)
{
  return std::unique_ptr<krb::Document>(static_cast<krb::Document*>(document.clone()));
}

// A header picture, then two curves tracks of two curves.
std::unique_ptr<krb::Document> sheet()
{
  auto doc = std::make_unique<krb::Document>();
  samples::add<krb::HeaderBitmap>(samples::add<krb::Header>(*doc))
      .set_bitmap(gx::Bitmap(40, 30, gx::Bitmap::Pixel(1, 2, 3)));
  auto& body = samples::add<krb::Body>(*doc);
  for (std::size_t t = 0; t < Tracks; ++t) {
    auto& track = samples::add<krb::BodyCurves>(body);
    for (std::size_t c = 0; c < CurvesPerTrack; ++c) {
      auto& curve = samples::add_curve<krb::curve::SDiagramm>(track, L"C", 0.5);
      curve.edit_data().resize({0, (Samples - 1) * 0.5});
      for (std::size_t i = 0; i < Samples; ++i) curve.edit_data()[i] = double(i + t + c);
    }
  }
  doc->update();
  return doc;
}

krb::curve::SDiagramm& curve(krb::Document& d, std::size_t track, std::size_t i)
{
  return static_cast<krb::curve::SDiagramm&>(
      static_cast<krb::BodyCurves&>(d[1][track]).curves()[i]);
}
const gx::SDiagrammData& samples_of(const krb::Document& d, std::size_t track, std::size_t i)
{
  return static_cast<const krb::curve::SDiagramm&>(
             static_cast<const krb::BodyCurves&>(d[1][track]).curves()[i])
      .data();
}

const krb::curve::Curve::ViewCache& view_of(const krb::Document& d, std::size_t track,
                                            std::size_t i)
{
  return static_cast<const krb::BodyCurves&>(d[1][track]).curves()[i].view();
}

krb::HeaderBitmap& picture(krb::Document& d)
{
  return static_cast<krb::HeaderBitmap&>(d[0][0]);
}
const gx::Bitmap& pixels_of(const krb::Document& d)
{
  return static_cast<const krb::HeaderBitmap&>(d[0][0]).bitmap();
}

// The live document and its history, as a document page holds them; undo and redo install
// copies of what the history returns.
struct Page {
  krb::detail::Undo<krb::Document> history{10};
  std::unique_ptr<krb::Document> live = sheet();

  void push() { history.push(copy_of(*live), L"change"); }
  void undo() { live = copy_of(*history.undo(copy_of(*live))); }
  void redo() { live = copy_of(*history.redo()); }
  krb::Document& snapshot(std::size_t i) const { return *history.steps().at(i).snapshot; }
};

}  // namespace

class UndoSnapshot : public samples::CurveTest {};

TEST_F(UndoSnapshot, SnapshotsShareSamplesAndPixelsUntilOneSideChangesThem)
{
  Page p;
  p.push();
  p.push();
  for (std::size_t t = 0; t < Tracks; ++t)
    for (std::size_t c = 0; c < CurvesPerTrack; ++c) {
      EXPECT_EQ(&samples_of(p.snapshot(0), t, c), &samples_of(*p.live, t, c)) << t << c;
      EXPECT_EQ(&samples_of(p.snapshot(1), t, c), &samples_of(*p.live, t, c)) << t << c;
    }
  EXPECT_EQ(&pixels_of(p.snapshot(0)), &pixels_of(*p.live));
  EXPECT_EQ(&pixels_of(p.snapshot(1)), &pixels_of(*p.live));

  // One curve and the picture change: the live document holds its own copies of those two;
  // the snapshots keep sharing theirs with each other, and everything else stays shared.
  curve(*p.live, 0, 1).edit_data()[5] = -1;
  picture(*p.live).set_bitmap(gx::Bitmap(2, 2));
  p.push();
  const gx::SDiagrammData& old_samples = samples_of(p.snapshot(0), 0, 1);
  EXPECT_EQ(&samples_of(p.snapshot(1), 0, 1), &old_samples);
  EXPECT_NE(&samples_of(*p.live, 0, 1), &old_samples);
  EXPECT_EQ(&samples_of(p.snapshot(2), 0, 1), &samples_of(*p.live, 0, 1));
  EXPECT_EQ(old_samples[5], 6);
  EXPECT_EQ(&pixels_of(p.snapshot(1)), &pixels_of(p.snapshot(0)));
  EXPECT_EQ(&pixels_of(p.snapshot(2)), &pixels_of(*p.live));
  EXPECT_EQ(pixels_of(p.snapshot(1)).width, 40u);
  for (const auto& [t, c] : {std::pair<std::size_t, std::size_t>{0, 0}, {1, 0}, {1, 1}})
    EXPECT_EQ(&samples_of(p.snapshot(0), t, c), &samples_of(p.snapshot(2), t, c)) << t << c;

  // Undo installs a copy that shares with the snapshot it came from.
  p.undo();
  EXPECT_EQ(&samples_of(*p.live, 0, 1), &samples_of(p.snapshot(2), 0, 1));
  EXPECT_EQ(&pixels_of(*p.live), &pixels_of(p.snapshot(2)));
}

TEST_F(UndoSnapshot, AChangeNeverReachesAnotherCopy)
{
  struct Case {
    const char* what;
    std::function<void(krb::Document&)> change;
    std::function<bool(const krb::Document&)> shows;
  };
  const Case cases[] = {
      {"a sample", [](krb::Document& d) { curve(d, 1, 0).edit_data()[7] = -5; },
       [](const krb::Document& d) { return samples_of(d, 1, 0)[7] == -5; }},
      {"the start depth", [](krb::Document& d) { curve(d, 0, 1).set_start_depth(500); },
       [](const krb::Document& d) { return samples_of(d, 0, 1).start() == 500; }},
      {"an added sample",
       [](krb::Document& d) { curve(d, 0, 0).edit_data().add(Samples * 0.5, 1); },
       [](const krb::Document& d) { return samples_of(d, 0, 0).size() == Samples + 1; }},
      {"the picture", [](krb::Document& d) { picture(d).set_bitmap(gx::Bitmap(3, 3)); },
       [](const krb::Document& d) { return pixels_of(d).width == 3; }},
  };
  for (const Case& c : cases) {
    // The live document changed after a push: the snapshot keeps the state before.
    Page p;
    p.push();
    c.change(*p.live);
    EXPECT_TRUE(c.shows(*p.live)) << c.what;
    EXPECT_FALSE(c.shows(p.snapshot(0))) << c.what;
    p.undo();
    EXPECT_FALSE(c.shows(*p.live)) << c.what;
    EXPECT_TRUE(c.shows(p.snapshot(1))) << c.what << ": the redo target";

    // A change of the installed copy reaches neither the snapshot it came from nor the others.
    c.change(*p.live);
    EXPECT_FALSE(c.shows(p.snapshot(0))) << c.what;
    p.redo();
    EXPECT_TRUE(c.shows(*p.live)) << c.what;
    p.undo();
    EXPECT_FALSE(c.shows(*p.live)) << c.what;

    // A snapshot changed in place reaches neither the live document nor the other snapshots.
    Page q;
    q.push();
    q.push();
    c.change(q.snapshot(0));
    EXPECT_FALSE(c.shows(*q.live)) << c.what;
    EXPECT_FALSE(c.shows(q.snapshot(1))) << c.what;
  }
}

TEST_F(UndoSnapshot, SnapshotsShareTheCurveViewsThatStillHold)
{
  Page p;
  ASSERT_FALSE(view_of(*p.live, 1, 1).lines.empty());
  p.push();
  for (std::size_t t = 0; t < Tracks; ++t)
    for (std::size_t c = 0; c < CurvesPerTrack; ++c) {
      EXPECT_EQ(&view_of(p.snapshot(0), t, c), &view_of(*p.live, t, c)) << t << c;
      EXPECT_EQ(curve(p.snapshot(0), t, c).view_builds(), 0u) << t << c;
    }

  // A look changed but not laid out yet: the live view no longer holds for that curve, so the
  // next snapshot builds its own; the others stay shared.
  curve(*p.live, 1, 1).set_pen({gx::Color::BLUE, 1, gx::Pen::Solid});
  p.push();
  EXPECT_EQ(curve(p.snapshot(1), 1, 1).view_builds(), 1u);
  EXPECT_NE(&view_of(p.snapshot(1), 1, 1), &view_of(*p.live, 1, 1));
  EXPECT_EQ(&view_of(p.snapshot(1), 0, 0), &view_of(*p.live, 0, 0));

  // The live layout builds that curve's view anew and leaves the one the first snapshot shared.
  const krb::curve::Curve::ViewCache* shared = &view_of(p.snapshot(0), 1, 1);
  const auto lines = shared->lines;
  p.live->update();
  EXPECT_NE(&view_of(*p.live, 1, 1), shared);
  EXPECT_EQ(&view_of(p.snapshot(0), 1, 1), shared);
  EXPECT_TRUE(samples::same_lists(shared->lines, lines, 0));
  EXPECT_TRUE(samples::same_lists(view_of(*p.live, 1, 1).lines, lines, 0));
}
