#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <pugixml.hpp>

#include <io/error.h>

namespace io {

class Stream;
class ZipArchive;

// Text that is not well-formed XML: an io::Error of its own, so that a reader can pass over
// one damaged stream without passing over damage to the container around it.
class XmlError : public Error {
 public:
  using Error::Error;
};

// XML documents over pugixml (UTF-8 inside; wide text at this edge). Malformed XML
// throws io::XmlError naming the file or the source given.
class Xml {
 public:
  static void load(pugi::xml_document& doc, const std::wstring& path);
  // Writes with an XML declaration, UTF-8, replacing the file.
  static void save(const pugi::xml_document& doc, const std::wstring& path);

  static void read(pugi::xml_document& doc, const std::vector<unsigned char>& bytes,
                   std::wstring_view source = {});
  static void read(pugi::xml_document& doc, const Stream& stream);
  static void read(pugi::xml_document& doc, std::wstring_view text, std::wstring_view source = {});
  // The entry of that name, inflated into memory that the document then owns and parsed
  // there, without a second copy; errors name the entry. False when there is no entry.
  static bool read(pugi::xml_document& doc, const ZipArchive& archive, std::wstring_view name);
  // The same, parsed where it is inflated into buffer, whose memory serves again for the next
  // entry: the document refers to buffer and must be let go (or reset) before buffer changes.
  static bool read(pugi::xml_document& doc, const ZipArchive& archive, std::wstring_view name,
                   std::vector<char>& buffer);
  // Replaces bytes / the stream's bytes with the document as UTF-8.
  static void write(const pugi::xml_document& doc, std::vector<unsigned char>& bytes);
  static void write(const pugi::xml_document& doc, Stream& stream);
  // The document (or node) as text, without a declaration.
  static std::wstring to_str(const pugi::xml_node& node);

  // The attribute's number; fallback when the node or the attribute is missing or its
  // text is not a number (told to the NumberWatch of the thread); an empty text is NaN (the
  // form of an unset number).
  static double read_attr(const pugi::xml_node& node, const char* name, double fallback);
  // The same for an attribute of node at hand.
  static double read_number(const pugi::xml_node& node, const pugi::xml_attribute& attribute,
                            double fallback);
  // Any other number type (int, unsigned, bool ...) as its double.
  template <class T,
            std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, double>, int> = 0>
  static double read_attr(const pugi::xml_node& node, const char* name, T fallback)
  {
    return read_attr(node, name, static_cast<double>(fallback));
  }
  // The attribute's text; fallback when the node or the attribute is missing.
  static std::wstring read_attr(const pugi::xml_node& node, const char* name,
                                const std::wstring& fallback);
  static std::wstring read_attr(const pugi::xml_node& node, const char* name,
                                const wchar_t* fallback);

  // Sets (or adds) the attribute; a number is written so read_attr gives it back
  // exactly (NaN as the empty text).
  static void write_attr(pugi::xml_node node, const char* name, double value);
  template <class T,
            std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, double>, int> = 0>
  static void write_attr(pugi::xml_node node, const char* name, T value)
  {
    write_attr(node, name, static_cast<double>(value));
  }
  static void write_attr(pugi::xml_node node, const char* name, std::wstring_view text);
  static void write_attr(pugi::xml_node node, const char* name, const wchar_t* text)
  {
    write_attr(node, name, std::wstring_view(text ? text : L""));
  }
  static void write_attr(pugi::xml_node node, const char* name, const std::wstring& text)
  {
    write_attr(node, name, std::wstring_view(text));
  }

  // The text of the first child element called name; empty when absent.
  static std::wstring read_text(const pugi::xml_node& node, const char* name);
  // Appends a child element called name holding text; returns it.
  static pugi::xml_node write_text(pugi::xml_node node, const char* name, std::wstring_view text);

  // A node's own text content as wide text.
  static std::wstring text(const pugi::xml_node& node);

  // Numbers a file holds that do not read. While a watch lives, the innermost one of its
  // thread hears of every attribute read_attr or read_number meets whose text holds something
  // and reads as no number (the rule of io::Str::to_double), with the fallback read in its
  // place; a reader that then leaves the element out says so with left_out(). Watches nest.
  // Nothing is told on a thread without one.
  class NumberWatch {
   public:
    NumberWatch();
    virtual ~NumberWatch();
    NumberWatch(const NumberWatch&) = delete;
    NumberWatch& operator=(const NumberWatch&) = delete;

    // The innermost watch of this thread; null when there is none.
    static NumberWatch* innermost();
    // Tells the innermost watch that the element of node was left out for a number of it
    // that does not read.
    static void left_out(const pugi::xml_node& node);

   protected:
    // An attribute whose text is no number.
    virtual void unreadable(const pugi::xml_node& node, const char* name, const char* text,
                            double fallback) = 0;
    virtual void element_left_out(const pugi::xml_node& node) = 0;
    NumberWatch* outer() const { return m_outer; }

   private:
    friend class Xml;
    NumberWatch* m_outer;
  };
};

}  // namespace io
