#include "part_reader.h"

#include <algorithm>
#include <cstdint>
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

// Classes of bytes the scanner asks about for every byte it passes, looked up at once.
enum CharClass : unsigned char {
  Space = 1,            // XML white space
  NameEnd = 2,          // ends a name: white space, '/', '>', '='
  TextSpecial = 4,      // to resolve in a text: '&', '\r'
  AttributeSpecial = 8  // to resolve in an attribute value: '&', '\r', '\n', '\t'
};

struct CharClasses {
  unsigned char of[256] = {};
  constexpr CharClasses()
  {
    for (unsigned char c : {' ', '\t', '\r', '\n'}) of[c] |= Space | NameEnd;
    for (unsigned char c : {'/', '>', '='}) of[c] |= NameEnd;
    for (unsigned char c : {'&', '\r'}) of[c] |= TextSpecial | AttributeSpecial;
    for (unsigned char c : {'\n', '\t'}) of[c] |= AttributeSpecial;
  }
};

constexpr CharClasses Classes;

inline bool in_class(char c, CharClass what)
{
  return Classes.of[static_cast<unsigned char>(c)] & what;
}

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

// A pull reader of XML tags and texts, over a part held whole or arriving in pieces. Only
// the names of the open elements are kept, with the namespace prefixes they declare.
// Comments, processing instructions and declarations are skipped. In pieces, a token cut
// at the end of the bytes held is read again once more bytes follow it, so every token
// reads as it would in the whole part.
class Tokens {
 public:
  enum Kind { Start, End, Text, Done };

  // The whole part.
  Tokens(std::string_view xml, const std::wstring& source) : m_source(source)
  {
    std::string_view utf8 = utf8_of(xml, m_held);
    m_begin = m_pos = utf8.data();
    m_end = utf8.data() + utf8.size();
    m_at_end = true;
  }

  // The part as source gives it.
  Tokens(const PieceSource& source, const std::wstring& name)
      : m_source(name), m_pieces(&source), m_held(InitialHeld, '\0')
  {
    m_begin = m_pos = m_end = m_held.data();
    while (m_end - m_begin < 3 && !m_at_end) more(m_begin);
    std::string_view start(m_begin, std::size_t(m_end - m_begin));
    if (start.substr(0, 2) == "\xFF\xFE" || start.substr(0, 2) == "\xFE\xFF") {
      // UTF-16 is rare enough to be converted whole.
      while (!m_at_end) more(m_begin);
      std::string whole(m_begin, m_end);
      std::string_view utf8 = utf8_of(whole, m_held);
      m_pieces = nullptr;
      m_begin = m_pos = utf8.data();
      m_end = utf8.data() + utf8.size();
    } else if (start.substr(0, 3) == "\xEF\xBB\xBF") {
      m_begin = m_pos = m_begin + 3;
    }
  }

  // After Start: the depth of the element (the root is 1); after Text: the depth of the
  // element holding it; after End: the depth of the element's parent.
  std::size_t depth() const { return m_depth; }
  // After Start: whether the element is the SpreadsheetML element local, whatever prefix
  // (or none) it is written with.
  bool is(std::string_view local) const
  {
    if (local_name(m_name) != local) return false;
    const Binding* binding = binding_of(prefix_of(m_name));
    // Nothing declares the prefix: no namespace, as in parts that declare none.
    return !binding || binding->main;
  }
  // The same for an element of another namespace.
  bool is(std::string_view local, detail::Space space) const
  {
    if (local_name(m_name) != local) return false;
    const Binding* binding = binding_of(prefix_of(m_name));
    return !binding || in_space(binding->uri, space);
  }
  // Views valid until the next call of next().
  const std::vector<Attribute>& attributes() const { return m_attributes; }
  std::string_view text() const { return m_text; }
  bool cdata() const { return m_cdata; }

  Kind next()
  {
    if (m_pending_end) {  // the end of <element/>
      m_pending_end = false;
      m_name = m_stack[--m_depth];
      drop_bindings();
      return End;
    }
    for (;;) {
      const char* token = m_pos;
      try {
        Kind kind;
        if (read_token(kind)) return kind;
      } catch (const NeedMore&) {
        more(token);
      }
    }
  }

  [[noreturn]] void fail(const char* what) const
  {
    throw io::Error(io::Str::format(io::Translator::tr("XML error in '%s': %s at offset %d"),
                                    m_source, what,
                                    static_cast<long long>(m_dropped + (m_pos - m_begin))));
  }

