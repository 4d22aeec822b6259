#pragma once
// A well-log curve of a curves track: its data (in the kinds, <krb/curve/kinds.h>), its look
// (value scale, pen, label, optional ruler, optional fill against a fill value) and its view
// cache, the page geometry that every layout of the track rebuilds and the renderer draws.
// Lengths in mm, depths and values in the units of the data.
//
// Curves wrap around in their track: a value past one edge continues from the other, shifted
// by whole track widths. The view leaves out what it cannot place: a NaN value, a value
// without a position (not above 0 on a logarithmic scale) and a point more than 1000 track
// widths outside the track all break the line and the fills. A curve whose fills would be cut
// into more than 64 points a sample (data swinging hundreds of widths across the fill value)
// is left without fill polygons; its line and fill line stay.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gx/core/geometry.h>
#include <gx/core/lines.h>
#include <gx/core/style.h>
#include <gx/gui/formated_text.h>

#include <krb/curve/ruller.h>
#include <krb/detail/depth_scaler.h>

namespace krb {

class BodyCurves;
class CurveOptions;

namespace curve {

class Curve;
class ViewBuilder;

// The curve's name on the page.
class Label {
 public:
  // Offset in mm from the curve's value origin and from the top of the depth axis.
  const gx::Point2& position() const { return m_position; }
  void set_position(const gx::Point2& position) { m_position = position; }
  // Page position of the text's top left, set by update.
  const gx::Point2& abs_position() const { return m_abs_position; }
  const gx::gui::FormatedText& text() const { return m_text; }
  bool visible() const { return m_visible; }
  void set_visible(bool visible) { m_visible = visible; }

  // Places the label and lays the curve's name out again in the track's ruler font with the
  // colour of the curve's pen.
  void update(const Curve& curve, const BodyCurves& track);

 private:
  gx::Point2 m_position{0, 0};
  gx::Point2 m_abs_position{0, 0};
  gx::gui::FormatedText m_text;
  bool m_visible = true;
};

// Polylines end to end in one list of points, each ending where the next begins. A noisy
// curve wraps at nearly every sample: its view then holds millions of lines of a few points,
// and a list of its own for each would cost more memory (and time to take and give it back)
// than the points themselves.
class Polylines {
 public:
  // One polyline: a run of the points.
  class Line {
   public:
    Line(const gx::Point2* first, std::size_t count) : m_first(first), m_count(count) {}
    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    const gx::Point2* begin() const { return m_first; }
    const gx::Point2* end() const { return m_first + m_count; }
    const gx::Point2& operator[](std::size_t i) const { return m_first[i]; }
    const gx::Point2& front() const { return m_first[0]; }
    const gx::Point2& back() const { return m_first[m_count - 1]; }

   private:
    const gx::Point2* m_first;
    std::size_t m_count;
  };

  class const_iterator {
   public:
    const_iterator(const Polylines& lines, std::size_t i) : m_lines(&lines), m_i(i) {}
    Line operator*() const { return (*m_lines)[m_i]; }
    const_iterator& operator++()
    {
      ++m_i;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return m_i == other.m_i; }
    bool operator!=(const const_iterator& other) const { return m_i != other.m_i; }

   private:
    const Polylines* m_lines;
    std::size_t m_i;
  };

  std::size_t size() const { return m_ends.size(); }
  bool empty() const { return m_ends.empty(); }
  Line operator[](std::size_t i) const
  {
    const std::size_t first = i == 0 ? 0 : m_ends[i - 1];
    return Line(m_points.data() + first, m_ends[i] - first);
  }
  const_iterator begin() const { return const_iterator(*this, 0); }
  const_iterator end() const { return const_iterator(*this, m_ends.size()); }
  // Every point of every line, in order.
  const gx::Points2& points() const { return m_points; }
  // The distance from p to the nearest segment of the lines, when one comes within reach of
  // it; otherwise infinity. A curve's lines run down the page (its data is fed in increasing
  // depth), so that only the points within reach of p's depth are looked at.
  double distance(const gx::Point2& p, double reach) const;
  // Empties the list and keeps its memory for the next lines.
  void clear()
  {
    m_points.clear();
    m_ends.clear();
  }

  // Building: points are appended to the open line, which close() ends (a line of fewer than
  // two points is dropped) and drop() takes back.
  gx::Points2& open_points() { return m_points; }
  std::size_t open_size() const { return m_points.size() - closed_size(); }
  void close();
  void drop() { m_points.resize(closed_size()); }
  // Room for count lines in all, mapped at once; and the room there is now.
  void reserve_lines(std::size_t count);
  std::size_t line_capacity() const { return m_ends.capacity(); }
  // Gives back the memory the lists hold beyond their size when that is much.
  void fit();
  // Capacity of both lists, in bytes.
  std::size_t bytes() const
  {
    return m_points.capacity() * sizeof(gx::Point2) + m_ends.capacity() * sizeof(std::uint32_t);
  }

