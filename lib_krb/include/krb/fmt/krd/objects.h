#pragma once
// The print objects of a krd document: one object per storage or stream of the file, read
// by krb::fmt::krd::Reader into a tree that mirrors the file and then converted top-down
// into blocks. Positions are millimetres of the old page; texts of text objects, graphics
// texts and ruler captions stay 8-bit until their conversion (Text::to_html).
//
// Conversions take the parent print object (null for none) and the load flag and return a
// new block, or null for kinds that have no block of their own; those are consumed by the
// conversion of their parent.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gx/core/geometry.h>
#include <gx/core/style.h>

#include <krb/block/body_curves.h>
#include <krb/key_values.h>
#include <krb/rock/rock.h>
#include <krb/sizes.h>
#include <krb/table.h>

namespace io {
class CompoundStream;
}

namespace krb {
class Block;
class DepthMark;
class PenEdge;
class RockRange;
namespace curve {
class Curve;
class Histogramm;
}  // namespace curve
}  // namespace krb

namespace krb::fmt::krd {

// Object kinds as the parent's item stream names them.
enum Kind : std::int32_t {
  KindBodyGraphics = 1,
  KindBodyRuller = 2,
  KindBodyTable = 3,
  KindBodyCurves = 4,
  KindBodyRock = 5,
  KindBodyText = 6,
  KindRockRange = 8,
  KindObjectRuller = 11,
  KindHistogramm = 12,
  KindText = 272,
  KindHeader = 273,
  KindBody = 274,
  KindDocument = 275,
  KindDiagramm = 276,
  KindCurveRuller = 277,
  KindDDLine = 278,
  KindHeaderTable = 279,
  KindFixedRuller = 280,
};

// The shared item groups. A missing pen width, or one that is not a number, gives
// default_width; a missing font size keeps 12 points; a font record shorter than its 60
// bytes reads as zero-filled.
gx::Rect read_rect(const io::CompoundStream& items);
gx::Pen read_pen(const io::CompoundStream& items, double default_width);
gx::Font read_font(const io::CompoundStream& items);
// The 8-bit text of an item as its bytes, without a trailing zero; empty when absent.
std::string read_bytes_text(const io::CompoundStream& items, std::int32_t tag);

class PrintObject {
 public:
  using Children = std::vector<std::unique_ptr<PrintObject>>;

  PrintObject() = default;
  PrintObject(const PrintObject&) = delete;
  PrintObject& operator=(const PrintObject&) = delete;
  virtual ~PrintObject();

  // A new block owned by the caller, or null; the base gives null.
  virtual std::unique_ptr<Block> convert(const PrintObject* parent, bool with_data) const;
  // Items 7, the rectangle, 16 and 5.
  void read_common(const io::CompoundStream& items);

  Children children;
  std::int32_t kind = 0;
  gx::Rect rect{0, 0, 0, 0};
  bool border = false;
  std::wstring name;
};

class PrintDocument : public PrintObject {};

class PrintHeader : public PrintObject {
 public:
  std::unique_ptr<Block> convert(const PrintObject* parent, bool with_data) const override;

  KeyValues values;
};

class PrintBody;
class PrintBodyCurves;

class PrintText : public PrintObject {
 public:
  // A krb::HeaderText.
  std::unique_ptr<Block> convert(const PrintObject* parent, bool with_data) const override;
  // A depth mark at the text's top edge, placed at its x in the track.
  DepthMark to_mark(const PrintBody& body, const PrintBodyCurves& track) const;

  std::string text;
  gx::Font font;
  gx::Range range = gx::Range::EMPTY;
  bool use_range = false;
};

class PrintFixedRuller : public PrintObject {
 public:
  gx::Guide to_guide() const;

  gx::Color color;
  bool vertical = false;
};

class PrintHeaderTable : public PrintObject {
 public:
  std::unique_ptr<Block> convert(const PrintObject* parent, bool with_data) const override;

  Table table;
  Sizes widths;
  Sizes heights;
  gx::Font font;
};

// The "table" stream of header and body tables. Negative counts, and tables of more than
// MaxCells cells (counting an empty side as one), raise io::Error: the cell tags would run
// into the text tags.
class TableStream {
 public:
  static constexpr std::int64_t MaxCells = 983040;

  explicit TableStream(const std::vector<unsigned char>& bytes);

  Table read_cells() const;
  Sizes read_widths() const;
  Sizes read_heights() const;
  gx::Font read_font() const;
  const io::CompoundStream& items() const { return *m_items; }
  std::uint32_t cols() const { return m_cols; }
  std::uint32_t rows() const { return m_rows; }

 private:
  std::shared_ptr<const io::CompoundStream> m_items;
  std::uint32_t m_cols = 0;
  std::uint32_t m_rows = 0;
};

class PrintBody : public PrintObject {
 public:
  // Used in place of a scale below 1.
  static constexpr std::uint32_t DefaultScale = 200;

  // A krb::Header when every child is a header table, otherwise a krb::Body with its tracks
  // side by side and the gaps between them filled.
  std::unique_ptr<Block> convert(const PrintObject* parent, bool with_data) const override;
  // The depth of a page position (mm).
  double depth_at(double y) const;
  // The scale used: scale, or DefaultScale when it is below 1.
  std::uint32_t depth_scale() const;
  // The first text or rock track that spans area horizontally, converted with this body as
  // parent and given area's bounds and width; null when none does.
  std::unique_ptr<Block> convert_under(const gx::Rect& area, bool with_data) const;

