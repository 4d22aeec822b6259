/*
 * Builds a resizable dialog with a font tool bar above a rich-text control. The template class
 * makes the controls, starts the timer and binds virtual handlers; the derived class loads the
 * text, connects the tool bar to it and answers the ticks. The text lives in the control alone:
 * set_text and text() pass straight through to it.
 */
#include "dialog/formated_text_dlg.h"

#include <wx/intl.h>

#include "ctrl/formated_text_ctrl.h"
#include "dialog/form.h"
#include "tool/gx/font_toolbar_rich.h"

namespace dialog {

namespace {

constexpr int PollMs = 100;

}  // namespace

// The minimum size leaves the maximum open, and the text control, with proportion 1, takes the
// height gained by resizing.
FormatedTextDlgTemplate::FormatedTextDlgTemplate()
    : wxDialog(nullptr, wxID_ANY, _("Edit text"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
  SetSizeHints(wxSize(500, 400), wxDefaultSize);
  auto* sizer = new wxBoxSizer(wxVERTICAL);

  m_toolbar = new tool::FontToolbarRich(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                        wxAUI_TB_HORZ_LAYOUT);
  m_toolbar->Realize();
  sizer->Add(m_toolbar, 0, wxALL, 5);

  m_text =
      new ctrl::FormatedTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxVSCROLL | wxHSCROLL | wxBORDER_SUNKEN | wxWANTS_CHARS);
  sizer->Add(m_text, 1, wxEXPAND | wxALL, 5);

  std::tie(m_buttons, m_ok, m_cancel) = add_ok_cancel(this, *sizer, 20).parts();

  set_form_sizer(*this, sizer);
  // The dialog owns the timer, so ticks arrive as its own wxEVT_TIMER events.
  m_timer.SetOwner(this);
  m_timer.Start(PollMs);

  m_text->Bind(wxEVT_RICHTEXT_STYLE_CHANGED, &FormatedTextDlgTemplate::on_text_changed, this);
  m_text->Bind(wxEVT_TEXT, &FormatedTextDlgTemplate::on_text_changed, this);
  // The pointer names a virtual method, so the call reaches the override in FormatedTextDlg.
  Bind(wxEVT_TIMER, &FormatedTextDlgTemplate::on_timer, this);
}

FormatedTextDlgTemplate::~FormatedTextDlgTemplate()
{
  m_text->Unbind(wxEVT_RICHTEXT_STYLE_CHANGED, &FormatedTextDlgTemplate::on_text_changed, this);
  m_text->Unbind(wxEVT_TEXT, &FormatedTextDlgTemplate::on_text_changed, this);
  Unbind(wxEVT_TIMER, &FormatedTextDlgTemplate::on_timer, this);
  m_timer.Stop();
}

FormatedTextDlg::FormatedTextDlg() : FormatedTextDlg(std::wstring(), gx::Font()) {}

FormatedTextDlg::FormatedTextDlg(const std::wstring& markup, const gx::Font& font)
{
  m_text->set_text(markup, font);
  m_toolbar->set_editor(m_text);
  // Typing goes into the text at once, without a click first.
  m_text->SetFocus();
}

FormatedTextDlg::FormatedTextDlg(const gx::gui::FormatedText& text)
    : FormatedTextDlg(text.text, text.font)
{
}

void FormatedTextDlg::set_text(const gx::gui::FormatedText& text)
{
  set_text(text.text, text.font);
}

void FormatedTextDlg::set_text(const std::wstring& markup, const gx::Font& font)
{
  m_text->set_text(markup, font);
}

gx::gui::FormatedText FormatedTextDlg::text()
{
  return m_text->get_formated_text();
}

void FormatedTextDlg::on_timer(wxTimerEvent&)
{
  m_toolbar->set_font(m_text->get_font());
}

}  // namespace dialog
