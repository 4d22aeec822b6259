#include <krb/fmt/txt/export.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <map>

#include <io/str.h>
#include <io/translator.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_table.h>
#include <krb/block/body_text.h>
#include <krb/curve/kinds.h>
#include <krb/range/curve_range.h>
#include <krb/range/payloads.h>
#include <krb/range/rock_range.h>
#include <krb/range/text_range.h>

namespace krb::fmt::txt {

namespace {

using gx::floating::Iterator;
using gx::floating::Range;
using gx::floating::Ranges;

Iterator<Range> first_range(const Ranges& ranges)
{
  return Iterator<Range>(ranges.first_range());
}

// Grids and interval lists whose depths need more decimals than this are noise in binary:
// their depths keep the shortest text of their doubles.
constexpr int MaxGridDecimals = 15;

std::wstring value_text(double value)
{
  return io::Str::from_double(value, -1, false);
}

std::wstring depth_text(double depth, int precision)
{
  if (precision > MaxGridDecimals) return value_text(depth);
  return io::Str::from_double(depth, precision, true);
}

// The constructor fills the handler whole before it joins the list, so a failing handler
// leaves no half table behind; a failing push_back deletes the handler itself.
template <class H, class... Args>
void append(boost::ptr_vector<Export::Handler>& handlers, const Args&... args)
{
  handlers.push_back(new H(args...));
}

// The decimals of a grid from start by step: more than MaxGridDecimals for none.
int grid_decimals(double start, double step)
{
  return std::max(io::Str::get_precision(start), io::Str::get_precision(step));
}

// The text of a grid's depth, rounded to the grid's decimals: 0.05 + 2 x 0.05 is
// 0.15000000000000002 in binary, the grid's depth is 0.15. The binary depth itself stays
// the one that finds the grid's samples.
std::wstring grid_depth_text(double depth, int decimals)
{
  if (decimals > MaxGridDecimals || !std::isfinite(depth)) return value_text(depth);
  char buf[400];
  const auto text = std::to_chars(buf, buf + sizeof buf, depth, std::chars_format::fixed, decimals);
  double rounded = depth;
  if (text.ec == std::errc()) std::from_chars(buf, text.ptr, rounded);
  return value_text(rounded);
}

// Depths in increasing order, none closer than 0.001 to another; of two near-equal depths
// the one added first stays, with the decimals of the grid it came from (more than
// MaxGridDecimals for a depth of its own).
class DepthSet {
 public:
  void insert(double depth, int decimals = MaxGridDecimals + 1)
  {
    const auto next = m_depths.lower_bound(depth);
    if (next != m_depths.end() && gx::same(next->first, depth)) return;
    if (next != m_depths.begin() && gx::same(std::prev(next)->first, depth)) return;
    m_depths.emplace_hint(next, depth, decimals);
  }
  const std::map<double, int>& depths() const { return m_depths; }

