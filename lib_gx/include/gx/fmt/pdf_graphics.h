#pragma once
// A one-page PDF writer behind the drawing interface (libHaru). Text is written in UTF-8 with
// the TrueType fonts fontconfig finds, each font file embedded once. Nothing reaches the disk
// until save(): destroying the surface only frees it, so a drawing that ends in an exception
// leaves any older file as it was.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gx/fmt/emf.h>
#include <gx/gui/font_metrics.h>
#include <gx/gui/graphics.h>
#include <io/error.h>
#include <io/handle.h>

typedef struct _HPDF_Doc_Rec* HPDF_Doc;
typedef struct _HPDF_Dict_Rec* HPDF_Dict;

namespace gx::fmt {

// Frees a document through libHaru, which is opened when the first PDF is made; callers need
// no libHaru header for the owner below.
void free_pdf_doc(HPDF_Doc doc);

// "PDF error: %s": the document cannot be made or written.
class PdfError : public io::Error {
 public:
  using io::Error::Error;
};

class PdfGraphics : public gx::gui::Graphics {
 public:
  // The largest page side libHaru writes, in points (about 5 m). A larger page keeps its
  // whole content on one page: the content is scaled down and the page carries /UserUnit.
  static constexpr double MaxPagePoints = 14400;

  // Throws PdfError("PDF error: %s", "Can't create PDF document").
  PdfGraphics(std::wstring path, const gx::Point2& page_size);
  ~PdfGraphics() override;
  PdfGraphics(const PdfGraphics&) = delete;
  PdfGraphics& operator=(const PdfGraphics&) = delete;

  // Writes the file through io::FileWriter (all or nothing, keeping what an older file was).
  // Throws PdfError with libHaru's error when the document cannot be made into bytes, and
  // io::Error ("Can't write file '<path>': <reason>") when the file cannot be written; an older
  // file at the path is then left untouched.
  void save();

  // Points of the page per PDF unit: 1, or more for a page beyond MaxPagePoints.
  double user_unit() const { return m_user_unit; }

  // Solid lines are written reduced to the points they cannot do without: the line drawn
  // lies within this many mm of the one given (0: every point is written). Their bends are
  // joined round.
  static constexpr double DefaultPathTolerance = 0.04;
  void set_path_tolerance(double mm) { m_path_tolerance = mm; }

  gx::Rect bounds() const override;
  void translate(const gx::Point2& offset) override;
  void clip(const gx::Points2& polygon) override;
  void set_pen(const gx::Pen& pen) override;
  void set_brush(const gx::Brush& brush) override;
  void set_font(const gx::Font& font) override;
  void set_font_color(const gx::Color& color) override;
  void draw_polyline(const gx::Points2& points, bool smooth) override;
  void draw_line(double x1, double y1, double x2, double y2) override;
  void draw_rect(const gx::Rect& rect) override;
  void draw_polygon(const gx::Points2& points, bool smooth) override;
  void draw_ellipse(const gx::Rect& rect) override;
  void draw_text(const std::wstring& text, const gx::Point2& anchor) override;
  void draw_metafile(const gx::fmt::Emf& emf, const gx::Rect& rect) override;
  void draw_bitmap(const gx::Bitmap& bitmap, const gx::Rect& rect) override;
  void move_to(const gx::Point2& point) override;
  void line_to(const gx::Point2& point) override;
  void bezier_to(const gx::Point2& c1, const gx::Point2& c2, const gx::Point2& end) override;

 private:
  struct ErrorState;
  struct FontEntry;
  struct PictureEntry;
  struct ShownCodes;

  // Page mm to PDF units. libHaru writes a coordinate that is no number, or one beyond its
  // single precision, as bytes no reader takes: no number becomes 0, as the screen truncates
  // it to pixel 0, and infinities and the like are held far off the page, as the screen
  // holds them at its last pixel.
  double px(double x) const { return real(x * m_scale); }
  double py(double y) const { return real((m_height - y) * m_scale); }
  static double real(double v)
  {
    constexpr double Limit = 1e7;  // PDF units, a few kilometres
    return v != v ? 0 : v < -Limit ? -Limit : v > Limit ? Limit : v;
  }
  bool has_pen() const { return m_pen.style.count > 0; }
  bool has_brush() const { return m_brush.style != 1; }
  void paint_figure();  // fills and/or strokes the current path by the painting rule
  const char* paint_operator() const;
  // The page's lines are mitred; reduced lines are joined round. Sets the joins for what is
  // drawn next, when they differ, outside a path only.
  void use_joins(bool round);
  // Writes a straight path and its painting operator at once; false inside an open path.
  bool write_straight(const gx::Points2& points, bool closed, const char* paint);
  const FontEntry& find_font(const gx::Font& font);
  // Cuts each font's widths and glyph map down to the codes it has shown, before a save.
  void keep_shown_glyphs();
  void* find_picture(const gx::fmt::Emf& emf, unsigned width_px, unsigned height_px);

  std::wstring m_path;
  double m_width, m_height;  // mm
  double m_user_unit = 1;
  double m_scale;  // PDF units per mm
  double m_path_tolerance = DefaultPathTolerance;
  gx::Pen m_pen;
  gx::Brush m_brush;
  gx::Font m_font;
  gx::Color m_text_color;
  gx::FontInfo m_info;
  std::optional<gx::Font> m_selected;        // the font selected in the document
  std::optional<gx::Font> m_selected_saved;  // ... when the active clip began
  bool m_clip = false;
  bool m_round_joins = false;        // the document's line join
  bool m_round_joins_saved = false;  // ... when the active clip began
  std::unique_ptr<ErrorState> m_error;
  std::unique_ptr<ShownCodes> m_shown;
  HPDF_Dict m_page = nullptr;  // owned by the document
  std::vector<std::unique_ptr<FontEntry>> m_fonts;
  std::vector<std::unique_ptr<PictureEntry>> m_pictures;
  std::string m_path_buffer;
  // Last, so that it is freed first, before the fonts and pictures it was made from.
  io::Handle<_HPDF_Doc_Rec, free_pdf_doc> m_doc;
};

}  // namespace gx::fmt
