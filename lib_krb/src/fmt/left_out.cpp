#include <krb/fmt/left_out.h>

#include <cmath>
#include <limits>
#include <utility>

#include <io/encoding.h>
#include <io/str.h>
#include <io/translator.h>

namespace krb::fmt {

namespace {

// A damaged text is shown up to this many characters.
constexpr std::size_t ShownCharacters = 40;

std::wstring shown(const char* text)
{
  std::wstring wide = io::Encoding::utf8_to_wide(text);
  if (wide.size() > ShownCharacters) wide = wide.substr(0, ShownCharacters) + L"\u2026";
  return wide;
}

}  // namespace

LeftOut::LeftOut() = default;

LeftOut::~LeftOut() = default;

std::vector<std::wstring> LeftOut::lines() const
{
  std::vector<std::wstring> lines;
  lines.reserve(m_parts.size() + 1);
  for (const Part& part : m_parts)
    lines.push_back(part.outcome.empty() ? part.line : part.line + L"; " + part.outcome);
  if (m_more > 0)
    lines.push_back(
        io::Str::format(io::Translator::tr("and %d more parts"), static_cast<long long>(m_more)));
  return lines;
}

void LeftOut::append(Part part)
{
  if (m_parts.size() < MaxNamed)
    m_parts.push_back(std::move(part));
  else
    ++m_more;
}

void LeftOut::add(std::wstring line)
{
  if (auto* left_out = dynamic_cast<LeftOut*>(innermost()))
    left_out->append({pugi::xml_node(), std::move(line), {}});
}

bool LeftOut::is_unreadable(std::string_view text)
{
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return false;
  return std::isnan(io::Str::to_double(text, std::numeric_limits<double>::quiet_NaN()));
}

void LeftOut::unreadable(const pugi::xml_node& node, const char* name, const char* text,
                         double fallback)
{
  if (m_parts.size() >= MaxNamed) {
    ++m_more;
    return;
  }
  std::wstring line = io::Str::format(io::Translator::tr("'%s' of %s is not a number: '%s'"),
                                      io::Encoding::utf8_to_wide(name), place(node), shown(text));
  std::wstring outcome = std::isnan(fallback)
                             ? io::Translator::tr("left empty")
                             : io::Str::format(io::Translator::tr("read as %s"),
                                               io::Str::from_double(fallback, -1, false));
  append({node, std::move(line), std::move(outcome)});
}

void LeftOut::element_left_out(const pugi::xml_node& node)
{
  // The element's numbers were told just before: they are the last parts.
  for (auto part = m_parts.rbegin(); part != m_parts.rend() && part->node == node; ++part)
    part->outcome = io::Translator::tr("its element left out");
}

void LeftOut::pass_on(const std::wstring& stream)
{
  auto* outer_left_out = dynamic_cast<LeftOut*>(outer());
  if (!outer_left_out) return;
  for (Part& part : m_parts)
    outer_left_out->append({pugi::xml_node(), stream + L": " + part.line, part.outcome});
  outer_left_out->m_more += m_more;
  m_parts.clear();
  m_more = 0;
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