 private:
  std::map<double, int> m_depths;
};

void append_interval_handlers(boost::ptr_vector<Export::Handler>& handlers, const Ranges& ranges,
                              bool coded)
{
  append<ExportRanges>(handlers, ranges, false, std::wstring());
  append<ExportRangesSizes>(handlers, ranges);
  if (coded) append<ExportRanges>(handlers, ranges, true, io::Translator::tr("Coded ranges"));
  append<ExportEdges>(handlers, ranges);
}

}  // namespace

Export::Handler::Handler(std::wstring name)
    : Table(ColorCell(std::wstring(), gx::Color(0), gx::Color::WHITE)), name(std::move(name))
{
}

Export::Export(const BodyTable& block)
{
  if (block.ranges().first_edge()) append<ExportTable>(handlers, block);
}

Export::Export(const BodyText& block)
{
  if (block.ranges().first_edge()) append_interval_handlers(handlers, block.ranges(), false);
}

Export::Export(const BodyRock& block)
{
  const Ranges& ranges = block.ranges();
  if (ranges.first_edge()) append_interval_handlers(handlers, ranges, has_coded_ranges(ranges));
}

Export::Export(const BodyCurves& block)
{
  bool sdiagramm = false;
  bool histogramm = false;
  bool ddiagramm = false;
  for (const auto& curve : block.curves()) {
    sdiagramm = sdiagramm || dynamic_cast<const curve::SDiagramm*>(&curve);
    histogramm = histogramm || dynamic_cast<const curve::Histogramm*>(&curve);
    ddiagramm = ddiagramm || dynamic_cast<const curve::DDiagramm*>(&curve);
  }
  if (sdiagramm) append<ExportSDiagramms>(handlers, block.curves());
  if (histogramm) append<ExportHistogramms>(handlers, block.curves());
  if (ddiagramm || (sdiagramm && histogramm)) append<ExportCurves>(handlers, block.curves());
  const Ranges& ranges = block.ranges();
  if (!ranges.first_edge()) return;
  append<ExportCurveStats>(handlers, block);
  append<ExportRangesSizes>(handlers, ranges);
  append<ExportEdges>(handlers, ranges);
}

ExportSDiagramms::ExportSDiagramms(const BodyCurves::Curves& curves)
    : Handler(io::Translator::tr("Curves with static step"))
{
  std::vector<const gx::SDiagrammData*> series;
  std::vector<std::wstring> titles;
  gx::Range depths = gx::Range::EMPTY;
  double step = gx::NaN;
  for (const auto& curve : curves) {
    const auto* s = dynamic_cast<const curve::SDiagramm*>(&curve);
    if (!s) continue;
    const gx::SDiagrammData& data = s->data();
    series.push_back(&data);
    titles.push_back(s->name());
    if (!data.empty()) {
      depths.expand(data.start());
      depths.expand(data.start() + static_cast<double>(data.size() - 1) * data.step());
    }
    if (std::isnan(step) || data.step() < step) step = data.step();
  }
  resize(static_cast<unsigned>(series.size()) + 1, 1);
  cell(0, 0).text = io::Translator::tr("Depth");
  for (std::size_t i = 0; i < titles.size(); ++i)
    cell(static_cast<unsigned>(i) + 1, 0).text = titles[i];
  if (!depths.valid()) return;
  // Each depth from the lower end, not the previous row: adding the step row by row would
  // print 1000.3 as 1000.3000000000001.
  const int decimals = grid_decimals(depths.min, step);
  const double last = depths.max + step * 1e-9;
  for (double k = 0;; ++k) {
    const double depth = depths.min + k * step;
    if (depth > last) break;
    auto& row = append_row();
    row[0].text = grid_depth_text(depth, decimals);
    for (std::size_t i = 0; i < series.size(); ++i)
      row[i + 1].text = value_text(series[i]->get_value(depth, false));
  }
}

ExportHistogramms::ExportHistogramms(const BodyCurves::Curves& curves)
    : Handler(io::Translator::tr("Histograms"))
{
  std::vector<const curve::Histogramm*> histogramms;
  DepthSet set;
  for (const auto& curve : curves) {
    const auto* h = dynamic_cast<const curve::Histogramm*>(&curve);
    if (!h) continue;
    histogramms.push_back(h);
    for (const auto& point : h->data()) {
      set.insert(point.range.min);
      set.insert(point.range.max);
    }
  }
  // Histograms without intervals still give the title row.
  std::vector<double> depths;
  for (const auto& depth : set.depths()) depths.push_back(depth.first);
  resize(static_cast<unsigned>(histogramms.size()) + 2, std::max<unsigned>(1, depths.size()));
  cell(0, 0).text = io::Translator::tr("From");
  cell(1, 0).text = io::Translator::tr("To");
  for (std::size_t i = 0; i < histogramms.size(); ++i)
    cell(static_cast<unsigned>(i) + 2, 0).text = histogramms[i]->name();
  for (std::size_t k = 1; k < depths.size(); ++k) {
    const double a = depths[k - 1];
    const double b = depths[k];
    auto& row = rows[k];
    row[0].text = value_text(a);
    row[1].text = value_text(b);
    for (std::size_t i = 0; i < histogramms.size(); ++i)
      row[i + 2].text = value_text(histogramms[i]->data().get_value(a + (b - a) * 0.5));
  }
}

ExportCurves::ExportCurves(const BodyCurves::Curves& curves)
    : Handler(io::Translator::tr("Curves with variable step"))
{
  DepthSet set;
  for (const auto& curve : curves) {
    if (const auto* s = dynamic_cast<const curve::SDiagramm*>(&curve)) {
      const gx::SDiagrammData& data = s->data();
      const int decimals = grid_decimals(data.start(), data.step());
      for (std::size_t i = 0; i < data.size(); ++i)
        set.insert(data.start() + static_cast<double>(i) * data.step(), decimals);
    } else if (const auto* d = dynamic_cast<const curve::DDiagramm*>(&curve)) {
      for (const auto& point : d->data()) set.insert(point.first);
    } else if (const auto* h = dynamic_cast<const curve::Histogramm*>(&curve)) {
      for (const auto& point : h->data()) {
        set.insert(point.range.min);
        set.insert(point.range.max);
      }
    }
  }
  std::vector<double> depths;
  resize(static_cast<unsigned>(curves.size()) + 1, static_cast<unsigned>(set.depths().size()) + 1);
  cell(0, 0).text = io::Translator::tr("Depth");
  for (const auto& [depth, decimals] : set.depths()) {
    depths.push_back(depth);
    rows[depths.size()][0].text = grid_depth_text(depth, decimals);
  }
  unsigned c = 1;
  for (const auto& curve : curves) {
    cell(c, 0).text = curve.name();
    for (std::size_t r = 0; r < depths.size(); ++r) {
      double value = gx::NaN;
      if (const auto* s = dynamic_cast<const curve::SDiagramm*>(&curve))
        value = s->data().get_value(depths[r], true);
      else if (const auto* d = dynamic_cast<const curve::DDiagramm*>(&curve))
        value = d->data().get_value(depths[r], true);
      else if (const auto* h = dynamic_cast<const curve::Histogramm*>(&curve))
        value = h->data().get_value(depths[r]);
      rows[r + 1][c].text = value_text(value);
    }
    ++c;
  }
}

ExportCurveStats::ExportCurveStats(const BodyCurves& block)
    : Handler(io::Translator::tr("Ranges")), m_block(&block)
{
  for (auto it = first_range(block.ranges()); it; ++it) {
    const auto* range = dynamic_cast<const CurveRange*>(it->data());
    if (range && !range->title().text.empty()) {
      m_named = true;
      break;
    }
  }
  update();
}

void ExportCurveStats::update()
{
  const unsigned first = m_named ? 3 : 2;
  const Ranges& ranges = m_block->ranges();
  const int precision = max_depth_precision(ranges);
  resize(static_cast<unsigned>(columns.size()) + first, 1);
  cell(0, 0).text = io::Translator::tr("From");
  cell(1, 0).text = io::Translator::tr("To");
  if (m_named) cell(2, 0).text = io::Translator::tr("Name");
  const auto& list = m_block->curves();
  for (std::size_t i = 0; i < columns.size(); ++i)
    cell(first + static_cast<unsigned>(i), 0).text =
        list.at(columns[i].first).name() + L" " + gx::CurveStats::get_name(columns[i].second);
  for (auto it = first_range(ranges); it; ++it) {
    auto& row = append_row();
    row[0].text = depth_text(it->min(), precision);
    row[1].text = depth_text(it->max(), precision);
    if (m_named)
      if (const auto* range = dynamic_cast<const CurveRange*>(it->data()))
        row[2].text = range->title().text;
    const gx::Range depths(it->min(), it->max());
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const auto& curve = list.at(columns[i].first);
      gx::CurveStats stats;
      if (const auto* s = dynamic_cast<const curve::SDiagramm*>(&curve))
        stats.update(s->data(), depths);
      else if (const auto* d = dynamic_cast<const curve::DDiagramm*>(&curve))
        stats.update(d->data(), depths);
      else if (const auto* h = dynamic_cast<const curve::Histogramm*>(&curve))
        stats.update(h->data(), depths);
      row[first + i].text = stats.get_value(columns[i].second);
    }
  }
}

