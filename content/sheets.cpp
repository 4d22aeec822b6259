#include "sheets.h"

#include <map>
#include <utility>
#include <vector>

#include <gx/shape2/shape.h>
#include <io/encoding.h>
#include <io/str.h>
#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_ruller.h>
#include <krb/block/body_table.h>
#include <krb/block/body_text.h>
#include <krb/block/header.h>
#include <krb/block/header_group.h>
#include <krb/curve/curve.h>
#include <krb/curve/ruller.h>
#include <krb/depth_mark.h>
#include <krb/fmt/las/file.h>
#include <krb/range/curve_range.h>
#include <krb/range/payloads.h>
#include <krb/range/rock_range.h>
#include <krb/range/text_range.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>

#include "well_log.h"

namespace content {

namespace {

// Depths above the log, and the height of each curve's row in that heading.
constexpr double HeadingDepth = 5;
constexpr double HeadingRowMm = 8;

template <class T, class... Args>
T& add(krb::Block& parent, Args&&... args)
{
  return static_cast<T&>(parent.append(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class G>
G& add_glyph(krb::rock::Group& group, const std::wstring& name)
{
  std::unique_ptr<krb::rock::Glyph> glyph = std::make_unique<G>(name);
  return static_cast<G&>(group.insert(glyph, nullptr));
}

gx::Font font(double size, bool bold = false, int align_x = 0)
{
  gx::Font f;
  f.size = size;
  f.bold = bold;
  f.align = gx::Align2(align_x, 1);
  return f;
}

// A few rocks of common logs: fills and hatches drawn by the program, and sand grains as a
// small vector picture tiled over sandstone.
void fill_catalogue(krb::rock::Rock& rock)
{
  krb::rock::Group& clastic = rock.insert(L"Clastic");
  add_glyph<krb::rock::FillGlyph>(clastic, L"Sandstone").set_color(gx::Color(255, 232, 140));
  auto& grains = add_glyph<krb::rock::ShapeGlyph>(clastic, L"Sand grains");
  gx::shape2::Group dots;
  const gx::Pen dot_pen(gx::Color(120, 90, 20), 0.1, gx::Pen::Solid);
  for (const gx::Point2& p : {gx::Point2{0.6, 0.6}, {2.6, 1.4}, {1.3, 2.9}, {3.4, 3.3}})
    dots.push_back(std::make_unique<gx::shape2::Ellipse>(gx::Rect{p.x, p.y, 0.5, 0.5}, dot_pen,
                                                         gx::Brush(gx::Color(120, 90, 20))));
  grains.set_image(dots);
  grains.set_style(krb::rock::ImageGlyph::Style::grid);
  grains.set_legend(false);
  auto& silt = add_glyph<krb::rock::HatchGlyph>(clastic, L"Siltstone");
  silt.set_pen(gx::Pen(gx::Color(150, 110, 60), 0.2, gx::Pen::Dash));
  silt.set_d(2);
  silt.set_code(L"SLT");
  auto& shale = add_glyph<krb::rock::HatchGlyph>(clastic, L"Shale");
  shale.set_pen(gx::Pen(gx::Color(70, 100, 70), 0.2, gx::Pen::Solid));
  shale.set_d(1.5);
  shale.set_code(L"SH");

  krb::rock::Group& carbonate = rock.insert(L"Carbonate");
  auto& lime = add_glyph<krb::rock::HatchGlyph>(carbonate, L"Limestone");
  lime.set_pen(gx::Pen(gx::Color(40, 90, 200), 0.2, gx::Pen::Solid));
  lime.set_d(3);
  lime.set_a1(0);
  lime.set_a2(90);
  lime.set_code(L"LS");
  auto& dolomite = add_glyph<krb::rock::HatchGlyph>(carbonate, L"Dolomite");
  dolomite.set_pen(gx::Pen(gx::Color(150, 60, 170), 0.2, gx::Pen::Solid));
  dolomite.set_d(3);
  dolomite.set_a1(45);
  dolomite.set_a2(-45);
  dolomite.set_code(L"DOL");

  krb::rock::Group& other = rock.insert(L"Other");
  add_glyph<krb::rock::FillGlyph>(other, L"Coal").set_color(gx::Color(35, 35, 35));
  rock.find_glyph(L"Sandstone")->set_code(L"SS");
  rock.find_glyph(L"Coal")->set_code(L"C");
}

// A depth as the table's cells show it: no more decimals than it has.
std::wstring depth_text(double depth)
{
  return io::Str::from_double(depth, -1, false);
}

// The layers a bed of rock is drawn with.
std::vector<std::wstring> layers_of(const std::wstring& rock)
{
  if (rock == L"Sandstone") return {L"Sandstone", L"Sand grains"};
  return {rock};
}

void add_rock(krb::BodyRock& track, const gx::Range& depths, const std::wstring& rock)
{
  auto* payload = new krb::RockRange;
  for (const std::wstring& layer : layers_of(rock))
    payload->layers().append(krb::rock::Layer(layer));
  track.ranges().insert(depths, gx::Range::EMPTY, payload);
}

struct Track {
  krb::BodyBlock* block;
  const wchar_t* caption;
};

// Captions over the tracks, in a row at the header's foot: each as wide as its track.
void add_captions(krb::Header& header, const std::vector<Track>& tracks, double y)
{
  constexpr double Height = 8;
  double x = 0;
  for (const Track& t : tracks) {
    auto& text = add<krb::HeaderText>(header, t.caption);
    text.set_text(std::wstring(L"<b>") + t.caption + L"</b>");
    text.set_font(font(10, false, 1));
    text.set_bounds({x, y, t.block->size(), Height});
    x += t.block->size();
  }
}

krb::Body& add_body(krb::Document& doc, const gx::Range& depths)
{
  auto& body = add<krb::Body>(doc);
  body.set_depth(depths);
  body.set_scale(200);
  return body;
}

krb::BodyCurves& add_curves(krb::Body& body, const wchar_t* name)
{
  auto& track = add<krb::BodyCurves>(body);
  track.set_name(name);
  track.set_size(50);
  // Names and rulers in small print, so that three curves' rows fit above the log.
  track.ruller_style().font.size = 8;
  track.grid().push_back(gx::Gridline(gx::Gridline::VERTICAL, 10,
                                      gx::Pen(gx::Color(200, 200, 200), 0.1, gx::Pen::Solid)));
  return track;
}

krb::BodyRuller& add_ruller(krb::Body& body)
{
  auto& ruller = add<krb::BodyRuller>(body);
  ruller.set_size(18);
  return ruller;
}

krb::BodyRock& add_rock_track(krb::Body& body)
{
  auto& rock = add<krb::BodyRock>(body);
  rock.set_size(22);
  return rock;
}

krb::BodyText& add_text_track(krb::Body& body, double width)
{
  auto& text = add<krb::BodyText>(body);
  text.set_size(width);
  text.set_font(font(9));
  text.set_wrap(true);
  return text;
}

krb::BodyTable& add_table_track(krb::Body& body, std::vector<double> columns)
{
  auto& table = add<krb::BodyTable>(body);
  double width = 0;
  for (const double w : columns) width += w;
  table.set_size(width);
  table.cols() = krb::Sizes(std::move(columns), 15);
  table.set_font(font(9, false, 1));
  return table;
}

krb::HeaderLegend& add_legend(krb::Header& header, const gx::Rect& where)
{
  auto& legend = add<krb::HeaderLegend>(header);
  legend.set_icon_size({12, 7});
  legend.set_group_font(font(9, true));
  legend.set_glyph_font(font(9));
  legend.set_bounds(where);
  return legend;
}

}  // namespace

std::unique_ptr<krb::Document> empty_sheet()
{
  auto doc = std::make_unique<krb::Document>();
  fill_catalogue(doc->rock());
  auto& header = add<krb::Header>(*doc);
  auto& body = add_body(*doc, {0, 100});
  const std::vector<Track> tracks = {
      {&add_ruller(body), L"Depth, m"},
      {&add_curves(body, L"Curves"), L"Curves"},
      {&add_rock_track(body), L"Rock"},
      {&add_text_track(body, 45), L"Description"},
      // From, to, and what lies between: samples, tests, remarks.
      {&add_table_track(body, {10, 10, 22}), L"Table"},
  };
  auto& title = add<krb::HeaderText>(header, L"Title");
  title.set_text(L"<b>Well %WELL%</b>");
  title.set_font(font(16, false));
  title.set_bounds({0, 0, 100, 10});
  // Room for three rows of rocks in the legend above the captions.
  add_legend(header, {0, 12, 160, 36});
  add_captions(header, tracks, 50);
  header.set_min_size({160, 58});
  doc->values().set_value(L"WELL", L"");
  doc->update();
  return doc;
}

std::unique_ptr<krb::Document> sample_sheet(const std::wstring& las_path)
{
  auto doc = std::make_unique<krb::Document>();
  fill_catalogue(doc->rock());
  const WellNames& names = well_names();
  krb::KeyValues& values = doc->values();
  values.set_value(L"WELL", names.well);
  values.set_value(L"FIELD", names.field);
  values.set_value(L"LOC", names.location);
  values.set_value(L"COMP", names.company);
  values.set_value(L"DATE", names.date);

  auto& header = add<krb::Header>(*doc);
  // Five metres above the log's top leave room for the curves' names and rulers.
  auto& body = add_body(*doc, {LogTop - HeadingDepth, LogBase});
  // From, to and name of each formation.
  auto& formations = add_table_track(body, {9, 9, 26});
  auto& gamma = add_curves(body, L"Gamma and SP");
  auto& depth = add_ruller(body);
  auto& rock = add_rock_track(body);
  auto& resistivity = add_curves(body, L"Resistivity");
  auto& porosity = add_curves(body, L"Porosity");
  auto& description = add_text_track(body, 45);
  const std::vector<Track> tracks = {
      {&formations, L"Formation"},    {&gamma, L"GR, SP, CALI"},      {&depth, L"Depth, m"},
      {&rock, L"Lithology"},          {&resistivity, L"Resistivity"}, {&porosity, L"Porosity"},
      {&description, L"Description"},
  };

  // The log, each curve into the track of its kind, as an import of the file would give it.
  const krb::fmt::las::File las(las_path, io::Encoding::cp1251);
  const std::map<std::wstring, krb::BodyCurves*> track_of = {
      {L"GR", &gamma},        {L"SP", &gamma},        {L"CALI", &gamma},
      {L"ILD", &resistivity}, {L"ILM", &resistivity}, {L"MSFL", &resistivity},
      {L"RHOB", &porosity},   {L"NPHI", &porosity},   {L"DT", &porosity},
  };
  for (unsigned column = 1; column < las.curves.size(); ++column) {
    std::unique_ptr<krb::curve::Curve> curve = las.create(column);
    const auto to = track_of.find(curve->name());
    if (to != track_of.end()) to->second->curves().push_back(curve.release());
  }

  // Beds: the rock, the geologist's description and the formation.
  std::wstring formation;
  double formation_top = 0;
  const auto close_formation = [&](double base) {
    if (formation.empty()) return;
    formations.ranges().insert(
        {formation_top, base}, gx::Range::EMPTY,
        new krb::TableRowRange({krb::ColorCell(depth_text(formation_top)),
                                krb::ColorCell(depth_text(base)), krb::ColorCell(formation)}));
  };
  for (const Bed& bed : beds()) {
    add_rock(rock, {bed.top, bed.base}, bed.rock);
    auto* text = new krb::TextRange;
    text->set_text(bed.description);
    description.ranges().insert({bed.top, bed.base}, gx::Range::EMPTY, text);
    if (formation != bed.formation) {
      close_formation(bed.top);
      formation = bed.formation;
      formation_top = bed.top;
    }
  }
  close_formation(LogBase);

  // What the log shows: sands against shales on the gamma ray, the oil-bearing sand on the
  // resistivities, and the formation tops.
  auto* pay = new krb::CurveRange;
  pay->set_brush(gx::Brush(gx::Color(0, 170, 0)));
  pay->set_curve_name(L"ILD");
  pay->title().text = L"Oil-bearing";
  pay->set_offset({2, 2});
  resistivity.ranges().insert({1246.0, 1261.4}, gx::Range::EMPTY, pay);
  std::wstring above;
  for (const Bed& bed : beds()) {
    if (!above.empty() && above != bed.formation) {
      krb::DepthMark& top =
          gamma.marks().emplace_back(bed.top, L"Top " + std::wstring(bed.formation));
      top.set_extent({0, 50});
      top.set_text_offset({-48, -2.5});
      top.set_show_depth(false);
      top.set_font(font(8));
    }
    above = bed.formation;
  }

  // Header: title, the well's facts, the legend of the rocks shown, captions.
  auto& title = add<krb::HeaderText>(header, L"Title");
  title.set_text(L"<b>Well %WELL%</b>, composite log");
  title.set_font(font(16));
  title.set_bounds({0, 0, 160, 10});
  auto& place = add<krb::HeaderText>(header, L"Place");
  place.set_text(L"Field %FIELD%, %LOC%");
  place.set_font(font(11));
  place.set_bounds({0, 10, 160, 7});
  auto& facts = add<krb::HeaderTable>(header);
  const std::pair<const wchar_t*, std::wstring> rows[] = {
      {L"Company", names.company},   {L"Well", names.well},     {L"Field", names.field},
      {L"Location", names.location}, {L"Log date", names.date}, {L"Log interval", L"1200 - 1300 m"},
      {L"Scale", L"1:200"},
  };
  unsigned row = 0;
  for (const auto& [key, value] : rows) {
    facts.table().set_cell(0, row, krb::ColorCell(key, gx::Color::BLACK, gx::Color(235, 235, 235)));
    facts.table().set_cell(1, row, krb::ColorCell(value));
    ++row;
  }
  facts.widths() = krb::Sizes({26, 46}, 12);
  facts.heights() = krb::Sizes({}, 5);
  facts.set_font(font(9));
  facts.set_bounds({0, 20, 72, 35});
  add_legend(header, {80, 20, 170, 35});
  auto& remark = add<krb::HeaderText>(header, L"Remark");
  remark.set_text(L"<i>Example sheet: the well, its names and its log are invented.</i>");
  remark.set_font(font(8));
  remark.set_bounds({0, 57, 160, 5});
  add_captions(header, tracks, 63);

  doc->update();
  // The presets, now that the tracks are laid out, give every curve its look and scale; then
  // each curve gets a row of the tracks' heading for its name and its ruler.
  for (krb::BodyCurves* track : {&gamma, &resistivity, &porosity}) {
    track->arrange();
    double row = 0;
    for (krb::curve::Curve& curve : track->curves()) {
      curve.label().set_position({2 - curve.position(), row});
      if (krb::curve::Ruller* ruller = curve.ruller())
        ruller->set_position({ruller->position().x, row + 3.5});
      row += HeadingRowMm;
    }
  }
  // Sand and shale told apart by colour: the gamma ray filled from its sand line.
  for (krb::curve::Curve& curve : gamma.curves()) {
    if (curve.name() != L"GR") continue;
    curve.set_fill_value(70);
    curve.set_lo_brush(gx::Brush(gx::Color(255, 225, 110)));
    curve.set_hi_brush(gx::Brush(gx::Color(170, 170, 170)));
  }
  doc->update();
  // A ruler whose texts go above its bar in a narrow track must not print over a name.
  for (krb::BodyCurves* track : {&gamma, &resistivity, &porosity}) track->separate();
  doc->update();
  return doc;
}

}  // namespace content
