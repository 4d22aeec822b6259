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
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  // The toolkit draws a field's text inside its border and a margin on either side and cuts
  // it with "..." where it does not fit; the last field also gives way to the size grip,
  // about as wide as the bar is high.
  const auto width = [&](const wxString& sample) {
    return dc.GetTextExtent(sample).x + 2 * (GetBorderX() + TextMargin);
  };
  const int widths[FieldCount] = {width(wxS("0000.0 x 0000.0")), width(wxS("000.0 m")), -1,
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

void StatusBar::set_message(const wxString& text)
{
  SetStatusText(text, MessageField);
}

}  // namespace ctrl
