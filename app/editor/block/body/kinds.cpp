#include "editor/block/body/kinds.h"

#include <krb/block/block.h>
#include <krb/visitor/visitor.h>

namespace editor::block::body {
namespace {

// Answers every track kind (krb::TrackVisitor): a new kind is refused here until it says
// whether it has a row. Other blocks give none and are not descended into.
class KindOf final : public krb::TrackVisitor {
 public:
  const TrackKind* kind = nullptr;

  void block(krb::Block&) override {}
  void body_colors(krb::BodyColors&) override {}
  void body_curves(krb::BodyCurves&) override { kind = &curves::Kind; }
  void body_graphics(krb::BodyGraphics&) override { kind = &graphics::Kind; }
  void body_rock(krb::BodyRock&) override { kind = &rock::Kind; }
  void body_ruller(krb::BodyRuller&) override { kind = &ruller::Kind; }
  void body_table(krb::BodyTable&) override { kind = &table::Kind; }
  void body_text(krb::BodyText&) override { kind = &text::Kind; }
};

}  // namespace

const std::vector<const TrackKind*>& track_kinds()
{
  static const std::vector<const TrackKind*> kinds{&text::Kind, &table::Kind,  &curves::Kind,
                                                   &rock::Kind, &ruller::Kind, &graphics::Kind};
  return kinds;
}

const TrackKind* kind_of(krb::Block& block)
{
  KindOf visit;
  block.accept(visit);
  return visit.kind;
}

}  // namespace editor::block::body
