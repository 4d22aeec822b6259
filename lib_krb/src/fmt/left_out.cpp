#include <krb/fmt/left_out.h>

#include <cmath>
#include <limits>
#include <utility>

#include <io/encoding.h>
#include <io/str.h>
#include <io/translator.h>

namespace krb::fmt {

namespace {

thread_local LeftOut* g_innermost = nullptr;

}  // namespace

LeftOut::LeftOut() : m_outer(g_innermost)
{
  g_innermost = this;
}

LeftOut::~LeftOut()
{
  g_innermost = m_outer;
}

void LeftOut::add(std::wstring line)
{
  if (g_innermost) g_innermost->m_lines.push_back(std::move(line));
}

bool LeftOut::unreadable(std::string_view text)
{
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return false;
  return std::isnan(io::Str::to_double(text, std::numeric_limits<double>::quiet_NaN()));
}

void LeftOut::add_unreadable(const pugi::xml_node& node, std::initializer_list<const char*> names)
{
  for (const char* name : names) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute || !unreadable(attribute.value())) continue;
    add(io::Str::format(io::Translator::tr("'%s' of %s is not a number: '%s'"), name, place(node),
                        attribute.value()));
    return;
  }
}

std::wstring LeftOut::place(const pugi::xml_node& node)
{
  std::wstring place;
  for (pugi::xml_node n = node; n.type() == pugi::node_element; n = n.parent()) {
    std::wstring step = io::Encoding::utf8_to_wide(n.name());
    int position = 0, count = 0;
    for (pugi::xml_node sibling = n.parent().child(n.name()); sibling;
         sibling = sibling.next_sibling(n.name())) {
      ++count;
      if (sibling == n) position = count;
    }
    if (count > 1) step += L"[" + std::to_wstring(position) + L"]";
    place = place.empty() ? step : step + L"/" + place;
  }
  return place;
}

}  // namespace krb::fmt
