#pragma once
// Curves and curves tracks that several curve tests build on.

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <krb/block/body_curves.h>
#include <krb/curve/kinds.h>
#include <krb/curve/ruller.h>
#include <krb/options/options.h>

namespace samples {

// Every curve inserts a preset for its name: each test starts without presets.
class CurveTest : public ::testing::Test {
 protected:
  void SetUp() override { krb::options().curves.clear(); }
  void TearDown() override { krb::options().curves.clear(); }
};

// A depth axis of 1 mm per depth unit from depth 0 at page y 0.
inline krb::DepthScaler mm_per_unit(double top = 0, double last = 100)
{
  krb::DepthScaler s;
  s.set_scale(1000);
  s.set_range({0, last});
  s.set_top(top);
  return s;
}

// Gives the track its depth axis and rectangle and lays it out, as the body does.
inline void lay_out(krb::BodyCurves& track, const gx::Rect& bounds,
                    const krb::DepthScaler& scaler = mm_per_unit())
{
  track.set_depth(scaler);
  track.set_bounds(bounds);
  track.update();
}

template <class T, class... Args>
T& add_curve(krb::BodyCurves& track, Args&&... args)
{
  auto* c = new T(std::forward<Args>(args)...);
  track.curves().push_back(c);
  return *c;
}

// A step curve from depth start at step 1 with the given values (NaN: missing).
inline krb::curve::SDiagramm& add_values(krb::BodyCurves& track, const std::vector<double>& values,
                                         double start = 0, const std::wstring& name = L"GR")
{
  auto& c = add_curve<krb::curve::SDiagramm>(track, name, 1.0);
  for (std::size_t i = 0; i < values.size(); ++i)
    c.edit_data().add(start + static_cast<double>(i), values[i]);
  return c;
}

inline std::string describe(const std::vector<gx::Points2>& lists)
{
  std::ostringstream os;
  for (const gx::Points2& points : lists) {
    os << "[";
    for (const gx::Point2& p : points) os << p << " ";
    os << "] ";
  }
  return os.str();
}

// The same polylines, point by point within tolerance.
inline bool same_lists(const std::vector<gx::Points2>& a, const std::vector<gx::Points2>& b,
                       double tolerance = 1e-9)
{
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size()) return false;
    for (std::size_t j = 0; j < a[i].size(); ++j)
      if (!(std::fabs(a[i][j].x - b[i][j].x) <= tolerance) ||
          !(std::fabs(a[i][j].y - b[i][j].y) <= tolerance))
        return false;
  }
  return true;
}

// The lines of a view one list each.
inline std::vector<gx::Points2> lists(const krb::curve::Polylines& lines)
{
  std::vector<gx::Points2> result;
  for (const krb::curve::Polylines::Line line : lines)
    result.emplace_back(line.begin(), line.end());
  return result;
}

inline std::string describe(const krb::curve::Polylines& lines)
{
  return describe(lists(lines));
}

inline bool same_lists(const krb::curve::Polylines& a, const std::vector<gx::Points2>& b,
                       double tolerance = 1e-9)
{
  return same_lists(lists(a), b, tolerance);
}

inline bool same_lists(const krb::curve::Polylines& a, const krb::curve::Polylines& b,
                       double tolerance = 1e-9)
{
  return same_lists(lists(a), lists(b), tolerance);
}

}  // namespace samples
