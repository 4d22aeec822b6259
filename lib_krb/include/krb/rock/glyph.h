#pragma once
// The four kinds of rock glyph: a solid colour, a hatch of parallel lines in one or two
// directions, and two pictures placed by a common scheme (a vector picture and an enhanced
// metafile). Lengths in mm, angles in whole degrees.
//
// Copy assignment of a kind copies the name, code and legend flag and the kind's own members;
// the glyph's group stays. A name that another glyph of its catalogue holds is refused with
// io::Error "Glyph '%s' already exists" before anything changes.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <gx/core/geometry.h>
#include <gx/core/style.h>
#include <gx/fmt/emf.h>
#include <gx/shape2/shape.h>

#include <krb/rock/rock.h>

namespace krb::rock {

class FillGlyph;
class HatchGlyph;
class EmfGlyph;
class ShapeGlyph;

// Tells the glyph kinds apart; a glyph's accept calls the operation of its kind.
class ConstVisitor {
 public:
  virtual void fill(const FillGlyph& glyph) = 0;
  virtual void hatch(const HatchGlyph& glyph) = 0;
  virtual void emf(const EmfGlyph& glyph) = 0;
  virtual void shape(const ShapeGlyph& glyph) = 0;

 protected:
  ~ConstVisitor() = default;
};

// One colour over the whole area. Level 0, cell 1 x 1 mm.
class FillGlyph : public Glyph {
 public:
  // Red.
  explicit FillGlyph(const std::wstring& name);
  FillGlyph(const FillGlyph& other) = default;
  FillGlyph& operator=(const FillGlyph& other) = default;

  void accept(ConstVisitor& v) const override { v.fill(*this); }
  Glyph* clone() const override { return new FillGlyph(*this); }
  int level() const override { return 0; }
  gx::Point2 tile_size() const override { return {1.0, 1.0}; }

  const gx::Color& color() const { return m_color; }
  void set_color(const gx::Color& color) { m_color = color; }

 private:
  gx::Color m_color{255, 0, 0};
};

// Parallel lines d apart across the area at angle a1, and again at a2 when it differs. Level
// 1, cell 2 x 2 mm.
class HatchGlyph : public Glyph {
 public:
  // Red 0.3 mm solid pen, 5 mm apart, one direction along the x axis.
  explicit HatchGlyph(const std::wstring& name);
  HatchGlyph(const HatchGlyph& other) = default;
  HatchGlyph& operator=(const HatchGlyph& other) = default;

  void accept(ConstVisitor& v) const override { v.hatch(*this); }
  Glyph* clone() const override { return new HatchGlyph(*this); }
  int level() const override { return 1; }
  gx::Point2 tile_size() const override { return {2.0, 2.0}; }

  // Sets the pen, then draws the lines of a1 and, when it differs, of a2.
  void draw(gx::gui::Graphics& g, const gx::Rect& area) const;
  // The lines of one direction: one through the area's centre and its parallels d apart,
  // each drawn across the whole area, in the order centre, one side outwards, the other side
  // outwards. Only lines that meet the visible part of the area (g.bounds()) are drawn. A d
  // that is not finite or below MinDistance draws nothing, and so does a direction with more
  // than MaxLines lines to draw: never a partial hatch.
  void draw_hatch(gx::gui::Graphics& g, const gx::Rect& area, double angle_deg) const;

  static constexpr double MinDistance = 0.05;
  static constexpr double MaxLines = 100000;

  const gx::Pen& pen() const { return m_pen; }
  void set_pen(const gx::Pen& pen) { m_pen = pen; }
  // Distance between neighbouring lines, across them.
  double d() const { return m_d; }
  void set_d(double d) { m_d = d; }
  int a1() const { return m_a1; }
  void set_a1(int angle_deg) { m_a1 = angle_deg; }
  int a2() const { return m_a2; }
  void set_a2(int angle_deg) { m_a2 = angle_deg; }

 private:
  gx::Pen m_pen{gx::Color(255, 0, 0), 0.3, gx::Pen::Solid};
  double m_d = 5.0;
  int m_a1 = 0;
  int m_a2 = 0;
};

// A picture and how it is placed over an area (abstract).
class ImageGlyph : public Glyph {
 public:
  // Stored by name in glyph files; any other value reads as movable.
  enum class Style {
    movable = 0,     // one picture, placed by the user
    grid,            // tiled edge to edge over the area
    random,          // scattered at random
    chess0,          // chess pattern, first colour of cells
    chess1,          // second colour of cells
    chess2,          // both colours
    chess0_ymirror,  // as chess0, every second row mirrored upside down
    chess1_ymirror,
    chess2_ymirror,
  };

