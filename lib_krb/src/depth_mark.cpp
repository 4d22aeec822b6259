/*
 * Keeps a text label at a depth of a body: update() composes the text and fetches the page
 * position from the block, and abs_text_pos() and abs_text_rect() answer from what it stored. It
 * therefore has to run again when the depth, the text or the block's place changes. Pen and label
 * font share one colour, and the one set last decides it.
 */
#include <krb/depth_mark.h>

#include <io/str.h>
#include <io/translator.h>

#include <krb/block/body.h>

namespace krb {

DepthMark::DepthMark(double depth, const std::wstring& text) : m_depth(depth), m_text(text)
{
  m_label.font.color = m_pen.color;
  m_label.font.align = gx::Align2(0, 1);
  m_label.width = -1;
}

void DepthMark::lay_out_font(const gx::Font& font)
{
  // A label with a positive width is laid out again even for an equal font, because its width has
  // to go back to -1.
  if (font.equal(m_label.font) && !(m_label.width > 0)) return;
  m_label.font = font;
  m_label.width = -1;
  m_label.update();
}

void DepthMark::set_font(const gx::Font& font)
{
  lay_out_font(font);
  m_pen.color = font.color;
}

void DepthMark::set_pen(const gx::Pen& pen)
{
  m_pen = pen;
  gx::Font font = m_label.font;
  font.color = pen.color;
  lay_out_font(font);
}

void DepthMark::update(const BodyBlock& block)
{
  std::wstring shown = m_text;
  if (m_show_depth)
    shown += L" " + io::Str::from_double(m_depth, 2, false) + io::Translator::tr("m ");
  if (shown != m_label.text) {
    m_label.text = shown;
    m_label.update();
  }
  m_x = block.bounds().x;
  m_y = block.scaler().to_mm(m_depth);
}

bool DepthMark::equal(const DepthMark& other) const
{
  return gx::same(m_depth, other.m_depth) && m_extent.equal(other.m_extent) &&
         m_text_offset == other.m_text_offset && m_text == other.m_text &&
         m_pen.color == other.m_pen.color && gx::same(m_pen.width, other.m_pen.width) &&
         m_pen.style.equal(other.m_pen.style) && m_label.font.equal(other.m_label.font);
}

gx::Point2 DepthMark::abs_text_pos() const
{
  // For an extent of 5 to 20 and an offset of 2, a pen style without entries puts the text at m_x
  // + 5 and any other at m_x + 22.
  if (m_pen.style.count == 0) return gx::Point2(m_x + m_extent.min, m_y);
  return gx::Point2(m_x + m_extent.max + m_text_offset.x, m_y + m_text_offset.y);
}

gx::Rect DepthMark::abs_text_rect() const
{
  return m_label.font.align.to_pos(abs_text_pos(), m_label.size);
}

}  // namespace krb
