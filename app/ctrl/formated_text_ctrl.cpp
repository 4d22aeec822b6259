/*
 * Turns markup into styled text and back. Loading makes the default font the control's basic
 * style, parses the markup into a tree and walks it depth first, pushing styles before a node's
 * content and popping them after. Saving asks the control for each character's style, converts it
 * to a font and builds markup relative to m_font. set_text stores m_font, so it has to run before
 * the content can be read back against the right default.
 */
#include "ctrl/formated_text_ctrl.h"

#include <cmath>

#include <wx/wupdlock.h>

#include <io/str.h>

#include <gx/fmt/formated_chain.h>

#include "wx_colour.h"

namespace ctrl {

namespace {

constexpr int BoldWeight = 700;
constexpr int ItalicStyle = 93;
constexpr double MinPoints = 1;
constexpr double MaxPoints = 1000;

}  // namespace

int whole_points(double size)
{
  // The negated test also catches NaN. Limiting before the cast keeps it defined for huge values:
  // 0.4 gives 1, 10.9 gives 10 and 5000 gives 1000.
  if (!(size > 0)) return -1;
  return static_cast<int>(std::fmin(std::fmax(size, MinPoints), MaxPoints));
}

FormatedTextCtrl::FormatedTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value,
                                   const wxPoint& pos, const wxSize& size, long style)
    : wxRichTextCtrl(parent, id, value, pos, size, style)
{
}

gx::Font FormatedTextCtrl::to_font(const wxRichTextAttr& attribute) const
{
  gx::Font font;
  font.name = attribute.GetFontFaceName().ToStdWstring();
  font.size = attribute.GetFontSize();
  font.bold = attribute.GetFontWeight() == BoldWeight;
  font.italic = attribute.GetFontStyle() == ItalicStyle;
  font.underline = attribute.GetFontUnderlined();
  const int effects = attribute.GetTextEffects();
  // Strikeout arrives by two routes: set_text puts the default font's into the font attributes,
  // while an s tag sets the text effect.
  font.strikeout = attribute.GetFontStrikethrough() || (effects & StrikeEffect) != 0;
  font.color = to_gx(attribute.GetTextColour());
  font.align = {};
  font.angle = 0;
  font.script = 0;
  if (effects & SubscriptEffect) font.script = 1;
  if (effects & SuperscriptEffect) font.script = 2;
  font.charset = 204;
  return font;
}

gx::Font FormatedTextCtrl::get_font()
{
  wxRichTextAttr attribute;
  if (HasSelection())
    GetStyleForRange(GetSelectionRange(), attribute);
  else if (!GetStyle(GetCaretPosition(), attribute))
    attribute = GetBasicStyle();
  return to_font(attribute);
}

void FormatedTextCtrl::set_font_size(int points)
{
  wxTextAttr attribute;
  attribute.SetFontPointSize(points);
  restyle_selection(attribute, wxTEXT_ATTR_FONT_POINT_SIZE);
}

void FormatedTextCtrl::set_color(const wxColour& colour)
{
  wxTextAttr attribute;
  attribute.SetTextColour(colour);
  restyle_selection(attribute, wxTEXT_ATTR_TEXT_COLOUR);
}

void FormatedTextCtrl::set_face_name(const wxString& face_name)
{
  wxTextAttr attribute;
  attribute.SetFontFaceName(face_name);
  restyle_selection(attribute, wxTEXT_ATTR_FONT_FACE);
}

void FormatedTextCtrl::restyle_selection(wxTextAttr& attribute, long flag)
{
  if (!HasSelection()) return;
  // Narrowing the flags to one makes SetStyle leave the rest alone, so resizing a selection that
  // is partly bold keeps its bold parts.
  attribute.SetFlags(flag);
  SetStyle(GetSelectionRange(), attribute);
}

std::wstring FormatedTextCtrl::get_html()
{
  const std::wstring value = GetValue().ToStdWstring();
  gx::fmt::FormatedChain chain;
  gx::Font current = m_font;
  for (std::size_t i = 0; i < value.size(); ++i) {
    wxRichTextAttr attribute;
    const long at = static_cast<long>(i);
    // The control takes the range's end as exclusive, so this covers the one character at i.
    GetStyleForRange(wxRichTextRange(at, at + 1), attribute);
    // A position reported without attributes keeps the font of the character before it, or the
    // default font at the start.
    if (attribute.GetFlags() != 0) current = to_font(attribute);
    chain.add_char(value[i], current);
  }
  return gx::fmt::Html(chain, m_font).as_html();
}

