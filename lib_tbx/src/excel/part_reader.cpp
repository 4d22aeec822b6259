#include "part_reader.h"

#include <cstring>

#include <io/encoding.h>
#include <io/error.h>
#include <io/str.h>
#include <io/translator.h>

#include "ooxml_names.h"

namespace tbx::excel::detail {

namespace {

struct Attribute {
  std::string_view name;
  std::string_view raw;
};

void append_decoded(std::string& out, std::string_view raw, bool attribute);

// A pull reader of XML tags and texts. Only the names of the open elements are kept, as
// views into the input, with the namespace prefixes they declare. Comments, processing
// instructions and declarations are skipped.
class Tokens {
 public:
  enum Kind { Start, End, Text, Done };

  Tokens(std::string_view xml, const std::wstring& source)
      : m_begin(xml.data()), m_pos(xml.data()), m_end(xml.data() + xml.size()), m_source(source)
  {
  }

  // After Start: the depth of the element (the root is 1); after Text: the depth of the
  // element holding it; after End: the depth of the element's parent.
  std::size_t depth() const { return m_stack.size(); }
  // After Start: whether the element is the SpreadsheetML element local, whatever prefix
  // (or none) it is written with.
  bool is(std::string_view local) const
  {
    if (local_name(m_name) != local) return false;
    std::string_view prefix = prefix_of(m_name);
    for (auto binding = m_bindings.rbegin(); binding != m_bindings.rend(); ++binding)
      if (binding->prefix == prefix) return binding->main;
    return true;  // nothing declares the prefix: no namespace, as in parts that declare none
  }
  const std::vector<Attribute>& attributes() const { return m_attributes; }
  std::string_view text() const { return m_text; }
  bool cdata() const { return m_cdata; }

  Kind next()
  {
    if (m_pending_end) {  // the end of <element/>
      m_pending_end = false;
      m_name = m_stack.back();
      m_stack.pop_back();
      drop_bindings();
      return End;
    }
    for (;;) {
      if (m_pos >= m_end) {
        if (!m_stack.empty()) fail("Unexpected end of data");
        if (!m_root_seen) fail("No document element found");
        return Done;
      }
      if (*m_pos != '<') {
        const char* lt =
            static_cast<const char*>(std::memchr(m_pos, '<', std::size_t(m_end - m_pos)));
        if (!lt) lt = m_end;
        m_text = std::string_view(m_pos, std::size_t(lt - m_pos));
        m_cdata = false;
        m_pos = lt;
        if (m_stack.empty()) continue;  // blanks around the root
        return Text;
      }
      if (starts("<?")) {
        skip_past("?>", "Error parsing document declaration/processing instruction");
      } else if (starts("<!--")) {
        skip_past("-->", "Error parsing comment");
      } else if (starts("<![CDATA[")) {
        const char* start = m_pos + 9;
        skip_past("]]>", "Error parsing CDATA section");
        m_text = std::string_view(start, std::size_t(m_pos - 3 - start));
        m_cdata = true;
        if (!m_stack.empty()) return Text;
      } else if (starts("<!")) {
        skip_declaration();
      } else if (starts("</")) {
        m_pos += 2;
        m_name = read_name();
        skip_spaces();
        if (m_pos >= m_end || *m_pos != '>') fail("Error parsing end element tag");
        ++m_pos;
        if (m_stack.empty() || m_stack.back() != m_name) fail("Start-end tags mismatch");
        m_stack.pop_back();
        drop_bindings();
        return End;
      } else {
        read_start_tag();
        return Start;
      }
    }
  }

  [[noreturn]] void fail(const char* what) const
  {
    throw io::Error(io::Str::format(io::Translator::tr("XML error in '%s': %s at offset %d"),
                                    m_source, what, static_cast<long long>(m_pos - m_begin)));
  }

 private:
  bool starts(const char* prefix) const
  {
    std::size_t n = std::strlen(prefix);
    return std::size_t(m_end - m_pos) >= n && std::memcmp(m_pos, prefix, n) == 0;
  }

  void skip_past(const char* terminator, const char* what)
  {
    std::string_view rest(m_pos, std::size_t(m_end - m_pos));
    std::size_t at = rest.find(terminator, 2);
    if (at == std::string_view::npos) fail(what);
    m_pos += at + std::strlen(terminator);
  }

