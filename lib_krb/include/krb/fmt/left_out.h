#pragma once
// What reading a document could not take as its file holds it: numbers whose text does not
// read as a number (read as missing, as a default, or their element passed over) and glyph
// streams that give no glyph. While a LeftOut lives, the readers on its thread tell it of each
// such part, so that an open can say what a save over the file would lose. LeftOuts nest: the
// innermost one of the thread hears. Numbers of attributes are told through io::Xml's number
// watch, which every attribute read goes through.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <io/xml.h>

namespace krb::fmt {

class LeftOut : public io::Xml::NumberWatch {
 public:
  // Parts named one by one; those beyond are only counted, so that a file damaged throughout
  // costs no more to tell than to read.
  static constexpr std::size_t MaxNamed = 50;

  LeftOut();
  ~LeftOut() override;

  // One line per part in the order read, each saying what was done with it, and a last line
  // counting the parts beyond MaxNamed.
  std::vector<std::wstring> lines() const;
  bool empty() const { return m_parts.empty() && m_more == 0; }

  // Adds a whole line to the innermost LeftOut of this thread; nothing when there is none.
  static void add(std::wstring line);
  // Whether a piece of text holds something and reads as no number: not blank (the empty
  // text is how a missing number is written) and not read by io::Str::to_double.
  static bool is_unreadable(std::string_view text);
  // The element's place in its stream: the names from the root down, each with its position
  // among the siblings of its name where there are several ("b/data/curve[2]/data").
  static std::wstring place(const pugi::xml_node& node);
  // Hands the parts told so far to the LeftOut around this one, each line headed by the
  // stream's name; nothing when there is none.
  void pass_on(const std::wstring& stream);

 protected:
  void unreadable(const pugi::xml_node& node, const char* name, const char* text,
                  double fallback) override;
  void element_left_out(const pugi::xml_node& node) override;

 private:
  struct Part {
    pugi::xml_node node;  // the element of a number, empty once passed on
    std::wstring line;
    std::wstring outcome;  // what was done with it; empty when the line says it
  };

  void append(Part part);

  std::vector<Part> m_parts;
  std::size_t m_more = 0;  // parts beyond MaxNamed
};

}  // namespace krb::fmt
