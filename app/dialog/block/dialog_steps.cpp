/*
 * Closes, sizes and reads the block dialogs. Sizing takes the largest of the fitted size, the
 * requested size and the title's width, and number reading folds whatever is not finite into NaN,
 * so callers have one value to test.
 */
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
  // wxDefaultSize is -1 by -1, so without a requested size the fitted size and the title's width
  // decide.
  dialog.SetSize(wxSize(std::max({best.x, size.x, title_width(dialog)}), std::max(best.y, size.y)));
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
  // A title 200 wide and 20 high gives 200 + 5 * 20 = 300.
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

}  // namespace dialog::block
