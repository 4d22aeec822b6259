#pragma once
// The depth ruler track: rows of ticks with depth numbers, and an optional column of cells
// alternating every step of depth.

#include <vector>

#include <gx/core/geometry.h>
#include <gx/core/style.h>

#include <krb/block/body.h>
#include <krb/visitor/visitor.h>

namespace krb {

// One row of ticks: every step depth units a tick size mm long, with the depth when t.
struct BodyRullerMark {
  double step = 1;
  double size = 2;
  bool t = false;
};

class BodyRullerMarks {
 public:
  // No rows; "Arial" 10 pt black, left-aligned, centred on the tick.
  BodyRullerMarks();

  // The whole font, but the labels always centre on their tick vertically and never centre
  // horizontally: a horizontal alignment other than 0 or 2 keeps the one before.
  void set_font(const gx::Font& font);
  const gx::Font& font() const { return m_font; }

  std::vector<BodyRullerMark> rows;

 private:
  gx::Font m_font;
};

class BodyRuller : public BodyBlock {
 public:
  // The column of alternating cells: x from the track's left edge and width w in mm, step the
  // depth length of one cell; no column unless the step is finite and above 0.
  struct Chess {
    double x = 0;
    double w = 1;
    double step = gx::NaN;

    bool shown() const;
  };

  // Named "Ruler", translated; ticks every 1, 5 and 10 depth units, numbers on the last.
  BodyRuller();

  void accept(Visitor& v) override { v.body_ruller(*this); }
  void accept(ConstVisitor& v) const override { v.body_ruller(*this); }
  Block* clone() const override { return new BodyRuller(*this); }
  // Keeps the chess column inside the track; the children are not updated.
  void update() override;

  const BodyRullerMarks& marks() const { return m_marks; }
  BodyRullerMarks& marks() { return m_marks; }
  const Chess& chess() const { return m_chess; }
  void set_chess(const Chess& chess) { m_chess = chess; }

 private:
  BodyRullerMarks m_marks;
  Chess m_chess;
};

}  // namespace krb
