/*
 * Matches pugixml elements and attributes by namespace and local name. A written name is split at
 * its colon, namespace_of climbs from the node to the nearest declaration of the prefix, and
 * in_space looks the URI found up in Spellings. Nothing is cached, so each check that reaches the
 * namespace climbs again.
 */
#include "ooxml_names.h"

#include <string>

namespace tbx::excel::detail {

namespace {

struct Spelling {
  Space space;
  const char* uri;
};

const Spelling Spellings[] = {
    {Space::Main, "http://schemas.openxmlformats.org/spreadsheetml/2006/main"},
    {Space::Main, "http://purl.oclc.org/ooxml/spreadsheetml/main"},
    {Space::Drawing, "http://schemas.openxmlformats.org/drawingml/2006/main"},
    {Space::Drawing, "http://purl.oclc.org/ooxml/drawingml/main"},
    {Space::Relationships, "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
    {Space::Relationships, "http://purl.oclc.org/ooxml/officeDocument/relationships"},
    // The packaging namespaces are the same in both schemas.
    {Space::Package, "http://schemas.openxmlformats.org/package/2006/relationships"},
    {Space::Excel, "http://schemas.microsoft.com/office/excel/2006/main"},
};

// The namespace that prefix stands for at node; empty when nothing declares it.
std::string_view namespace_of(pugi::xml_node node, std::string_view prefix)
{
  std::string declaration = prefix.empty() ? "xmlns" : "xmlns:" + std::string(prefix);
  // The nearest declaration wins, even xmlns="", whose empty value ends the climb. The view
  // returned points into the document's own memory.
  for (; node; node = node.parent())
    if (pugi::xml_attribute attribute = node.attribute(declaration.c_str()))
      return attribute.value();
  return {};
}

}  // namespace

bool in_space(std::string_view uri, Space space)
{
  if (uri.empty()) return true;
  for (const Spelling& spelling : Spellings)
    if (spelling.space == space && uri == spelling.uri) return true;
  return false;
}

std::string_view local_name(std::string_view name)
{
  // "x:row" has its colon at 1 and gives "row"; "row" comes back whole.
  std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string_view prefix_of(std::string_view name)
{
  std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

bool is_element(const pugi::xml_node& node, Space space, const char* local)
{
  // The name is compared first, which spares other elements the climb through the ancestors.
  if (node.type() != pugi::node_element || local_name(node.name()) != local) return false;
  return in_space(namespace_of(node, prefix_of(node.name())), space);
}

pugi::xml_node child(const pugi::xml_node& node, Space space, const char* local)
{
  for (pugi::xml_node element : node.children())
    if (is_element(element, space, local)) return element;
  return {};
}

const char* prefixed_attribute(const pugi::xml_node& node, Space space, const char* local)
{
  for (pugi::xml_attribute attribute : node.attributes()) {
    // A default namespace doesn't apply to attributes, so unprefixed ones are passed over. Without
    // the "xmlns" test, xmlns:id would match "id" in every space, as nothing declares that prefix.
    std::string_view prefix = prefix_of(attribute.name());
    if (!prefix.empty() && prefix != "xmlns" && local_name(attribute.name()) == local &&
        in_space(namespace_of(node, prefix), space))
      return attribute.value();
  }
  // An attribute present with an empty value reads the same as this.
  return "";
}

}  // namespace tbx::excel::detail
