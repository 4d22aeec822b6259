/*
 * Changes the fill brush of the handler that the owner puts into the public handler field. Tool
 * presses and menu choices meet in run_command, which edits a copy of the brush, hands it back to
 * the handler and lets update() show the result. Without a handler the tool is disabled and
 * commands do nothing. When the bound handler is released, the bar drops its pointer at once and
 * waits for the owner to set another.
 */
#include "tool/brush_toolbar.h"

#include <wx/dcmemory.h>
#include <wx/intl.h>
#include <wx/wupdlock.h>

#include "dialog/input.h"
#include "editor/handler.h"
#include "entry_point.h"
#include "icons.h"
#include "tool/bound.h"
#include "ui_service.h"
#include "wx_colour.h"

wxBEGIN_EVENT_TABLE(tool::BrushToolbar, wxAuiToolBar)
  EVT_MENU(wxID_ANY, tool::BrushToolbar::on_command)
  EVT_AUITOOLBAR_TOOL_DROPDOWN(wxID_ANY, tool::BrushToolbar::on_dropdown)
wxEND_EVENT_TABLE()

namespace tool {

BrushToolbar::BrushToolbar(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                           const wxSize& size, const long style)
    : wxAuiToolBar(parent, id, pos, size, style)
{
  AddTool(ID_BRUSH, wxString(), icons().get(ICON_BRUSH), _("Brush color"));
  // With an arrow on the tool, a press arrives as a drop-down event and on_dropdown decides
  // between the menu and the dialog.
  SetToolDropDown(ID_BRUSH, true);
  add_color_item(ID_BLACK, gx::Color::BLACK, _("Black"));
  add_color_item(ID_WHITE, gx::Color::WHITE, _("White"));
  add_color_item(ID_RED, gx::Color::RED, _("Red"));
  add_color_item(ID_GREEN, gx::Color::GREEN, _("Green"));
  add_color_item(ID_BLUE, gx::Color::BLUE, _("Blue"));
  m_menu.AppendSeparator();
  m_menu.Append(ID_TRANSPARENT, _("Transparent"));
  Realize();
  // No handler is set yet, so this disables the tool.
  update();
}

BrushToolbar::~BrushToolbar() = default;

void BrushToolbar::update()
{
  // Holds painting back while the state and the bitmap change; it ends with the scope, on an
  // exception too.
  const wxWindowUpdateLocker frozen(this);
  EnableTool(ID_BRUSH, handler != nullptr);
  if (handler) SetToolBitmap(ID_BRUSH, brush_bitmap(handler->brush()));
  // The tools keep their sizes: a repaint, not a new layout, which would resize the bar and
  // paint it at once twice over.
  Refresh(false);
}

wxBitmap BrushToolbar::brush_bitmap(const gx::Brush& brush)
{
  // Style 1 is what "Transparent" sets. Such a brush still carries a colour, but the icon is shown
  // instead.
  return brush.style == 1 ? icons().get(ICON_BRUSH) : make_swatch(brush.color);
}

wxBitmap BrushToolbar::make_swatch(const gx::Color& color)
{
  const int side = icons().icon_size();
  wxBitmap bitmap(side, side);
  wxMemoryDC dc(bitmap);
  dc.SetBrush(wxBrush(to_wx(color)));
  dc.DrawRectangle(0, 0, side, side);
  // The bitmap has to leave the device context before it is handed out and used elsewhere.
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

void BrushToolbar::add_color_item(const int id, const gx::Color& color, const wxString& text)
{
  auto* item = new wxMenuItem(&m_menu, id, text);
  // Set before the item joins the menu, since some platforms take the bitmap only at that moment.
  // The menu then owns the item.
  item->SetBitmap(make_swatch(color));
  m_menu.Append(item);
}

void BrushToolbar::handler_released(editor::Handler& released)
{
  // The release of a handler other than the bound one leaves the bar as it is.
  if (!is_part_of(handler, released)) return;
  handler = nullptr;
  disable_tools(*this, {ID_BRUSH});
}

void BrushToolbar::on_dropdown(wxAuiToolBarEvent& event)
{
  guarded([&] {
    if (!handler) return;
    // The event comes for both parts of the tool: the arrow opens the menu, the rest runs the
    // tool's own command, ID_BRUSH.
    if (event.IsDropDownClicked())
      ui_service().popup_menu(m_menu, *this, wxDefaultPosition);
    else
      run_command(event.GetId());
  });
}

void BrushToolbar::on_command(wxCommandEvent& event)
{
  // Caught like every other tool bar: a failing setter must not end the program.
  guarded([&] { run_command(event.GetId()); });
}

void BrushToolbar::run_command(const int id)
{
  if (!handler) return;
  gx::Brush brush = handler->brush();
  switch (id) {
    case ID_BRUSH:
      // A cancelled dialog gives the starting colour, applied solid all the same.
      brush = gx::Brush(dialog::choose_color(brush.color, nullptr), 0);
      break;
    case ID_TRANSPARENT:
      // Only the style changes, so the colour survives and is where the colour dialog starts next
      // time.
      brush.style = 1;
      break;
    case ID_BLACK:
      brush = gx::Brush(gx::Color::BLACK, 0);
      break;
    case ID_WHITE:
      brush = gx::Brush(gx::Color::WHITE, 0);
      break;
    case ID_BLUE:
      brush = gx::Brush(gx::Color::BLUE, 0);
      break;
    case ID_RED:
      brush = gx::Brush(gx::Color::RED, 0);
      break;
    case ID_GREEN:
      brush = gx::Brush(gx::Color::GREEN, 0);
      break;
    default:
      // The event table passes on every command id, so a foreign one has to leave before the
      // handler is written to.
      return;
  }
  handler->set_brush(brush);
  update();
}

}  // namespace tool