  // <!DOCTYPE ...> with an internal subset in brackets.
  void skip_declaration()
  {
    int brackets = 0;
    for (m_pos += 2; m_pos < m_end; ++m_pos) {
      if (*m_pos == '[') ++brackets;
      if (*m_pos == ']') --brackets;
      if (*m_pos == '>' && brackets <= 0) {
        ++m_pos;
        return;
      }
    }
    fail("Error parsing document type declaration");
  }

  void skip_spaces()
  {
    while (m_pos < m_end && io::Str::is_space(*m_pos)) ++m_pos;
  }

  std::string_view read_name()
  {
    const char* start = m_pos;
    while (m_pos < m_end && !io::Str::is_space(*m_pos) && *m_pos != '/' && *m_pos != '>' &&
           *m_pos != '=')
      ++m_pos;
    return std::string_view(start, std::size_t(m_pos - start));
  }

  void read_start_tag()
  {
    ++m_pos;
    m_name = read_name();
    if (m_name.empty()) fail("Error parsing start element tag");
    m_attributes.clear();
    for (;;) {
      skip_spaces();
      if (m_pos >= m_end) fail("Error parsing start element tag");
      if (*m_pos == '>') {
        ++m_pos;
        break;
      }
      if (*m_pos == '/') {
        if (m_end - m_pos < 2 || m_pos[1] != '>') fail("Error parsing start element tag");
        m_pos += 2;
        m_pending_end = true;
        break;
      }
      std::string_view name = read_name();
      skip_spaces();
      if (name.empty() || m_pos >= m_end || *m_pos != '=') fail("Error parsing attribute");
      ++m_pos;
      skip_spaces();
      if (m_pos >= m_end || (*m_pos != '"' && *m_pos != '\'')) fail("Error parsing attribute");
      char quote = *m_pos++;
      const char* close =
          static_cast<const char*>(std::memchr(m_pos, quote, std::size_t(m_end - m_pos)));
      if (!close) fail("Error parsing attribute");
      m_attributes.push_back({name, std::string_view(m_pos, std::size_t(close - m_pos))});
      m_pos = close + 1;
    }
    m_stack.push_back(m_name);
    m_root_seen = true;
    for (const Attribute& attribute : m_attributes) {
      std::string_view name = attribute.name;
      if (name != "xmlns" && name.substr(0, 6) != "xmlns:") continue;
      std::string uri;
      append_decoded(uri, attribute.raw, true);
      m_bindings.push_back({name.size() > 6 ? name.substr(6) : std::string_view(),
                            in_space(uri, Space::Main), m_stack.size()});
    }
  }

  // Forgets the prefixes that the element just ended declared.
  void drop_bindings()
  {
    while (!m_bindings.empty() && m_bindings.back().depth > m_stack.size()) m_bindings.pop_back();
  }

  // A namespace prefix ("" for the default namespace) declared on an open element.
  struct Binding {
    std::string_view prefix;
    bool main;          // it stands for SpreadsheetML
    std::size_t depth;  // of the element that declares it
  };

  const char* m_begin;
  const char* m_pos;
  const char* m_end;
  const std::wstring& m_source;
  std::vector<std::string_view> m_stack;
  std::vector<Binding> m_bindings;
  std::vector<Attribute> m_attributes;
  std::string_view m_name;
  std::string_view m_text;
  bool m_cdata = false;
  bool m_pending_end = false;
  bool m_root_seen = false;
};

// Appends raw XML text with its entity and character references resolved and its line
// ends made "\n" (in attribute values every line end and tab is a space).
void append_decoded(std::string& out, std::string_view raw, bool attribute)
{
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '&') {
      // The longest reference read below is "#x" and eight digits: looking no further
      // keeps a text full of bare '&' linear.
      std::size_t semicolon = raw.substr(0, i + 12).find(';', i + 1);
      std::string_view entity = semicolon == std::string_view::npos
                                    ? std::string_view()
                                    : raw.substr(i + 1, semicolon - i - 1);
      const char* named = entity == "lt"     ? "<"
                          : entity == "gt"   ? ">"
                          : entity == "amp"  ? "&"
                          : entity == "quot" ? "\""
                          : entity == "apos" ? "'"
                                             : nullptr;
      if (named) {
        out += named;
        i = semicolon;
        continue;
      }
      if (entity.size() >= 2 && entity[0] == '#') {
        bool hex = entity[1] == 'x';
        std::string_view digits = entity.substr(hex ? 2 : 1);
        unsigned long code = 0;
        bool valid = !digits.empty() && digits.size() <= 8;
        for (char d : digits) {
          int v = d >= '0' && d <= '9'          ? d - '0'
                  : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                  : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                : -1;
          if (v < 0) valid = false;
          code = code * (hex ? 16 : 10) + unsigned(v < 0 ? 0 : v);
        }
        if (valid && code > 0 && code <= 0x10FFFF) {
          out += io::Encoding::wide_to_utf8(std::wstring(1, static_cast<wchar_t>(code)));
          i = semicolon;
          continue;
        }
      }
      out += '&';  // not a reference: kept as it stands
    } else if (c == '\r') {
      out += attribute ? ' ' : '\n';
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    } else if (attribute && (c == '\n' || c == '\t')) {
      out += ' ';
    } else {
      out += c;
    }
  }
}

