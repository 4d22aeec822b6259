#pragma once
// The full document of the layout benchmark, shared with the rendering benchmark: a header of
// 50 wrapped rich texts and a rock legend; 8 curves tracks of 1,000,000 samples each (1000 m
// at 0.001 m); a rock track of 2,000 intervals of 3 layers from a 300-glyph catalogue; a table
// track of 2,000 rows and a text track of 2,000 intervals. Laid out once.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gx/gui/formated_text.h>

#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_table.h>
#include <krb/block/body_text.h>
#include <krb/block/header.h>
#include <krb/block/header_group.h>
#include <krb/curve/kinds.h>
#include <krb/document/document.h>
#include <krb/range/payloads.h>
#include <krb/range/rock_range.h>
#include <krb/range/text_range.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>

#include "sheet_samples.h"

namespace full_document {

inline constexpr int CurvesTracks = 8;
inline constexpr std::size_t Samples = 1000000;
inline constexpr double Step = 0.001;
inline constexpr int Intervals = 2000;
inline constexpr int Glyphs = 300;
inline constexpr int GlyphsPerGroup = 30;
inline constexpr int HeaderTexts = 50;

using bench_samples::add;
using bench_samples::glyph_name;

struct Sheet {
  std::unique_ptr<krb::Document> doc;
  std::vector<krb::BodyCurves*> curves;
  krb::TextRange* edited = nullptr;
};

// samples: of each curve over the same 1000 m.
inline Sheet build(bool fill, std::size_t samples = Samples)
{
  const double step = Samples * Step / samples;
  Sheet s;
  s.doc = std::make_unique<krb::Document>();
  bench_samples::fill_catalogue(s.doc->rock(), Glyphs, GlyphsPerGroup);
  auto& header = add<krb::Header>(*s.doc);
  for (int i = 0; i < HeaderTexts; ++i) {
    auto& text = add<krb::HeaderText>(header);
    text.set_text(L"<b>Well</b> " + std::to_wstring(i) +
                  L": a <i>rich</i> text long enough to wrap over more than one line of the "
                  L"header block");
    text.formated().width = 60;
  }
  add<krb::HeaderLegend>(header);

  auto& body = add<krb::Body>(*s.doc);
  for (int t = 0; t < CurvesTracks; ++t) {
    auto& track = add<krb::BodyCurves>(body);
    auto curve = std::make_unique<krb::curve::SDiagramm>(L"C" + std::to_wstring(t), step);
    gx::SDiagrammData& data = curve->edit_data();
    data.resize({0, (samples - 1) * step});
    for (std::size_t i = 0; i < data.size(); ++i)
      data[i] = 50 + 40 * std::sin(i * step / Step * 0.0007 + t);
    if (fill) curve->set_fill_value(50);
    track.curves().push_back(curve.release());
    s.curves.push_back(&track);
  }
  auto& rock = add<krb::BodyRock>(body);
  auto& table = add<krb::BodyTable>(body);
  auto& text = add<krb::BodyText>(body);
  text.set_wrap(true);
  const double length = Samples * Step / Intervals;
  for (int i = 0; i < Intervals; ++i) {
    const gx::Range depths{i * length, (i + 1) * length};
    auto* layers = new krb::RockRange;
    for (int k = 0; k < 3; ++k)
      layers->layers().append(krb::rock::Layer(glyph_name((i * 7 + k * 101) % Glyphs)));
    rock.ranges().insert(depths, gx::Range::EMPTY, layers);
    table.ranges().insert(
        depths, gx::Range::EMPTY,
        new krb::TableRowRange({krb::ColorCell(L"sand"), krb::ColorCell(std::to_wstring(i))}));
    auto* t = new krb::TextRange;
    t->set_text(L"Interval <b>" + std::to_wstring(i) + L"</b>");
    text.ranges().insert(depths, gx::Range::EMPTY, t);
    if (i == Intervals / 2) s.edited = t;
  }
  s.doc->update();
  return s;
}

}  // namespace full_document
