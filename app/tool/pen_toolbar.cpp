/*
 * Edits a local copy of a pen and passes the whole pen to the bound handler after each command.
 * Binding a handler copies its pen in; from then on the tools and menus change m_pen, and
 * run_command sends it on. Menu marks are worked out from m_pen each time a menu opens. Custom
 * dash styles pass through text, written by format_dashes and read back by parse_dashes, which
 * throws on bad input before anything has changed.
 */
#include "tool/pen_toolbar.h"

#include <cmath>

#include <wx/dcmemory.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/wupdlock.h>

#include <io/error.h>
#include <io/str.h>

#include "dialog/input.h"
#include "editor/handler.h"
#include "entry_point.h"
#include "error.h"
#include "icons.h"
#include "tool/bound.h"
#include "ui_service.h"
#include "wx_colour.h"

wxBEGIN_EVENT_TABLE(tool::PenToolbar, wxAuiToolBar)
  EVT_MENU(wxID_ANY, tool::PenToolbar::on_command)
  EVT_AUITOOLBAR_TOOL_DROPDOWN(wxID_ANY, tool::PenToolbar::on_dropdown)
  EVT_UPDATE_UI(wxID_ANY, tool::PenToolbar::on_update_ui)
wxEND_EVENT_TABLE()

namespace tool {
namespace {

// The number of lengths a gx::PenStyle has room for.
constexpr std::uint32_t MaxDashes = gx::PenStyle::MaxLengths;

struct WidthItem {
  int id;
  double width;  // mm
};
// The preset widths. run_command and on_update_ui both look them up here, so a new preset needs an
// id, a row and a menu item.
constexpr WidthItem WidthItems[] = {
    {PenToolbar::ID_WIDTH_03, 0.3}, {PenToolbar::ID_WIDTH_05, 0.5}, {PenToolbar::ID_WIDTH_10, 1.0}};

struct StyleItem {
  int id;
  const gx::PenStyle* style;
};
// Holds addresses, not copies, so filling the table does not depend on the styles having been
// initialised before it.
const StyleItem StyleItems[] = {{PenToolbar::ID_STYLE_SOLID, &gx::Pen::Solid},
                                {PenToolbar::ID_STYLE_DASH, &gx::Pen::Dash},
                                {PenToolbar::ID_STYLE_DOT, &gx::Pen::Dot},
                                {PenToolbar::ID_STYLE_DASHDOT, &gx::Pen::DashDot},
                                {PenToolbar::ID_STYLE_TRANSPARENT, &gx::Pen::Transparent}};

// Null for an id that is no preset, ID_WIDTH_SELECT included; callers use the result as the test
// in their chains of ids.
const WidthItem* find_width(const int id)
{
  for (const WidthItem& item : WidthItems)
    if (item.id == id) return &item;
  return nullptr;
}

const StyleItem* find_style(const int id)
{
  for (const StyleItem& item : StyleItems)
    if (item.id == id) return &item;
  return nullptr;
}

}  // namespace

// "3,1.5" gives two lengths, 3 and 1.5; "3,,1" throws because of its empty middle part. The style
// is returned only when all parts were read, so a caller never sees half a pattern.
gx::PenStyle parse_dashes(const std::wstring& text)
{
  gx::PenStyle style;
  // An empty answer (a cancelled prompt for a style without lengths gives one) means no
  // lengths; read as a number it would be a NaN dash.
  if (io::Str::trim(text).empty()) return style;
  const std::vector<std::wstring> parts = io::Str::split(text, L',', false);
  // Checked before the first push_back, so the style is never filled beyond its capacity.
  if (parts.size() > MaxDashes)
    throw Error(_("Supported %d values maximum"), static_cast<int>(MaxDashes));
  for (const std::wstring& part : parts) {
    const double length = io::Str::to_double(part);
    // An empty part reads as NaN and an infinite one cannot be drawn.
    if (!std::isfinite(length)) throw io::Error(_("'%s' is not a number").ToStdWstring(), part);
    style.push_back(length);
  }
  return style;
}

// Only the first count entries are in use. A style without lengths gives an empty text, which
// parse_dashes turns back into no lengths.
std::wstring format_dashes(const gx::PenStyle& style)
{
  std::vector<std::wstring> parts;
  for (std::uint32_t i = 0; i < style.count; ++i)
    parts.push_back(io::Str::from_double(style.lengths[i], -1, false));
  return io::Str::join(parts, L",");
}

PenToolbar::PenToolbar(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                       const wxSize& size, const long style)
    : wxAuiToolBar(parent, id, pos, size, style), m_pen(gx::Color(0, 0, 0), 0, gx::Pen::Transparent)
{
  AddTool(ID_COLOR, wxString(), icons().get(ICON_PEN_COLOR), _("Line color"));
  AddTool(ID_WIDTH, wxString(), icons().get(ICON_PEN_WIDTH), _("Line width"));
  SetToolDropDown(ID_WIDTH, true);
  AddTool(ID_STYLE, wxString(), icons().get(ICON_PEN_STYLE), _("Line style"));
  SetToolDropDown(ID_STYLE, true);
  Realize();

  m_width_menu.AppendCheckItem(ID_WIDTH_03, wxS("0.3 mm"));
  m_width_menu.AppendCheckItem(ID_WIDTH_05, wxS("0.5 mm"));
  m_width_menu.AppendCheckItem(ID_WIDTH_10, wxS("1.0 mm"));
  m_width_menu.AppendSeparator();
  m_width_menu.Append(ID_WIDTH_SELECT, _("Select"));

  m_style_menu.AppendCheckItem(ID_STYLE_SOLID, _("Solid"));
  m_style_menu.AppendCheckItem(ID_STYLE_DASH, _("Dash"));
  m_style_menu.AppendCheckItem(ID_STYLE_DOT, _("Dot"));
  m_style_menu.AppendCheckItem(ID_STYLE_DASHDOT, _("Dash dot"));
  m_style_menu.AppendCheckItem(ID_STYLE_TRANSPARENT, _("Transparent"));
  m_style_menu.AppendSeparator();
  m_style_menu.Append(ID_STYLE_CUSTOM, _("Custom"));

  // Nothing is bound yet; set_pen, called directly or through set_handler, enables the tools.
  enable(false);
}

PenToolbar::~PenToolbar() = default;

void PenToolbar::set_handler(editor::PenHandler* handler)
{
  m_handler = handler;
  if (handler)
    set_pen(handler->pen());
  else
    enable(false);
}

// The release of a handler unrelated to the bound one is ignored. Otherwise the pointer is
// dropped, so that a later command cannot call a handler that is gone; m_pen keeps its last value.
void PenToolbar::handler_released(editor::Handler& released)
{
  if (!is_part_of(m_handler, released)) return;
  m_handler = nullptr;
  disable_tools(*this, {ID_COLOR, ID_WIDTH, ID_STYLE});
}

// Display only: the pen is not sent to the handler, so binding one does not count as an edit. The
// update lock here and the one in enable nest, and painting resumes when the outer one ends.
void PenToolbar::set_pen(const gx::Pen& pen)
{
  const wxWindowUpdateLocker frozen(this);
  m_pen = pen;
  update_color_bitmap(m_pen);
  enable(true);
}

void PenToolbar::enable(const bool on)
{
  const wxWindowUpdateLocker frozen(this);
  // on_update_ui never enables or disables anything, so the state set here lasts until the next
  // call.
  for (const int id : {ID_COLOR, ID_WIDTH, ID_STYLE}) EnableTool(id, on);
  // The tools keep their sizes: a repaint, not a new layout, which would resize the bar and
  // paint it at once twice over.
  Refresh(false);
}

// Paints the icon afresh with a strip of the pen's colour near its lower edge. For a 24 × 24 icon
// the strip starts at (2, 18) and is 20 wide and 4 high, leaving 2 pixels free at the left, right
// and bottom.
void PenToolbar::update_color_bitmap(const gx::Pen& pen)
{
  const wxBitmap icon = icons().get(ICON_PEN_COLOR);
  // A new bitmap each time, so the shared icon stays unpainted. Its contents are undefined at
  // first, hence the fill with the window colour before the icon is drawn.
  wxBitmap bitmap(icon.GetWidth(), icon.GetHeight());
  {
    // The inner block ends the DC's life, which releases the bitmap; it must not still be selected
    // when the tool takes it.
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    dc.DrawBitmap(icon, 0, 0, false);
    const wxColour colour = to_wx(pen.color);
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(2, bitmap.GetHeight() - 6, bitmap.GetWidth() - 4, 4);
  }
  SetToolBitmap(ID_COLOR, bitmap);
  Refresh(false);
}

void PenToolbar::on_command(wxCommandEvent& event)
{
  guarded([&] { run_command(event.GetId()); });
}

void PenToolbar::on_dropdown(wxAuiToolBarEvent& event)
{
  guarded([&] {
    const int id = event.GetId();
    // The width tool has two parts: the arrow opens the presets, while the button falls through to
    // run_command and asks for a number. The style tool opens its menu from either part, and
    // run_command has no branch for its id.
    if (id == ID_WIDTH && event.IsDropDownClicked())
      popup(m_width_menu);
    else if (id == ID_STYLE)
      popup(m_style_menu);
    else
      run_command(id);
  });
}

void PenToolbar::popup(wxMenu& menu)
{
  menu.UpdateUI(this);
  ui_service().popup_menu(menu, *this, wxDefaultPosition);
}

bool PenToolbar::run_command(const int id)
{
  if (id == ID_COLOR) {
    m_pen.color = dialog::choose_color(m_pen.color, this);
    update_color_bitmap(m_pen);
  } else if (id == ID_WIDTH || id == ID_WIDTH_SELECT) {
    ask_width();
  } else if (const WidthItem* width = find_width(id)) {
    m_pen.width = width->width;
  } else if (const StyleItem* style = find_style(id)) {
    m_pen.style = *style->style;
  } else if (id == ID_STYLE_CUSTOM) {
    // If the text cannot be read, the exception leaves from here, so the handler is not called and
    // the pen stays as it was.
    ask_custom_style();
  } else {
    return false;
  }
  // Also after a cancelled dialog: the handler gets the pen as it stands.
  if (m_handler) m_handler->set_pen(m_pen);
  return true;
}

// Offers the current width for editing; an answer that is not a finite number leaves it unchanged
// without a message, unlike the custom style, which throws.
void PenToolbar::ask_width()
{
  const std::wstring answer =
      dialog::ask_text(io::Str::from_double(m_pen.width, -1, false), _("Enter line width"));
  // Has no value until is_double succeeds, so that test must stay before isfinite.
  double width;
  // No bound: 0 is the thinnest line, a negative width device pixels. An infinite width
  // cannot be drawn and is ignored as text that is no number.
  if (io::Str::is_double(answer, &width) && std::isfinite(width)) m_pen.width = width;
}

void PenToolbar::ask_custom_style()
{
  const std::wstring answer =
      dialog::ask_text(format_dashes(m_pen.style), _("Enter comma separated values"));
  // Replaced only once every part was read.
  m_pen.style = parse_dashes(answer);
}

// With a width of 0.7 no preset is marked and the last entry reads "Select (0.7 mm)". The style
// marks work alike: a custom pattern equal to none of the presets leaves them all unmarked.
void PenToolbar::on_update_ui(wxUpdateUIEvent& event)
{
  const int id = event.GetId();
  if (const WidthItem* width = find_width(id)) {
    event.Check(gx::same(m_pen.width, width->width));
  } else if (id == ID_WIDTH_SELECT) {
    event.SetText(io::Str::format(_("Select (%.1f mm)").ToStdWstring(), m_pen.width));
  } else if (const StyleItem* style = find_style(id)) {
    event.Check(m_pen.style.equal(*style->style));
  }
}

}  // namespace tool
