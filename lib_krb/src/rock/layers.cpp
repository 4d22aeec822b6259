#include <krb/rock/layers.h>

#include <algorithm>
#include <cmath>

#include <io/str.h>

#include <krb/rock/glyph.h>
#include <krb/rock/random.h>

namespace krb::rock {

namespace {

double finite_or_zero(double v)
{
  return std::isfinite(v) ? v : 0.0;
}

// How many random pictures a layer gets: one per band of count x 5 picture heights, at least
// one and at most Layer::MaxRandom. A height or count that cannot make bands gives one.
int random_count(double area_h, const ImageGlyph& picture)
{
  const double ph = picture.bounds().h;
  const int count = picture.count();
  if (!(std::isfinite(area_h) && area_h > 0 && std::isfinite(ph) && ph > 0 && count >= 1)) return 1;
  const double n = std::floor(area_h / (count * ph * 5));
  return n < 1 ? 1 : n > Layer::MaxRandom ? Layer::MaxRandom : static_cast<int>(n);
}

// One coordinate of a picture of size `picture` inside an area of size `area` centred on 0.
double fit_axis(double pos, double area, double picture)
{
  if (!(area > picture)) return 0;
  const double before = pos;
  if (before - picture / 2 < -area / 2) pos = -area / 2 + picture / 2;
  if (before + picture / 2 > area / 2) pos = area / 2 - picture / 2;
  return pos;
}

// A picture position taking part in the overlap pass.
struct Item {
  Item(gx::Point2* pos, const gx::Point2& size, bool random) : pos(pos), size(size), random(random)
  {
    place();
  }
  void move(const gx::Point2& d)
  {
    *pos += d;
    place();
  }

  gx::Point2* pos;
  gx::Point2 size;
  bool random;
  // The picture grown by 0.5 mm on every side, kept with the position: the pass compares
  // every pair.
  gx::Rect rect;

