#include "ctrl/status_bar.h"

#include <cmath>

#include <wx/dcclient.h>

#include <io/str.h>

namespace ctrl {

namespace {

enum Field { PositionField, DepthField, MessageField, ZoomField, FieldCount };

// wxStatusBarGeneric's gap between a field's border and its text, on each side.
constexpr int TextMargin = 2;

}  // namespace

wxString position_text(const gx::Point2& position)
{
  if (std::isnan(position.x) || std::isnan(position.y)) return wxString();
  return io::Str::format(L"%.1f x %.1f", position.x, position.y);
}

wxString depth_text(double depth)
{
  if (std::isnan(depth)) return wxString();
  return io::Str::format(L"%.1f m", depth);
}

wxString zoom_text(int percent)
{
  return io::Str::format(L"%d%%", percent);
}

StatusBar::StatusBar(wxWindow* parent, wxWindowID id, long style, const wxString& name)
    : wxStatusBar(parent, id, style, name)
{
  fit_fields();
}

bool StatusBar::SetFont(const wxFont& font)
{
  const bool changed = wxStatusBar::SetFont(font);
  if (changed) fit_fields();
  return changed;
}

void StatusBar::fit_fields()
{
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  // The longest texts: five whole digits and a sign (a page of metres of log, a well some
  // kilometres deep) and the largest zoom, every digit as wide as the font's widest.
  wxChar widest = wxS('0');
  for (const wxChar digit : wxString(wxS("0123456789")))
    if (dc.GetTextExtent(wxString(digit)).x > dc.GetTextExtent(wxString(widest)).x) widest = digit;
  // The toolkit draws a field's text inside its border and a margin on either side and cuts
  // it with "..." where it does not fit; the last field also gives way to the size grip,
  // about as wide as the bar is high.
  const auto width = [&](wxString sample) {
    sample.Replace(wxS("0"), wxString(widest));
    return dc.GetTextExtent(sample).x + 2 * (GetBorderX() + TextMargin);
  };
  const int widths[FieldCount] = {width(wxS("-00000.0 x -00000.0")), width(wxS("-00000.0 m")), -1,
                                  width(wxS("0000%")) + GetBestSize().y};
  SetFieldsCount(FieldCount, widths);
}

void StatusBar::clear_zoom()
{
  SetStatusText(wxString(), ZoomField);
}

void StatusBar::set_position(const gx::Point2& position, double depth)
{
  SetStatusText(position_text(position), PositionField);
  SetStatusText(depth_text(depth), DepthField);
}

void StatusBar::set_zoom(int percent)
{
  SetStatusText(zoom_text(percent), ZoomField);
}

void StatusBar::set_message(const wxString& text, const bool of_page)
{
  m_message_of_page = of_page;
  SetStatusText(text, MessageField);
}

}  // namespace ctrl
