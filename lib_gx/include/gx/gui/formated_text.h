#pragma once
// A formatted text ready to draw: the owner sets the mini-HTML `text`, the base `font` and the
// wrap `width`, calls update(), and reads the laid-out rows and the block's size (mm). The base
// font's alignment applies to the whole block (horizontal 3: justified) and its angle turns it.

#include <cstdint>
#include <string>
#include <vector>

#include <gx/core/geometry.h>
#include <gx/core/style.h>

namespace gx::gui {

class Graphics;

class FormatedText {
 public:
  // One piece of one line in one font, measured.
  struct Cell {
    std::wstring text;
    gx::Font font;          // align (0, 0); half the run's size for sub- and superscript
    gx::Point2 pos{0, 0};   // top-left, relative to the anchor, before turning
    gx::Point2 size{0, 0};  // measured width and height

    Cell() = default;
    Cell(std::wstring text, const gx::Font& font);
    void set_text(const std::wstring& text);
    // Keeps what fits into `available` (mm), breaking at a blank or after a hyphen where it
    // can, and returns the rest as a new cell; at least one character stays.
    Cell wrap(double available);
  };

  struct Row {
    std::vector<Cell> cells;
    gx::Point2 size{0, 0};

    void append(Cell cell);
    // Cuts the row where it passes the width; returns the cut-off part as a new row.
    Row wrap(double width);
    void update_bounds();
    void align_x(int align);
    // Cells stand on the bottom; superscript cells hang from the row's top.
    void align_y(double bottom);
    // Widens the spaces so that the row spans width; a row without spaces is centred.
    void align_w(double width, const gx::Font& base);
  };

  std::wstring text;
  gx::Font font;
  double width = -1;  // mm; 0 or less: no wrapping

  gx::Point2 size{0, 0};
  std::vector<Row> rows;

  void update();
  void create_rows();
  void update_bounds();
  void update_pos();

  // The text without its tags (entities stay escaped).
  std::wstring plain_text() const;

  // How many times update() has run in this process since the last reset: tests and
  // benchmarks prove with it that an owner lays a text out again only when it must.
  static std::uint64_t layout_count();
  static void reset_layout_count();
};

// Stateless drawing functions shared by the renderers.
namespace Render {
// Draws the laid-out text turned by its font's angle about the anchor; sets only the font.
void text(Graphics& g, const FormatedText& t, const gx::Point2& anchor);
// The same anchored in a box by the text font's alignment and angle.
void text(Graphics& g, const FormatedText& t, const gx::Rect& box);
}  // namespace Render

}  // namespace gx::gui
