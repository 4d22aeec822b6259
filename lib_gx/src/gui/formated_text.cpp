#include <gx/gui/formated_text.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string_view>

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

std::atomic<std::uint64_t> layouts{0};

// Where a line of text breaks when its first n characters fit (1 <= n <= its length): before
// the last blank at or before index n, which is dropped, or after the last hyphen there;
// without either, after the n characters. Index 0 is never a break.
struct Break {
  std::size_t head_end;
  std::size_t tail_begin;
};

Break find_break(std::wstring_view text, std::size_t n)
{
  for (std::size_t i = std::min(n, text.size() - 1); i >= 1; --i) {
    if (io::Str::is_blank(text[i])) return {i, i + 1};
    if (text[i] == L'-') return {i + 1, i + 1};
  }
  return {n, n};
}

// How many leading characters of a text go on a line of the available width: at least one.
std::size_t fitting(const FontMetrics& metrics, std::wstring_view text, double available)
{
  const auto n = static_cast<std::size_t>(std::max(metrics.get_wrap_pos(text, available), 0));
  return std::clamp<std::size_t>(n, 1, text.size());
}

// Appends one line of a run to the last row and wraps what passes the width into new rows, as
// wrapping the last row with Row::wrap while it is too wide does, in time linear in the line:
// the rest of a long line is neither copied nor measured again for each row. The cell that
// passes the width is always the row's last: the row was no wider than the width before it.
void append_wrapped(std::vector<FormatedText::Row>& rows, std::wstring line, const gx::Font& font,
                    double width)
{
  rows.back().append(FormatedText::Cell(std::move(line), font));
  if (!(width > 0) || !(rows.back().size.x > width)) return;
  const std::wstring text = std::move(rows.back().cells.back().text);
  const FontMetrics metrics(rows.back().cells.back().font);
  std::size_t begin = 0;                     // the rest of the line, still to place
  int rest_px = metrics.get_width_px(text);  // its width, as measuring it would give
  while (begin < text.size()) {
    FormatedText::Row& row = rows.back();
    FormatedText::Cell& cell = row.cells.back();  // sized for the rest, its text not yet set
    const std::wstring_view rest = std::wstring_view(text).substr(begin);
    const double available = cell.size.x - (row.size.x - width);
    const Break at = find_break(rest, fitting(metrics, rest, available));
    FormatedText::Cell tail;
    tail.font = cell.font;
    rest_px -= metrics.get_width_px(rest.substr(0, at.tail_begin));
    tail.size = {rest_px / metrics.ppm().x, cell.size.y};
    cell.set_text(std::wstring(rest.substr(0, at.head_end)));
    row.update_bounds();
    FormatedText::Row next;
    next.append(std::move(tail));
    rows.push_back(std::move(next));
    begin += at.tail_begin;
    if (!(rows.back().size.x > width)) break;
  }
  rows.back().cells.back().text = text.substr(begin);
}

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
  const Break at = find_break(text, fitting(FontMetrics(font), text, available));
  tail.set_text(text.substr(at.tail_begin));
  set_text(text.substr(0, at.head_end));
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
  layouts.fetch_add(1, std::memory_order_relaxed);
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
  empty.size = {0, std::fabs(font.size) * MmPerPoint};  // a negative size counts as its value
  rows.push_back(empty);
  for (const auto& run : chain) {
    io::Parser p(run.text);
    while (!p.at_end()) {
      std::wstring piece = p.to_crlf();
      if (!piece.empty()) append_wrapped(rows, std::move(piece), run.font, width);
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

std::uint64_t FormatedText::layout_count()
{
  return layouts.load(std::memory_order_relaxed);
}

void FormatedText::reset_layout_count()
{
  layouts.store(0, std::memory_order_relaxed);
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