bool only_space(std::string_view text)
{
  for (char c : text)
    if (!io::Str::is_space(c)) return false;
  return true;
}

// The text of one element: its first text child; a text of blanks only counts when it
// is the element's only content.
class ElementText {
 public:
  bool active() const { return m_active; }

  void start(std::size_t depth)
  {
    m_depth = depth;
    m_active = true;
    m_have_text = m_have_blank = false;
    m_children = 0;
    m_text.clear();
    m_blank.clear();
  }

  // Takes one token inside the element; true when the element has ended.
  bool feed(const Tokens& tokens, Tokens::Kind kind)
  {
    if (kind == Tokens::Text && tokens.depth() == m_depth) {
      ++m_children;
      if (!tokens.cdata() && only_space(tokens.text())) {
        if (!m_have_blank) append_decoded(m_blank, tokens.text(), false);
        m_have_blank = true;
      } else if (!m_have_text) {
        if (tokens.cdata())
          m_text.append(tokens.text());
        else
          append_decoded(m_text, tokens.text(), false);
        m_have_text = true;
      }
    } else if (kind == Tokens::Start && tokens.depth() == m_depth + 1) {
      ++m_children;
    } else if (kind == Tokens::End && tokens.depth() == m_depth - 1) {
      m_active = false;
      return true;
    }
    return false;
  }

  // The text once the element has ended.
  void append_to(std::string& out) const
  {
    if (m_have_text)
      out += m_text;
    else if (m_have_blank && m_children == 1)
      out += m_blank;
  }

 private:
  std::size_t m_depth = 0;
  bool m_active = false;
  bool m_have_text = false;
  bool m_have_blank = false;
  int m_children = 0;
  std::string m_text;
  std::string m_blank;
};

// The string of a shared-string item or an inline string: its "t" children, and the
// first "t" of each rich-text run "r"; other children (phonetic runs) add nothing.
class RichText {
 public:
  bool active() const { return m_active; }

  void start(std::size_t depth, std::string& out)
  {
    m_depth = depth;
    m_out = &out;
    m_active = true;
    m_in_run = m_run_text_taken = false;
  }

  bool feed(const Tokens& tokens, Tokens::Kind kind)
  {
    if (m_text.active()) {
      if (m_text.feed(tokens, kind)) m_text.append_to(*m_out);
      return false;
    }
    if (kind == Tokens::Start) {
      if (tokens.depth() == m_depth + 1 && tokens.is("t")) {
        m_text.start(m_depth + 1);
      } else if (tokens.depth() == m_depth + 1 && tokens.is("r")) {
        m_in_run = true;
        m_run_text_taken = false;
      } else if (m_in_run && !m_run_text_taken && tokens.depth() == m_depth + 2 && tokens.is("t")) {
        m_run_text_taken = true;
        m_text.start(m_depth + 2);
      }
    } else if (kind == Tokens::End) {
      if (tokens.depth() == m_depth) m_in_run = false;
      if (tokens.depth() == m_depth - 1) {
        m_active = false;
        return true;
      }
    }
    return false;
  }

 private:
  std::size_t m_depth = 0;
  std::string* m_out = nullptr;
  bool m_active = false;
  bool m_in_run = false;
  bool m_run_text_taken = false;
  ElementText m_text;
};

// The part as UTF-8: a UTF-8 mark is dropped, UTF-16 (with its mark) converted.
std::string_view utf8_of(std::string_view xml, std::string& converted)
{
  if (xml.size() >= 3 && xml.compare(0, 3, "\xEF\xBB\xBF") == 0) return xml.substr(3);
  bool little = xml.size() >= 2 && xml[0] == '\xFF' && xml[1] == '\xFE';
  bool big = xml.size() >= 2 && xml[0] == '\xFE' && xml[1] == '\xFF';
  if (!little && !big) return xml;
  std::u16string units;
  for (std::size_t i = 2; i + 1 < xml.size(); i += 2) {
    auto lo = static_cast<unsigned char>(xml[i + (little ? 0 : 1)]);
    auto hi = static_cast<unsigned char>(xml[i + (little ? 1 : 0)]);
    units += static_cast<char16_t>(lo | hi << 8);
  }
  converted = io::Encoding::wide_to_utf8(io::Encoding::utf16_to_wide(units));
  return converted;
}

