#pragma once
// The rock catalogue that every document carries: named groups of named glyphs. Blocks never
// own glyphs; they name them and look the name up in their document's catalogue at layout.
// Names compare without regard to letter case, and look-ups return the first match in
// catalogue order (groups in order, glyphs in order); an empty name or code never matches.
//
// Glyph names are unique in a catalogue (letter case ignored) across all groups; group names
// are unique too, except that any number of groups may have the empty name.
//
// Failures are io::Error with translated messages; each leaves the catalogue as it was.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/iterator/indirect_iterator.hpp>

#include <gx/core/geometry.h>
#include <krb/detail/ptr_vector.h>

namespace gx::gui {
class Graphics;
}

namespace krb::rock {

class ConstVisitor;
class Group;
class Rock;

// The part of a glyph that the catalogue manages (abstract; the kinds in <krb/rock/glyph.h>
// add the picture).
class Glyph {
 public:
  // Empty code, listed in legends, in no group.
  explicit Glyph(const std::wstring& name);
  virtual ~Glyph();

  // Calls the visitor's operation of the glyph's kind.
  virtual void accept(ConstVisitor& v) const = 0;
  // A copy of the same kind with deep copies of its picture, in no group; owned by the caller.
  virtual Glyph* clone() const = 0;
  // Drawing order of the rocks of one interval: lower levels lie under higher ones.
  virtual int level() const = 0;
  // The smallest pattern cell (width, height) in mm.
  virtual gx::Point2 tile_size() const = 0;

  // The pattern over the area, tiled by the glyph's placement and clipped to the area.
  void render(gx::gui::Graphics& g, const gx::Rect& area) const;
  // One copy fitted into the area (fill and hatch as render).
  void render_stretch(gx::gui::Graphics& g, const gx::Rect& area) const;

  const std::wstring& name() const { return m_name; }
  // "Name can't be empty"; "Glyph '%s' already exists" when another glyph of the catalogue
  // has the name (a change of letter case only is allowed). A glyph in no group takes any
  // name that is not empty.
  void set_name(const std::wstring& name);
  // The rock code by which imported tables find the glyph; need not be unique.
  const std::wstring& code() const { return m_code; }
  void set_code(const std::wstring& code) { m_code = code; }
  // Whether rock legends list the glyph.
  bool legend() const { return m_legend; }
  void set_legend(bool legend) { m_legend = legend; }
  // Null until a group takes the glyph.
  Group* group() const { return m_group; }
  // The group's name; empty in no group.
  std::wstring group_name() const;
  // The catalogue of the glyph's group; null in no group.
  Rock* rock();
  const Rock* rock() const;

 protected:
  // Name, code and legend flag; the copy is in no group.
  Glyph(const Glyph& other);
  // Name, code and legend flag; the group stays. "Glyph '%s' already exists", with nothing
  // changed, when another glyph of this glyph's catalogue has the other's name.
  Glyph& operator=(const Glyph& other);

 private:
  friend class PtrVector<Glyph, Group>;
  friend class Rock;  // renames a glyph with its index entry
  void set_parent(Group* group) { m_group = group; }
  // Throws when another glyph of the catalogue holds name.
  void check_free(const std::wstring& name) const;

  Group* m_group = nullptr;
  std::wstring m_name;
  std::wstring m_code;
  bool m_legend = true;
};

class Group {
 public:
  using iterator = PtrVector<Glyph, Group>::iterator;
  using const_iterator = PtrVector<Glyph, Group>::const_iterator;

  // Empty and expanded.
  Group(Rock& rock, const std::wstring& name);
  // A copy into rock: the name, the expanded flag and a clone of every glyph, inserted with
  // the name check.
  Group(Rock& rock, const Group& other);
  Group(const Group&) = delete;
  Group& operator=(const Group&) = delete;
  ~Group();

  Rock& rock() const { return m_rock; }
  const std::wstring& name() const { return m_name; }
  // "Group '%s' already exists" when another group has the name; the empty name is never
  // taken.
  void set_name(const std::wstring& name);
  // Whether the glyph library shows the group open; never stored in files.
  bool expanded() const { return m_expanded; }
  void set_expanded(bool expanded) { m_expanded = expanded; }

  iterator begin() { return m_glyphs.begin(); }
  iterator end() { return m_glyphs.end(); }
  const_iterator begin() const { return m_glyphs.begin(); }
  const_iterator end() const { return m_glyphs.end(); }
  std::size_t count() const { return m_glyphs.count(); }

