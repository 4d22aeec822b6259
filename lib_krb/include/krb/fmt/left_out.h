#pragma once
// What reading a document passes over although its file holds it: curve values and range
// bounds whose text does not read as a number, which the format reads as missing (the sample
// missing, the point or the range passed over). While a LeftOut lives, the readers on its
// thread tell it of each such element, so that an open can say what a save over the file
// would lose. LeftOuts nest: the innermost one of the thread hears.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace krb::fmt {

class LeftOut {
 public:
  LeftOut();
  ~LeftOut();
  LeftOut(const LeftOut&) = delete;
  LeftOut& operator=(const LeftOut&) = delete;

  // One line per element left out, in the order read.
  const std::vector<std::wstring>& lines() const { return m_lines; }

  // Adds a line to the innermost LeftOut of this thread; nothing when there is none.
  static void add(std::wstring line);
  // Whether an attribute's or a piece's text is one that holds something and is no number:
  // not blank (the empty text is how a missing number is written) and not read by
  // io::Str::to_double.
  static bool unreadable(std::string_view text);
  // Adds "'<name>' of <place> is not a number: '<text>'" for the first of the node's
  // attributes of those names whose text is unreadable; nothing when none is.
  static void add_unreadable(const pugi::xml_node& node, std::initializer_list<const char*> names);
  // The element's place in its stream: the names from the root down, each with its position
  // among the siblings of its name where there are several ("b/data/curve[2]/data").
  static std::wstring place(const pugi::xml_node& node);

 private:
  std::vector<std::wstring> m_lines;
  LeftOut* m_outer;
};

}  // namespace krb::fmt
