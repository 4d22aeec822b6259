#pragma once
// The editor of the program's rich text: loads mini-HTML markup with a default font as styled
// text, restyles the selection for the rich font tool bar, and writes the content back as
// markup relative to that default font.
//
// Every style lives in the control's text attributes the same way for every caller: bold is
// weight 700, italic style 93, underline any underline type; strikethrough, subscript and
// superscript are text effects (a character with both script effects counts as
// superscript). Fonts read back always carry character set 204.

#include <string>

#include <wx/richtext/richtextctrl.h>

#include <gx/core/style.h>
#include <gx/fmt/html.h>
#include <gx/gui/formated_text.h>

namespace ctrl {

class FormatedTextCtrl : public wxRichTextCtrl {
 public:
  // The text-effect bits of strikethrough and the two scripts.
  static constexpr int StrikeEffect = wxTEXT_ATTR_EFFECT_STRIKETHROUGH;
  static constexpr int SuperscriptEffect = wxTEXT_ATTR_EFFECT_SUPERSCRIPT;
  static constexpr int SubscriptEffect = wxTEXT_ATTR_EFFECT_SUBSCRIPT;

  FormatedTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                   const wxSize& size, long style);

  // One attribute as a font; the control's state is not used.
  gx::Font to_font(const wxRichTextAttr& attribute) const;
  // The font of the selection, or at the caret when nothing is selected (the text's basic
  // style where the toolkit has no character to ask).
  gx::Font get_font();
  // Each restyles the selected characters in that one attribute; nothing without a selection.
  void set_font_size(int points);
  void set_color(const wxColour& colour);
  void set_face_name(const wxString& face_name);

  // The content as markup relative to the default font of the last set_text.
  std::wstring get_html();
  // The content laid out without wrapping, in the default font.
  gx::gui::FormatedText get_formated_text();
  // Replaces the content with the markup in the default font. Sizes from the markup and the
  // font are taken in whole points between 1 and 1000; 0, negative or no number: the
  // toolkit's default size. Unknown tags write their text in the surrounding style.
  void set_text(const std::wstring& markup, const gx::Font& font);

 private:
  // Gives the selection the attribute's one value named by flag; nothing without a selection.
  void restyle_selection(wxTextAttr& attribute, long flag);
  void write_node(const gx::fmt::Html& node);
  void apply_tag(const gx::fmt::Html::Tag& tag, bool open);
  void begin_effect(int bits);
  void begin_face_name(const wxString& name);

  gx::Font m_font;
};

// A font size from a document in whole points for the toolkit: truncated inside 1 to 1000;
// -1 (the toolkit's default size) for 0, a negative size or no number.
int whole_points(double size);

}  // namespace ctrl
