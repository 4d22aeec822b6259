#pragma once
// A curve preset: how a curve of a given name was last drawn. Curves take their preset when
// they are made or arranged (apply) and record changes into it (save). The presets live in
// krb::options().curves, one per name, names compared without regard to case.

#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include <gx/core/geometry.h>
#include <gx/core/style.h>

namespace krb {

namespace curve {
class Curve;
}

class CurveOptions {
 public:
  struct Label {
    gx::Point2 pos{30.0, 0.0};  // from the value origin (x) and the top of the track (y)
  };
  struct Ruller {
    gx::IntRange marks{0, 3};  // mark indices a classic ruler labels
    std::int32_t precision = 2;
    std::uint32_t type = 1;  // 0 none, 2 no-zero; 1 and any other value: classic
  };
  struct Fill {
    gx::Brush lo{gx::Color::RED, 0};
    gx::Brush hi{gx::Color::BLUE, 0};
    gx::Pen pen{gx::Color::BLACK, 0.2, gx::Pen::Solid};
    double value = gx::NaN;  // NaN: no fill
  };

  gx::Pen pen{gx::Color::RED, 0.5, gx::Pen::Solid};
  double pos = 0.0;
  std::wstring dim;
  std::int32_t logbase = 0;
  Label label;
  Ruller ruller;
  Fill fill;

  // The 19 scales from 0.05 to 50000 offered to every curve without a list of its own.
  static const std::vector<double>& default_scales();
  // The scales offered for the curve: its own list, or default_scales() when that is empty.
  const std::vector<double>& scales() const;
  // The preset's own list, in the order entered; empty means the default list.
  const std::vector<double>& own_scales() const { return m_scales; }
  void set_scales(const std::vector<double>& scales) { m_scales = scales; }
  // The first scale s, in list order, with width > (values.max - values.min) * 10 / s; the
  // last scale when none fits or the range is NaN.
  double get_scale(const gx::Range& values, double width) const;

  // True when every member holds its default: the preset options() makes for a name that has
  // none of its own.
  bool is_default() const;

  // Records the curve's look (never the scales).
  void save(const curve::Curve& curve);
  // Gives the curve the preset's look and a new ruler of the preset's kind, placed at the
  // curve's first depth on its depth axis (at the top when the curve has no data or its data
  // starts outside the depths shown); the unit only when the curve has none.
  void apply(curve::Curve& curve) const;

  // The stored form: attributes and children of the caller's "curve" element (its name
  // attribute is the caller's). Reading starts from the defaults; io::Error for a scale list
  // that holds no number.
  void write(pugi::xml_node node) const;
  static CurveOptions read(const pugi::xml_node& node);

 private:
  std::vector<double> m_scales;
};

}  // namespace krb