  std::uint32_t scale = 0;
  double start = 0;
};

class PrintBodyGraphics : public PrintObject {
 public:
  struct Shape {
    std::int32_t kind = 0;  // 1 rectangle, 2 solid line, 3 arrow, 4 text, 5 dashed line
    gx::Point2 p1;
    gx::Point2 p2;  // p2.x is a text's size in points
    std::string text;
  };

  std::unique_ptr<Block> convert(const PrintObject* parent, bool with_data) const override;

  std::vector<Shape> shapes;
};

class PrintBodyRuller : public PrintObject {
 public:
  struct Level {
    double step = gx::NaN;
    double size = gx::NaN;
    bool right = false;
    bool show_text = false;
    gx::Font font;
  };

  std::unique_ptr<Block> convert(const PrintObject* parent, bool with_data) const override;

  std::vector<Level> levels;
};

class PrintDDLine : public PrintObject {
 public:
  std::unique_ptr<Block> convert(const PrintObject* parent, bool with_data) const override;
  // The table column the references name (from 0).
  int column() const;

  std::wstring first_ref;
  std::wstring second_ref;
};

// The mask of a colour-line reference: "C<n>RN=text" gives text, "C<n>..S<k>=text" gives
// k - 1 "?", text and "*" (k from 1 to 1000); anything else gives fallback.
std::wstring ddline_pattern(const std::wstring& ref, const std::wstring& fallback);

class PrintBodyTable : public PrintObject {
 public:
  std::unique_ptr<Block> convert(const PrintObject* parent, bool with_data) const override;

  gx::IntRange chess{0, 0};
  Table table;
  Sizes widths;
  gx::Font font;
};

class PrintBodyRock : public PrintObject {
 public:
  // A krb::BodyRock; its intervals only with data under a body.
  std::unique_ptr<Block> convert(const PrintObject* parent, bool with_data) const override;

  // The track's own glyphs, in one group named "Unnamed" (translated).
  rock::Rock rock;
};

class PrintRockRange : public PrintObject {
 public:
  struct Layer {
    std::wstring glyph;
    double x = gx::NaN;
    double y = gx::NaN;
    double dx = gx::NaN;
    double dy = gx::NaN;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    bool cut = false;
  };
  // Points a layer places at most.
  static constexpr std::int64_t MaxPoints = 100000;
  // The pen of an edge that needs no payload.
  static const gx::Pen DefaultPen;

  // The layers whose glyph is an EMF glyph of catalogue, laid out over the interval.
  std::unique_ptr<RockRange> to_payload(const rock::Rock& catalogue) const;
  // Null for the default pen.
  std::unique_ptr<PenEdge> to_edge() const;

  gx::Pen pen;
  std::vector<Layer> layers;
};

class PrintBodyText : public PrintObject {
 public:
  // A krb::BodyText; its intervals only with data under a body.
  std::unique_ptr<Block> convert(const PrintObject* parent, bool with_data) const override;

  gx::Font font;
  bool wrap = false;
};

class PrintBodyCurves : public PrintObject {
 public:
  // A krb::BodyCurves; curves, marks, edges and background only with data under a body.
  std::unique_ptr<Block> convert(const PrintObject* parent, bool with_data) const override;
  // The default style with the step most curve rulers of the track ask for (the larger on a
  // tie; 20 without rulers).
  BodyCurves::RullerStyle ruller_style() const;
};

class PrintCurve : public PrintObject {
 public:
  void read_curve_items(const io::CompoundStream& items);
  // Pen, position, value scale, fill, ruler and label of a new curve of track.
  void apply(const PrintBodyCurves& track, curve::Curve& curve) const;
  void apply_ruller(const PrintBodyCurves& track, curve::Curve& curve) const;
  void apply_label(const PrintBodyCurves& track, curve::Curve& curve) const;

  std::wstring curve_name;
  gx::Pen pen;
  double scale = gx::NaN;
  bool log_scale = false;
};

class PrintDiagramm : public PrintCurve {
 public:
  // A krb::curve::SDiagramm; an empty krb::curve::DDiagramm of the same name and look when
  // the step is not a positive number.
  std::unique_ptr<curve::Curve> to_curve(const PrintBodyCurves& track) const;

  std::vector<double> values;
  double start = gx::NaN;
  double step = gx::NaN;
  double null_value = gx::NaN;
};

class PrintHistogramm : public PrintCurve {
 public:
  struct Interval {
    double top = 0;
    double bottom = 0;
    double value = 0;
  };

  // An interval that crosses an earlier one is left out.
  std::unique_ptr<curve::Histogramm> to_curve(const PrintBodyCurves& track) const;

  std::vector<Interval> intervals;
};

class PrintCurveRuller : public PrintObject {
 public:
  std::string caption;
  std::int32_t step = 0;
  std::int32_t first_mark = 0;
  std::int32_t last_mark = 4;
  gx::Font font;
};

class PrintObjectRuller : public PrintObject {
 public:
  std::unique_ptr<PenEdge> to_edge() const;

  gx::Pen pen;
};

}  // namespace krb::fmt::krd
