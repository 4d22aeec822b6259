#pragma once
// The rocks of one interval of a rock column, drawn over each other: each layer names a
// catalogue glyph and holds the positions of its pictures. Positions are offsets (mm) from
// the centre of the area the layer covers; the area itself is centred on the origin
// (x = -w / 2, y = -h / 2). Layer names are unique within their Layers (letter case
// ignored): adding or renaming onto a name present merges the positions instead.

#include <string>
#include <vector>

#include <gx/core/geometry.h>
#include <gx/core/lines.h>

namespace krb::rock {

class Glyph;
class ImageGlyph;
class Rock;

// Picture positions, in order.
class Layout : public gx::Points2 {
 public:
  using gx::Points2::Points2;

  // Appends every position of other, in order.
  void append(const Layout& other);
};

// One rock of an interval: its pictures' positions (the layout), its glyph's name, whether
// its pictures may be cut at the area's border, and the glyph bound to the name.
class Layer : public Layout {
 public:
  explicit Layer(const std::wstring& name, bool cut = false) : m_name(name), m_cut(cut) {}

  const std::wstring& name() const { return m_name; }
  // Set: the pictures are left where they are, even across the area's border.
  bool cut() const { return m_cut; }
  // The catalogue's glyph of that name, not owned; null until bound and when there is none.
  const Glyph* glyph() const { return m_glyph; }

  // The bound glyph's rock code; the name without a glyph.
  const std::wstring& code() const;
  // The bound glyph is a picture placed one by one (movable or random).
  bool movable() const;
  // Both are bound and this glyph's level is lower.
  bool less(const Layer& other) const;

  // New positions by the glyph's style: random pictures one per horizontal band (count and
  // position kept when their number is right), a movable picture one position when it has
  // none; every other glyph none.
  void spread(const gx::Rect& area);
  // Pulls the pictures of a movable or random layer that is not cut inside the area, or
  // centres them on an axis where the picture is larger than the area; a layer without
  // positions first gets (0, 0).
  void fit(const gx::Rect& area);

  // At most this many random pictures per layer: the overlap pass compares them in pairs.
  static constexpr int MaxRandom = 1000;

 private:
  friend class Layers;
  // The bound picture glyph when it is placed one by one; else null.
  const ImageGlyph* free_picture() const;

  std::wstring m_name;
  bool m_cut = false;
  const Glyph* m_glyph = nullptr;
};

class Layers {
 public:
  using iterator = std::vector<Layer>::iterator;
  using const_iterator = std::vector<Layer>::const_iterator;

  Layers() = default;
  // Everything but the glyph bindings, which the copy makes again at its next update: a copy
  // may outlive the catalogue of its source.
  Layers(const Layers& other);
  Layers& operator=(const Layers& other);

  iterator begin() { return m_layers.begin(); }
  iterator end() { return m_layers.end(); }
  const_iterator begin() const { return m_layers.begin(); }
  const_iterator end() const { return m_layers.end(); }
  std::size_t size() const { return m_layers.size(); }
  bool empty() const { return m_layers.empty(); }

  // The largest pattern cell of the bound glyphs (width, height), 1 x 1 mm at least.
  const gx::Point2& tile_size() const { return m_tile_size; }
  // The area of the last update.
  const gx::Rect& area() const { return m_area; }

  // The first layer of that name (letter case ignored), or end().
  iterator find(const std::wstring& name);
  const_iterator find(const std::wstring& name) const;
  // Adds the positions to the layer of that name, keeping its cut flag; without one, appends
  // an unbound copy.
  void append(const Layer& layer);
  // Appends the layers of other whose names are not here; the others are skipped whole.
  void append(const Layers& other);
  // Removes the first layer of that name; nothing without one.
  void remove(const std::wstring& name);
  // Removes that very layer of this list (by address); nothing for a layer of another list.
  void erase(const Layer* layer);
  // Gives the layers named old_name (letter case ignored) the new name; when another layer
  // already has the new name, or several carry the old one, the positions join one layer (as
  // append does) and the others are removed.
  void rename(const std::wstring& old_name, const std::wstring& new_name);

  // Stores the area, drops every layer with an empty name, binds every layer to the
  // catalogue's glyph of its name (taking the catalogue's spelling) and fits it, and records
  // the largest pattern cell. A layer without a glyph is left unbound with its positions.
  void update(const Rock& catalogue, const gx::Rect& area);
  // Layer::fit of every layer over the stored area.
  void fit();
  // Layer::spread of every layer over the stored area, then one pass over all pictures in
  // order: each pushes apart its first overlap (grown by 0.5 mm) with another picture, unless
  // neither of the two is random. Moved pictures are not tested again.
  void spread();

 private:
  std::vector<Layer> m_layers;
  gx::Point2 m_tile_size{1.0, 1.0};
  gx::Rect m_area{0, 0, 0, 0};
};

}  // namespace krb::rock
