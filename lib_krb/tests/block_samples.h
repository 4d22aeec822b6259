#pragma once
// Blocks and glyphs that several block tests build on.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <krb/block/body.h>
#include <krb/block/body_colors.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_graphics.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_ruller.h>
#include <krb/block/body_table.h>
#include <krb/block/body_text.h>
#include <krb/block/header.h>
#include <krb/block/header_group.h>
#include <krb/document/document.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>
#include <krb/visitor/visitor.h>

namespace samples {

// Records every block that reaches block(), then descends.
template <class Base, bool Const>
struct Walk : Base {
  std::vector<const krb::Block*> seen;
  void block(std::conditional_t<Const, const krb::Block&, krb::Block&> b) override
  {
    seen.push_back(&b);
    Base::block(b);
  }
};

// A range payload without data.
class RangeData : public gx::floating::RangeData {
 public:
  RangeData* clone() const override { return new RangeData(*this); }
};

// Sets a block's rectangle without moving its children, as a layout would.
struct Placer : krb::Block {
  static void place(krb::Block& b, const gx::Rect& r) { (b.*(&Placer::store_bounds))(r); }
};

inline void place(krb::Block& b, const gx::Rect& r)
{
  Placer::place(b, r);
}

// A track `width` mm wide over the depths at 1 mm a depth unit, page y equal to the depth, as
// a body's layout would leave it.
inline void lay_out(krb::BodyBlock& track, const gx::Range& depths, double width)
{
  krb::DepthScaler scaler;
  scaler.set_scale(1000);
  scaler.set_range(depths);
  scaler.set_top(depths.min);
  track.set_depth(scaler);
  place(track, {0, depths.min, width, depths.max - depths.min});
}

template <class T, class... Args>
T& add(krb::Block& parent, Args&&... args)
{
  return static_cast<T&>(parent.append(std::make_unique<T>(std::forward<Args>(args)...)));
}

inline krb::rock::Glyph& add_glyph(krb::rock::Group& group, const std::wstring& name,
                                   const krb::rock::Glyph* before = nullptr)
{
  std::unique_ptr<krb::rock::Glyph> glyph = std::make_unique<krb::rock::FillGlyph>(name);
  return group.insert(glyph, before);
}

// A catalogue of one group holding glyphs "Sand" and "Clay".
inline void fill_rock(krb::rock::Rock& rock)
{
  krb::rock::Group& group = rock.insert(L"Rocks");
  add_glyph(group, L"Sand");
  add_glyph(group, L"Clay");
}

// One block of every kind, in the visitor's order within each section: a header (table, text,
// bitmap, glyph "Sand", a group holding a legend) and a body (colours, curves, graphics, rock
// with one interval 10 to 20, ruler, table, text, empty block), with a filled catalogue.
inline std::unique_ptr<krb::Document> every_kind()
{
  auto doc = std::make_unique<krb::Document>();
  fill_rock(doc->rock());
  auto& header = add<krb::Header>(*doc);
  add<krb::HeaderTable>(header);
  add<krb::HeaderText>(header).set_text(L"Well %WELL%");
  add<krb::HeaderBitmap>(header);
  add<krb::HeaderGlyph>(header, L"Sand", gx::Point2(15, 10));
  auto& group = add<krb::HeaderGroup>(header, L"Group", krb::HeaderGroup::Horizontal);
  add<krb::HeaderLegend>(group);
  auto& body = add<krb::Body>(*doc);
  add<krb::BodyColors>(body);
  add<krb::BodyCurves>(body);
  add<krb::BodyGraphics>(body);
  add<krb::BodyRock>(body).ranges().insert({10, 20}, gx::Range::EMPTY, new RangeData);
  add<krb::BodyRuller>(body);
  add<krb::BodyTable>(body);
  add<krb::BodyText>(body);
  add<krb::EmptyBlock>(body);
  return doc;
}

}  // namespace samples
