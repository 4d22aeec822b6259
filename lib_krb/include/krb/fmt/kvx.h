#pragma once
// Layouts of the Tavlen editor (kvx files), read only: the curves the layout carries with
// their samples, its named texts, and its pages, each a tree of layout blocks that converts
// into a krb document. The program reads the public fields directly.
//
// The file is an OLE2 compound file whose root holds the streams "CURVES", "VALUES" and
// "PAGES" (XML), the page streams that "PAGES" names (XML) and the data streams that the
// curves name (little-endian 32-bit floats). A missing stream, element or attribute takes
// its default; a damaged container, malformed XML and blocks nested deeper than MaxDepth
// raise io::Error, and so do curves holding more than MaxSamples samples together; a Kvx
// that throws leaves nothing behind.

#include <memory>
#include <string>
#include <vector>

#include <boost/ptr_container/ptr_vector.hpp>

#include <gx/core/geometry.h>
#include <gx/core/style.h>

#include <krb/key_values.h>

namespace io {
class Storage;
class Stream;
}  // namespace io

namespace krb {

class Block;
class Document;

namespace curve {
class SDiagramm;
}

namespace fmt {

class Kvx {
 public:
  // Element levels a page may nest: a deeper page is refused rather than read by recursion
  // without end.
  static constexpr int MaxDepth = 256;
  // Samples of all curves together: curves may share a data stream, and a layout that would
  // hold more is refused rather than copying one stream without bound.
  static constexpr std::size_t MaxSamples = std::size_t(1) << 28;

  struct Curve {
    std::wstring name;
    std::wstring alias;
    std::wstring dimension;
    int status = 0;  // 0 none, 1 control, 2 print
    int id = 0;      // the key by which curve blocks refer to the curve
    double start = gx::NaN;
    double step = gx::NaN;
    gx::Color color;
    double fill_value = gx::NaN;  // NaN: no fill
    gx::Color fill_lo;
    gx::Color fill_hi;
    std::vector<float> data;  // sample i lies at start + i * step

    // A constant-step curve named after the alias, holding the samples as they are.
    // io::Error for a step that is not a positive number, or samples that reach past the
    // finite depths.
    std::unique_ptr<curve::SDiagramm> to_diagramm() const;
    // Gives curve this curve's dimension, colour (width and style kept) and fill; a white
    // fill colour means no fill on that side.
    void set_view(curve::SDiagramm& curve) const;
  };

  // A layout block: owns its children in document order. Lengths as the layout gives them,
  // taken as mm.
  class Block : public boost::ptr_vector<Block> {
   public:
    // At the origin, 0 x 0, with a solid black pen 0.3 wide.
    explicit Block(const Kvx& kvx) : owner(&kvx) {}
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    virtual ~Block();

    // The block of the document model, owned by the caller; null for kinds that their
    // parent takes over (curves and scales).
    virtual std::unique_ptr<krb::Block> convert() const = 0;

    gx::Rect bounds{0, 0, 0, 0};
    gx::Pen pen{gx::Color::BLACK, 0.3, gx::Pen::Solid};
    const Kvx* owner;
  };

  class PageBlock : public Block {
   public:
    using Block::Block;
    std::unique_ptr<krb::Block> convert() const override;
    // A laid-out document of the page's blocks named path, a hyphen and the page's name.
    // Throws what a curve's to_diagramm throws; nothing is left of the document then.
    virtual std::unique_ptr<Document> create_document() const;

    std::wstring path;
    std::wstring name;
  };

  class HeadBlock : public Block {
   public:
    using Block::Block;
    std::unique_ptr<krb::Block> convert() const override;
  };

  class TextBlock : public Block {
   public:
    using Block::Block;
    std::unique_ptr<krb::Block> convert() const override;

    std::wstring text;
    bool border = false;
    gx::Font font;
  };

  // A curve panel: a depth ruler left_margin wide and the curves right of it.
  class CurvesBlock : public Block {
   public:
    using Block::Block;
    std::unique_ptr<krb::Block> convert() const override;

    int scale = 200;  // at least 1
    double left_margin = 0;
    gx::Grid grid;
    gx::Range range = gx::Range::EMPTY;
  };

  class CurveBlock : public Block {
   public:
    using Block::Block;
    std::unique_ptr<krb::Block> convert() const override;

    const Curve* curve = nullptr;  // into the owner's curves; null when no curve has the id
    double value_scale = 10;
    int log_base = 0;
  };

  class ScaleBlock : public Block {
   public:
    using Block::Block;
    std::unique_ptr<krb::Block> convert() const override;

    double step = 20;
    bool no_zero = false;
  };

  // Reads the file at path.
  explicit Kvx(const std::wstring& path);
  // Reads a storage already in memory; path names the layout.
  Kvx(const std::wstring& path, const io::Storage& storage);
  // Blocks point to their Kvx.
  Kvx(const Kvx&) = delete;
  Kvx& operator=(const Kvx&) = delete;
  ~Kvx();

  // One stream each, in this order: curve blocks look their curve up while pages are read.
  void load_curves(const io::Storage& storage);
  void load_values(const io::Storage& storage);
  void load_pages(const io::Storage& storage);
  // The page of one page stream; null when its root element is not a page.
  std::unique_ptr<PageBlock> load_page(const io::Stream& stream) const;
  // The first curve with that id, or null.
  const Curve* find_curve(int id) const;

  std::wstring path;
  boost::ptr_vector<Curve> curves;
  boost::ptr_vector<PageBlock> pages;
  KeyValues values;

 private:
  void load(const io::Storage& storage);
};

}  // namespace fmt
}  // namespace krb
