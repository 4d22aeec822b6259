#include <krb/rock/rock.h>

#include <algorithm>

#include <io/error.h>
#include <io/str.h>
#include <io/translator.h>

namespace krb::rock {

namespace {

// The first item whose name equals name without regard to case; null for the empty name.
template <class Items>
auto find_named(Items& items, const std::wstring& name) -> decltype(&*items.begin())
{
  if (name.empty()) return nullptr;
  for (auto& item : items)
    if (io::Str::equal_nocase(item.name(), name)) return &item;
  return nullptr;
}

}  // namespace

// --- Glyph -------------------------------------------------------------------------------------

Glyph::Glyph(const std::wstring& name) : m_name(name) {}

Glyph::Glyph(const Glyph& other)
    : m_name(other.m_name), m_code(other.m_code), m_legend(other.m_legend)
{
}

Glyph::~Glyph() = default;

// --- Group -------------------------------------------------------------------------------------

Group::Group(Rock& rock, const std::wstring& name) : m_rock(rock), m_name(name), m_glyphs(this) {}

Group::Group(Rock& rock, const Group& other) : Group(rock, other.m_name)
{
  for (const Glyph& g : other) {
    std::unique_ptr<Glyph> copy(g.clone());
    insert(copy, nullptr);
  }
}

Glyph* Group::find(const std::wstring& name)
{
  return find_named(m_glyphs, name);
}

const Glyph* Group::find(const std::wstring& name) const
{
  return find_named(m_glyphs, name);
}

Glyph& Group::insert(std::unique_ptr<Glyph>& glyph, const Glyph* before)
{
  // This group is not yet in the catalogue while a copy fills it, so it is searched itself too.
  const std::wstring& name = glyph->name();
  if (m_rock.find_glyph(name) || find(name))
    throw io::Error(io::Translator::tr("Glyph '%s' already exists"), name);
  return m_glyphs.insert(m_glyphs.find(before), std::move(glyph));
}

// --- Rock --------------------------------------------------------------------------------------

Rock::~Rock() = default;

Group& Rock::insert(const std::wstring& name)
{
  if (find_group(name)) throw io::Error(io::Translator::tr("Group '%s' already exists"), name);
  m_groups.push_back(std::make_unique<Group>(*this, name));
  return *m_groups.back();
}

Group* Rock::find_group(const std::wstring& name)
{
  return const_cast<Group*>(static_cast<const Rock*>(this)->find_group(name));
}

const Group* Rock::find_group(const std::wstring& name) const
{
  if (name.empty()) return nullptr;
  for (const auto& group : m_groups)
    if (io::Str::equal_nocase(group->name(), name)) return group.get();
  return nullptr;
}

Glyph* Rock::find_glyph(const std::wstring& name)
{
  return const_cast<Glyph*>(static_cast<const Rock*>(this)->find_glyph(name));
}

const Glyph* Rock::find_glyph(const std::wstring& name) const
{
  for (const auto& group : m_groups)
    if (const Glyph* g = group->find(name)) return g;
  return nullptr;
}

void Rock::assign(const Rock& other)
{
  if (&other == this) return;
  m_groups.clear();
  for (const auto& group : other.m_groups)
    m_groups.push_back(std::make_unique<Group>(*this, *group));
}

}  // namespace krb::rock
