#include "part_reader.h"

#include <cstring>

#include <io/encoding.h>
#include <io/error.h>
#include <io/str.h>
#include <io/translator.h>

namespace tbx::excel::detail {

namespace {

bool is_space(char c)
{
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

struct Attribute {
  std::string_view name;
  std::string_view raw;
};

// A pull reader of XML tags and texts. Only the names of the open elements are kept, as
// views into the input. Comments, processing instructions and declarations are skipped.
class Tokens {
 public:
  enum Kind { Start, End, Text, Done };

  Tokens(std::string_view xml, const std::wstring& source)
      : begin_(xml.data()), p_(xml.data()), end_(xml.data() + xml.size()), source_(source)
  {
  }

  // After Start: the depth of the element (the root is 1); after Text: the depth of the
  // element holding it; after End: the depth of the element's parent.
  std::size_t depth() const { return stack_.size(); }
  std::string_view name() const { return name_; }
  const std::vector<Attribute>& attributes() const { return attributes_; }
  std::string_view text() const { return text_; }
  bool cdata() const { return cdata_; }

  Kind next()
  {
    if (pending_end_) {  // the end of <element/>
      pending_end_ = false;
      name_ = stack_.back();
      stack_.pop_back();
      return End;
    }
    for (;;) {
      if (p_ >= end_) {
        if (!stack_.empty()) fail("Unexpected end of data");
        if (!root_seen_) fail("No document element found");
        return Done;
      }
      if (*p_ != '<') {
        const char* lt = static_cast<const char*>(std::memchr(p_, '<', std::size_t(end_ - p_)));
        if (!lt) lt = end_;
        text_ = std::string_view(p_, std::size_t(lt - p_));
        cdata_ = false;
        p_ = lt;
        if (stack_.empty()) continue;  // blanks around the root
        return Text;
      }
      if (starts("<?")) {
        skip_past("?>", "Error parsing document declaration/processing instruction");
      } else if (starts("<!--")) {
        skip_past("-->", "Error parsing comment");
      } else if (starts("<![CDATA[")) {
        const char* start = p_ + 9;
        skip_past("]]>", "Error parsing CDATA section");
        text_ = std::string_view(start, std::size_t(p_ - 3 - start));
        cdata_ = true;
        if (!stack_.empty()) return Text;
      } else if (starts("<!")) {
        skip_declaration();
      } else if (starts("</")) {
        p_ += 2;
        name_ = read_name();
        skip_spaces();
        if (p_ >= end_ || *p_ != '>') fail("Error parsing end element tag");
        ++p_;
        if (stack_.empty() || stack_.back() != name_) fail("Start-end tags mismatch");
        stack_.pop_back();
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
                                    source_, what, static_cast<long long>(p_ - begin_)));
  }

 private:
  bool starts(const char* prefix) const
  {
    std::size_t n = std::strlen(prefix);
    return std::size_t(end_ - p_) >= n && std::memcmp(p_, prefix, n) == 0;
  }

  void skip_past(const char* terminator, const char* what)
  {
    std::string_view rest(p_, std::size_t(end_ - p_));
    std::size_t at = rest.find(terminator, 2);
    if (at == std::string_view::npos) fail(what);
    p_ += at + std::strlen(terminator);
  }

  // <!DOCTYPE ...> with an internal subset in brackets.
  void skip_declaration()
  {
    int brackets = 0;
    for (p_ += 2; p_ < end_; ++p_) {
      if (*p_ == '[') ++brackets;
      if (*p_ == ']') --brackets;
      if (*p_ == '>' && brackets <= 0) {
        ++p_;
        return;
      }
    }
    fail("Error parsing document type declaration");
  }

  void skip_spaces()
  {
    while (p_ < end_ && is_space(*p_)) ++p_;
  }

  std::string_view read_name()
  {
    const char* start = p_;
    while (p_ < end_ && !is_space(*p_) && *p_ != '/' && *p_ != '>' && *p_ != '=') ++p_;
    return std::string_view(start, std::size_t(p_ - start));
  }

  void read_start_tag()
  {
    ++p_;
    name_ = read_name();
    if (name_.empty()) fail("Error parsing start element tag");
    attributes_.clear();
    for (;;) {
      skip_spaces();
      if (p_ >= end_) fail("Error parsing start element tag");
      if (*p_ == '>') {
        ++p_;
        break;
      }
      if (*p_ == '/') {
        if (end_ - p_ < 2 || p_[1] != '>') fail("Error parsing start element tag");
        p_ += 2;
        pending_end_ = true;
        break;
      }
      std::string_view name = read_name();
      skip_spaces();
      if (name.empty() || p_ >= end_ || *p_ != '=') fail("Error parsing attribute");
      ++p_;
      skip_spaces();
      if (p_ >= end_ || (*p_ != '"' && *p_ != '\'')) fail("Error parsing attribute");
      char quote = *p_++;
      const char* close = static_cast<const char*>(std::memchr(p_, quote, std::size_t(end_ - p_)));
      if (!close) fail("Error parsing attribute");
      attributes_.push_back({name, std::string_view(p_, std::size_t(close - p_))});
      p_ = close + 1;
    }
    stack_.push_back(name_);
    root_seen_ = true;
  }

  const char* begin_;
  const char* p_;
  const char* end_;
  const std::wstring& source_;
  std::vector<std::string_view> stack_;
  std::vector<Attribute> attributes_;
  std::string_view name_;
  std::string_view text_;
  bool cdata_ = false;
  bool pending_end_ = false;
  bool root_seen_ = false;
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

bool is_blank(std::string_view text)
{
  for (char c : text)
    if (!is_space(c)) return false;
  return true;
}

// The text of one element: its first text child; a text of blanks only counts when it
// is the element's only content.
class ElementText {
 public:
  bool active() const { return active_; }

  void start(std::size_t depth)
  {
    depth_ = depth;
    active_ = true;
    have_text_ = have_blank_ = false;
    children_ = 0;
    text_.clear();
    blank_.clear();
  }

  // Takes one token inside the element; true when the element has ended.
  bool feed(const Tokens& tokens, Tokens::Kind kind)
  {
    if (kind == Tokens::Text && tokens.depth() == depth_) {
      ++children_;
      if (!tokens.cdata() && is_blank(tokens.text())) {
        if (!have_blank_) append_decoded(blank_, tokens.text(), false);
        have_blank_ = true;
      } else if (!have_text_) {
        if (tokens.cdata())
          text_.append(tokens.text());
        else
          append_decoded(text_, tokens.text(), false);
        have_text_ = true;
      }
    } else if (kind == Tokens::Start && tokens.depth() == depth_ + 1) {
      ++children_;
    } else if (kind == Tokens::End && tokens.depth() == depth_ - 1) {
      active_ = false;
      return true;
    }
    return false;
  }

  // The text once the element has ended.
  void append_to(std::string& out) const
  {
    if (have_text_)
      out += text_;
    else if (have_blank_ && children_ == 1)
      out += blank_;
  }

 private:
  std::size_t depth_ = 0;
  bool active_ = false;
  bool have_text_ = false;
  bool have_blank_ = false;
  int children_ = 0;
  std::string text_;
  std::string blank_;
};

// The string of a shared-string item or an inline string: its "t" children, and the
// first "t" of each rich-text run "r"; other children (phonetic runs) add nothing.
class RichText {
 public:
  bool active() const { return active_; }

  void start(std::size_t depth, std::string& out)
  {
    depth_ = depth;
    out_ = &out;
    active_ = true;
    in_run_ = run_text_taken_ = false;
  }

  bool feed(const Tokens& tokens, Tokens::Kind kind)
  {
    if (text_.active()) {
      if (text_.feed(tokens, kind)) text_.append_to(*out_);
      return false;
    }
    if (kind == Tokens::Start) {
      if (tokens.depth() == depth_ + 1 && tokens.name() == "t") {
        text_.start(depth_ + 1);
      } else if (tokens.depth() == depth_ + 1 && tokens.name() == "r") {
        in_run_ = true;
        run_text_taken_ = false;
      } else if (in_run_ && !run_text_taken_ && tokens.depth() == depth_ + 2 &&
                 tokens.name() == "t") {
        run_text_taken_ = true;
        text_.start(depth_ + 2);
      }
    } else if (kind == Tokens::End) {
      if (tokens.depth() == depth_) in_run_ = false;
      if (tokens.depth() == depth_ - 1) {
        active_ = false;
        return true;
      }
    }
    return false;
  }

 private:
  std::size_t depth_ = 0;
  std::string* out_ = nullptr;
  bool active_ = false;
  bool in_run_ = false;
  bool run_text_taken_ = false;
  ElementText text_;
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
                    const std::function<void(const RawCell&)>& on_cell)
{
  std::string converted;
  Tokens tokens(utf8_of(xml, converted), source);
  enum { before, inside, after } data = before;
  bool cell_open = false;
  bool have_value = false, have_formula = false;
  RawCell cell;
  ElementText text;
  std::string* text_target = nullptr;
  RichText inline_text;

  for (Tokens::Kind kind; (kind = tokens.next()) != Tokens::Done;) {
    std::size_t depth = tokens.depth();
    if (data != inside) {
      // The first "sheetData" of the first root element holds the rows.
      if (data == before && kind == Tokens::Start && depth == 2 && tokens.name() == "sheetData")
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
      if (kind != Tokens::Start || depth != 4) continue;  // rows, and what lies between
      cell_open = true;
      have_value = have_formula = false;
      bool have_reference = false, have_type = false;
      cell.reference.clear();
      cell.type.clear();
      cell.style.clear();
      cell.has_style = false;
      cell.value.clear();
      cell.formula.clear();
      cell.has_inline = false;
      cell.inline_text.clear();
      for (const Attribute& attribute : tokens.attributes()) {
        if (attribute.name == "r" && !have_reference) {
          assign_attribute(cell.reference, attribute.raw);
          have_reference = true;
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
      std::string_view name = tokens.name();
      if (name == "v" && !have_value) {
        have_value = true;
        text_target = &cell.value;
        text.start(depth);
      } else if (name == "f" && !have_formula) {
        have_formula = true;
        text_target = &cell.formula;
        text.start(depth);
      } else if (name == "is" && !cell.has_inline && cell.type == "inlineStr") {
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
    } else if (kind == Tokens::Start && tokens.depth() == 2 && first_root &&
               tokens.name() == "si") {
      strings.emplace_back();
      item.start(2, strings.back());
    } else if (kind == Tokens::End && tokens.depth() == 0) {
      first_root = false;
    }
  }
  return strings;
}

}  // namespace tbx::excel::detail
