#pragma once
// Statistics of one curve over a depth interval: Min, Max, mean (Mx), population standard
// deviation (Sigma), median (Mediana) and the modes (Mod) found by counting values in equal
// classes. All six come from a constant-step series, Min and Max from depth/value pairs, and
// Min, Max and a thickness-weighted mean from intervals.

#include <cstdint>
#include <string>
#include <vector>

#include <gx/core/geometry.h>
#include <gx/data/diagramm_data.h>

namespace gx {

// Counts values in k(n) = trunc(1 + 3.322 log10 n) equal classes over a value range.
class ModCalc {
 public:
  ModCalc(const Range& range, std::size_t n);

  // The ratio (v - min) / (max - min) is rounded to single precision before it picks the
  // class; v = max lands in the last class, and every value in class 0 when max = min.
  void add(double v);
  // Lower bound of class i.
  double get_value(std::size_t i) const;
  Range get_claster(std::size_t i) const;
  // Number of classes for n values; 0 for no values.
  int get_claster_count(std::size_t n) const { return claster_count(n); }
  static int claster_count(std::size_t n);
  // Centres of the classes with the largest count, in increasing order; every class when
  // nothing was counted.
  std::vector<double> get() const;

  const std::vector<std::uint32_t>& counts() const { return m_counts; }
  const Range& range() const { return m_range; }

 private:
  std::vector<std::uint32_t> m_counts;
  Range m_range;
};

class CurveStats {
 public:
  enum Type : int { Min = 0, Max = 1, Mx = 2, Sigma = 3, Mediana = 4, Mod = 5 };

  Range range = Range::EMPTY;  // min is Min, max is Max
  double mx = NaN;
  double sigma = NaN;
  double mediana = NaN;
  std::vector<double> mods;  // class centres, increasing

  // The translated name of a figure; "<Unknown>" for any other type.
  static std::wstring get_name(Type type);
  // The figure as text; NaN as the io library writes it.
  std::wstring get_value(Type type) const;
  void clear();
  // The samples whose index lies from the index of depths.min up to, not including, the index
  // of depths.max; NaN samples are skipped.
  void update(const SDiagrammData& series, const Range& depths);
  // Min and Max of the pairs within depths; a NaN end does not limit.
  void update(const DDiagrammData& series, const Range& depths);
  // Min and Max of the intervals reaching depths, and the mean weighted by the thickness of
  // each interval inside depths.
  void update(const HistogrammData& series, const Range& depths);
};

}  // namespace gx
