#include "dialog/form.h"

#include <algorithm>
#include <cmath>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/textentry.h>

#include <gx/core/geometry.h>

#include "ctrl/text_value.h"

namespace dialog {

wxStaticLine* add_line(wxWindow& parent, wxSizer& top)
{
  auto* line =
      new wxStaticLine(&parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
  top.Add(line, 0, wxEXPAND | wxALL, Border);
  return line;
}

OkCancel add_ok_cancel(wxWindow* dialog, wxSizer& top, const int border)
{
  OkCancel row{new wxStdDialogButtonSizer(), new wxButton(dialog, wxID_OK),
               new wxButton(dialog, wxID_CANCEL)};
  row.sizer->AddButton(row.ok);
  row.sizer->AddButton(row.cancel);
  row.sizer->Realize();
  top.Add(row.sizer, 0, wxEXPAND | wxALL, border);
  return row;
}

namespace {

// The dialog at its sizer's best size and at least the window size at_least, set as the size
// of its client area: until the first dialog is shown the toolkit does not know the window
// manager's frame, and a window size that counts none of it gives the frame's height to the
// dialog's last row, which cut off its buttons.
void fit_client(wxDialog& dialog, const wxSize& at_least)
{
  dialog.Layout();
  dialog.Fit();
  const wxSize frame = dialog.GetSize() - dialog.GetClientSize();
  const wxSize best = dialog.GetClientSize();
  dialog.SetClientSize(
      wxSize(std::max(best.x, at_least.x - frame.x), std::max(best.y, at_least.y - frame.y)));
}

}  // namespace

OkCancelRow make_ok_cancel_row(wxWindow& parent, const RowStyle style)
{
  OkCancelRow row{new wxBoxSizer(wxHORIZONTAL), nullptr, nullptr, nullptr, nullptr};
  const auto add_help = [&] {
    row.help = new wxButton(&parent, wxID_HELP, _("Help"));
    row.sizer->Add(row.help, 0, wxALL, Border);
  };
  if (style.help == RowStyle::Help::First) add_help();
  if (style.spacer != RowStyle::Spacer::None) {
    row.spacer = new wxPanel(&parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    const bool bordered = style.spacer == RowStyle::Spacer::Bordered;
    row.sizer->Add(row.spacer, 1, bordered ? wxEXPAND | wxALL : wxEXPAND, bordered ? Border : 0);
  }
  row.ok = new wxButton(&parent, wxID_OK, _("OK"));
  if (style.ok_default) row.ok->SetDefault();
  row.sizer->Add(row.ok, 0, wxALL, Border);
  row.cancel = new wxButton(&parent, wxID_CANCEL, _("Cancel"));
  row.sizer->Add(row.cancel, 0, wxALL, Border);
  if (style.help == RowStyle::Help::Last) add_help();
  return row;
}

OkCancelRow add_ok_cancel_row(wxWindow& parent, wxSizer& top, const RowStyle style)
{
  const OkCancelRow row = make_ok_cancel_row(parent, style);
  top.Add(row.sizer, 0, wxEXPAND);
  return row;
}

void set_form_sizer(wxDialog& dialog, wxSizer* top, const FormSize size)
{
  dialog.SetSizer(top);
  // A size kept is set again as a client size, as a fitted one is: a dialog keeping the size it
  // was made with came up 4 x 26 pixels when it was the first the program showed.
  fit_client(dialog, size == FormSize::Fit ? wxDefaultSize : dialog.GetSize());
  dialog.Centre(wxBOTH);
}

void end_dialog(wxDialog& dialog, const int code)
{
  dialog.SetReturnCode(code);
  if (dialog.IsModal())
    dialog.EndModal(code);
  else
    dialog.Hide();
}

void fit_dialog(wxDialog& dialog, const wxSize& size)
{
  fit_client(dialog, wxSize(std::max(size.x, title_width(dialog)), size.y));
  dialog.Centre(wxBOTH);
}

int title_width(const wxTopLevelWindow& window)
{
  const wxFont bold = window.GetFont().Bold();
  int width = 0;
  int height = 0;
  window.GetTextExtent(window.GetTitle(), &width, &height, nullptr, nullptr, &bold);
  // An icon and three buttons, each about as wide as the bar is high.
  constexpr int TitleBarItems = 5;
  return width + TitleBarItems * height;
}

double finite_or_nan(const double value)
{
  return std::isfinite(value) ? value : gx::NaN;
}

double finite_number(const wxTextEntry& entry)
{
  return finite_or_nan(ctrl::get_double(entry, gx::NaN));
}

}  // namespace dialog