gx::gui::FormatedText FormatedTextCtrl::get_formated_text()
{
  gx::gui::FormatedText text;
  text.text = get_html();
  text.font = m_font;
  text.width = -1;
  text.update();
  return text;
}

void FormatedTextCtrl::set_text(const std::wstring& markup, const gx::Font& font)
{
  Clear();
  m_font = font;

  const wxFont basic_font(wxFontInfo(whole_points(font.size))
                              .FaceName(font.name)
                              .Weight(font.bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL)
                              .Italic(font.italic)
                              .Underlined(font.underline)
                              .Strikethrough(font.strikeout));
  wxRichTextAttr basic;
  // The attribute holds a single size number, in points or pixels; leaving the pixel flag out
  // keeps it in points, the unit to_font reads back.
  basic.GetFontAttributes(basic_font, wxTEXT_ATTR_FONT & ~wxTEXT_ATTR_FONT_PIXEL_SIZE);
  basic.SetTextColour(to_wx(font.color));
  basic.AddFlag(wxTEXT_ATTR_TEXT_COLOUR);
  SetBasicStyle(basic);

  // Laid out once at the end, not after every run; loading is no step to undo.
  const wxWindowUpdateLocker freeze(this);
  BeginSuppressUndo();
  gx::fmt::Html::Tag root;
  write_node(gx::fmt::Html::parse(markup, root));
  EndSuppressUndo();
}

void FormatedTextCtrl::write_node(const gx::fmt::Html& node)
{
  apply_tag(node.tag, true);
  if (!node.text.empty()) WriteText(node.text);
  for (const gx::fmt::Html& child : node.children) write_node(child);
  apply_tag(node.tag, false);
}

void FormatedTextCtrl::apply_tag(const gx::fmt::Html::Tag& tag, bool open)
{
  const std::wstring& name = tag.name;
  if (name == L"b" || name == L"i" || name == L"u" || name == L"s" || name == L"sub" ||
      name == L"sup") {
    if (!open) {
      // EndStyle pops the newest style whatever its kind, so closing must pop exactly as many as
      // opening pushed.
      EndStyle();
    } else if (name == L"b") {
      BeginBold();
    } else if (name == L"i") {
      BeginItalic();
    } else if (name == L"u") {
      BeginUnderline();
    } else {
      begin_effect(name == L"s"     ? StrikeEffect
                   : name == L"sub" ? SubscriptEffect
                                    : SuperscriptEffect);
    }
    return;
  }
  if (name != L"font") return;

  const std::wstring color = tag.value(L"color");
  const std::wstring size = tag.value(L"size");
  const std::wstring face = tag.value(L"name");
  if (!open) {
    // One pop for each attribute that opening pushed: a font tag with color and size but no name
    // pops two.
    for (const std::wstring* value : {&face, &size, &color})
      if (!value->empty()) EndStyle();
    return;
  }
  if (!color.empty()) BeginTextColour(to_wx(gx::Color::from_string(color, gx::Color::BLACK)));
  if (!size.empty()) {
    const int points = whole_points(io::Str::to_double(size, m_font.size));
    // BeginFontSize needs a real size, so the -1 that whole_points gives for a size of 0 becomes
    // the toolkit's normal size; 14.7 becomes 14.
    BeginFontSize(points > 0 ? points : wxNORMAL_FONT->GetPointSize());
  }
  if (!face.empty()) begin_face_name(face);
}

void FormatedTextCtrl::begin_effect(int bits)
{
  wxRichTextAttr attribute;
  attribute.SetTextEffects(bits);
  // The mask marks which effect bits this style decides; the call before it gives their values.
  attribute.SetTextEffectFlags(bits);
  attribute.SetFlags(wxTEXT_ATTR_EFFECTS);
  BeginStyle(attribute);
}

void FormatedTextCtrl::begin_face_name(const wxString& name)
{
  wxRichTextAttr attribute;
  attribute.SetFontFaceName(name);
  attribute.SetFlags(wxTEXT_ATTR_FONT_FACE);
  BeginStyle(attribute);
}

}  // namespace ctrl
