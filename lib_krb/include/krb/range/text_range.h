#pragma once
// Texts of a text track: a rich text per interval (TextRange), a composed description per
// interval (SmartTextRange) and a rich text per edge (TextEdge). Each keeps its text laid out
// in the track's font and width, and lays it out again only when one of them changed, so that
// updating a document after an edit re-lays only what the edit touched.

#include <cstddef>
#include <string>
#include <vector>

#include <gx/core/geometry.h>
#include <gx/core/style.h>
#include <gx/floating/ranges.h>
#include <gx/gui/formated_text.h>

namespace krb {

class BodyText;

class TextRange : public gx::floating::RangeData {
 public:
  // An empty text in "Arial" 12 pt black, not laid out (width -1); minimum size 1.0.
  TextRange() = default;

  // Everything, the laid-out text included.
  RangeData* clone() const override { return new TextRange(*this); }
  double minsize() const override { return m_min_size; }
  // The one text.
  virtual std::vector<std::wstring> to_strings() const;

  // Lays the text out again when the track's font or wrapping width changed, and takes its
  // height in depth units as the minimum size.
  void update(const BodyText& track);

  const gx::gui::FormatedText& text() const { return m_text; }
  gx::gui::FormatedText& text() { return m_text; }
  // Takes a new text and lays it out at once in the font and width it has.
  void set_text(const std::wstring& text);
  double min_size() const { return m_min_size; }

 private:
  gx::gui::FormatedText m_text;
  double m_min_size = 1.0;
};

// A description composed from template lines: depth range, lines joined by a delimiter,
// between a prefix and a suffix. Fields in curly brackets guide editing and are not printed.
class SmartTextRange : public TextRange {
 public:
  struct Options {
    std::wstring prefix;
    std::wstring suffix = L".";
    std::wstring delimiter = L" ";
    bool show_range = true;  // start with the interval's depths
  };

  // The flag is kept for the callers that pass it; it changes nothing.
  explicit SmartTextRange(std::vector<std::wstring> lines = {}, bool flag = true);

  RangeData* clone() const override { return new SmartTextRange(*this); }
  std::vector<std::wstring> to_strings() const override;

  static std::wstring remove_brackets(const std::wstring& text);
  // Composes the text for depths; lays it out only when it differs from the one held.
  void update_text(const gx::Range& depths);
  // Composes the text for the owning interval's depths (none when unattached), then follows
  // the track's font and width.
  void update(const BodyText& track);

  const std::vector<std::wstring>& lines() const { return m_lines; }
  void set_lines(std::vector<std::wstring> lines) { m_lines = std::move(lines); }
  const Options& options() const { return m_options; }
  void set_options(const Options& options) { m_options = options; }

 private:
  std::vector<std::wstring> m_lines;
  Options m_options;
};

class TextEdge : public gx::floating::EdgeData {
 public:
  TextEdge() = default;

  EdgeData* clone() const override { return new TextEdge(*this); }

  // Lays the text out again only when font or width changed.
  void update(const gx::Font& font, double width);
  // The same with the track's font and wrapping width.
  void update(const BodyText& track);

  const gx::gui::FormatedText& text() const { return m_text; }
  gx::gui::FormatedText& text() { return m_text; }
  void set_text(const std::wstring& text);

 private:
  gx::gui::FormatedText m_text;
};

// Splits a template line into tokens for the editing list: plain words, each with its
// trailing space, and bracketed fields whole, inner spaces kept, brackets dropped. A closing
// bracket starts a plain token that may be empty.
class SmartTextParser {
 public:
  static constexpr wchar_t OpenBracket = L'{';
  static constexpr wchar_t CloseBracket = L'}';

  explicit SmartTextParser(const std::wstring& line) : m_text(line) {}

  // Makes the next token current; false, the token unchanged, when the line is used up.
  bool next();

  std::wstring token() const { return m_text.substr(m_begin, m_end - m_begin); }
  bool field() const { return m_field; }

 private:
  std::wstring m_text;
  std::size_t m_begin = 0;
  std::size_t m_end = 0;
  bool m_field = false;
};

}  // namespace krb
