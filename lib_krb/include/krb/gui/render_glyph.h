#pragma once
// The two glyph drawers of the renderer. RenderGlyph spreads a glyph over an area by its
// placement (fill, hatch, picture grid, chess patterns, free positions), optionally clipped
// to a polygon; StretchRenderGlyph draws one copy fitted into a rectangle. Neither owns the
// surface or the glyph. Lengths in page mm.
//
// Tiled pictures are placed by the picture's own size (its bounds), and only the tiles that
// meet the visible part of the surface (Graphics::bounds()) are drawn. A picture narrower or
// lower than MinPicture, or not of finite size, is not tiled at all, and neither is a paint
// that would draw more than MaxTiles tiles: never a partial pattern.

#include <gx/core/geometry.h>
#include <gx/core/lines.h>
#include <gx/gui/graphics.h>

#include <krb/rock/glyph.h>

namespace krb::gui {

class RenderGlyph : public rock::ConstVisitor {
 public:
  static constexpr double MinPicture = 0.1;
  static constexpr double MaxTiles = 100000;

  // Clipped to the polygon (none when it is empty); grid and hatch glyphs tile the rect
  // grown to the polygon's bounds, so that a polygon reaching past the rect is filled.
  RenderGlyph(gx::gui::Graphics& g, const gx::Rect& rect, const gx::Points2& polygon);
  // Clipped to the rect's corners when clip_to_rect is set, else not clipped.
  RenderGlyph(gx::gui::Graphics& g, const gx::Rect& rect, bool clip_to_rect);

  // Draws the glyph. positions (may be null) are offsets from the rect's centre for the
  // pictures placed one by one (movable, random); without any, one picture at the centre.
  void paint(const rock::Glyph& glyph, const gx::Points2* positions);

  // A fill glyph fills the clip polygon (nothing without one).
  void fill(const rock::FillGlyph& glyph) override;
  // A hatch glyph draws its lines over the tiling area.
  void hatch(const rock::HatchGlyph& glyph) override;
  void emf(const rock::EmfGlyph& glyph) override { picture(glyph); }
  void shape(const rock::ShapeGlyph& glyph) override { picture(glyph); }

 private:
  void picture(const rock::ImageGlyph& glyph);
  // Pictures edge to edge over the tiling area, the grid centred on it.
  void grid(const rock::ImageGlyph& glyph);
  // Every other cell of count columns over the rect, rows as high as half a column.
  void chess(const rock::ImageGlyph& glyph);
  // One picture at the centre plus each offset, or at the centre alone.
  void placed(const rock::ImageGlyph& glyph);

  gx::gui::Graphics* m_graphics;
  gx::Rect m_rect;
  gx::Rect m_tiling;
  gx::Point2 m_centre;
  gx::Points2 m_polygon;
  const gx::Points2* m_positions = nullptr;
};

class StretchRenderGlyph : public rock::ConstVisitor {
 public:
  StretchRenderGlyph(gx::gui::Graphics& g, const gx::Rect& rect) : m_graphics(&g), m_rect(rect) {}

  // The rect in the glyph's colour.
  void fill(const rock::FillGlyph& glyph) override;
  // The hatch lines over the rect.
  void hatch(const rock::HatchGlyph& glyph) override;
  // One picture at the rect's centre, scaled alike on both axes to fit the rect; nothing when
  // no finite scale fits (a picture without extent).
  void emf(const rock::EmfGlyph& glyph) override { picture(glyph); }
  void shape(const rock::ShapeGlyph& glyph) override { picture(glyph); }

 private:
  void picture(const rock::ImageGlyph& glyph);

  gx::gui::Graphics* m_graphics;
  gx::Rect m_rect;
};

}  // namespace krb::gui
