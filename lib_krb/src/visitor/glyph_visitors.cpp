/*
 * Carries the removal or renaming of a glyph into the blocks that use it, header glyphs and the
 * layers of rock intervals alike.
 */
#include <krb/visitor/glyph_visitors.h>

#include <io/str.h>

#include <krb/block/body_rock.h>
#include <krb/block/header.h>
#include <krb/document/document.h>
#include <krb/range/rock_range.h>

namespace krb {

namespace {

// Calls f with the layers of every rock interval of the track, in chain order.
template <class F>
void for_each_layers(BodyRock& track, F f)
{
  // An interval whose data is not a RockRange is passed over.
  for (gx::floating::Iterator<gx::floating::Range> it(track.ranges().first_range()); it; ++it)
    if (auto* payload = dynamic_cast<RockRange*>(it->data())) f(payload->layers());
}

}  // namespace

void GlyphRemover::document(Document& d)
{
  // The blocks are visited first, so they drop the name while the catalogue still holds the glyph.
  block(d);
  if (rock::Glyph* glyph = d.rock().find_glyph(m_name)) d.rock().remove(*glyph);
}

void GlyphRemover::header(Header& h)
{
  for (auto it = h.begin(); it != h.end();) {
    const bool use = dynamic_cast<HeaderGlyph*>(&*it) && io::Str::equal_nocase(it->name(), m_name);
    // Removal invalidates the current position, so the loop goes on from the iterator that remove
    // returns.
    it = use ? h.remove(it) : std::next(it);
  }
}

void GlyphRemover::body_rock(BodyRock& b)
{
  for_each_layers(b, [&](rock::Layers& layers) { layers.remove(m_name); });
}

void GlyphRenamer::header_glyph(HeaderGlyph& b)
{
  if (io::Str::equal_nocase(b.name(), m_old_name)) b.set_name(m_new_name);
}

void GlyphRenamer::body_rock(BodyRock& b)
{
  for_each_layers(b, [&](rock::Layers& layers) { layers.rename(m_old_name, m_new_name); });
}

}  // namespace krb
