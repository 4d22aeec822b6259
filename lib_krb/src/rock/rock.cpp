/*
 * Holds the catalogue of rock glyphs: a Rock owns its groups, and each group owns its glyphs. One
 * index, keyed by name without regard to case, spans all groups, so a glyph name is unique in the
 * whole catalogue and found without a scan. The index stores plain pointers, so each insertion,
 * replacement, removal or renaming must update it together with the lists. A glyph outside any
 * group has no catalogue and changes its name directly.
 */
#include <krb/rock/rock.h>

#include <cassert>

#include <io/error.h>
#include <io/str.h>
#include <io/translator.h>

#include <krb/gui/render_glyph.h>

namespace krb::rock {

namespace {

// The first item whose name (or code) equals text without regard to case; null for the
// empty text.
template <class Items, class Key>
auto find_by(Items& items, const std::wstring& text, Key key) -> decltype(&*items.begin())
{
  if (text.empty()) return nullptr;
  for (auto& item : items)
    if (io::Str::equal_nocase(key(item), text)) return &item;
  return nullptr;
}

const std::wstring& name_of(const Glyph& g)
{
  return g.name();
}

const std::wstring& code_of(const Glyph& g)
{
  return g.code();
}

[[noreturn]] void glyph_exists(const std::wstring& name)
{
  throw io::Error(io::Translator::tr("Glyph '%s' already exists"), name);
}

[[noreturn]] void glyph_not_found(const Glyph& glyph)
{
  throw io::Error(io::Translator::tr("Glyph '%s' not found"), glyph.name());
}

}  // namespace

// --- Glyph -------------------------------------------------------------------------------------

Glyph::Glyph(const std::wstring& name) : m_name(name) {}

// The group is not copied: a clone joins a catalogue only through a group's insert or replace.
Glyph::Glyph(const Glyph& other)
    : m_name(other.m_name), m_code(other.m_code), m_legend(other.m_legend)
{
}

Glyph::~Glyph() = default;

Glyph& Glyph::operator=(const Glyph& other)
{
  if (&other == this) return *this;
  // A name copied past the check would leave two glyphs of one name, and every later copy of
  // the catalogue (each undo step) would fail.
  check_free(other.m_name);
  // Inside a catalogue the index entry must move with the name; assigning m_name alone would leave
  // the glyph listed under its old key.
  if (Rock* catalogue = rock())
    catalogue->rename(*this, other.m_name);
  else
    m_name = other.m_name;
  m_code = other.m_code;
  m_legend = other.m_legend;
  return *this;
}

void Glyph::check_free(const std::wstring& name) const
{
  const Rock* catalogue = rock();
  const Glyph* holder = catalogue ? catalogue->find_glyph(name) : nullptr;
  // The glyph itself may hold the name, which lets "clay" be renamed to "Clay".
  if (holder && holder != this) glyph_exists(name);
}

void Glyph::set_name(const std::wstring& name)
{
  if (name.empty()) throw io::Error(io::Translator::tr("Name can't be empty"));
  check_free(name);
  if (Rock* catalogue = rock())
    catalogue->rename(*this, name);
  else
    m_name = name;
}

std::wstring Glyph::group_name() const
{
  return m_group ? m_group->name() : std::wstring();
}

Rock* Glyph::rock()
{
  return m_group ? &m_group->rock() : nullptr;
}

const Rock* Glyph::rock() const
{
  return m_group ? &m_group->rock() : nullptr;
}

void Glyph::render(gx::gui::Graphics& g, const gx::Rect& area) const
{
  // Clipped to the area's corners, so a fill glyph fills the area.
  gui::RenderGlyph(g, area, true).paint(*this, nullptr);
}

void Glyph::render_stretch(gx::gui::Graphics& g, const gx::Rect& area) const
{
  gui::StretchRenderGlyph stretch(g, area);
  accept(stretch);
}

// --- Group -------------------------------------------------------------------------------------

Group::Group(Rock& rock, const std::wstring& name) : m_rock(rock), m_name(name), m_glyphs(this) {}

// Delegating first makes the group a complete object, so if a clone or an insertion throws below,
// the destructor runs and takes the glyphs already copied out of the index.
Group::Group(Rock& rock, const Group& other) : Group(rock, other.m_name)
{
  m_expanded = other.m_expanded;
  for (const Glyph& g : other) {
    std::unique_ptr<Glyph> copy(g.clone());
    // A null position means the end, which keeps the order of the source group.
    insert(copy, nullptr);
  }
}

Group::~Group()
{
  // The glyphs still exist here; once they are destroyed, their index entries would dangle. The
  // catalogue's index must therefore outlive its groups.
  for (const Glyph& glyph : m_glyphs) m_rock.unindex(glyph);
}

void Group::set_name(const std::wstring& name)
{
  const Group* holder = m_rock.find_group(name);
  if (holder && holder != this)
    throw io::Error(io::Translator::tr("Group '%s' already exists"), name);
  m_name = name;
}

Glyph* Group::find(const std::wstring& name)
{
  return find_by(m_glyphs, name, name_of);
}

const Glyph* Group::find(const std::wstring& name) const
{
  return find_by(m_glyphs, name, name_of);
}

const Glyph* Group::find_code(const std::wstring& code) const
{
  return find_by(m_glyphs, code, code_of);
}

Group::iterator Group::find_iter(const Glyph* glyph)
{
  return m_glyphs.find(glyph);
}

Group::iterator Group::find_iter(const std::wstring& name)
{
  return m_glyphs.find(find(name));
}

// The pointer is taken by reference and moved from only after the name check, so when the name is
// taken the caller still owns the glyph.
Glyph& Group::insert(std::unique_ptr<Glyph>& glyph, const Glyph* before)
{
  assert(glyph);
  // The index holds this group's glyphs also while a copy fills it, before the catalogue
  // lists the group.
  const std::wstring& name = glyph->name();
  if (m_rock.find_glyph(name)) glyph_exists(name);
  Glyph& taken = m_glyphs.insert(find_iter(before), std::move(glyph));
  m_rock.index(taken);
  return taken;
}

Glyph& Group::replace(std::unique_ptr<Glyph>& glyph)
{
  assert(glyph);
  // Another group's glyph of that name would make the catalogue hold the name twice.
  const Glyph* holder = m_rock.find_glyph(glyph->name());
  if (holder && holder->group() != this) glyph_exists(glyph->name());
  // Only a namesake in this group is replaced, in its own place; without one the glyph goes to the
  // end. An unnamed glyph matches nothing and is also appended.
  const auto pos = find_iter(glyph->name());
  if (pos == end()) {
    Glyph& taken = m_glyphs.append(std::move(glyph));
    m_rock.index(taken);
    return taken;
  }
  // Kept as a number because the insertion may invalidate iterators. If the old glyph stood at 2,
  // the new one takes 2 and the old one moves to 3, which is index + 1.
  const auto index = pos - begin();
  Glyph& taken = m_glyphs.insert(pos, std::move(glyph));
  m_rock.unindex(*(begin() + index + 1));
  m_glyphs.remove(begin() + index + 1);
  m_rock.index(taken);
  return taken;
}

void Group::remove(Glyph& glyph)
{
  const auto pos = find_iter(&glyph);
  if (pos == end()) glyph_not_found(glyph);
  // Has to precede the removal, since unindex reads the glyph's name.
  m_rock.unindex(glyph);
  m_glyphs.remove(pos);
}

// --- Rock --------------------------------------------------------------------------------------

Rock::~Rock() = default;

Group& Rock::insert(const std::wstring& name)
{
  if (find_group(name)) throw io::Error(io::Translator::tr("Group '%s' already exists"), name);
  m_groups.push_back(std::make_unique<Group>(*this, name));
  return *m_groups.back();
}

Rock::Groups::iterator Rock::position(const Group* group)
{
  auto it = m_groups.begin();
  while (it != m_groups.end() && it->get() != group) ++it;
  return it;
}

Rock::iterator Rock::find_iter(const Group* group)
{
  return group ? position(group) : m_groups.end();
}

void Rock::remove(Group& group)
{
  const auto pos = position(&group);
  if (pos == m_groups.end())
    throw io::Error(io::Translator::tr("Group '%s' not found"), group.name());
  // Destroys the group, whose destructor clears its glyphs from the index; the caller's reference
  // is dead afterwards.
  m_groups.erase(pos);
}

void Rock::remove(Glyph& glyph)
{
  Group* group = glyph.group();
  // A glyph from another catalogue counts as not found, so its own catalogue stays untouched.
  if (!group || &group->rock() != this) glyph_not_found(glyph);
  group->remove(glyph);
}

void Rock::move(Group& group, const Group* before)
{
  const auto pos = position(&group);
  if (pos == m_groups.end()) return;
  // Only the owning pointer moves; the Group keeps its address, so references to it remain valid.
  std::unique_ptr<Group> taken = std::move(*pos);
  m_groups.erase(pos);
  // Searched in the shortened list: the group itself, null or a stranger put it last.
  m_groups.insert(position(before), std::move(taken));
}

Group* Rock::find_group(const std::wstring& name)
{
  return const_cast<Group*>(static_cast<const Rock*>(this)->find_group(name));
}

const Group* Rock::find_group(const std::wstring& name) const
{
  return find_by(*this, name, [](const Group& g) -> const std::wstring& { return g.name(); });
}

Glyph* Rock::find_glyph(const std::wstring& name)
{
  return const_cast<Glyph*>(static_cast<const Rock*>(this)->find_glyph(name));
}

const Glyph* Rock::find_glyph(const std::wstring& name) const
{
  // Unnamed glyphs are not indexed, so the empty name gives null.
  const auto found = m_glyph_index.find(name);
  return found == m_glyph_index.end() ? nullptr : found->second;
}

// Must agree with NameEqual: names equal there have to hash alike, or a lookup of "CLAY" could
// miss "Clay".
std::size_t Rock::NameHash::operator()(const std::wstring& name) const
{
  // FNV-1a over the letters as lower case.
  std::size_t hash = 14695981039346656037ull;
  for (const wchar_t c : name) {
    hash ^= std::size_t(io::Str::to_lower(c));
    hash *= 1099511628211ull;
  }
  return hash;
}

bool Rock::NameEqual::operator()(const std::wstring& a, const std::wstring& b) const
{
  return io::Str::equal_nocase(a, b);
}

void Rock::index(Glyph& glyph)
{
  if (glyph.name().empty()) return;
  m_glyph_index.insert_or_assign(glyph.name(), &glyph);
}

void Rock::unindex(const Glyph& glyph)
{
  const auto found = m_glyph_index.find(glyph.name());
  // The pointer is compared too, so that a glyph outside the index cannot remove the entry of a
  // namesake.
  if (found != m_glyph_index.end() && found->second == &glyph) m_glyph_index.erase(found);
}

// Expects a name that no other glyph holds; both callers run check_free first. Were the key taken,
// the final insert would refuse the entry and the glyph could no longer be found by name.
void Rock::rename(Glyph& glyph, const std::wstring& name)
{
  // The copies are made before anything changes; the glyph's entry moves to its new key
  // without being made again.
  std::wstring key = name;
  std::wstring held = name;
  // Looked up before the name changes, because the entry is still under the old key.
  const auto found = m_glyph_index.find(glyph.name());
  auto entry = found != m_glyph_index.end() && found->second == &glyph
                   ? m_glyph_index.extract(found)
                   : decltype(m_glyph_index)::node_type();
  glyph.m_name = std::move(held);
  // Leaving here drops the extracted entry, keeping unnamed glyphs out of the index.
  if (name.empty()) return;
  // The glyph had no entry to move, for instance because it was unnamed until now.
  if (entry.empty()) {
    index(glyph);
    return;
  }
  entry.key() = std::move(key);
  m_glyph_index.insert(std::move(entry));
}

const Glyph* Rock::find_code(const std::wstring& code) const
{
  // Codes have no index and may repeat; the first match in group order wins.
  for (const Group& group : *this)
    if (const Glyph* g = group.find_code(code)) return g;
  return nullptr;
}

std::wstring Rock::unique_name(const std::wstring& name) const
{
  constexpr int Tries = 100;
  std::wstring candidate = name;
  // A free name comes back unchanged. Otherwise each round derives the next candidate from the
  // last one, and the error follows after 100 taken names.
  for (int i = 0; i < Tries; ++i) {
    if (!find_glyph(candidate)) return candidate;
    candidate = io::Str::unique_name(candidate);
  }
  throw io::Error(io::Translator::tr("Can't create unique name for '%s'"), name);
}

void Rock::assign(const Rock& other)
{
  if (&other == this) return;
  // The old groups go first, taking their names out of the index; otherwise copying a glyph with
  // the same name would throw. Pointers to the old groups and glyphs end here. If a copy throws,
  // the groups copied so far remain.
  m_groups.clear();
  for (const Group& group : other) m_groups.push_back(std::make_unique<Group>(*this, group));
}

}  // namespace krb::rock
