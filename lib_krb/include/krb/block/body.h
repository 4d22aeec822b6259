#pragma once
// The body: the lower section of a sheet, a row of tracks (body blocks) on one depth axis. The
// body works out the depths shown, turns them into a DepthScaler, hands a copy to every track
// and places the tracks side by side. Lengths in mm, depths in depth units.

#include <string>

#include <gx/core/geometry.h>
#include <gx/floating/ranges.h>

#include <krb/block/block.h>
#include <krb/detail/depth_scaler.h>
#include <krb/visitor/visitor.h>

namespace krb {

// A track of the body (abstract).
class BodyBlock : public Block {
 public:
  explicit BodyBlock(const std::wstring& name);
  // Copies the width; the depth scaler starts again at its defaults until the next layout of
  // the body that holds the copy.
  BodyBlock(const BodyBlock& other);

  // The depths the track's data covers; {NaN, NaN} without data.
  virtual gx::Range data_range() const;

  // The track's width.
  double size() const { return m_size; }
  void set_size(double size) { m_size = size; }
  const DepthScaler& scaler() const { return m_scaler; }
  // Copies the scaler into this track and every track below it; a child that is no track is
  // skipped with its subtree.
  void set_depth(const DepthScaler& scaler);

 private:
  double m_size = 20;
  DepthScaler m_scaler;
};

class Body : public Block {
 public:
  // Named "Body", translated; depth automatic at both ends, scale 200, linear.
  Body();

  void accept(Visitor& v) override { v.body(*this); }
  void accept(ConstVisitor& v) const override { v.body(*this); }
  Block* clone() const override { return new Body(*this); }
  // Chooses the depths shown (the user's depth; its NaN ends from the tracks' data; never
  // above 0; {0, 0} when nothing valid comes out), then places every track child at the
  // body's y, side by side from its x, each as wide as its size read before its update and as
  // high as the depths shown. Children that are no tracks are neither placed nor updated.
  void update() override;

  // The union of the tracks' data ranges; {NaN, NaN} when none has data.
  gx::Range data_range() const;

  // The depths the user chose; a NaN end is found from the data.
  const gx::Range& depth() const { return m_depth; }
  void set_depth(const gx::Range& depth) { m_depth = depth; }
  // The body's depth axis: scale and log base are the user's, range and top the last layout's.
  const DepthScaler& scaler() const { return m_scaler; }
  // These values come from files and dialogs: io::Error, body unchanged, for a scale that is
  // not a number of at least 1, or a log base that is neither NaN (linear) nor above 1.
  void set_scale(double scale);
  void set_log_base(double base);

 private:
  gx::Range m_depth = gx::Range::EMPTY;
  DepthScaler m_scaler;
};

// A spacer track without data or border.
class EmptyBlock : public BodyBlock {
 public:
  // Named "Empty block", translated.
  EmptyBlock();

  void accept(Visitor& v) override { v.empty_block(*this); }
  void accept(ConstVisitor& v) const override { v.empty_block(*this); }
  Block* clone() const override { return new EmptyBlock(*this); }
};

#ifdef KERRIN_SCRATCH_TRACK_KIND
// A track kind that only the scratch-kind check builds (scripts/check-scratch-kind.sh): the
// compiler then refuses every visitor that must answer each kind but does not answer it.
class BodyScratch : public BodyBlock {
 public:
  BodyScratch() : BodyBlock(L"Scratch") {}

  void accept(Visitor& v) override { v.body_scratch(*this); }
  void accept(ConstVisitor& v) const override { v.body_scratch(*this); }
  Block* clone() const override { return new BodyScratch(*this); }
};
#endif

// A track whose data is a chain of depth intervals (abstract).
class BodyRanges : public BodyBlock {
 public:
  explicit BodyRanges(const std::wstring& name);

  // From the depth of the chain's first edge to that of its last; NaN ends without edges.
  gx::Range data_range() const override;
  virtual gx::floating::Ranges& ranges() { return m_ranges; }
  virtual const gx::floating::Ranges& ranges() const { return m_ranges; }
  // Spreads intervals too thin to read (their shown borders only).
  virtual void distribute();

  // Horizontal size of drawn edges.
  double edge_width() const { return m_edge_width; }
  void set_edge_width(double width) { m_edge_width = width; }
  bool show_edges() const { return m_show_edges; }
  void set_show_edges(bool show) { m_show_edges = show; }

 private:
  gx::floating::Ranges m_ranges;
  double m_edge_width = 2.0;
  bool m_show_edges = true;
};

}  // namespace krb