  // Grid 2, chess styles 3, movable and random 4.
  int level() const override;
  // Movable and random: the picture's size; every other style 2 x 2 mm.
  gx::Point2 tile_size() const override;

  // Draws the picture with its centre on pos, scaled per axis; a negative scale.y mirrors it
  // upside down.
  virtual void draw_image(gx::gui::Graphics& g, const gx::Point2& pos,
                          const gx::Point2& scale) const = 0;

  // The picture's bounding rectangle in its own coordinates.
  const gx::Rect& bounds() const { return m_bounds; }
  Style style() const { return m_style; }
  // A value outside the enumeration becomes movable.
  void set_style(Style style);
  // Chess patterns: pictures across the area; random spreads: their spacing. 2 for a new
  // glyph; glyph files give 1 to 4, but drawing and spreading take any value.
  int count() const { return m_count; }
  void set_count(int count) { m_count = count; }

  // Movable and random pictures are placed one by one (layer positions).
  bool free_placed() const { return m_style == Style::movable || m_style == Style::random; }

 protected:
  // All-zero bounds, random, count 2.
  explicit ImageGlyph(const std::wstring& name);
  ImageGlyph(const ImageGlyph& other) = default;
  ImageGlyph& operator=(const ImageGlyph& other) = default;

  gx::Rect m_bounds{0, 0, 0, 0};

 private:
  Style m_style = Style::random;
  int m_count = 2;
};

// A vector picture of gx shapes.
class ShapeGlyph : public ImageGlyph {
 public:
  // An empty picture.
  explicit ShapeGlyph(const std::wstring& name);
  ShapeGlyph(const ShapeGlyph& other) = default;
  ShapeGlyph& operator=(const ShapeGlyph& other) = default;

  void accept(ConstVisitor& v) const override { v.shape(*this); }
  Glyph* clone() const override { return new ShapeGlyph(*this); }
  void draw_image(gx::gui::Graphics& g, const gx::Point2& pos,
                  const gx::Point2& scale) const override;

  const gx::shape2::Group& image() const { return m_image; }
  // A copy of group; the bounds become the group's bounds. Nothing is moved or scaled.
  void set_image(const gx::shape2::Group& group);

 private:
  gx::shape2::Group m_image;
};

// An enhanced metafile, kept as its bytes. Bytes whose header reads are kept and saved
// unchanged even when the player refuses them (they then draw nothing); bytes whose header
// does not read leave the glyph without a picture. Copies share the bytes, which never
// change in place.
class EmfGlyph : public ImageGlyph {
 public:
  // The picture of the bytes (none for null bytes), as set_metafile.
  EmfGlyph(const std::wstring& name, const void* bytes, std::size_t size);
  EmfGlyph(const EmfGlyph& other) = default;
  EmfGlyph& operator=(const EmfGlyph& other) = default;

  void accept(ConstVisitor& v) const override { v.emf(*this); }
  Glyph* clone() const override { return new EmfGlyph(*this); }
  // Nothing without a picture the player accepts.
  void draw_image(gx::gui::Graphics& g, const gx::Point2& pos,
                  const gx::Point2& scale) const override;

  // Replaces the picture. The bounds' size comes from the header's frame (hundredths of a
  // mm), their position stays; without bytes, or with bytes whose header does not read, the
  // glyph has no picture and all-zero bounds.
  void set_metafile(const void* bytes, std::size_t size);
  // With a null buffer: the number of bytes held (0 without a picture). Otherwise copies them
  // into the buffer and returns their number, or returns 0 when size is too small.
  std::size_t get_metafile(void* buffer, std::size_t size) const;
  // The bytes held; empty without a picture.
  const std::vector<unsigned char>& bytes() const;
  // Whether the player accepted the bytes, so that drawing shows them.
  bool playable() const { return !m_picture.empty(); }

  // A new glyph named after the file (without extension) holding its bytes; owned by the
  // caller. File errors are io::Error.
  static std::unique_ptr<EmfGlyph> open(const std::wstring& path);
  // Replaces the picture by the file's bytes (an empty file removes it). A file that cannot
  // be read throws io::Error and changes nothing.
  void load(const std::wstring& path);
  // Writes exactly the bytes held (an empty file without a picture).
  void save(const std::wstring& path) const;

 private:
  // The player's value when it accepts the bytes; it holds the bytes then.
  gx::fmt::Emf m_picture;
  // Bytes whose header reads but that the player refuses.
  std::shared_ptr<const std::vector<unsigned char>> m_kept;
};

}  // namespace krb::rock
