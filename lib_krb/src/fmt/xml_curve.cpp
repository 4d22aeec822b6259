#include <krb/fmt/xml.h>

#include <stdexcept>

#include <krb/curve/curve.h>

namespace krb::fmt {

void Xml::write_curve(pugi::xml_node, const curve::Curve&)
{
  throw std::logic_error("curve XML is not built yet");
}

std::unique_ptr<curve::Curve> Xml::read_curve(const pugi::xml_node&)
{
  return nullptr;
}

}  // namespace krb::fmt