 private:
  // Thrown where a token runs past the bytes held while more may follow.
  struct NeedMore {};

  static constexpr std::size_t InitialHeld = 256 * 1024;

  // Keeps the bytes from token on at the front of the bytes held and reads more after them,
  // growing the room when the token fills half of it; m_pos goes back to the token's start.
  void more(const char* token)
  {
    std::size_t keep = std::size_t(m_end - token);
    m_dropped += std::size_t(token - m_begin);
    if (keep > m_held.size() / 2) {
      std::string larger(m_held.size() * 2, '\0');
      std::memcpy(&larger[0], token, keep);
      m_held.swap(larger);
    } else if (keep) {
      std::memmove(&m_held[0], token, keep);
    }
    // At least as many new bytes as were kept, so that a token cut again and again is
    // read again only a few times, however small the pieces.
    std::size_t got = 0;
    while (got < std::max<std::size_t>(keep, 1) && keep + got < m_held.size()) {
      std::size_t piece = (*m_pieces)(&m_held[keep + got], m_held.size() - keep - got);
      if (piece == 0) {
        m_at_end = true;
        break;
      }
      got += piece;
    }
    m_begin = m_pos = m_held.data();
    m_end = m_begin + keep + got;
  }

  // Raises the error of a token cut short, unless more bytes may follow.
  [[noreturn]] void cut_short(const char* what) const
  {
    if (!m_at_end) throw NeedMore();
    fail(what);
  }

  // One token; false for what is skipped.
  bool read_token(Kind& kind)
  {
    if (m_pos >= m_end) {
      if (!m_at_end) throw NeedMore();
      if (m_depth) fail("Unexpected end of data");
      if (!m_root_seen) fail("No document element found");
      kind = Done;
      return true;
    }
    if (*m_pos != '<') {
      const char* lt =
          static_cast<const char*>(std::memchr(m_pos, '<', std::size_t(m_end - m_pos)));
      if (!lt) {
        if (!m_at_end) throw NeedMore();  // a text is taken whole
        lt = m_end;
      }
      m_text = std::string_view(m_pos, std::size_t(lt - m_pos));
      m_cdata = false;
      m_pos = lt;
      kind = Text;
      return m_depth != 0;  // blanks around the root are skipped
    }
    // The longest opening told apart below is "<![CDATA[".
    if (m_end - m_pos < 9 && !m_at_end) throw NeedMore();
    // Tags, the most of what there is, are told apart by the byte after '<' alone.
    char second = m_end - m_pos > 1 ? m_pos[1] : '\0';
    if (second == '?') {
      skip_past("?>", "Error parsing document declaration/processing instruction");
      return false;
    }
    if (second == '!') {
      if (starts("<!--")) {
        skip_past("-->", "Error parsing comment");
        return false;
      }
      if (starts("<![CDATA[")) {
        const char* start = m_pos + 9;
        skip_past("]]>", "Error parsing CDATA section");
        m_text = std::string_view(start, std::size_t(m_pos - 3 - start));
        m_cdata = true;
        kind = Text;
        return m_depth != 0;
      }
      skip_declaration();
      return false;
    }
    if (second == '/') {
      m_pos += 2;
      m_name = read_name();
      skip_spaces();
      if (m_pos >= m_end) cut_short("Error parsing end element tag");
      if (*m_pos != '>') fail("Error parsing end element tag");
      ++m_pos;
      if (m_depth == 0 || m_stack[m_depth - 1] != m_name) fail("Start-end tags mismatch");
      --m_depth;
      drop_bindings();
      kind = End;
      return true;
    }
    read_start_tag();
    kind = Start;
    return true;
  }

  bool starts(const char* prefix) const
  {
    std::size_t n = std::strlen(prefix);
    return std::size_t(m_end - m_pos) >= n && std::memcmp(m_pos, prefix, n) == 0;
  }

  void skip_past(const char* terminator, const char* what)
  {
    std::string_view rest(m_pos, std::size_t(m_end - m_pos));
    std::size_t at = rest.find(terminator, 2);
    if (at == std::string_view::npos) cut_short(what);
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
    cut_short("Error parsing document type declaration");
  }

  void skip_spaces()
  {
    while (m_pos < m_end && in_class(*m_pos, Space)) ++m_pos;
  }

  std::string_view read_name()
  {
    const char* start = m_pos;
    while (m_pos < m_end && !in_class(*m_pos, NameEnd)) ++m_pos;
    return std::string_view(start, std::size_t(m_pos - start));
  }

