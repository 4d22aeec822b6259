#pragma once
// The rock catalogue that every document carries: named groups of named glyphs. Blocks never
// own glyphs; they name them and look the name up in their document's catalogue at layout.
// Names compare without regard to letter case, and look-ups return the first match in
// catalogue order (groups in order, glyphs in order); an empty name never matches.
//
// Failures are io::Error with translated messages.

#include <memory>
#include <string>
#include <vector>

#include <krb/detail/ptr_vector.h>

namespace krb::rock {

class Group;
class Rock;

// The part of a glyph that the catalogue manages (abstract; the kinds add the picture).
class Glyph {
 public:
  // Empty code, listed in legends, in no group.
  explicit Glyph(const std::wstring& name);
  Glyph& operator=(const Glyph&) = delete;
  virtual ~Glyph();

  // A copy of the same kind, in no group; owned by the caller.
  virtual Glyph* clone() const = 0;

  const std::wstring& name() const { return m_name; }
  // The rock code by which imported tables find the glyph; need not be unique.
  const std::wstring& code() const { return m_code; }
  void set_code(const std::wstring& code) { m_code = code; }
  // Whether rock legends list the glyph.
  bool legend() const { return m_legend; }
  void set_legend(bool legend) { m_legend = legend; }
  // Null until a group takes the glyph.
  Group* group() const { return m_group; }

 protected:
  // Name, code and legend flag; the copy is in no group.
  Glyph(const Glyph& other);

 private:
  friend class PtrVector<Glyph, Group>;
  void set_parent(Group* group) { m_group = group; }

  Group* m_group = nullptr;
  std::wstring m_name;
  std::wstring m_code;
  bool m_legend = true;
};

class Group {
 public:
  using iterator = PtrVector<Glyph, Group>::iterator;
  using const_iterator = PtrVector<Glyph, Group>::const_iterator;

  Group(Rock& rock, const std::wstring& name);
  // A copy into rock: the name and a clone of every glyph, inserted with the name check.
  Group(Rock& rock, const Group& other);
  Group(const Group&) = delete;
  Group& operator=(const Group&) = delete;

  Rock& rock() const { return m_rock; }
  const std::wstring& name() const { return m_name; }

  const_iterator begin() const { return m_glyphs.begin(); }
  const_iterator end() const { return m_glyphs.end(); }
  std::size_t count() const { return m_glyphs.count(); }

  // The first glyph of this group with that name, or null.
  Glyph* find(const std::wstring& name);
  const Glyph* find(const std::wstring& name) const;

  // Adds the glyph before `before`, or at the end when `before` is not in this group, taking
  // it out of `glyph`. "Glyph '%s' already exists" when the catalogue holds a glyph of that
  // name: `glyph` then still holds it. Precondition: glyph is not null.
  Glyph& insert(std::unique_ptr<Glyph>& glyph, const Glyph* before);

 private:
  Rock& m_rock;
  std::wstring m_name;
  PtrVector<Glyph, Group> m_glyphs;
};

class Rock {
 public:
  Rock() = default;
  Rock(const Rock&) = delete;
  Rock& operator=(const Rock&) = delete;
  ~Rock();

  std::size_t count() const { return m_groups.size(); }
  Group& operator[](std::size_t index) { return *m_groups[index]; }
  const Group& operator[](std::size_t index) const { return *m_groups[index]; }

  // Appends a new empty group. "Group '%s' already exists" when a group has that name; any
  // number of groups may have the empty name.
  Group& insert(const std::wstring& name);

  Group* find_group(const std::wstring& name);
  const Group* find_group(const std::wstring& name) const;
  Glyph* find_glyph(const std::wstring& name);
  const Glyph* find_glyph(const std::wstring& name) const;

  // Makes this catalogue a deep copy of other (groups and glyphs cloned). "Glyph '%s' already
  // exists" when other holds two glyphs whose names differ only in letter case; the groups
  // copied before the failing one stay. Assigning a catalogue to itself changes nothing.
  void assign(const Rock& other);

 private:
  std::vector<std::unique_ptr<Group>> m_groups;
};

}  // namespace krb::rock
