#pragma once
// Element names in the parts of an xlsx package. Writers pick their own prefixes (none, or
// "x:" on every element) and the Strict schema has namespaces of its own, so an element is
// known by its namespace and its local name, never by the prefix written. An element in no
// namespace, or under a prefix that nothing declares, counts as one of ours: parts that
// declare nothing read as they always did.

#include <string_view>

#include <pugixml.hpp>

namespace tbx::excel::detail {

enum class Space {
  Main,           // SpreadsheetML: workbook, sheets, shared strings, styles
  Drawing,        // DrawingML: the theme
  Relationships,  // the r:id attributes that name relationships
  Package,        // the relationship parts themselves
  Excel,          // Excel's own elements: the root of a macro sheet
};

// Whether uri is the namespace of space, in its transitional or its Strict spelling. The
// empty uri (no namespace) belongs to every space.
bool in_space(std::string_view uri, Space space);

// The name without its prefix, and the prefix (empty when there is none).
std::string_view local_name(std::string_view name);
std::string_view prefix_of(std::string_view name);

// pugixml keeps names as written: these resolve prefixes through the xmlns declarations of
// the node and its ancestors.
bool is_element(const pugi::xml_node& node, Space space, const char* local);
// The first child element of that name; an empty node when there is none.
pugi::xml_node child(const pugi::xml_node& node, Space space, const char* local);
// The value of a prefixed attribute of that name; empty when there is none.
const char* prefixed_attribute(const pugi::xml_node& node, Space space, const char* local);

}  // namespace tbx::excel::detail