 private:
  std::size_t closed_size() const { return m_ends.empty() ? 0 : m_ends.back(); }

  gx::Points2 m_points;
  // Where each line ends in m_points; a view of more than 2^32 points would take 64 GB.
  std::vector<std::uint32_t> m_ends;
};

class Curve {
 public:
  // Page geometry of a laid-out curve; valid from a layout of the track to the next change.
  struct ViewCache {
    std::vector<gx::Points2> lo_fills;    // closed polygons at or left of the fill line
    std::vector<gx::Points2> hi_fills;    // closed polygons right of the fill line
    Polylines lines;                      // open polylines of the curve
    std::vector<gx::Points2> fill_lines;  // two-point vertical segments at the fill value

    void clear();
  };

  // A copy holds the same look and data and a clone of the ruler; its view cache is empty until
  // its first update. That update takes over the source's view, without building anything,
  // when the copy would build the very same view (same data version, look and geometry as the
  // source's view was built from): copied documents and undo snapshots then share their
  // curves' views as they share the samples.
  Curve(const Curve& other);
  Curve& operator=(const Curve&) = delete;
  virtual ~Curve();

  // The depths the data covers; {NaN, NaN} without data.
  virtual gx::Range depth_range() const = 0;
  // The smallest and largest value within depths; of every value when depths is not valid;
  // {NaN, NaN} when there is none.
  virtual gx::Range value_range(const gx::Range& depths) const = 0;
  // Moves the data so that its first depth becomes depth.
  virtual void set_start_depth(double depth) = 0;
  // A copy of the same kind, owned by the caller.
  virtual Curve* clone() const = 0;
  // Takes the track's position and depth axis, lays the label and the ruler out and rebuilds
  // the view cache when its data, look, value scale, depth axis or the track's rectangle
  // changed since the last build. A track whose rectangle has no finite, positive width gets
  // no view.
  void update(const BodyCurves& track);
  // update() in two steps, so that the views of many long curves can be built at once:
  // layout() does all but the view and says whether the view is to be built again, which
  // build_view() then does. build_view() touches nothing but this curve's view and reads only
  // the curve and the track, so the views of different curves may be built on different
  // threads at once while nothing changes them. While views are held (HeldViews) it leaves
  // the view empty and outdated.
  virtual bool layout(const BodyCurves& track);
  void build_view(const BodyCurves& track);
  // How many points the data feeds the view at most: what building it costs.
  virtual std::size_t view_samples() const = 0;
  // The smallest and largest value above floor over all depths; {NaN, NaN} when there is
  // none. A logarithmic ruler spans only the values that have a position.
  virtual gx::Range value_range_above(double floor) const = 0;
  // value_range() over all depths and value_range_above(0), kept until the data next changes:
  // rulers ask at every layout, and a scan of a long log's samples each time costs more than
  // the rest of the layout. GUI thread only, as the data.
  gx::Range all_values() const;
  gx::Range positive_values() const;
  // Every value that is not NaN, in depth order (an interval's value once): what a track
  // fits a scale to.
  virtual std::vector<double> values() const = 0;

  // The preset of the curve's name in the process options, inserted with its defaults when
  // missing (names compare without regard to case).
  CurveOptions& options() const;
  // Whether the options hold a preset of the curve's name other than the defaults that
  // options() gives a name without one; inserts nothing.
  bool has_preset() const;
  // The preset's look, then the preset's value scale at which all values fit into 100 mm.
  void arrange();
  // The curve's look becomes the preset of its name.
  void arrange_save();

