#include "dialog/block/dialog_steps.h"

#include <algorithm>
#include <cmath>

#include <wx/dialog.h>
#include <wx/textentry.h>

#include <gx/core/geometry.h>

#include "ctrl/text_value.h"

namespace dialog::block {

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
  dialog.Layout();
  dialog.Fit();
  const wxSize best = dialog.GetSize();
  dialog.SetSize(wxSize(std::max(best.x, size.x), std::max(best.y, size.y)));
  dialog.Centre(wxBOTH);
}

double finite_or_nan(const double value)
{
  return std::isfinite(value) ? value : gx::NaN;
}

double finite_number(const wxTextEntry& entry)
{
  return finite_or_nan(ctrl::get_double(entry, gx::NaN));
}

}  // namespace dialog::block
