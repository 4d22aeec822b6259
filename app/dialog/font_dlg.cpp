/*
 * Edits one gx::Font through a set of controls with a live preview. The constructor fills the
 * controls from the font given and keeps a copy in m_font, which is not changed afterwards. font()
 * overlays the controls' values on that copy, for the caller and the preview alike. A change in a
 * control stores nothing: it only asks for a repaint, and the paint handler then calls font() and
 * draws the sample.
 */
#include "dialog/font_dlg.h"

#include <algorithm>
#include <cmath>

#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/combobox.h>
#include <wx/dcbuffer.h>
#include <wx/fontenum.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "dialog/form.h"
#include "wx_colour.h"

namespace dialog {

namespace {

// Big enough for a line of a large size; the preview never resizes the dialog.
const wxSize PreviewSize(360, 90);

// Sort compares case-sensitively, so a face starting with a small letter comes after those
// starting with a capital.
wxArrayString sorted_faces()
{
  wxArrayString faces = wxFontEnumerator::GetFacenames();
  faces.Sort();
  return faces;
}

wxCheckBox* add_check(wxWindow* parent, wxSizer* sizer, const wxString& label, const bool value)
{
  auto* check = new wxCheckBox(parent, wxID_ANY, label);
  check->SetValue(value);
  sizer->Add(check, 0, wxALL, Border);
  return check;
}

}  // namespace

FontDlg::FontDlg(wxWindow* parent, const gx::Font& font)
    : wxDialog(parent, wxID_ANY, _("Font")), m_font(font)
{
  auto* main = new wxBoxSizer(wxVERTICAL);
  auto* grid = new wxFlexGridSizer(2, 0, 0);
  grid->AddGrowableCol(1);

  grid->Add(new wxStaticText(this, wxID_ANY, _("Font")), 0, wxALL | wxALIGN_CENTER_VERTICAL,
            Border);
  // Editable, so a face that fontconfig does not know stays as it was typed.
  m_face = new wxComboBox(this, wxID_ANY, wxString(font.name), wxDefaultPosition, wxSize(260, -1),
                          sorted_faces(), wxCB_DROPDOWN);
  m_face->SetValue(wxString(font.name));
  grid->Add(m_face, 1, wxALL | wxEXPAND, Border);

  grid->Add(new wxStaticText(this, wxID_ANY, _("Size")), 0, wxALL | wxALIGN_CENTER_VERTICAL,
            Border);
  m_size = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                          wxSP_ARROW_KEYS, SmallestSize, LargestSize, opening_size(font.size));
  grid->Add(m_size, 0, wxALL, Border);

  grid->Add(new wxStaticText(this, wxID_ANY, _("Color")), 0, wxALL | wxALIGN_CENTER_VERTICAL,
            Border);
  m_color = new wxColourPickerCtrl(this, wxID_ANY, to_wx(font.color));
  grid->Add(m_color, 0, wxALL, Border);
  main->Add(grid, 0, wxEXPAND | wxALL, Border);

  auto* flags = new wxBoxSizer(wxHORIZONTAL);
  m_bold = add_check(this, flags, _("Bold"), font.bold);
  m_italic = add_check(this, flags, _("Italic"), font.italic);
  m_underline = add_check(this, flags, _("Underline"), font.underline);
  m_strikeout = add_check(this, flags, _("Strike-out"), font.strikeout);
  main->Add(flags, 0, wxEXPAND | wxALL, Border);

  m_preview = new wxPanel(this, wxID_ANY, wxDefaultPosition, PreviewSize, wxBORDER_SUNKEN);
  m_preview->SetMinSize(PreviewSize);
  // wxAutoBufferedPaintDC needs this style; the paint handler therefore has to cover the whole
  // panel itself.
  m_preview->SetBackgroundStyle(wxBG_STYLE_PAINT);
  main->Add(m_preview, 0, wxEXPAND | wxALL, Border);