 private:
  void place()
  {
    rect = {pos->x - size.x / 2 - 0.5, pos->y - size.y / 2 - 0.5, size.x + 1, size.y + 1};
  }
};

// Moves the item out of r towards the side where it mostly lies.
void push_out(Item& item, const gx::Rect& r)
{
  const gx::Rect& i = item.rect;
  double dx = 0;
  if (r.x > i.x && r.x + r.w / 2 > i.x + i.w / 2)
    dx = i.x + i.w > r.x + r.w ? r.x + r.w - i.x : r.x - (i.x + i.w);
  else if (i.x + i.w > r.x + r.w && i.x + i.w / 2 < r.x + r.w / 2)
    dx = r.x + r.w - i.x;
  double dy = 0;
  if (i.y + i.h > r.y + r.h && r.y + r.h / 2 < i.y + i.h / 2)
    dy = r.y + r.h - i.y;
  else if (i.y < r.y && r.y + r.h / 2 > i.y + i.h / 2)
    dy = r.y - (i.y + i.h);
  item.move({dx, dy});
}

// How far an edge of [lo, lo + size] must move to come onto c when c lies strictly inside:
// the edge nearer to c; 0 when c is outside or at the centre.
double away(double lo, double size, double c)
{
  const double mid = lo + size / 2;
  if (mid < c && c < lo + size) return c - (lo + size);
  if (lo < c && c < mid) return c - lo;
  return 0;
}

// Moves the item so that its edge nearer to c comes to lie on c.
void push_away(Item& item, const gx::Point2& c)
{
  const gx::Rect& i = item.rect;
  item.move({away(i.x, i.w, c.x), away(i.y, i.h, c.y)});
}

// One pass over the items in order: each resolves its first overlap with another item, pairs
// of pictures that are both movable excepted.
void separate(std::vector<Item>& items)
{
  if (items.size() < 2) return;
  for (Item& a : items) {
    const gx::Rect ra = a.rect;
    Item* b = nullptr;
    for (Item& other : items) {
      if (&other == &a || (!a.random && !other.random)) continue;
      if (ra.is_inside_of(other.rect, false)) {
        b = &other;
        break;
      }
    }
    if (!b) continue;
    if (!a.random) {
      push_out(*b, ra);
    } else if (b->random) {
      const gx::Point2 c = gx::Point2::lerp(*a.pos, *b->pos, 0.5);
      push_away(a, c);
      push_away(*b, c);
    } else {
      push_out(a, b->rect);
    }
  }
}

}  // namespace

// --- Layout, Layer -----------------------------------------------------------------------------

void Layout::append(const Layout& other)
{
  // Room first, so that appending a layout to itself reads valid positions.
  const std::size_t n = other.size();
  reserve(size() + n);
  for (std::size_t i = 0; i < n; ++i) push_back(other[i]);
}

const std::wstring& Layer::code() const
{
  return m_glyph ? m_glyph->code() : m_name;
}

const ImageGlyph* Layer::free_picture() const
{
  const auto* picture = dynamic_cast<const ImageGlyph*>(m_glyph);
  return picture && picture->free_placed() ? picture : nullptr;
}

bool Layer::movable() const
{
  return free_picture() != nullptr;
}

bool Layer::less(const Layer& other) const
{
  return m_glyph && other.m_glyph && m_glyph->level() < other.m_glyph->level();
}

void Layer::spread(const gx::Rect& area)
{
  const ImageGlyph* picture = free_picture();
  if (!picture) {
    clear();
    return;
  }
  const double w = finite_or_zero(area.w);
  const double h = finite_or_zero(area.h);
  if (picture->style() == ImageGlyph::Style::movable) {
    if (!empty()) return;
    const double y = uniform(-h / 3, h / 3);
    push_back({uniform(-w / 3, w / 3), y});
    return;
  }
  const int n = random_count(area.h, *picture);
  if (size() == static_cast<std::size_t>(n)) return;
  clear();
  const double step = h / n;
  for (int i = 0; i < n; ++i) {
    const double y = -h / 2 + (i + 0.5) * step + uniform(-step / 3, step / 3);
    push_back({uniform(-w / 3, w / 3), y});
  }
}

void Layer::fit(const gx::Rect& area)
{
  const ImageGlyph* picture = free_picture();
  if (!picture || m_cut) return;
  if (empty()) push_back({0, 0});
  const gx::Rect& b = picture->bounds();
  for (gx::Point2& p : *this) {
    p.x = fit_axis(p.x, area.w, b.w);
    p.y = fit_axis(p.y, area.h, b.h);
  }
}

// --- Layers ------------------------------------------------------------------------------------

Layers::Layers(const Layers& other)
    : m_layers(other.m_layers), m_tile_size(other.m_tile_size), m_area(other.m_area)
{
  for (Layer& layer : m_layers) layer.m_glyph = nullptr;
}

Layers& Layers::operator=(const Layers& other)
{
  if (&other != this) {
    Layers copy(other);
    std::swap(m_layers, copy.m_layers);
    m_tile_size = copy.m_tile_size;
    m_area = copy.m_area;
  }
  return *this;
}

Layers::iterator Layers::find(const std::wstring& name)
{
  return std::find_if(m_layers.begin(), m_layers.end(),
                      [&](const Layer& l) { return io::Str::equal_nocase(l.m_name, name); });
}

Layers::const_iterator Layers::find(const std::wstring& name) const
{
  return const_cast<Layers*>(this)->find(name);
}

void Layers::append(const Layer& layer)
{
  const auto namesake = find(layer.m_name);
  if (namesake != end()) {
    namesake->Layout::append(layer);
    return;
  }
  m_layers.push_back(layer);
  m_layers.back().m_glyph = nullptr;
}

void Layers::append(const Layers& other)
{
  for (const Layer& layer : other.m_layers)
    if (find(layer.m_name) == end()) append(layer);
}

void Layers::remove(const std::wstring& name)
{
  const auto it = find(name);
  if (it != end()) m_layers.erase(it);
}

void Layers::rename(const std::wstring& old_name, const std::wstring& new_name)
{
  // Every layer of the old name goes (letter case ignored), merged into one layer of the new
  // name, so that an interval never holds two layers of one glyph.
  auto target = std::find_if(m_layers.begin(), m_layers.end(), [&](const Layer& l) {
    return io::Str::equal_nocase(l.m_name, new_name) && !io::Str::equal_nocase(l.m_name, old_name);
  });
  for (auto it = m_layers.begin(); it != m_layers.end();) {
    if (!io::Str::equal_nocase(it->m_name, old_name) || (target != end() && it == target)) {
      ++it;
      continue;
    }
    if (target == end()) {
      it->m_name = new_name;
      target = it;
      ++it;
      continue;
    }
    target->Layout::append(*it);
    const auto index = target - m_layers.begin();
    const bool before = it < target;
    it = m_layers.erase(it);
    target = m_layers.begin() + (before ? index - 1 : index);
  }
}

void Layers::update(const Rock& catalogue, const gx::Rect& area)
{
  m_area = area;
  m_tile_size = {1.0, 1.0};
  // Every layer left without a name is dropped, not only the first.
  m_layers.erase(std::remove_if(m_layers.begin(), m_layers.end(),
                                [](const Layer& l) { return l.m_name.empty(); }),
                 m_layers.end());
  for (Layer& layer : m_layers) {
    layer.m_glyph = catalogue.find_glyph(layer.m_name);
    if (!layer.m_glyph) continue;
    layer.m_name = layer.m_glyph->name();
    layer.fit(area);
    const gx::Point2 cell = layer.m_glyph->tile_size();
    // A size that is no number (a picture of no extent) leaves the cell as it is.
    if (std::isfinite(cell.x)) m_tile_size.x = std::max(m_tile_size.x, cell.x);
    if (std::isfinite(cell.y)) m_tile_size.y = std::max(m_tile_size.y, cell.y);
  }
}

void Layers::fit()
{
  for (Layer& layer : m_layers) layer.fit(m_area);
}

void Layers::spread()
{
  std::vector<Item> items;
  for (Layer& layer : m_layers) {
    layer.spread(m_area);
    const auto* picture = dynamic_cast<const ImageGlyph*>(layer.m_glyph);
    if (!picture) continue;
    const gx::Point2 size(picture->bounds().w, picture->bounds().h);
    const bool random = picture->style() == ImageGlyph::Style::random;
    for (gx::Point2& pos : layer) items.emplace_back(&pos, size, random);
  }
  separate(items);
}

}  // namespace krb::rock