  void read_start_tag()
  {
    ++m_pos;
    m_name = read_name();
    if (m_pos >= m_end) cut_short("Error parsing start element tag");
    if (m_name.empty()) fail("Error parsing start element tag");
    m_attributes.clear();
    for (;;) {
      skip_spaces();
      if (m_pos >= m_end) cut_short("Error parsing start element tag");
      if (*m_pos == '>') {
        ++m_pos;
        break;
      }
      if (*m_pos == '/') {
        if (m_end - m_pos < 2) cut_short("Error parsing start element tag");
        if (m_pos[1] != '>') fail("Error parsing start element tag");
        m_pos += 2;
        m_pending_end = true;
        break;
      }
      std::string_view name = read_name();
      skip_spaces();
      if (m_pos >= m_end) cut_short("Error parsing attribute");
      if (name.empty() || *m_pos != '=') fail("Error parsing attribute");
      ++m_pos;
      skip_spaces();
      if (m_pos >= m_end) cut_short("Error parsing attribute");
      if (*m_pos != '"' && *m_pos != '\'') fail("Error parsing attribute");
      char quote = *m_pos++;
      const char* close =
          static_cast<const char*>(std::memchr(m_pos, quote, std::size_t(m_end - m_pos)));
      if (!close) cut_short("Error parsing attribute");
      m_attributes.push_back({name, std::string_view(m_pos, std::size_t(close - m_pos))});
      m_pos = close + 1;
    }
    // The names of open elements outlive the bytes held: kept in strings reused as the
    // depth comes and goes.
    if (m_depth == m_stack.size()) m_stack.emplace_back();
    std::string& open = m_stack[m_depth++];
    if (open != m_name) open.assign(m_name);  // mostly the name the last sibling had
    m_name = open;
    m_root_seen = true;
    for (const Attribute& attribute : m_attributes) {
      std::string_view name = attribute.name;
      if (name != "xmlns" && name.substr(0, 6) != "xmlns:") continue;
      std::string uri;
      append_decoded(uri, attribute.raw, true);
      const bool main = in_space(uri, Space::Main);
      m_bindings.push_back({std::string(name.size() > 6 ? name.substr(6) : std::string_view()),
                            std::move(uri), main, m_depth});
    }
  }

  // Forgets the prefixes that the element just ended declared.
  void drop_bindings()
  {
    while (!m_bindings.empty() && m_bindings.back().depth > m_depth) m_bindings.pop_back();
  }

  // A namespace prefix ("" for the default namespace) declared on an open element.
  struct Binding {
    std::string prefix;
    std::string uri;
    bool main;          // it stands for SpreadsheetML
    std::size_t depth;  // of the element that declares it
  };

  // The innermost declaration of prefix; null when nothing declares it.
  const Binding* binding_of(std::string_view prefix) const
  {
    for (auto binding = m_bindings.rbegin(); binding != m_bindings.rend(); ++binding)
      if (binding->prefix == prefix) return &*binding;
    return nullptr;
  }

  const std::wstring& m_source;
  const PieceSource* m_pieces = nullptr;  // null when the part is held whole
  std::string m_held;                     // the bytes held when they are not the caller's
  const char* m_begin = nullptr;          // of the bytes held
  const char* m_pos = nullptr;
  const char* m_end = nullptr;
  std::size_t m_dropped = 0;  // bytes of the part before m_begin
  bool m_at_end = false;      // no bytes follow m_end
  std::vector<std::string> m_stack;
  std::size_t m_depth = 0;  // open elements: the first entries of m_stack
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
// Whether any byte of the eight in word is byte.
inline bool has_byte(std::uint64_t word, unsigned char byte)
{
  const std::uint64_t x = word ^ (0x0101010101010101ULL * byte);
  return ((x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL) != 0;
}

// The length of the start of raw that holds nothing to resolve, passed eight bytes at once:
// most texts and values hold nothing to resolve at all.
std::size_t plain_length(std::string_view raw, bool attribute)
{
  std::size_t i = 0;
  for (; i + 8 <= raw.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, raw.data() + i, 8);
    if (has_byte(word, '&') || has_byte(word, '\r') ||
        (attribute && (has_byte(word, '\n') || has_byte(word, '\t'))))
      break;
  }
  const CharClass special = attribute ? AttributeSpecial : TextSpecial;
  while (i < raw.size() && !in_class(raw[i], special)) ++i;
  return i;
}

void append_decoded(std::string& out, std::string_view raw, bool attribute)
{
  std::size_t start = plain_length(raw, attribute);
  if (start == raw.size()) {
    out.append(raw);
    return;
  }
  // Plain characters are appended in runs.
  std::size_t run = 0;
  const CharClass special = attribute ? AttributeSpecial : TextSpecial;
  for (std::size_t i = start; i < raw.size(); ++i) {
    char c = raw[i];
    if (!in_class(c, special)) continue;
    out.append(raw.data() + run, i - run);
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
        run = i + 1;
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
          run = i + 1;
          continue;
        }
      }
      out += '&';  // not a reference: kept as it stands
    } else if (c == '\r') {
      out += attribute ? ' ' : '\n';
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    } else {
      out += ' ';  // a line end or tab in an attribute
    }
    run = i + 1;
  }
  out.append(raw.data() + run, raw.size() - run);
}

