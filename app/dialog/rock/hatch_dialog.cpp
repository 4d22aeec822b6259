/*
 * Edits a hatch glyph through sliders, text fields and a pen tool bar, with a preview drawn from a
 * working copy. Every change of a control ends in sync, which rebuilds the copy from the controls
 * and the glyph's pen and then refreshes labels and preview. The copy is thus current whenever
 * apply assigns it to the glyph. The pen takes another path: set_pen writes it into the glyph
 * first, and sync brings it back into the copy.
 */
#include "dialog/rock/hatch_dialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <io/str.h>
#include <krb/document/document.h>

#include "action/current.h"
#include "action/undo.h"
#include "dialog/form.h"
#include "dialog/rock/glyph_steps.h"
#include "editor/glyph/glyph_preview.h"
#include "tool/layout_toolbar.h"
#include "tool/pen_toolbar.h"

namespace dialog::rock {

namespace {

// Degrees per step of the angle sliders.
constexpr int AngleStep = 15;

// v truncated toward zero onto the slider's range; NaN gives its minimum.
void set_position(wxSlider& slider, const double v)
{
  // The clamp works on doubles, before the cast, because casting a double outside the range of int
  // is undefined. NaN is sorted out first, as a clamp would let it through. On a slider from 1 to
  // 20, 7.9 gives 7, 0.4 gives 1 and 35 gives 20.
  const double low = slider.GetMin();
  const double high = slider.GetMax();
  slider.SetValue(static_cast<int>(std::isnan(v) ? low : std::clamp(std::trunc(v), low, high)));
}

wxString distance_text(const double mm)
{
  return io::Str::from_double(mm, -1) + _("mm").ToStdWstring();
}

wxString angle_text(const int degrees)
{
  return io::Str::from_int(degrees) + L"\u00B0";
}

}  // namespace

HatchDialogTemplate::HatchDialogTemplate(wxWindow* parent, const wxWindowID id,
                                         const wxString& title, const wxPoint& pos,
                                         const wxSize& size, const long style)
    : GlyphForm(parent, id, title, pos, size, style)
{
  SetMinSize(wxSize(500, 300));
  auto* top = new wxBoxSizer(wxVERTICAL);

  // The order must match NameRow. Both labels share a type, as do both text fields, so a swapped
  // pair would still compile.
  std::tie(m_name_label, m_name, m_code_label, m_code) = add_name_row(*this, *top);

  auto* body = new wxBoxSizer(wxHORIZONTAL);
  auto* left = new wxBoxSizer(wxVERTICAL);
  auto* bars = new wxBoxSizer(wxHORIZONTAL);
  m_pen_bar =
      new tool::PenToolbar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_HORZ_LAYOUT);
  m_pen_bar->Realize();
  bars->Add(m_pen_bar, 0, wxALL, Border);
  m_layout_bar = new tool::LayoutToolbarSmall(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                              wxAUI_TB_HORZ_LAYOUT);
  m_layout_bar->Realize();
  bars->Add(m_layout_bar, 0, wxALL, Border);
  left->Add(bars, 0, wxEXPAND, 0);