  const std::wstring& name() const { return m_name; }
  void set_name(const std::wstring& name) { m_name = name; }
  const std::wstring& unit() const { return m_unit; }
  void set_unit(const std::wstring& unit) { m_unit = unit; }
  const ValueScaler& value_scaler() const { return m_value_scaler; }
  ValueScaler& value_scaler() { return m_value_scaler; }
  // The track's depth axis as of the last update.
  const DepthScaler& depth_scaler() const { return m_depth_scaler; }
  // The value ruler, or null.
  Ruller* ruller() const { return m_ruller.get(); }
  // Takes the ruler (null: none) and deletes the one held before; the ruler already held is
  // kept as it is.
  void set_ruller(std::unique_ptr<Ruller> ruller);
  const Label& label() const { return m_label; }
  Label& label() { return m_label; }
  const gx::Pen& pen() const { return m_pen; }
  void set_pen(const gx::Pen& pen) { m_pen = pen; }
  // Offset in mm of the value origin from the track's left edge.
  double position() const { return m_position; }
  void set_position(double position) { m_position = position; }
  // NaN: no fill.
  double fill_value() const { return m_fill_value; }
  void set_fill_value(double value) { m_fill_value = value; }
  const gx::Brush& lo_brush() const { return m_lo_brush; }
  void set_lo_brush(const gx::Brush& brush) { m_lo_brush = brush; }
  const gx::Brush& hi_brush() const { return m_hi_brush; }
  void set_hi_brush(const gx::Brush& brush) { m_hi_brush = brush; }
  const gx::Pen& fill_pen() const { return m_fill_pen; }
  void set_fill_pen(const gx::Pen& pen) { m_fill_pen = pen; }
  const ViewCache& view() const { return *m_view; }
  // How often the view cache was built: an update that changed nothing it depends on keeps it,
  // and a copy's view taken over from its source is no build.
  std::size_t view_builds() const { return m_view_builds; }

 protected:
  // The defaults of a new curve with a classic ruler; the kinds then apply the preset of the
  // name, once their data exists.
  explicit Curve(const std::wstring& name);
  // The version of the kind's data, which changes with every edit.
  virtual std::uint64_t data_version() const = 0;
  // Feeds the data to the view in increasing depth, until it returns false.
  virtual void feed_view(ViewBuilder& view) const = 0;

 private:
  std::wstring m_name;
  std::wstring m_unit;
  ValueScaler m_value_scaler{10, 0, 0};
  DepthScaler m_depth_scaler;
  std::unique_ptr<Ruller> m_ruller;
  Label m_label;
  gx::Pen m_pen{gx::Color::RED, 0.5, gx::Pen::Solid};
  double m_position = 0;
  double m_fill_value = gx::NaN;
  gx::Brush m_lo_brush{gx::Color::RED, 0};
  gx::Brush m_hi_brush{gx::Color::BLUE, 0};
  gx::Pen m_fill_pen{gx::Color::BLACK, 0.2, gx::Pen::Solid};
  // Never null; shared between a curve and the copies that took it over, so never changed
  // while shared.
  std::shared_ptr<ViewCache> m_view = std::make_shared<ViewCache>();
  // True when the view is to be built again for the track and the data as they are, the old
  // lists then set aside as the spare view unless a copy shares them; false when the view is
  // current or was taken over from the source of a copy.
  bool view_outdated(const BodyCurves& track);

  // The lists of the view before the last layout, whose memory the new view may take over;
  // emptied when the new view is built.
  ViewCache m_spare;
  // What the view was last built from; none in a new curve or a copy.
  struct ViewKey;
  std::unique_ptr<ViewKey> m_view_key;
  // In a copy until its first update: the source's view and what it was built from.
  std::shared_ptr<ViewCache> m_inherited;
  std::unique_ptr<ViewKey> m_inherited_key;
  std::size_t m_view_builds = 0;
  // The value ranges of the data version they were found for; a copy shares the data and so
  // takes them over.
  struct ValueSpans {
    std::uint64_t data_version = 0;
    bool all_known = false;
    bool positive_known = false;
    gx::Range all;
    gx::Range positive;
  };
  mutable ValueSpans m_spans;
  // m_spans emptied when the data changed since they were found.
  ValueSpans& current_spans() const;
};

// While one lives, layouts on its thread lay curves out but leave their views to the first
// layout after it: a layout made only to learn the depth axis, before the curves change
// their look, builds no view that is thrown away at once (for a long log, seconds and the
// memory of a second view).
class HeldViews {
 public:
  HeldViews();
  ~HeldViews();
  HeldViews(const HeldViews&) = delete;
  HeldViews& operator=(const HeldViews&) = delete;
  static bool held();
};

// The views a layout is to build, gathered over the curves of its tracks and then built at
// once: on several threads when they are long enough to be worth it.
class ViewJobs {
 public:
  ViewJobs() = default;
  ViewJobs(const ViewJobs&) = delete;
  ViewJobs& operator=(const ViewJobs&) = delete;

  // After curve.layout(track) returned true; both stay as they are until build().
  void add(Curve& curve, const BodyCurves& track);
  // Builds every view added and forgets them; throws what a build threw, once every other
  // build has ended.
  void build();

 private:
  struct Job {
    Curve* curve;
    const BodyCurves* track;
    std::size_t samples;
  };
  std::vector<Job> m_jobs;
};

}  // namespace curve
}  // namespace krb