void assign_attribute(std::string& out, std::string_view raw)
{
  out.clear();
  append_decoded(out, raw, true);
}

}  // namespace

void read_worksheet(std::string_view xml, const std::wstring& source,
                    const std::function<void(const RawRow&)>& on_row,
                    const std::function<void(const RawCell&)>& on_cell)
{
  std::string converted;
  Tokens tokens(utf8_of(xml, converted), source);
  enum { before, inside, after } data = before;
  bool cell_open = false;
  bool have_value = false, have_formula = false;
  RawRow row;
  RawCell cell;
  ElementText text;
  std::string* text_target = nullptr;
  RichText inline_text;

  for (Tokens::Kind kind; (kind = tokens.next()) != Tokens::Done;) {
    std::size_t depth = tokens.depth();
    if (data != inside) {
      // The first "sheetData" of the first root element holds the rows.
      if (data == before && kind == Tokens::Start && depth == 2 && tokens.is("sheetData"))
        data = inside;
      else if (kind == Tokens::End && depth == 0)
        data = after;
      continue;
    }
    if (kind == Tokens::End && depth == 1) {
      data = after;
      continue;
    }
    if (!cell_open) {
      if (kind == Tokens::Start && depth == 3) {
        row.reference.clear();
        row.has_reference = false;
        for (const Attribute& attribute : tokens.attributes()) {
          if (attribute.name == "r") {
            assign_attribute(row.reference, attribute.raw);
            row.has_reference = true;
            break;
          }
        }
        on_row(row);
        continue;
      }
      if (kind != Tokens::Start || depth != 4) continue;  // what lies between
      cell_open = true;
      have_value = have_formula = false;
      bool have_type = false;
      cell.reference.clear();
      cell.has_reference = false;
      cell.type.clear();
      cell.style.clear();
      cell.has_style = false;
      cell.value.clear();
      cell.formula.clear();
      cell.has_inline = false;
      cell.inline_text.clear();
      for (const Attribute& attribute : tokens.attributes()) {
        if (attribute.name == "r" && !cell.has_reference) {
          assign_attribute(cell.reference, attribute.raw);
          cell.has_reference = true;
        } else if (attribute.name == "t" && !have_type) {
          assign_attribute(cell.type, attribute.raw);
          have_type = true;
        } else if (attribute.name == "s" && !cell.has_style) {
          assign_attribute(cell.style, attribute.raw);
          cell.has_style = true;
        }
      }
      continue;
    }
    if (text.active()) {
      if (text.feed(tokens, kind)) text.append_to(*text_target);
      continue;
    }
    if (inline_text.active()) {
      inline_text.feed(tokens, kind);
      continue;
    }
    if (kind == Tokens::Start && depth == 5) {
      if (tokens.is("v") && !have_value) {
        have_value = true;
        text_target = &cell.value;
        text.start(depth);
      } else if (tokens.is("f") && !have_formula) {
        have_formula = true;
        text_target = &cell.formula;
        text.start(depth);
      } else if (tokens.is("is") && !cell.has_inline && cell.type == "inlineStr") {
        cell.has_inline = true;
        inline_text.start(depth, cell.inline_text);
      }
    } else if (kind == Tokens::End && depth == 3) {
      cell_open = false;
      on_cell(cell);
    }
  }
}

std::vector<std::string> read_shared_strings(std::string_view xml, const std::wstring& source)
{
  std::string converted;
  Tokens tokens(utf8_of(xml, converted), source);
  std::vector<std::string> strings;
  RichText item;
  bool first_root = true;
  for (Tokens::Kind kind; (kind = tokens.next()) != Tokens::Done;) {
    if (item.active()) {
      item.feed(tokens, kind);
    } else if (kind == Tokens::Start && tokens.depth() == 2 && first_root && tokens.is("si")) {
      strings.emplace_back();
      item.start(2, strings.back());
    } else if (kind == Tokens::End && tokens.depth() == 0) {
      first_root = false;
    }
  }
  return strings;
}

}  // namespace tbx::excel::detail