  // The first glyph of this group with that name (or code), or null.
  Glyph* find(const std::wstring& name);
  const Glyph* find(const std::wstring& name) const;
  const Glyph* find_code(const std::wstring& code) const;
  // The position of that very glyph (or of the first of that name); end() when none.
  iterator find_iter(const Glyph* glyph);
  iterator find_iter(const std::wstring& name);

  // Adds the glyph before `before`, or at the end when `before` is not in this group, taking
  // it out of `glyph`. "Glyph '%s' already exists" when the catalogue holds a glyph of that
  // name: `glyph` then still holds it. Precondition: glyph is not null.
  Glyph& insert(std::unique_ptr<Glyph>& glyph, const Glyph* before);
  // Puts the glyph in the place of this group's glyph of the same name (deleting that one),
  // or at the end when there is none, taking it out of `glyph`. "Glyph '%s' already exists"
  // when another group holds a glyph of that name: `glyph` then still holds it.
  // Precondition: glyph is not null.
  Glyph& replace(std::unique_ptr<Glyph>& glyph);
  // Deletes that very glyph. "Glyph '%s' not found" when this group does not hold it.
  void remove(Glyph& glyph);

 private:
  Rock& m_rock;
  std::wstring m_name;
  bool m_expanded = true;
  PtrVector<Glyph, Group> m_glyphs;
};

class Rock {
  using Groups = std::vector<std::unique_ptr<Group>>;

 public:
  using iterator = boost::indirect_iterator<Groups::iterator>;
  using const_iterator = boost::indirect_iterator<Groups::const_iterator>;

  Rock() = default;
  Rock(const Rock&) = delete;
  Rock& operator=(const Rock&) = delete;
  ~Rock();

  std::size_t count() const { return m_groups.size(); }
  Group& operator[](std::size_t index) { return *m_groups[index]; }
  const Group& operator[](std::size_t index) const { return *m_groups[index]; }
  iterator begin() { return m_groups.begin(); }
  iterator end() { return m_groups.end(); }
  const_iterator begin() const { return m_groups.begin(); }
  const_iterator end() const { return m_groups.end(); }

  // Appends a new empty group. "Group '%s' already exists" when a group has that name; any
  // number of groups may have the empty name.
  Group& insert(const std::wstring& name);
  // Deletes that very group with its glyphs; blocks naming them no longer find them.
  // "Group '%s' not found" when it is not in this catalogue.
  void remove(Group& group);
  // Deletes the glyph from its group. "Glyph '%s' not found" when it is in no group of this
  // catalogue.
  void remove(Glyph& glyph);
  // Puts the group just before `before`, or last when `before` is null, not in the catalogue
  // or the group itself. A group of another catalogue is left alone.
  void move(Group& group, const Group* before);

  Group* find_group(const std::wstring& name);
  const Group* find_group(const std::wstring& name) const;
  Glyph* find_glyph(const std::wstring& name);
  const Glyph* find_glyph(const std::wstring& name) const;
  const Glyph* find_code(const std::wstring& code) const;
  // The group's position; end() for null or a group of another catalogue.
  iterator find_iter(const Group* group);

  // name when no glyph has it, else the first free one of the names derived one from the
  // other (io::Str::unique_name); "Can't create unique name for '%s'" after 100 tries.
  std::wstring unique_name(const std::wstring& name) const;

  // Makes this catalogue a deep copy of other (groups and glyphs cloned). "Glyph '%s' already
  // exists" when other holds two glyphs whose names differ only in letter case; the groups
  // copied before the failing one stay. Assigning a catalogue to itself changes nothing.
  void assign(const Rock& other);

 private:
  friend class Glyph;
  friend class Group;

  // Names hashed and compared as find_glyph compares them: letter case ignored.
  struct NameHash {
    std::size_t operator()(const std::wstring& name) const;
  };
  struct NameEqual {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
  };

  Groups::iterator position(const Group* group);
  // The index follows every glyph its groups take, give up or rename; glyphs of the empty
  // name, which no look-up finds, stay out of it.
  void index(Glyph& glyph);
  void unindex(const Glyph& glyph);
  void rename(Glyph& glyph, const std::wstring& name);

  // Every named glyph of the groups by its name: a rock track looks up each layer's glyph.
  // Declared before the groups, so that it outlives them as they unindex their glyphs.
  std::unordered_map<std::wstring, Glyph*, NameHash, NameEqual> m_glyph_index;
  Groups m_groups;
};

}  // namespace krb::rock