  auto* sliders = new wxFlexGridSizer(0, 3, 0, 0);
  sliders->AddGrowableCol(1);
  sliders->SetFlexibleDirection(wxBOTH);
  // Makes one line of the three-column grid: label, slider, value. The pointers come in by
  // reference so that the form's members are set, and the value label stays empty until sync fills
  // it.
  const auto row = [&](wxStaticText*& label, const wxString& text, wxSlider*& slider,
                       const int value, const int low, const int high, wxStaticText*& shown) {
    label = new wxStaticText(this, wxID_ANY, text);
    sliders->Add(label, 0, wxALL | wxALIGN_CENTER_VERTICAL, Border);
    slider = new wxSlider(this, wxID_ANY, value, low, high, wxDefaultPosition, wxDefaultSize,
                          wxSL_HORIZONTAL);
    sliders->Add(slider, 0, wxALL | wxEXPAND, Border);
    shown = new wxStaticText(this, wxID_ANY, wxEmptyString);
    sliders->Add(shown, 0, wxALL | wxALIGN_CENTER_VERTICAL, Border);
    // wxWidgets reports the kinds of slider movement as separate event types. One left out could
    // leave the labels and the preview behind; a repeated one does no harm, since sync recomputes
    // everything from the controls.
    for (const auto& type :
         {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
          wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK,
          wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
      slider->Bind(type, &HatchDialogTemplate::on_scroll, this);
  };
  row(m_distance_label, _("Distance"), m_distance, 5, 1, 20, m_distance_value);
  // Angle sliders count steps of 15 degrees: 0 to 12 covers 0 to 180 degrees. The second slider
  // holds the difference from the first angle, 0 to 90 degrees.
  row(m_angle1_label, _("Angle1"), m_angle1, 0, 0, 12, m_angle1_value);
  row(m_angle2_label, _("Angle2"), m_angle2, 0, 0, 6, m_angle2_value);
  // Each value label is as wide as its widest text, so that no value reaches the preview.
  const auto widest = [](wxStaticText* label, const wxString& text) {
    label->SetMinSize(wxSize(label->GetTextExtent(text).x, -1));
  };
  widest(m_distance_value, distance_text(m_distance->GetMax()));
  widest(m_angle1_value, angle_text(AngleStep * m_angle1->GetMax()));
  // The second label shows the sum of both sliders, at most 15 * (12 + 6) = 270 degrees.
  widest(m_angle2_value, angle_text(AngleStep * (m_angle1->GetMax() + m_angle2->GetMax())));
  left->Add(sliders, 1, wxEXPAND, 0);
  body->Add(left, 2, wxEXPAND, 0);
  m_preview = new editor::glyph::GlyphPreview(this);
  body->Add(m_preview, 1, wxALL | wxEXPAND, Border);
  top->Add(body, 1, wxEXPAND, 0);

  m_line = add_button_foot(*this, *top);
  set_form_sizer(*this, top);

  m_name->Bind(wxEVT_TEXT, &HatchDialogTemplate::on_text, this);
  m_code->Bind(wxEVT_TEXT, &HatchDialogTemplate::on_text, this);
  for (const int button : {wxID_HELP, wxID_OK, wxID_CANCEL, wxID_APPLY})
    Bind(wxEVT_BUTTON, &HatchDialogTemplate::on_button, this, button);
}

HatchDialog::HatchDialog(krb::rock::HatchGlyph* glyph) : GlyphCopyDialog(glyph, _("Hatch glyph"))
{
  m_preview->glyph = &m_copy;
  m_preview->invalidate();
  m_pen_bar->set_handler(this);
  m_layout_bar->set_preview(m_preview);
  // ChangeValue sends no text event. SetValue would run sync here, while the code field and the
  // sliders do not yet hold the glyph's values.
  m_name->ChangeValue(m_glyph->name());
  m_code->ChangeValue(m_glyph->code());
  set_position(*m_distance, m_glyph->d());
  // Angles between two steps are cut to the lower one: 50 and 100 degrees give positions 3 and 3,
  // which sync turns into 45 and 90.
  set_position(*m_angle1, m_glyph->a1() / AngleStep);
  // In wider integers: the difference of two extreme angles does not fit an int.
  set_position(*m_angle2, static_cast<double>(
                              (static_cast<long long>(m_glyph->a2()) - m_glyph->a1()) / AngleStep));
  // Needs the code field and all three sliders filled, as it overwrites the copy from them.
  sync();
  fit_to_display(*this, 1, 2);
}

// The pen bar and the preview are child windows and live until the wxDialog base is destroyed,
// when this handler and m_copy are already gone.
HatchDialog::~HatchDialog()
{
  m_pen_bar->set_handler(nullptr);
  m_preview->glyph = nullptr;
}

const gx::Pen& HatchDialog::pen()
{
  return m_glyph->pen();
}

void HatchDialog::set_pen(const gx::Pen& pen)
{
  // The glyph comes first because sync reads the pen from it. Without the sync, the next apply
  // would put the copy's old pen back.
  m_glyph->set_pen(pen);
  sync();
  // A new glyph that is not in the current document's catalogue does not make that document
  // modified.
  if (krb::Document* document = action::current_document())
    if (m_glyph->rock() == &document->rock()) action::mark_modified();
}

void HatchDialog::sync()
{
  m_copy.set_code(m_code->GetValue().ToStdWstring());
  m_copy.set_pen(pen());
  m_copy.set_d(m_distance->GetValue());
  // The second angle builds on the first: positions 3 and 2 give 45 and 45 + 30 = 75 degrees, so
  // moving the first slider turns both.
  const int a1 = AngleStep * m_angle1->GetValue();
  m_copy.set_a1(a1);
  m_copy.set_a2(a1 + AngleStep * m_angle2->GetValue());
  // The labels read the copy, not the sliders, and so show what apply would write.
  m_distance_value->SetLabel(distance_text(m_copy.d()));
  m_angle1_value->SetLabel(angle_text(m_copy.a1()));
  m_angle2_value->SetLabel(angle_text(m_copy.a2()));
  m_preview->invalidate();
  m_preview->Refresh();
}

void HatchDialog::apply()
{
  const action::Change change(_("changing glyph"));
  const std::wstring previous = m_glyph->name();
  const std::wstring name = m_name->GetValue().ToStdWstring();
  // The glyph is asked first, since it may refuse the name. The copy then takes the same name, or
  // the assignment would bring back the old one.
  m_glyph->set_name(name);
  m_copy.set_name(name);
  *m_glyph = m_copy;
  rename_uses(*m_glyph, previous);
}

// Edits of the name arrive here too, but sync reads only the code; the name waits for apply.
void HatchDialog::on_text(wxCommandEvent&)
{
  sync();
}

void HatchDialog::on_scroll(wxScrollEvent&)
{
  sync();
}

void HatchDialog::on_button(wxCommandEvent& event)
{
  on_glyph_button(*this, event.GetId(), L"rock/hatch.html", [this] { apply(); });
}

}  // namespace dialog::rock
