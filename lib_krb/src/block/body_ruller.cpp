#include <krb/block/body_ruller.h>

#include <cmath>

#include <io/translator.h>

namespace krb {

namespace {

// The labels' font of a new ruler.
constexpr double MarksFontSize = 10;

}  // namespace

BodyRullerMarks::BodyRullerMarks()
{
  gx::Font font;
  font.size = MarksFontSize;
  font.align = gx::Align2(0, 1);
  set_font(font);
}

void BodyRullerMarks::set_font(const gx::Font& font)
{
  const gx::Align1 previous = m_font.align.x;
  m_font = font;
  if (font.align.x.mode != 0 && font.align.x.mode != 2) m_font.align.x = previous;
  m_font.align.y = gx::Align1(1);
}

bool BodyRuller::Chess::shown() const
{
  return std::isfinite(step) && step > 0;
}

BodyRuller::BodyRuller() : BodyBlock(io::Translator::tr("Ruler"))
{
  m_marks.rows = {{1, 2, false}, {5, 3, false}, {10, 4, true}};
}

void BodyRuller::update()
{
  if (!m_chess.shown()) return;
  const double width = size();
  // Written so that NaN values read from a file end up inside the track too.
  if (!(m_chess.w <= width)) m_chess.w = width;
  if (!(m_chess.x <= width - m_chess.w)) m_chess.x = width - m_chess.w;
  if (!(m_chess.x >= 0)) m_chess.x = 0;
}

}  // namespace krb
