#pragma once
// The value rulers of curves: dragged (a classic ruler only vertically), the labelled ticks
// of a classic ruler dragged to other ticks, switched to the other kind, deleted.

#include "editor/block/body/curves/curve_handler.h"

namespace krb::curve {
class ClassicRuller;
class NoZeroRuller;
}  // namespace krb::curve

namespace editor::block::body::curves {

// The curve's ruler when it is of that kind and its ink (line, marks and texts) lies within the
// pick tolerance of the point; else null. The gaps between its texts are not its: another
// curve's name there is picked as that name.
krb::curve::ClassicRuller* classic_ruller_at(const DocumentEditor* editor,
                                             const krb::curve::Curve& curve,
                                             const gx::Point2& point);
krb::curve::NoZeroRuller* no_zero_ruller_at(const DocumentEditor* editor,
                                            const krb::curve::Curve& curve,
                                            const gx::Point2& point);
// The ruler's rectangle holds the point and its x lies within the tolerance of tick index.
bool hit_ruller_mark(const DocumentEditor* editor, const krb::curve::Curve& curve,
                     const krb::curve::ClassicRuller& ruller, const gx::Point2& point, int index);
bool hit_ruller_first_mark(const DocumentEditor* editor, const krb::curve::Curve& curve,
                           const krb::curve::ClassicRuller& ruller, const gx::Point2& point);
bool hit_ruller_second_mark(const DocumentEditor* editor, const krb::curve::Curve& curve,
                            const krb::curve::ClassicRuller& ruller, const gx::Point2& point);

class RullerHandler : public CurveHandler {
 public:
  // LEFT_UP moves the ruler onto the snap grid ("moving"); LEFT_DCLICK edits the dimension;
  // DRAG as a curve's.
  bool mouse(const Mouse& m) override;
  // Deletes the ruler ("changing ruler"); no handler is active afterwards.
  bool remove() override;

  krb::curve::Ruller* ruller;

 protected:
  RullerHandler(DocumentEditor* editor, krb::BodyCurves* track, krb::curve::Curve* curve,
                krb::curve::Ruller* ruller);
  // Replaces the curve's ruler (null: removes it) and leaves the track's DataHandler active.
  bool replace_ruller(std::unique_ptr<krb::curve::Ruller> ruller);
};

class ClassicRullerHandler : public RullerHandler {
 public:
  ClassicRullerHandler(DocumentEditor* editor, krb::BodyCurves* track, krb::curve::Curve* curve,
                       krb::curve::Ruller* ruller);

  // The ruler's rectangle moved vertically by the drag.
  void draw(gx::gui::Graphics& g) const override;
  // The track menu, then "No zero ruler" and "Delete ruler".
  bool menu(Menu& m) override;
};

class ClassicRullerMarkHandler : public ClassicRullerHandler {
 public:
  // which: 0 drags the first labelled tick, 1 the second.
  ClassicRullerMarkHandler(DocumentEditor* editor, krb::BodyCurves* track, krb::curve::Curve* curve,
                           krb::curve::ClassicRuller* ruller, int which);

  void draw(gx::gui::Graphics& g) const override;
  // DRAG picks the tick under the pointer keeping first below second; LEFT_UP stores the pair
  // in the ruler and the preset ("moving"). A ruler step below 1 mm ignores the drag.
  bool mouse(const Mouse& m) override;

  int first;
  int second;
  int which;
};

class NoZeroRullerHandler : public RullerHandler {
 public:
  NoZeroRullerHandler(DocumentEditor* editor, krb::BodyCurves* track, krb::curve::Curve* curve,
                      krb::curve::Ruller* ruller);

  void draw(gx::gui::Graphics& g) const override;
  // The curve's popup, then "Classic ruler" and "Delete ruler".
  bool menu(Menu& m) override;
};

}  // namespace editor::block::body::curves
