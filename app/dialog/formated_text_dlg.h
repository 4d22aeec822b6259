#pragma once
// "Edit text": the one editor of the program's rich text, a rich-text control under its font
// tool bar. A 100 ms timer keeps the tool bar showing the font at the caret. The dialog
// edits nothing itself: after OK its caller reads text() and stores it in its own undo step.

#include <string>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include <gx/core/style.h>
#include <gx/gui/formated_text.h>

namespace ctrl {
class FormatedTextCtrl;
}
namespace tool {
class FontToolbarRich;
}

namespace dialog {

// The generated form: controls, layout, the running timer and the event bindings.
class FormatedTextDlgTemplate : public wxDialog {
 public:
  FormatedTextDlgTemplate();
  ~FormatedTextDlgTemplate() override;

 protected:
  virtual void on_text_changed(wxCommandEvent& event) { event.Skip(); }
  virtual void on_timer(wxTimerEvent& event) { event.Skip(); }

  tool::FontToolbarRich* m_toolbar;
  ctrl::FormatedTextCtrl* m_text;
  wxStdDialogButtonSizer* m_buttons;
  wxButton* m_ok;
  wxButton* m_cancel;
  wxTimer m_timer;
};

class FormatedTextDlg : public FormatedTextDlgTemplate {
 public:
  // An empty text in Arial, 12 points, black.
  FormatedTextDlg();
  FormatedTextDlg(const std::wstring& markup, const gx::Font& font);
  explicit FormatedTextDlg(const gx::gui::FormatedText& text);

  void set_text(const gx::gui::FormatedText& text);
  void set_text(const std::wstring& markup, const gx::Font& font);
  // The edited text with the default font, laid out without wrapping.
  gx::gui::FormatedText text();

 protected:
  // Shows the font at the caret in the tool bar.
  void on_timer(wxTimerEvent& event) override;
};

}  // namespace dialog
