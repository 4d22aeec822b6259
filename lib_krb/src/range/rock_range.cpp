/*
 * Fits the rock layers of an interval to its column, then regroups layers from many intervals by
 * glyph. RockRange::update has to run before RockLevels::insert, which passes over layers whose
 * glyph is not resolved yet.
 */
#include <krb/range/rock_range.h>

#include <algorithm>

#include <gx/core/geometry.h>

#include <krb/block/body_rock.h>
#include <krb/rock/rock.h>

namespace krb {

void RockRange::update(const BodyRock& column)
{
  const rock::Rock* catalogue = column.rock();
  if (!catalogue || !range()) return;
  m_layers.update(*catalogue, column.local_rect(*range()));
  // The cell's height in depth units: one depth unit takes 1000 / scale mm.
  m_min_size = m_layers.tile_size().y / (1000 / column.scaler().scale());
}

int RockLevel::level() const
{
  return m_glyph ? m_glyph->level() : -1;
}

void RockLevel::insert(const gx::floating::Range& interval, const rock::Layout& layout)
{
  gx::floating::Range* last = last_range();
  // Up to level 2, touching intervals become one: 10-12 followed by 12-15 gives 10-15. Only the
  // last range is compared, so intervals must come in depth order to be joined.
  if (level() <= 2 && last && gx::same(last->max(), interval.min())) {
    last->next_edge()->set_value(interval.max());
    last->next_edge()->set_delta(interval.next_edge()->delta(), false);
    return;
  }
  auto data = std::make_unique<RockLevelRange>(layout);
  gx::floating::Ranges::insert({interval.min(), interval.max()}, interval.borders(), data.get());
  // Released only after the insertion, so a throw there still frees the payload.
  data.release();
}

RockLevel& RockLevels::get_level(const rock::Glyph* glyph)
{
  for (const auto& level : m_levels)
    if (level->glyph() == glyph) return *level;
  m_levels.push_back(std::make_unique<RockLevel>(glyph));
  return *m_levels.back();
}

void RockLevels::insert(const gx::floating::Range& interval)
{
  const auto* payload = dynamic_cast<const RockRange*>(interval.data());
  if (!payload) return;
  for (const rock::Layer& layer : payload->layers())
    if (layer.glyph()) get_level(layer.glyph()).insert(interval, layer);
}

void RockLevels::sort()
{
  std::stable_sort(m_levels.begin(), m_levels.end(),
                   [](const auto& a, const auto& b) { return a->level() < b->level(); });
}

}  // namespace krb
