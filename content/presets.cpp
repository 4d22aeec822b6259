#include "presets.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace content {

namespace {

struct Family {
  std::initializer_list<const wchar_t*> names;
  // The values at the track's left and right edges (linear), or the first value at the left
  // edge and the decades across the track (logarithmic, base 10).
  double left;
  double right_or_decades;
  bool log;
  // Further scales, value units per cm, for data that the first does not fit: a curve takes
  // the first scale of the list whose span fits (the list is walked in order).
  std::vector<double> more_scales;
  gx::Pen pen;
  std::uint32_t ruller;  // 1 classic, 2 no-zero
  std::int32_t precision;
  const wchar_t* unit;  // given to a curve that has none (mini-HTML)
  int label_row;        // labels of one track's curves stand in rows, 5 mm apart
};

constexpr double LabelRowMm = 5;
constexpr double LabelLeftMm = 2;
// A curves track's ruler step, as a new track has it.
constexpr double RullerStepMm = 20;
constexpr double LastMarkRoomMm = 5;

krb::CurveOptions preset(const Family& f)
{
  krb::CurveOptions o;
  o.pen = f.pen;
  o.ruller.type = f.ruller;
  o.ruller.precision = f.precision;
  o.dim = f.unit;
  std::vector<double> scales;
  if (f.log) {
    // Tens of mm per decade; the value origin (1) lies that many decades right of the left
    // value.
    o.logbase = 10;
    const double scale = TrackWidthMm / 10 / f.right_or_decades;
    o.pos = std::round(-std::log10(f.left) * scale * 10 * 1000) / 1000;
    scales = {scale};
  } else {
    const double scale = (f.right_or_decades - f.left) * 10 / TrackWidthMm;
    o.pos = f.left == 0 ? 0 : -f.left * 10 / scale;
    scales = {scale};
  }
  scales.insert(scales.end(), f.more_scales.begin(), f.more_scales.end());
  o.set_scales(scales);
  o.label.pos = {LabelLeftMm - o.pos, f.label_row * LabelRowMm};
  // The marks that lie in the track, the last with room for its value: a ruler whose marks
  // miss the curve's values is moved by whole track widths and reads as another scale.
  o.ruller.marks = {static_cast<std::int32_t>(std::ceil(-o.pos / RullerStepMm - 1e-9)),
                    static_cast<std::int32_t>(
                        std::floor((TrackWidthMm - LastMarkRoomMm - o.pos) / RullerStepMm))};
  return o;
}

gx::Pen pen(const gx::Color& color, const gx::PenStyle& style, double width = 0.3)
{
  return gx::Pen(color, width, style);
}

}  // namespace

std::map<std::wstring, krb::CurveOptions, krb::NameOrder> default_presets()
{
  const gx::Color green(0, 150, 0), blue(0, 60, 210), black(0, 0, 0), red(210, 0, 0),
      light_blue(0, 120, 255), purple(150, 0, 150), dark_green(0, 110, 60);
  const Family families[] = {
      // Natural gamma ray, API units; total and spectral sums alike.
      {{L"GR", L"GAMN", L"GRC", L"SGR", L"CGR", L"HSGR", L"HCGR", L"ECGR", L"GRD", L"GRS", L"GK"},
       0,
       150,
       false,
       {50, 100, 200, 500, 1000, 2000, 5000},
       pen(green, gx::Pen::Solid),
       1,
       0,
       L"API",
       0},
      // Spontaneous potential: a deflection from the shale line, read against a bar.
      {{L"SP", L"SPC", L"PS"},
       -80,
       20,
       false,
       {50, 100, 200},
       pen(blue, gx::Pen::Solid),
       2,
       0,
       L"mV",
       1},
      // Calipers, mm: 100 to 350 around the usual bits.
      {{L"CALI", L"CAL", L"CALX", L"CALY", L"CAL1", L"CAL2", L"C1", L"C2", L"HCAL"},
       100,
       350,
       false,
       {100, 200},
       pen(black, gx::Pen::Dash, 0.25),
       1,
       0,
       L"",
       2},
      // Bulk density, g/cm3.
      {{L"RHOB", L"RHOZ", L"DEN", L"DENS", L"ZDEN", L"DFAR", L"DNEAR"},
       2,
       3,
       false,
       {0.5, 1, 2},
       pen(red, gx::Pen::Solid),
       1,
       2,
       L"g/cm<sup>3</sup>",
       0},
      // Neutron porosity as a fraction; per cent and counts take the later scales.
      {{L"NPHI", L"TNPH", L"NPOR", L"CNL", L"CNC", L"NEU", L"NEUT", L"PHIN"},
       0,
       0.5,
       false,
       {10, 20, 50, 100, 200, 500, 1000},
       pen(light_blue, gx::Pen::Dash),
       1,
       2,
       L"v/v",
       1},
      // Sonic transit time, us/ft.
      {{L"DT", L"DTC", L"DTCO", L"DT24", L"DTP", L"AC"},
       40,
       140,
       false,
       {50, 100},
       pen(purple, gx::Pen::Solid),
       1,
       0,
       L"",
       2},
      // Resistivities on five decades from 0.1 ohm.m, a decade every 10 mm, so that the
      // rulers' marks (20 mm apart) fall on 1, 100 and 10000: deep, medium and shallow. The
      // deep one in black, not in the density's red, for a whole log may share one track.
      {{L"ILD", L"LLD", L"RT", L"RD", L"RILD", L"RLLD", L"HDRS", L"AT90", L"RDEP", L"RLA5", L"RES",
        L"PR"},
       0.1,
       5,
       true,
       {},
       pen(black, gx::Pen::Solid, 0.35),
       1,
       1,
       L"Ohm\u00b7m",
       0},
      {{L"ILM", L"LLS", L"RM", L"RILM", L"RLLS", L"HMRS", L"AT30", L"RMED", L"RLA3"},
       0.1,
       5,
       true,
       {},
       pen(blue, gx::Pen::Dash),
       1,
       1,
       L"Ohm\u00b7m",
       1},
      {{L"MSFL", L"SFL", L"SFLU", L"RXO", L"RXOZ", L"MLL", L"LL8", L"SN", L"RS", L"AT10", L"RSHAL"},
       0.1,
       5,
       true,
       {},
       pen(dark_green, gx::Pen::DashDot),
       1,
       1,
       L"Ohm\u00b7m",
       2},
  };
  std::map<std::wstring, krb::CurveOptions, krb::NameOrder> presets;
  for (const Family& family : families)
    for (const wchar_t* name : family.names) presets.emplace(name, preset(family));
  return presets;
}

}  // namespace content
