#pragma once
// Text tables handed out by a body track: one finished table per way of looking at the
// track (its rows, intervals, interval sizes, edges). The main program lists the handlers
// by name and writes the chosen one with Table::to_str.

#include <string>
#include <utility>
#include <vector>

#include <boost/ptr_container/ptr_vector.hpp>

#include <gx/data/curve_stats.h>
#include <gx/floating/ranges.h>
#include <krb/block/body_curves.h>
#include <krb/table.h>

namespace krb {
class BodyTable;
class BodyText;
class BodyRock;
}  // namespace krb

namespace krb::fmt::txt {

class Export {
 public:
  // A table with the title the user picks it by. Every cell it writes is black on white.
  class Handler : public Table {
   public:
    explicit Handler(std::wstring name);
    virtual ~Handler() = default;

    const std::wstring name;
  };

  // No handler for a track without intervals.
  explicit Export(const BodyTable& block);
  explicit Export(const BodyText& block);
  explicit Export(const BodyRock& block);
  // Curve tables by the curve kinds present, then the interval tables when there are ranges.
  explicit Export(const BodyCurves& block);
  virtual ~Export() = default;

  boost::ptr_vector<Handler> handlers;
};

// The rows of a table track with their colours; no title row.
class ExportTable : public Export::Handler {
 public:
  explicit ExportTable(const BodyTable& block);
};

// From, To, then the range's title, text or rock names (codes when coded).
class ExportRanges : public Export::Handler {
 public:
  ExportRanges(const gx::floating::Ranges& ranges, bool coded, const std::wstring& name);
};

// From, To and the thickness of every range.
class ExportRangesSizes : public Export::Handler {
 public:
  explicit ExportRangesSizes(const gx::floating::Ranges& ranges);
};

// Every edge depth, with the edge text once a text edge occurs.
class ExportEdges : public Export::Handler {
 public:
  explicit ExportEdges(const gx::floating::Ranges& ranges);
};

// The static-step curves on one grid of the smallest step; a grid depth is computed from
// the lower end, never accumulated, so it prints as the short decimal it stands for.
class ExportSDiagramms : public Export::Handler {
 public:
  explicit ExportSDiagramms(const BodyCurves::Curves& curves);
};

// One row per interval between the borders of all histograms.
class ExportHistogramms : public Export::Handler {
 public:
  explicit ExportHistogramms(const BodyCurves::Curves& curves);
};

// Every curve read at every depth where some curve has a sample.
class ExportCurves : public Export::Handler {
 public:
  explicit ExportCurves(const BodyCurves::Curves& curves);
};

// Chosen statistics of chosen curves per range of a curves track; update() rebuilds it after
// the caller changed columns. The track must outlive the handler.
class ExportCurveStats : public Export::Handler {
 public:
  using Column = std::pair<unsigned, gx::CurveStats::Type>;

  explicit ExportCurveStats(const BodyCurves& block);

  const BodyCurves::Curves& curves() const { return m_block->curves(); }
  void update();

  std::vector<Column> columns;

 private:
  const BodyCurves* m_block;
  bool m_named = false;
};

// The decimals that the depth of every edge needs, so one table writes all its depths alike.
int max_depth_precision(const gx::floating::Ranges& ranges);
// Some rock range holds a layer with a non-empty code.
bool has_coded_ranges(const gx::floating::Ranges& ranges);

}  // namespace krb::fmt::txt
