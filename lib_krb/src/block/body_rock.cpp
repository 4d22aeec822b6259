/*
 * Keeps the rock payloads of a track up to date, and with them m_levels, a sorted list of the
 * ranges that carry one. Both update and distribute go through for_each_rock, which passes over
 * ranges with another payload or none. The catalogue comes from the document, so a track outside a
 * document has no rock.
 */
#include <krb/block/body_rock.h>

#include <io/translator.h>

#include <krb/document/document.h>

namespace krb {

BodyRock::BodyRock() : BodyRanges(io::Translator::tr("Rock")) {}

BodyRock::BodyRock(const BodyRock& other) : BodyRanges(other) {}

template <class F>
void BodyRock::for_each_rock(F f)
{
  for (gx::floating::Iterator<gx::floating::Range> it(ranges().first_range()); it; ++it)
    if (auto* payload = dynamic_cast<RockRange*>(it->data())) f(*it, *payload);
}

void BodyRock::update()
{
  m_levels.clear();
  // Without a catalogue the levels stay empty and the payloads are left untouched.
  if (!rock()) return;
  for_each_rock([this](const gx::floating::Range& range, RockRange& payload) {
    payload.update(*this);
    m_levels.insert(range);
  });
  m_levels.sort();
}

void BodyRock::distribute()
{
  for_each_rock([this](const gx::floating::Range&, RockRange& payload) { payload.update(*this); });
  ranges().distribute();
  // Last, so that the glyphs are spread over the ranges as distribute leaves them.
  spread_glyphs();
}

void BodyRock::spread_glyphs()
{
  for_each_rock([](const gx::floating::Range&, RockRange& payload) { payload.layers().spread(); });
}

rock::Rock* BodyRock::rock()
{
  Document* doc = document();
  return doc ? &doc->rock() : nullptr;
}

const rock::Rock* BodyRock::rock() const
{
  const Document* doc = document();
  return doc ? &doc->rock() : nullptr;
}

gx::Rect BodyRock::local_rect(const gx::floating::Range& range) const
{
  const gx::Range shown = range.borders();
  const double w = size();
  const double h = scaler().to_mm(shown.max) - scaler().to_mm(shown.min);
  // Centred on the origin: a range 30 mm high in a track 20 wide gives {-10, -15, 20, 30}.
  return {-w / 2, -h / 2, w, h};
}

}  // namespace krb
