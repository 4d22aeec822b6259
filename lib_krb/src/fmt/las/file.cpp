#include <krb/fmt/las/file.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

#include <gx/core/geometry.h>
#include <io/str.h>
#include <io/translator.h>

#include <krb/curve/kinds.h>

#include "fmt/las/reader.h"

namespace krb::fmt::las {

namespace {

// Depth steps closer than this are one step.
constexpr double StepTolerance = 0.001;

template <class Param, class Params>
Param* find_param(Params& params, std::wstring_view name)
{
  for (auto& param : params)
    if (param.name == name) return &param;
  return nullptr;
}

template <class Param, class Params>
Param& get_param(Params& params, std::wstring_view name)
{
  if (Param* param = find_param<Param>(params, name)) return *param;
  throw io::Error(io::Translator::tr("Parameter %s not found in las"), name);
}

void refuse_wrap(const Param& wrap)
{
  if (wrap.value == L"YES")
    throw io::Error(io::Translator::tr("Las file with wrap not supported yet"));
}

// LAS 3.0 lays its sections out otherwise (delimiters, data sets of their own): read as a 2.0
// file it would fail on a later section with a row number that says nothing of the cause.
void refuse_version(const Param& version)
{
  if (version.as_double() >= 3)
    throw io::Error(io::Translator::tr("Las file of version 3.0 not supported yet"));
}

// Converted depths are rounded to the nanometre, so that 7000 ft gives the very number that
// "2133.6" reads as, not its neighbour: a foot has four decimals in metres, so a depth in feet
// written with up to five decimals loses nothing.
double feet_to_metres(double feet)
{
  constexpr double PerMetre = 1e9;
  return std::round(feet * MetresPerFoot * PerMetre) / PerMetre;
}

io::Error corrupted()
{
  return io::Error(io::Translator::tr("LAS file is corrupted"));
}

}  // namespace

double Param::as_double() const
{
  return io::Str::to_double(value, gx::NaN);
}

void Param::set_value(double x)
{
  value = io::Str::from_double(x, -1, false);
}

const Param* Section::find(std::wstring_view name) const
{
  return find_param<const Param>(*this, name);
}

Param* Section::find(std::wstring_view name)
{
  return find_param<Param>(*this, name);
}

const Param& Section::get(std::wstring_view name) const
{
  return get_param<const Param>(*this, name);
}

Param& Section::get(std::wstring_view name)
{
  return get_param<Param>(*this, name);
}

void Unread::add(UnreadPiece piece)
{
  std::size_t& count = piece.column == 0 ? depths : values;
  std::vector<UnreadPiece>& first = piece.column == 0 ? first_depths : first_values;
  if (count++ < MaxNamed) first.push_back(std::move(piece));
}

ReadError::ReadError(unsigned row, const std::wstring& message)
    : io::Error(io::Str::format(io::Translator::tr("Las read error '%s' in row %d"), message,
                                static_cast<long long>(row) + 1)),
      m_row(row),
      m_reason(message)
{
}

File::File(const std::wstring& path, const io::Encoding& encoding, std::uint64_t stretch)
{
  LineReader reader(path, encoding, stretch);
  read(reader);
}

File File::from_bytes(std::string bytes, const io::Encoding& encoding)
{
  File file;
  LineReader reader(std::move(bytes), encoding);
  file.read(reader);
  return file;
}

void File::read(LineReader& reader)
{
  while (!reader.at_end()) {
    switch (io::Str::to_upper(reader.section_letter())) {
      case L'V':
        version = reader.read_section(false);
        // Refused here, before a wrapped data section fails on its counts.
        if (const Param* vers = version.find(L"VERS")) refuse_version(*vers);
        if (const Param* wrap = version.find(L"WRAP")) refuse_wrap(*wrap);
        break;
      case L'W':
        well = reader.read_section(false);
        break;
      case L'C':
        curves = reader.read_section(false);
        break;
      case L'P':
        params = reader.read_section(false);
        break;
      case L'O':
        other = reader.read_section(true);
        break;
      case L'A':
        data = reader.read_data(well, curves);
        break;
      default:
        reader.skip_section();
        break;
    }
  }
  validate();
  check_data();
  // Once for all the curves: the walk over the depths costs as much as filling a curve.
  m_depth_step = depth_step();
  m_rows_are_samples = rows_are_samples();
  find_repeated_depths();
}

void File::validate()
{
  refuse_wrap(version.get(L"WRAP"));
  Param& strt = well.get(L"STRT");
  Param& stop = well.get(L"STOP");
  Param& step = well.get(L"STEP");
  const double start_depth = strt.as_double();
  const double stop_depth = stop.as_double();
  const double step_depth = step.as_double();
  if (step_depth < 0) step.set_value(std::fabs(step_depth));
  if (start_depth > stop_depth) {
    strt.set_value(stop_depth);
    stop.set_value(start_depth);
  }
}

void File::check_data() const
{
  if (data.col_count() < 2 || curves.size() < 2) throw corrupted();
  const std::vector<double>& depths = data.columns[0];
  unsigned with_depth = 0;
  for (const double depth : depths)
    if (std::isfinite(depth) && ++with_depth == 2) return;
  throw corrupted();
}

void File::check_column(unsigned column) const
{
  if (data.row_count() < 2 || column >= data.col_count() || column >= curves.size())
    throw corrupted();
  if (data.columns[column].size() != data.row_count())
    throw std::logic_error("LAS data column taken already");
}

DepthUnit File::depth_unit() const
{
  if (curves.empty()) return DepthUnit::Metres;
  const std::wstring unit = io::Str::to_upper(curves[0].unit);
  // Russian files write metres in Cyrillic: "м", "метр", "метры", "метров".
  for (const wchar_t* metres :
       {L"", L"M", L"METER", L"METERS", L"METRE", L"METRES", L"\u041C", L"\u041C\u0415\u0422\u0420",
        L"\u041C\u0415\u0422\u0420\u042B", L"\u041C\u0415\u0422\u0420\u041E\u0412"})
    if (unit == metres) return DepthUnit::Metres;
  for (const wchar_t* feet : {L"F", L"FT", L"FEET"})
    if (unit == feet) return DepthUnit::Feet;
  return DepthUnit::Other;
}

bool File::depths_to_metres()
{
  if (depth_unit() != DepthUnit::Feet) return false;
  for (double& depth : data.columns[0]) depth = feet_to_metres(depth);
  curves[0].unit = L"M";
  for (const wchar_t* name : {L"STRT", L"STOP", L"STEP"}) {
    Param& param = well.get(name);
    const double feet = param.as_double();
    if (std::isfinite(feet)) param.set_value(feet_to_metres(feet));
    param.unit = L"M";
  }
  m_depth_step = depth_step();
  m_rows_are_samples = rows_are_samples();
  find_repeated_depths();
  return true;
}

void File::find_repeated_depths()
{
  Unread& unread = data.unread;
  unread.repeated = 0;
  unread.first_repeated.clear();
  if (!std::isnan(m_depth_step) || data.col_count() == 0) return;
  const std::vector<double>& depths = data.columns[0];
  const auto repeated = [&](std::size_t row) {
    if (unread.repeated++ < Unread::MaxNamed) unread.first_repeated.push_back(row);
  };
  // Depths in order, rising or falling, can only come again right after themselves: one walk.
  double last = gx::NaN;
  int order = 0;
  bool ordered = true;
  for (std::size_t r = 0; r < depths.size() && ordered; ++r) {
    const double depth = depths[r];
    if (!std::isfinite(depth)) continue;
    if (depth == last) {
      repeated(r);
      continue;
    }
    if (!std::isnan(last)) {
      const int step = depth > last ? 1 : -1;
      ordered = order == 0 || step == order;
      order = step;
    }
    last = depth;
  }
  if (ordered) return;
  // Otherwise by depth, each depth's first row in the file keeping it.
  unread.repeated = 0;
  unread.first_repeated.clear();
  std::vector<std::size_t> rows;
  for (std::size_t r = 0; r < depths.size(); ++r)
    if (std::isfinite(depths[r])) rows.push_back(r);
  std::stable_sort(rows.begin(), rows.end(),
                   [&](std::size_t a, std::size_t b) { return depths[a] < depths[b]; });
  std::vector<std::size_t> later;
  for (std::size_t i = 1; i < rows.size(); ++i)
    if (depths[rows[i]] == depths[rows[i - 1]]) later.push_back(rows[i]);
  std::sort(later.begin(), later.end());
  for (const std::size_t row : later) repeated(row);
}

bool File::rows_are_samples() const
{
  if (std::isnan(m_depth_step) || data.row_count() < 2) return false;
  // The mapping of gx::SDiagrammData::add, so that taking a column gives what filling gives.
  const std::vector<double>& depths = data.columns[0];
  const double start = depths[0];
  for (std::size_t r = 0; r < depths.size(); ++r)
    if (!(std::round((depths[r] - start) / m_depth_step) == static_cast<double>(r))) return false;
  return true;
}

double File::depth_step() const
{
  if (data.row_count() < 2 || data.col_count() == 0) return gx::NaN;
  const std::vector<double>& depths = data.columns[0];
  const double first = depths[0];
  const double second = depths[1];
  if (!std::isfinite(first) || !std::isfinite(second)) return gx::NaN;
  const double step = second - first;
  double last = first;
  std::size_t with_depth = 1;
  for (std::size_t r = 1; r < depths.size(); ++r) {
    const double depth = depths[r];
    if (!std::isfinite(depth)) continue;
    if (!(std::fabs(depth - last - step) < StepTolerance)) return gx::NaN;
    last = depth;
    ++with_depth;
  }
  // The file's STEP where the depths agree with it within their rounding: a mean of printed
  // depths carries their rounding (0.05 becomes 0.05000000000000002), and every depth later
  // written from the series would show it.
  const double span = std::fabs(last - first);
  const double count = double(with_depth - 1);
  if (const Param* given = well.find(L"STEP")) {
    const double step_given = std::fabs(given->as_double());
    if (std::isfinite(step_given) && step_given >= StepTolerance &&
        std::fabs(span - step_given * count) < std::min(StepTolerance, step_given / 2))
      return step_given;
  }
  // Otherwise the mean step: the first difference alone is off by the rounding of the printed
  // depths, which moves samples of a long series into their neighbours' slots.
  const double mean = span / count;
  return std::isfinite(mean) && mean >= StepTolerance ? mean : gx::NaN;
}

template <class Add>
void File::for_each_sample(unsigned column, Add add) const
{
  check_column(column);
  const std::vector<double>& depths = data.columns[0];
  const std::vector<double>& values = data.columns[column];
  for (std::size_t r = 0; r < depths.size(); ++r)
    if (std::isfinite(depths[r])) add(depths[r], values[r]);
}

void File::fill(unsigned column, gx::SDiagrammData& series) const
{
  check_column(column);
  // An empty series is first sized to span the first and last depths: grown sample by
  // sample it would be copied again and again, and touching that much fresh memory is what
  // costs on long logs. Depths out of order still grow it as they come.
  const std::vector<double>& depths = data.columns[0];
  const auto with_depth = [](double depth) { return std::isfinite(depth); };
  const auto first = std::find_if(depths.begin(), depths.end(), with_depth);
  const auto last = std::find_if(depths.rbegin(), depths.rend(), with_depth);
  if (series.empty() && first != depths.end())
    series.resize(gx::Range{std::min(*first, *last), std::max(*first, *last)});
  for_each_sample(column, [&](double depth, double value) { series.add(depth, value); });
  series.trim();
}

void File::fill(unsigned column, gx::DDiagrammData& series) const
{
  for_each_sample(column, [&](double depth, double value) { series.insert(depth, value); });
  series.trim();
}

std::unique_ptr<curve::Curve> File::named(unsigned column,
                                          std::unique_ptr<curve::Curve> curve) const
{
  const Param& entry = curves[column];
  if (!entry.unit.empty()) curve->set_unit(entry.unit);
  return curve;
}

std::unique_ptr<curve::Curve> File::create(unsigned column) const
{
  check_column(column);
  const std::wstring& name = curves[column].name;
  if (std::isnan(m_depth_step)) {
    auto points = std::make_unique<curve::DDiagramm>(name);
    fill(column, points->edit_data());
    return named(column, std::move(points));
  }
  auto series = std::make_unique<curve::SDiagramm>(name, m_depth_step);
  fill(column, series->edit_data());
  return named(column, std::move(series));
}

std::unique_ptr<curve::Curve> File::take(unsigned column)
{
  check_column(column);
  // The depths stay: every other column is read against them.
  if (column == 0) return create(column);
  std::unique_ptr<curve::Curve> curve;
  if (m_rows_are_samples) {
    auto series = std::make_unique<curve::SDiagramm>(curves[column].name, m_depth_step);
    gx::SDiagrammData& samples = series->edit_data();
    samples.adopt(std::move(data.columns[column]), data.columns[0].front());
    samples.trim();
    curve = named(column, std::move(series));
  } else {
    curve = create(column);
  }
  // Given back now, not when the file goes.
  std::vector<double>().swap(data.columns[column]);
  return curve;
}

}  // namespace krb::fmt::las