ExportTable::ExportTable(const BodyTable& block) : Handler(L"Table")
{
  const Ranges& ranges = block.ranges();
  if (!ranges.first_edge()) return;
  const auto columns = static_cast<unsigned>(block.cols().sizes.size());
  set_col_count(columns);
  for (auto it = first_range(ranges); it; ++it) {
    const auto* row = dynamic_cast<const TableRowRange*>(it->data());
    if (!row) continue;
    auto& cells = append_row();
    for (unsigned c = 0; c < columns; ++c) cells[c] = row->cell(c);
  }
}

ExportRanges::ExportRanges(const Ranges& ranges, bool coded, const std::wstring& name)
    : Handler(name.empty() ? io::Translator::tr("Ranges") : name)
{
  const int precision = max_depth_precision(ranges);
  resize(2, 1);
  cell(0, 0).text = io::Translator::tr("From");
  cell(1, 0).text = io::Translator::tr("To");
  for (auto it = first_range(ranges); it; ++it) {
    append_row();
    const unsigned r = row_count() - 1;
    cell(0, r).text = depth_text(it->min(), precision);
    cell(1, r).text = depth_text(it->max(), precision);
    const auto* data = it->data();
    if (!data) continue;
    if (const auto* curve = dynamic_cast<const CurveRange*>(data)) {
      if (col_count() <= 2) set_cell(2, 0, ColorCell(io::Translator::tr("Name")));
      cell(2, r).text = curve->title().plain_text();
    } else if (const auto* text = dynamic_cast<const TextRange*>(data)) {
      if (col_count() <= 2) set_cell(2, 0, ColorCell(io::Translator::tr("Text")));
      cell(2, r).text = text->text().plain_text();
    } else if (const auto* rock = dynamic_cast<const RockRange*>(data)) {
      unsigned k = 0;
      for (const auto& layer : rock->layers()) {
        const std::wstring& s = coded ? layer.code() : layer.name();
        if (s.empty()) continue;
        const unsigned c = k + 2;
        if (col_count() <= c)
          set_cell(c, 0, ColorCell(io::Str::format(io::Translator::tr("Rock%d"), k + 1)));
        cell(c, r).text = s;
        ++k;
      }
    }
  }
}

