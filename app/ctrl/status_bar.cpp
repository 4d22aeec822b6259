#include "ctrl/status_bar.h"

#include <cmath>

#include <wx/dcclient.h>

#include <io/str.h>

namespace ctrl {

namespace {

enum Field { PositionField, DepthField, MessageField, ZoomField, FieldCount };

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
  const int widths[FieldCount] = {dc.GetTextExtent(wxS("0000.0 x 0000.0")).x,
                                  dc.GetTextExtent(wxS("000.0 m")).x, -1,
                                  dc.GetTextExtent(wxS("0000%")).x};
  SetFieldsCount(FieldCount, widths);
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
