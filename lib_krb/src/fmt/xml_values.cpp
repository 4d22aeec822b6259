#include <krb/fmt/xml.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include <gx/core/xml.h>
#include <io/xml.h>

#include <krb/depth_mark.h>
#include <krb/key_values.h>
#include <krb/sizes.h>

namespace krb::fmt {

namespace {

// 2^63: every double below it in magnitude, cut to a whole number, fits in 64 bits.
constexpr double Int64Bound = 9223372036854775808.0;

// The index of an attribute named "s<i>" with i written as "%d" writes it; -1 otherwise.
std::int64_t size_index(const char* name)
{
  if (name[0] != 's' || name[1] == '\0') return -1;
  if (name[1] == '0' && name[2] != '\0') return -1;  // "%d" writes no leading zero
  std::int64_t index = 0;
  for (const char* p = name + 1; *p; ++p) {
    if (*p < '0' || *p > '9') return -1;
    index = index * 10 + (*p - '0');
    if (index > Xml::MaxSizes) return -1;
  }
  return index;
}

}  // namespace

std::int64_t Xml::read_int64(const pugi::xml_node& node, const char* name, std::int64_t def)
{
  // A text that is no number reads as def (told so); NaN (the empty text) fails both tests.
  const double v = std::trunc(io::Xml::read_attr(node, name, static_cast<double>(def)));
  if (!(v >= -Int64Bound && v < Int64Bound)) return def;
  return static_cast<std::int64_t>(v);
}

std::int32_t Xml::read_int(const pugi::xml_node& node, const char* name, std::int32_t def)
{
  using Limits = std::numeric_limits<std::int32_t>;
  const std::int64_t v = read_int64(node, name, def);
  return v >= Limits::min() && v <= Limits::max() ? static_cast<std::int32_t>(v) : def;
}

void Xml::write_bool(pugi::xml_node node, const char* name, bool value)
{
  io::Xml::write_attr(node, name, value ? L"true" : L"false");
}

bool Xml::read_bool(const pugi::xml_node& node, const char* name)
{
  // As pugixml reads a boolean: "true", "1", "yes" ... by the first character.
  return node.attribute(name).as_bool(true);
}

void Xml::write_values(pugi::xml_node node, const KeyValues& values)
{
  for (const auto& [key, value] : values.pairs()) {
    pugi::xml_node r = node.append_child("r");
    io::Xml::write_attr(r, "k", key);
    io::Xml::write_attr(r, "v", value);
  }
}

KeyValues Xml::read_values(const pugi::xml_node& node)
{
  KeyValues values;
  for (const pugi::xml_node& r : node.children("r"))
    values.set_value(io::Xml::read_attr(r, "k", L""), io::Xml::read_attr(r, "v", L""));
  return values;
}

void Xml::write_sizes(pugi::xml_node node, const Sizes& sizes)
{
  io::Xml::write_attr(node, "c", static_cast<double>(sizes.sizes.size()));
  io::Xml::write_attr(node, "s", sizes.default_size);
  for (std::size_t i = 0; i < sizes.sizes.size(); ++i) {
    if (gx::same(sizes.sizes[i], sizes.default_size)) continue;
    const std::string name = "s" + std::to_string(i);
    io::Xml::write_attr(node, name.c_str(), sizes.sizes[i]);
  }
}

Sizes Xml::read_sizes(const pugi::xml_node& node)
{
  Sizes sizes;
  sizes.default_size = io::Xml::read_attr(node, "s", 10.0);
  // A count from a damaged file makes no more entries than any table could use.
  const std::int64_t count = std::clamp<std::int64_t>(read_int64(node, "c", 0), 0, MaxSizes);
  sizes.sizes.assign(static_cast<std::size_t>(count), sizes.default_size);
  // One pass over the attributes rather than one look-up per entry, so that reading stays
  // linear in the element; the first attribute of a name counts, as a look-up would find it.
  std::vector<bool> taken(sizes.sizes.size(), false);
  for (const pugi::xml_attribute& attr : node.attributes()) {
    const std::int64_t i = size_index(attr.name());
    if (i < 0 || i >= count || taken[i]) continue;
    taken[i] = true;
    const double v = io::Xml::read_number(node, attr, sizes.default_size);
    if (!std::isnan(v)) sizes.sizes[i] = v;
  }
  return sizes;
}

void Xml::write_depth_mark(pugi::xml_node node, const DepthMark& mark)
{
  io::Xml::write_attr(node, "depth", mark.depth());
  io::Xml::write_attr(node, "left", mark.extent().min);
  io::Xml::write_attr(node, "right", mark.extent().max);
  gx::Xml::write_pen(node.append_child("pen"), mark.pen());
  gx::Xml::write_font(node.append_child("font"), mark.font());
  write_bool(node, "show_depth", mark.show_depth());
  pugi::xml_node text = node.append_child("text");
  gx::Xml::write_point2(text, mark.text_offset());
  io::Xml::write_attr(text, "text", mark.text());
}

DepthMark Xml::read_depth_mark(const pugi::xml_node& node)
{
  DepthMark mark(0, L"");
  mark.set_depth(io::Xml::read_attr(node, "depth", gx::NaN));
  mark.set_extent(gx::Range(io::Xml::read_attr(node, "left", gx::NaN),
                            io::Xml::read_attr(node, "right", gx::NaN)));
  // The font goes last: pen and text then share the font's colour.
  mark.set_pen(gx::Xml::read_pen(node.child("pen"), mark.pen()));
  mark.set_font(gx::Xml::read_font(node.child("font"), mark.font()));
  mark.set_show_depth(read_bool(node, "show_depth"));
  const pugi::xml_node text = node.child("text");
  mark.set_text_offset(gx::Xml::read_point2(text, mark.text_offset()));
  mark.set_text(io::Xml::read_attr(text, "text", L""));
  return mark;
}

}  // namespace krb::fmt
