#include <gx/gui/formated_text.h>

#include <algorithm>

#include <gx/fmt/formated_chain.h>
#include <gx/fmt/html.h>
#include <gx/gui/font_metrics.h>
#include <gx/gui/graphics.h>
#include <io/parser.h>
#include <io/str.h>

#include "fmt/strip_tags.h"

namespace gx::gui {

namespace {

constexpr double MmPerPoint = 25.4 / 72;

}  // namespace

// --- Cell --------------------------------------------------------------------------------------

FormatedText::Cell::Cell(std::wstring text_, const gx::Font& font_)
    : text(std::move(text_)), font(font_)
{
  font.align = gx::Align2();
  if (font.script != 0) font.size /= 2;
  size = font.measure(text);
}

void FormatedText::Cell::set_text(const std::wstring& value)
{
  text = value;
  size = font.measure(text);
}

FormatedText::Cell FormatedText::Cell::wrap(double available)
{
  Cell tail = *this;
  tail.pos = {0, 0};
  if (text.empty()) return tail;
  std::size_t n = static_cast<std::size_t>(FontMetrics(font).get_wrap_pos(text, available));
  n = std::clamp<std::size_t>(n, 1, text.size());
  std::size_t head_end = n, tail_begin = n;
  for (std::size_t i = std::min(n, text.size() - 1); i >= 1; --i) {
    if (io::Str::is_blank(text[i])) {
      head_end = i;
      tail_begin = i + 1;
      break;
    }
    if (text[i] == L'-') {
      head_end = tail_begin = i + 1;
      break;
    }
  }
  tail.set_text(text.substr(tail_begin));
  set_text(text.substr(0, head_end));
  return tail;
}

// --- Row ---------------------------------------------------------------------------------------

void FormatedText::Row::append(Cell cell)
{
  if (cells.empty()) size = {0, 0};
  size.x += cell.size.x;
  size.y = std::max(size.y, cell.size.y);
  cells.push_back(std::move(cell));
}

FormatedText::Row FormatedText::Row::wrap(double width)
{
  Row next;
  double sum = 0;
  std::size_t p = 0;
  for (; p < cells.size(); ++p) {
    sum += cells[p].size.x;
    if (sum > width) break;
  }
  if (p == cells.size()) return next;  // nothing passes the width
  double available = cells[p].size.x - (sum - width);
  next.append(cells[p].wrap(available));
  for (std::size_t i = p + 1; i < cells.size(); ++i) next.append(std::move(cells[i]));
  cells.resize(p + 1);
  update_bounds();
  return next;
}

void FormatedText::Row::update_bounds()
{
  if (cells.empty()) return;
  size = {0, 0};
  for (const auto& c : cells) {
    size.x += c.size.x;
    size.y = std::max(size.y, c.size.y);
  }
}

void FormatedText::Row::align_x(int align)
{
  double x = align == 1 ? -size.x / 2 : align == 2 ? -size.x : 0;
  for (auto& c : cells) {
    c.pos.x = x;
    x += c.size.x;
  }
}

void FormatedText::Row::align_y(double bottom)
{
  for (auto& c : cells) c.pos.y = c.font.script == 2 ? bottom - size.y : bottom - c.size.y;
}

void FormatedText::Row::align_w(double width, const gx::Font& base)
{
  std::size_t spaces = 0;
  for (const auto& c : cells)
    spaces += static_cast<std::size_t>(std::count(c.text.begin(), c.text.end(), L' '));
  if (spaces == 0) {
    align_x(1);
    return;
  }
  double space = base.measure(L" ").x;
  double gap = (static_cast<double>(spaces) * space + width - size.x) / static_cast<double>(spaces);
  std::vector<Cell> spread;
  double x = 0;
  for (const auto& c : cells) {
    if (c.text.empty()) continue;
    std::size_t start = 0;
    while (start < c.text.size()) {
      std::size_t end = c.text.find(L' ', start);
      bool spaced = end != std::wstring::npos;
      if (!spaced) end = c.text.size();
      Cell piece = c;  // the cell's font as it is: no second halving
      piece.set_text(c.text.substr(start, end - start));
      piece.pos.x = x;
      x += piece.size.x;
      if (spaced) x += gap;
      spread.push_back(std::move(piece));
      start = end + 1;
    }
  }
  cells = std::move(spread);
  size.x = width;
  size.y = 0;
  for (const auto& c : cells) size.y = std::max(size.y, c.size.y);
}

// --- FormatedText ------------------------------------------------------------------------------

void FormatedText::update()
{
  create_rows();
  update_bounds();
  update_pos();
}

void FormatedText::create_rows()
{
  rows.clear();
  gx::fmt::FormatedChain chain;
  chain.add_html(gx::fmt::Html::parse(text), font);
  if (chain.empty()) return;
  Row empty;
  empty.size = {0, font.size * MmPerPoint};
  rows.push_back(empty);
  for (const auto& run : chain) {
    io::Parser p(run.text);
    while (!p.at_end()) {
      std::wstring piece = p.to_crlf();
      if (!piece.empty()) {
        rows.back().append(Cell(piece, run.font));
        while (width > 0 && rows.back().size.x > width) {
          Row next = rows.back().wrap(width);
          rows.push_back(std::move(next));
        }
      }
      if (p.found_crlf()) rows.push_back(empty);
    }
  }
}

void FormatedText::update_bounds()
{
  size = {0, 0};
  for (const auto& r : rows) {
    size.x = std::max(size.x, r.size.x);
    size.y += r.size.y;
  }
}

void FormatedText::update_pos()
{
  const int valign = font.align.y.mode;
  const int halign = font.align.x.mode;
  double y = valign == 1 ? -size.y / 2 : valign == 2 ? -size.y : 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Row& row = rows[i];
    y += row.size.y;
    // Justifying needs a width to spread to; without one the rows are set flush left.
    if (halign == 3 && width > 0 && i + 1 < rows.size())
      row.align_w(width, font);
    else
      row.align_x(halign == 3 ? 0 : halign);
    row.align_y(y);
  }
}

std::wstring FormatedText::plain_text() const
{
  return gx::fmt::detail::strip_tags(text);
}

// --- Render ------------------------------------------------------------------------------------

namespace Render {

void text(Graphics& g, const FormatedText& t, const gx::Point2& anchor)
{
  gx::Matrix3 m =
      gx::Matrix3::rotation(t.font.angle * gx::RadPerDeg) * gx::Matrix3::shift(anchor.x, anchor.y);
  for (const auto& row : t.rows) {
    for (const auto& cell : row.cells) {
      g.set_font(cell.font);
      g.draw_text(cell.text, m.multiply(cell.pos));
    }
  }
}

void text(Graphics& g, const FormatedText& t, const gx::Rect& box)
{
  text(g, t, t.font.align.to_rect(box, t.font.angle));
}

}  // namespace Render

}  // namespace gx::gui
