#pragma once
// The small payloads of interval tracks: colours and dots of a colour track, the rows of a
// table track and pens on edges. Each is a plain value; a clone copies it and starts attached
// to no range or edge.

#include <cstddef>
#include <vector>

#include <gx/core/style.h>
#include <gx/floating/ranges.h>

#include <krb/table.h>

namespace krb {

// One coloured interval of a colour track.
class ColorRange : public gx::floating::RangeData {
 public:
  explicit ColorRange(gx::Color color = gx::Color::BLACK) : m_color(color) {}

  RangeData* clone() const override { return new ColorRange(*this); }
  double minsize() const override { return 1.0; }

  gx::Color color() const { return m_color; }
  void set_color(gx::Color color) { m_color = color; }

 private:
  gx::Color m_color;
};

// A dotted interval of a colour track; it has no data.
class DotsRange : public gx::floating::RangeData {
 public:
  RangeData* clone() const override { return new DotsRange(*this); }
  double minsize() const override { return 1.0; }
};

// One row of a table track: its cells and the smallest depth extent the row may get.
class TableRowRange : public gx::floating::RangeData {
 public:
  TableRowRange() = default;
  explicit TableRowRange(std::vector<ColorCell> cells) : m_cells(std::move(cells)) {}

  RangeData* clone() const override { return new TableRowRange(*this); }
  double minsize() const override { return m_min_size; }

  const std::vector<ColorCell>& cells() const { return m_cells; }
  std::vector<ColorCell>& cells() { return m_cells; }
  // Range-tested: std::out_of_range past the row's end.
  const ColorCell& cell(std::size_t index) const { return m_cells.at(index); }
  double min_size() const { return m_min_size; }
  void set_min_size(double size) { m_min_size = size; }

 private:
  std::vector<ColorCell> m_cells;
  double m_min_size = 1.0;
};

// An edge drawn with its own pen.
class PenEdge : public gx::floating::EdgeData {
 public:
  PenEdge() = default;
  explicit PenEdge(const gx::Pen& pen) : m_pen(pen) {}

  EdgeData* clone() const override { return new PenEdge(*this); }

  const gx::Pen& pen() const { return m_pen; }
  void set_pen(const gx::Pen& pen) { m_pen = pen; }

 private:
  gx::Pen m_pen;
};

}  // namespace krb
