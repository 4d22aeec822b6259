/*
 * Applies bold, italic, effects, colour, size and face to a rich text control, and shows the font
 * in use there. Control flows two ways. Commands act directly on m_editor and do not touch what
 * the bar shows, while set_font brings a font in and refreshes the boxes and the colour picture
 * only when it differs from m_shown. Check marks take a third path: on_update_ui asks the editor
 * for the state of its selection on each update event.
 */
#include "tool/gx/font_toolbar_rich.h"

#include <cmath>

#include <wx/dcmemory.h>
#include <wx/intl.h>
#include <wx/wupdlock.h>

#include <io/str.h>

#include "ctrl/formated_text_ctrl.h"
#include "dialog/input.h"
#include "icons.h"
#include "wx_colour.h"

namespace tool {

namespace {

// The same flags are used to apply an effect and to test for it, so the buttons and the text
// agree.
constexpr int StrikeEffect = ctrl::FormatedTextCtrl::StrikeEffect;
constexpr int SuperscriptEffect = ctrl::FormatedTextCtrl::SuperscriptEffect;
constexpr int SubscriptEffect = ctrl::FormatedTextCtrl::SubscriptEffect;
constexpr int ColourSide = 24;

// The size shown in the size box: whole points, truncated; nothing for no number.
wxString size_text(double size)
{
  if (!std::isfinite(size)) return wxString();
  // The limits come before the cast because converting a double that does not fit long long is
  // undefined. 11.9 shows as 11, and 1e20 as 1000000000000000.
  return io::Str::from_int(static_cast<long long>(std::fmax(std::fmin(size, 1e15), -1e15)));
}

}  // namespace

// The first matching entry takes the event. The colour entry must stand before the wxID_ANY one,
// which would otherwise send the colour tool to on_tool, where its id does nothing.
wxBEGIN_EVENT_TABLE(FontToolbarRich, wxAuiToolBar)
  EVT_MENU(FontToolbarRich::ID_COLOUR, FontToolbarRich::on_color)
  EVT_MENU(wxID_ANY, FontToolbarRich::on_tool)
  EVT_COMBOBOX(FontToolbarRich::ID_SIZE, FontToolbarRich::on_size)
  EVT_TEXT_ENTER(FontToolbarRich::ID_SIZE, FontToolbarRich::on_size)
  EVT_COMBOBOX(FontToolbarRich::ID_FACE, FontToolbarRich::on_face)
  EVT_UPDATE_UI(wxID_ANY, FontToolbarRich::on_update_ui)
wxEND_EVENT_TABLE()

FontToolbarRich::FontToolbarRich(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size, long style)
    : wxAuiToolBar(parent, id, pos, size, style)
{
  m_shown.size = -1.0;  // so the first font shown always differs

  struct Check {
    ToolId id;
    const char* help;
    IconId icon;
  };
  // wxTRANSLATE only marks the texts for the catalogue; wxGetTranslation in the loop looks them up
  // at run time.
  const Check checks[] = {{ID_BOLD, wxTRANSLATE("Bold"), ICON_FONT_BOLD},
                          {ID_ITALIC, wxTRANSLATE("Italic"), ICON_FONT_ITALIC},
                          {ID_UNDERLINE, wxTRANSLATE("Underline"), ICON_FONT_UNDERLINE},
                          {ID_STRIKE, wxTRANSLATE("Strikethrough"), ICON_FONT_STRIKE},
                          {ID_SUBSCRIPT, wxTRANSLATE("Sub script"), ICON_FONT_SUBSCRIPT},
                          {ID_SUPERSCRIPT, wxTRANSLATE("Super script"), ICON_FONT_SUPERSCRIPT}};
  for (const Check& check : checks) {
    // Splits the two script positions from the style tools before them. It hangs on ID_SUBSCRIPT
    // coming first of the pair.
    if (check.id == ID_SUBSCRIPT) AddSeparator();
    AddTool(check.id, wxEmptyString, icons().get(check.icon), wxGetTranslation(check.help),
            wxITEM_CHECK);
  }
  AddTool(ID_COLOUR, wxEmptyString, icons().get(ICON_FONT_COLOR), _("Color"), wxITEM_NORMAL);

  // Enter in the size box applies the size; GTK sends it only when asked to.
  m_size_box = new wxComboBox(this, ID_SIZE, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                              nullptr, wxTE_PROCESS_ENTER);
  // Only suggestions: the box is editable, and on_size takes other sizes too.
  for (const char* points :
       {"6", "7", "8", "9", "10", "11", "12", "14", "16", "18", "20", "24", "36", "48"})
    m_size_box->Append(points);
  AddControl(m_size_box, wxEmptyString);

  m_face_box =
      new wxComboBox(this, ID_FACE, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
  for (const std::wstring& face : gx::Font::get_fonts()) m_face_box->Append(face);
  AddControl(m_face_box, wxEmptyString);
  Realize();
}

void FontToolbarRich::set_editor(ctrl::FormatedTextCtrl* editor)
{
  // Null is allowed: the command handlers then return at once and on_update_ui disables the tools.
  m_editor = editor;
}

void FontToolbarRich::set_font(const gx::Font& font)
{
  // An unchanged font leaves the boxes alone, so a size being typed is not overwritten.
  if (font.equal(m_shown)) return;
  wxWindowUpdateLocker freeze(this);
  // Setting the boxes from code does not come back as a command: the event table listens for a
  // picked item and for Enter, not for text changes.
  m_size_box->SetValue(size_text(font.size));
  m_face_box->SetValue(font.name);
  SetToolBitmap(ID_COLOUR, color_bitmap(font.color));
  // Stored only after the boxes and the picture are set, so m_shown describes what the bar really
  // displays.
  m_shown = font;
  ++m_shown_changes;
  Realize();
}

wxBitmap FontToolbarRich::color_bitmap(const gx::Color& color)
{
  wxBitmap bitmap(ColourSide, ColourSide);
  wxMemoryDC dc(bitmap);
  dc.SetBrush(wxBrush(to_wx(color)));
  dc.DrawRectangle(0, 0, ColourSide, ColourSide);
  // The bitmap must be taken out of the DC before it is handed on, as wxWidgets does not allow
  // other uses while it is selected.
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

wxRichTextAttr FontToolbarRich::selection_style() const
{
  // Callers must have checked m_editor; on_update_ui returns early without one.
  wxASSERT(m_editor);
  wxRichTextAttr attribute;
  // With a selection the style covers the whole range; without one it is the style at the caret.
  if (m_editor->HasSelection())
    m_editor->GetStyleForRange(m_editor->GetSelectionRange(), attribute);
  else
    m_editor->GetStyle(m_editor->GetInsertionPoint(), attribute);
  return attribute;
}

void FontToolbarRich::on_color(wxCommandEvent&)
{
  // Without a selection there is nothing to recolour, so the dialog is not even opened.
  if (!m_editor || !m_editor->HasSelection()) return;
  const gx::Color start = m_editor->get_font().color;
  const gx::Color chosen = dialog::choose_color(start, this);
  // The colour dialog gives the starting colour back on Cancel: a selection of mixed colours
  // must not be recoloured in it then.
  if (chosen == start) return;
  m_editor->set_color(to_wx(chosen));
}

void FontToolbarRich::on_tool(wxCommandEvent& event)
{
  if (!m_editor) return;
  // The Apply calls toggle: used on a selection that is already bold, the first one takes the bold
  // off.
  switch (event.GetId()) {
    case ID_BOLD:
      m_editor->ApplyBoldToSelection();
      break;
    case ID_ITALIC:
      m_editor->ApplyItalicToSelection();
      break;
    case ID_UNDERLINE:
      m_editor->ApplyUnderlineToSelection();
      break;
    case ID_STRIKE:
      m_editor->ApplyTextEffectToSelection(StrikeEffect);
      break;
    case ID_SUBSCRIPT:
      m_editor->ApplyTextEffectToSelection(SubscriptEffect);
      break;
    case ID_SUPERSCRIPT:
      m_editor->ApplyTextEffectToSelection(SuperscriptEffect);
      break;
    default:
      break;
  }
}

void FontToolbarRich::on_size(wxCommandEvent&)
{
  if (!m_editor) return;
  // Text that is no number gives -1, and the test below turns that away together with 0 and
  // negative sizes. The rejected text stays in the box.
  const int points = io::Str::to_int(m_size_box->GetValue().ToStdWstring(), -1);
  if (points > 0) m_editor->set_font_size(points);
}

void FontToolbarRich::on_face(wxCommandEvent&)
{
  if (!m_editor) return;
  // Only a face picked from the list gets here, as Enter is bound for the size box alone.
  m_editor->set_face_name(m_face_box->GetValue());
}

void FontToolbarRich::on_update_ui(wxUpdateUIEvent& event)
{
  if (!m_editor) {
    event.Enable(false);
    return;
  }
  event.Enable(true);
  switch (event.GetId()) {
    case ID_BOLD:
      event.Check(m_editor->IsSelectionBold());
      break;
    case ID_ITALIC:
      event.Check(m_editor->IsSelectionItalics());
      break;
    case ID_UNDERLINE:
      event.Check(m_editor->IsSelectionUnderlined());
      break;
    case ID_STRIKE:
      // Effects are bits of one value, so each is masked out by itself and strikethrough can be on
      // together with superscript.
      event.Check((selection_style().GetTextEffects() & StrikeEffect) != 0);
      break;
    case ID_SUBSCRIPT:
      event.Check((selection_style().GetTextEffects() & SubscriptEffect) != 0);
      break;
    case ID_SUPERSCRIPT:
      event.Check((selection_style().GetTextEffects() & SuperscriptEffect) != 0);
      break;
    // The colour tool and the boxes have no check state; being enabled above is enough for them.
    default:
      break;
  }
}

}  // namespace tool
