/*
 * Updates the text payloads on a track's ranges and edges and gives the width at which their text
 * wraps.
 */
#include <krb/block/body_text.h>

#include <io/translator.h>

namespace krb {

BodyText::BodyText() : BodyRanges(io::Translator::tr("Text")) {}

void BodyText::update()
{
  for (gx::floating::Iterator<gx::floating::Range> it(ranges().first_range()); it; ++it) {
    if (auto* smart = dynamic_cast<SmartTextRange*>(it->data())) {
      // Set before each update, so the track's options replace those a smart text had.
      smart->set_options(m_smart_options);
      smart->update(*this);
    } else if (auto* text = dynamic_cast<TextRange*>(it->data())) {
      text->update(*this);
    }
  }
  for (gx::floating::Iterator<gx::floating::Edge> it(ranges().first_edge()); it; ++it)
    if (auto* text = dynamic_cast<TextEdge*>(it->data())) text->update(*this);
}

bool BodyText::has_edge_text() const
{
  for (gx::floating::Iterator<gx::floating::Edge> it(ranges().first_edge()); it; ++it)
    if (dynamic_cast<const TextEdge*>(it->data())) return true;
  return false;
}

double BodyText::wrap_width() const
{
  // Leaves the edge width free on both sides: a track 40 wide with edges of 2 wraps at 36. With
  // wrapping off the result is 0.
  return m_wrap ? size() - 2 * edge_width() : 0;
}

}  // namespace krb