ExportRangesSizes::ExportRangesSizes(const Ranges& ranges)
    : Handler(io::Translator::tr("Ranges sizes"))
{
  const int precision = max_depth_precision(ranges);
  resize(3, 1);
  cell(0, 0).text = io::Translator::tr("From");
  cell(1, 0).text = io::Translator::tr("To");
  cell(2, 0).text = io::Translator::tr("Size");
  for (auto it = first_range(ranges); it; ++it) {
    auto& row = append_row();
    row[0].text = depth_text(it->min(), precision);
    row[1].text = depth_text(it->max(), precision);
    row[2].text = depth_text(it->max() - it->min(), precision);
  }
}

ExportEdges::ExportEdges(const Ranges& ranges) : Handler(io::Translator::tr("Edges"))
{
  const int precision = max_depth_precision(ranges);
  resize(1, 1);
  cell(0, 0).text = io::Translator::tr("Depth");
  for (auto* edge = ranges.first_edge(); edge; edge = edge->next_edge()) {
    append_row();
    const unsigned r = row_count() - 1;
    cell(0, r).text = depth_text(edge->value(), precision);
    if (const auto* text = dynamic_cast<const TextEdge*>(edge->data())) {
      if (col_count() < 2) set_cell(1, 0, ColorCell(io::Translator::tr("Text")));
      cell(1, r).text = text->text().text;
    }
  }
}

int max_depth_precision(const Ranges& ranges)
{
  int precision = 0;
  for (auto* edge = ranges.first_edge(); edge; edge = edge->next_edge())
    precision = std::max(precision, io::Str::get_precision(edge->value()));
  return precision;
}

bool has_coded_ranges(const Ranges& ranges)
{
  for (auto it = first_range(ranges); it; ++it) {
    const auto* rock = dynamic_cast<const RockRange*>(it->data());
    if (!rock) continue;
    for (const auto& layer : rock->layers())
      if (!layer.code().empty()) return true;
  }
  return false;
}

}  // namespace krb::fmt::txt