bool only_space(std::string_view text)
{
  for (char c : text)
    if (!in_class(c, Space)) return false;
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

void assign_attribute(std::string& out, std::string_view raw)
{
  out.clear();
  append_decoded(out, raw, true);
}

// Whether the element just started is one of the local names (of the spreadsheet namespace).
bool is_one_of(const Tokens& tokens, std::initializer_list<const char*> local)
{
  for (const char* name : local)
    if (tokens.is(name)) return true;
  return false;
}

void scan_worksheet(Tokens& tokens, const std::wstring& source,
                    const std::function<void(const RawRow&)>& on_row,
                    const std::function<void(const RawCell&)>& on_cell)
{
  enum { before, inside, after } data = before;
  bool cell_open = false;
  bool have_value = false, have_formula = false;
  RawRow row;
  RawCell cell;
  ElementText text;
  std::string* text_target = nullptr;
  RichText inline_text;

  // A part of another root gives nothing; malformed XML in it still shows first.
  bool wrong_root = false;
  for (Tokens::Kind kind; (kind = tokens.next()) != Tokens::Done;) {
    std::size_t depth = tokens.depth();
    // Sheets of every kind may be listed among the workbook's sheets; a macro sheet's root
    // is Excel's own element.
    if (kind == Tokens::Start && depth == 1 && data == before &&
        !tokens.is("macrosheet", Space::Excel) &&
        !is_one_of(tokens, {"worksheet", "chartsheet", "dialogsheet"})) {
      wrong_root = true;
      data = after;
    }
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
  if (wrong_root) throw WrongRoot(source);
}

void scan_shared_strings(Tokens& tokens, const std::wstring& source,
                         const std::function<void(const std::string&)>& on_string)
{
  std::string text;  // of the item being read, its room reused
  RichText item;
  bool first_root = true;
  bool wrong_root = false;  // as in scan_worksheet
  for (Tokens::Kind kind; (kind = tokens.next()) != Tokens::Done;) {
    if (item.active()) {
      if (item.feed(tokens, kind)) on_string(text);
    } else if (kind == Tokens::Start && tokens.depth() == 1 && first_root && !tokens.is("sst")) {
      wrong_root = true;
      first_root = false;
    } else if (kind == Tokens::Start && tokens.depth() == 2 && first_root && tokens.is("si")) {
      text.clear();
      item.start(2, text);
    } else if (kind == Tokens::End && tokens.depth() == 0) {
      first_root = false;
    }
  }
  if (wrong_root) throw WrongRoot(source);
}

}  // namespace

WrongRoot::WrongRoot(const std::wstring& part)
    : io::Error(io::Translator::tr("Damaged part '%s'"), part), m_part(part)
{
}

void read_worksheet(std::string_view xml, const std::wstring& source,
                    const std::function<void(const RawRow&)>& on_row,
                    const std::function<void(const RawCell&)>& on_cell)
{
  Tokens tokens(xml, source);
  scan_worksheet(tokens, source, on_row, on_cell);
}

void read_worksheet(const PieceSource& pieces, const std::wstring& source,
                    const std::function<void(const RawRow&)>& on_row,
                    const std::function<void(const RawCell&)>& on_cell)
{
  Tokens tokens(pieces, source);
  scan_worksheet(tokens, source, on_row, on_cell);
}

void read_shared_strings(std::string_view xml, const std::wstring& source,
                         const std::function<void(const std::string&)>& on_string)
{
  Tokens tokens(xml, source);
  scan_shared_strings(tokens, source, on_string);
}

std::vector<std::string> read_shared_strings(std::string_view xml, const std::wstring& source)
{
  std::vector<std::string> strings;
  read_shared_strings(xml, source, [&](const std::string& text) { strings.push_back(text); });
  return strings;
}

}  // namespace tbx::excel::detail