  main->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, Border);
  set_form_sizer(*this, main);

  // Bound last, when all controls exist: the handlers use m_preview, and its painting reads the
  // others through font().
  m_face->Bind(wxEVT_TEXT, &FontDlg::on_change, this);
  m_face->Bind(wxEVT_COMBOBOX, &FontDlg::on_change, this);
  m_size->Bind(wxEVT_SPINCTRL, &FontDlg::on_change, this);
  m_size->Bind(wxEVT_TEXT, &FontDlg::on_change, this);
  for (wxCheckBox* check : {m_bold, m_italic, m_underline, m_strikeout})
    check->Bind(wxEVT_CHECKBOX, &FontDlg::on_change, this);
  m_color->Bind(wxEVT_COLOURPICKER_CHANGED, &FontDlg::on_color, this);
  m_preview->Bind(wxEVT_PAINT, &FontDlg::on_paint_preview, this);
}

// The base class destroys the child controls later; unbinding here keeps their late events from
// reaching a FontDlg whose own part is gone.
FontDlg::~FontDlg()
{
  m_face->Unbind(wxEVT_TEXT, &FontDlg::on_change, this);
  m_face->Unbind(wxEVT_COMBOBOX, &FontDlg::on_change, this);
  m_size->Unbind(wxEVT_SPINCTRL, &FontDlg::on_change, this);
  m_size->Unbind(wxEVT_TEXT, &FontDlg::on_change, this);
  for (wxCheckBox* check : {m_bold, m_italic, m_underline, m_strikeout})
    check->Unbind(wxEVT_CHECKBOX, &FontDlg::on_change, this);
  m_color->Unbind(wxEVT_COLOURPICKER_CHANGED, &FontDlg::on_color, this);
  m_preview->Unbind(wxEVT_PAINT, &FontDlg::on_paint_preview, this);
}

// 10.75 opens as 10 and 0.5 as 12; infinity also gives 12, not the largest size, because the
// finite test comes first. Both bounds are checked before the cast, since converting a double
// outside int's range is undefined.
int FontDlg::opening_size(const double points)
{
  if (!std::isfinite(points) || points < SmallestSize) return FallbackSize;
  if (points > LargestSize) return LargestSize;
  return static_cast<int>(points);
}

// Starts from m_font so that fields without a control survive. The size comes from the
// whole-number field, so a font opened at 10.5 points comes back at 10 even when nothing was
// touched.
gx::Font FontDlg::font() const
{
  gx::Font result = m_font;
  result.name = m_face->GetValue().ToStdWstring();
  result.size = m_size->GetValue();
  result.bold = m_bold->GetValue();
  result.italic = m_italic->GetValue();
  result.underline = m_underline->GetValue();
  result.strikeout = m_strikeout->GetValue();
  result.color = to_gx(m_color->GetColour());
  return result;
}

void FontDlg::on_change(wxCommandEvent&)
{
  m_preview->Refresh();
}

void FontDlg::on_color(wxColourPickerEvent&)
{
  m_preview->Refresh();
}

void FontDlg::on_paint_preview(wxPaintEvent&)
{
  wxAutoBufferedPaintDC dc(m_preview);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  const gx::Font shown = font();
  wxFontInfo info(shown.size);
  info.FaceName(wxString(shown.name))
      .Bold(shown.bold)
      .Italic(shown.italic)
      .Underlined(shown.underline)
      .Strikethrough(shown.strikeout);
  dc.SetFont(wxFont(info));
  dc.SetTextForeground(to_wx(shown.color));
  const wxString sample = _("AaBbYyZz");
  const wxSize extent = dc.GetTextExtent(sample);
  const wxSize area = m_preview->GetClientSize();
  // A sample wider than the panel starts at the left edge, so its beginning stays visible: (340 -
  // 500) / 2 gives -80, raised to 0. The height has no such limit: 120 in an area of 90 starts at
  // -15, cut equally at top and bottom.
  dc.DrawText(sample, std::max(0, (area.x - extent.x) / 2), (area.y - extent.y) / 2);
}

}  // namespace dialog
