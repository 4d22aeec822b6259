#pragma once
// The three kinds of curve: values at a constant depth step (SDiagramm), free depth/value
// pairs (DDiagramm) and values over depth intervals (Histogramm). Each constructor builds the
// defaults and then applies the preset of the curve's name, inserting a default preset when
// there is none.
//
// Copies share the data until one side changes it: data() reads, edit_data() changes (and
// first copies data that another curve shares). A reference from edit_data() is valid until
// the curve is next copied. Each edit_data() marks the data changed for the next layout, so a
// reference is to be taken again for changes after a layout: the view would not see them.

#include <string>
#include <vector>

#include <gx/data/diagramm_data.h>

#include <krb/curve/curve.h>
#include <krb/detail/copy_on_write.h>

namespace krb::curve {

class SDiagramm : public Curve {
 public:
  // Throws io::Error for a step that is zero, negative or not finite.
  SDiagramm(const std::wstring& name, double step);

  // {start, start + (n - 1) step}; {NaN, NaN} without values.
  gx::Range depth_range() const override;
  gx::Range value_range(const gx::Range& depths) const override;
  // Moves the start; an empty series keeps no start.
  void set_start_depth(double depth) override;
  Curve* clone() const override { return new SDiagramm(*this); }
  gx::Range value_range_above(double floor) const override;
  std::vector<double> values() const override;
  std::size_t view_samples() const override { return data().size(); }

  const gx::SDiagrammData& data() const { return m_data.get(); }
  gx::SDiagrammData& edit_data() { return m_data.edit(); }

 protected:
  std::uint64_t data_version() const override { return m_data.version(); }
  void feed_view(ViewBuilder& view) const override;

 private:
  detail::CopyOnWrite<gx::SDiagrammData> m_data;
};

class DDiagramm : public Curve {
 public:
  explicit DDiagramm(const std::wstring& name);

  gx::Range depth_range() const override;
  gx::Range value_range(const gx::Range& depths) const override;
  void set_start_depth(double depth) override;
  Curve* clone() const override { return new DDiagramm(*this); }
  gx::Range value_range_above(double floor) const override;
  std::vector<double> values() const override;
  std::size_t view_samples() const override { return data().size(); }

  const gx::DDiagrammData& data() const { return m_data.get(); }
  gx::DDiagrammData& edit_data() { return m_data.edit(); }

 protected:
  std::uint64_t data_version() const override { return m_data.version(); }
  void feed_view(ViewBuilder& view) const override;

 private:
  detail::CopyOnWrite<gx::DDiagrammData> m_data;
};

// Touching intervals (within 0.001) draw as one stepped line.
class Histogramm : public Curve {
 public:
  explicit Histogramm(const std::wstring& name);

  gx::Range depth_range() const override;
  gx::Range value_range(const gx::Range& depths) const override;
  void set_start_depth(double depth) override;
  Curve* clone() const override { return new Histogramm(*this); }
  gx::Range value_range_above(double floor) const override;
  std::vector<double> values() const override;
  std::size_t view_samples() const override { return 2 * data().size(); }  // two ends an interval

  const gx::HistogrammData& data() const { return m_data.get(); }
  gx::HistogrammData& edit_data() { return m_data.edit(); }

 protected:
  std::uint64_t data_version() const override { return m_data.version(); }
  void feed_view(ViewBuilder& view) const override;

 private:
  detail::CopyOnWrite<gx::HistogrammData> m_data;
};

}  // namespace krb::curve
