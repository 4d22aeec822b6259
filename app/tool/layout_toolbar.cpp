/*
 * Lets the user choose the style and count of a previewed picture glyph and the width of its
 * preview. The large bar's tools open menus, whose choices come back as commands to the same
 * handler; each ends in a change to the glyph or the preview and a redraw. No style is stored
 * here: marks and enabled states are read from the glyph whenever the interface is updated. Both
 * bars need set_preview before their commands do anything, and the previewed object must outlive
 * the binding, as only its pointer is held.
 */
#include "tool/layout_toolbar.h"

#include <cmath>

#include <wx/intl.h>
#include <wx/wupdlock.h>

#include <krb/rock/glyph.h>

#include "dialog/input.h"
#include "editor/glyph/glyph_preview.h"
#include "editor/shape/shape_editor.h"
#include "entry_point.h"
#include "icons.h"
#include "ui_service.h"

wxBEGIN_EVENT_TABLE(tool::LayoutToolbar, wxAuiToolBar)
  EVT_UPDATE_UI(wxID_ANY, tool::LayoutToolbar::on_update_ui)
  EVT_MENU(wxID_ANY, tool::LayoutToolbar::on_command)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(tool::LayoutToolbarSmall, wxAuiToolBar)
  EVT_UPDATE_UI(wxID_ANY, tool::LayoutToolbarSmall::on_update_ui)
  EVT_MENU(wxID_ANY, tool::LayoutToolbarSmall::on_command)
wxEND_EVENT_TABLE()

namespace tool {
namespace {

using Style = krb::rock::ImageGlyph::Style;

// Indexed by style minus FirstChess, so the order must match the chess items of the menu: style 7
// takes entry 4, the mirrored picture of pattern 2.
constexpr IconId ChessIcons[] = {ICON_ROCK_STYLE_CHESS0,         ICON_ROCK_STYLE_CHESS1,
                                 ICON_ROCK_STYLE_CHESS2,         ICON_ROCK_STYLE_CHESS0_YMIRROR,
                                 ICON_ROCK_STYLE_CHESS1_YMIRROR, ICON_ROCK_STYLE_CHESS2_YMIRROR};

// These bounds, the six pictures above and the menu ids 6006 to 6011 describe the same run of
// styles; a new pattern has to extend all three.
constexpr int FirstChess = 3;
constexpr int LastChess = 8;

bool is_chess(const int style)
{
  return style >= FirstChess && style <= LastChess;
}

// Check items cannot show a picture on GTK: the style items are plain check items.
void add_style_item(wxMenu& menu, const int id, const wxString& text)
{
  menu.AppendCheckItem(id, text, wxString());
}

void redraw(editor::Canvas& canvas)
{
  canvas.invalidate();
}

}  // namespace

// A finite answer goes back as entered; NaN and both infinities fall back to the width passed in,
// so callers can apply the result without a test of their own.
double ask_preview_width(const double width)
{
  const double answer = dialog::ask_double(width, _("Enter preview width in millimeters"));
  return std::isfinite(answer) ? answer : width;
}

LayoutToolbar::LayoutToolbar(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                             const wxSize& size, const long style)
    : wxAuiToolBar(parent, id, pos, size, style)
{
  AddTool(ID_MOVE, wxString(), icons().get(ICON_ROCK_STYLE_SINGLE), _("Allow move image"),
          wxITEM_CHECK);
  AddTool(ID_CHESS, wxString(), icons().get(ICON_ROCK_STYLE_CHESS0), _("Chess pattern"),
          wxITEM_CHECK);
  AddTool(ID_FILL, wxString(), icons().get(ICON_ROCK_STYLE_GRID), _("Use as a fill"), wxITEM_CHECK);
  AddTool(ID_COUNT, wxString(), icons().get(ICON_ROCK_STYLE_COUNT), _("Set number of icons"));
  AddSeparator();
  AddTool(ID_WIDTH, wxString(), icons().get(ICON_ROCK_WIDTH), _("Set preview width"));
  Realize();

  // The menus are members, so they live as long as the bar and are reused at each popup; their
  // check marks are set only when they are shown.
  add_style_item(m_move_menu, ID_SINGLE, _("Single movable"));
  add_style_item(m_move_menu, ID_RANDOM, _("Random layout"));
  add_style_item(m_chess_menu, ID_CHESS_FIRST, _("Chess pattern 1"));
  add_style_item(m_chess_menu, ID_CHESS_FIRST + 1, _("Chess pattern 2"));
  add_style_item(m_chess_menu, ID_CHESS_FIRST + 2, _("Chess pattern 1+2"));
  add_style_item(m_chess_menu, ID_CHESS_FIRST + 3, _("Chess pattern 1 mirrored"));
  add_style_item(m_chess_menu, ID_CHESS_FIRST + 4, _("Chess pattern 2 mirrored"));
  add_style_item(m_chess_menu, ID_CHESS_LAST, _("Chess pattern 1+2 mirrored"));
  // The distance and column menus share the ids 6012 to 6015 because both set the glyph's count;
  // only the wording differs, for the random and the chess styles.
  m_distance_menu.AppendCheckItem(ID_COUNT_1, _("Small distance"), wxString());
  m_distance_menu.AppendCheckItem(ID_COUNT_1 + 1, _("Middle distance"), wxString());
  m_distance_menu.AppendCheckItem(ID_COUNT_1 + 2, _("Large distance"), wxString());
  m_distance_menu.AppendCheckItem(ID_COUNT_4, _("Largest distance"), wxString());
  m_column_menu.AppendCheckItem(ID_COUNT_1, _("1 column"), wxString());
  m_column_menu.AppendCheckItem(ID_COUNT_1 + 1, _("2 columns"), wxString());
  m_column_menu.AppendCheckItem(ID_COUNT_1 + 2, _("3 columns"), wxString());
  m_column_menu.AppendCheckItem(ID_COUNT_4, _("4 columns"), wxString());
}

LayoutToolbar::~LayoutToolbar() = default;

// Null without a preview, and also when the previewed glyph is of another kind or missing, since
// the cast then fails. Callers therefore test this one result instead of the preview and the
// glyph's type separately.
krb::rock::ImageGlyph* LayoutToolbar::glyph() const
{
  if (!m_preview) return nullptr;
  // The preview shows the dialog's working copy, which these tools edit in place.
  return dynamic_cast<krb::rock::ImageGlyph*>(const_cast<krb::rock::Glyph*>(m_preview->glyph));
}

void LayoutToolbar::set_preview(editor::glyph::GlyphPreview* preview,
                                editor::shape::ShapeEditor* shape_editor)
{
  const wxWindowUpdateLocker frozen(this);
  // Stored before glyph() is called below, which reads it; otherwise the pictures would follow the
  // previously shown glyph.
  m_preview = preview;
  m_shape_editor = shape_editor;
  // Only the pictures: the glyph keeps its style.
  if (const krb::rock::ImageGlyph* g = glyph()) show_style(static_cast<int>(g->style()));
  Realize();
}

// Works without a picture glyph too: then only the tool pictures change. It does not redraw the
// preview; run_command does that after calling it.
void LayoutToolbar::set_style(const int style)
{
  show_style(style);
  if (krb::rock::ImageGlyph* g = glyph()) g->set_style(static_cast<Style>(style));
}

// The move tool stands for styles 0 and 2 and the chess tool for 3 to 8. A tool whose styles do
// not include the new one keeps its last picture, so it still shows the variant used before.
void LayoutToolbar::show_style(const int style)
{
  if (style == 0) SetToolBitmap(ID_MOVE, icons().get(ICON_ROCK_STYLE_SINGLE));
  if (style == 2) SetToolBitmap(ID_MOVE, icons().get(ICON_ROCK_STYLE_RANDOM));
  if (is_chess(style)) SetToolBitmap(ID_CHESS, icons().get(ChessIcons[style - FirstChess]));
}

void LayoutToolbar::ask_preview_width()
{
  if (!m_preview) return;
  // The qualifier is needed: inside the class the bare name finds the member function, which takes
  // no argument.
  const double width = tool::ask_preview_width(m_preview->extent);
  m_preview->set_extent(width);
  // The shape editor is redrawn here because run_command redraws only the preview.
  if (m_shape_editor) {
    m_shape_editor->preview_width = width;
    redraw(*m_shape_editor);
  }
}

void LayoutToolbar::popup(wxMenu& menu)
{
  // Sends an update event for the menu's items to this bar, so on_update_ui sets the marks from
  // the glyph's current state before the menu appears.
  menu.UpdateUI(this);
  ui_service().popup_menu(menu, *this, wxDefaultPosition);
}

void LayoutToolbar::on_command(wxCommandEvent& event)
{
  guarded([&] { run_command(event.GetId()); });
}

void LayoutToolbar::run_command(const int id)
{
  krb::rock::ImageGlyph* g = glyph();
  // Without a picture glyph no command runs, the preview width included; this matches
  // on_update_ui, which disables everything in that case.
  if (!g) return;
  const int style = static_cast<int>(g->style());
  if (id == ID_MOVE) {
    popup(m_move_menu);
  } else if (id == ID_CHESS) {
    popup(m_chess_menu);
  } else if (id == ID_COUNT) {
    // Styles 0 and 1 have no count to choose, so neither menu opens for them.
    if (style == 2)
      popup(m_distance_menu);
    else if (is_chess(style))
      popup(m_column_menu);
  } else if (id == ID_FILL) {
    set_style(1);
  } else if (id == ID_WIDTH) {
    ask_preview_width();
  } else if (id == ID_SINGLE) {
    set_style(0);
  } else if (id == ID_RANDOM) {
    set_style(2);
  } else if (id >= ID_CHESS_FIRST && id <= ID_CHESS_LAST) {
    // For example id 6008 gives 3 + 6008 - 6006 = 5, the combined pattern 1+2.
    set_style(FirstChess + id - ID_CHESS_FIRST);
  } else if (id >= ID_COUNT_1 && id <= ID_COUNT_4) {
    // Id 6014 gives count 3, which is "Large distance" in one menu and "3 columns" in the other.
    g->set_count(1 + id - ID_COUNT_1);
  } else {
    return;
  }
  // The popped-up menus' own choices have redrawn already; once more does no harm.
  redraw(*m_preview);
}

// Serves the bar's tools and the items of the popup menus alike, as their ids do not overlap. The
// formulas are the inverse of those in run_command and have to change with them.
void LayoutToolbar::on_update_ui(wxUpdateUIEvent& event)
{
  const krb::rock::ImageGlyph* g = glyph();
  event.Enable(g != nullptr);
  if (!g) return;
  const int id = event.GetId();
  const int style = static_cast<int>(g->style());
  // Narrows the general enabling above to the styles for which run_command has a count menu, 2 to
  // 8.
  if (id == ID_COUNT) event.Enable(style >= 2 && style <= LastChess);
  if (id == ID_MOVE)
    event.Check(style == 0 || style == 2);
  else if (id == ID_FILL)
    event.Check(style == 1);
  else if (id == ID_CHESS)
    event.Check(is_chess(style));
  else if (id == ID_SINGLE)
    event.Check(style == 0);
  else if (id == ID_RANDOM)
    event.Check(style == 2);
  else if (id >= ID_CHESS_FIRST && id <= ID_CHESS_LAST)
    event.Check(style == FirstChess + id - ID_CHESS_FIRST);
  else if (id >= ID_COUNT_1 && id <= ID_COUNT_4)
    event.Check(g->count() == 1 + id - ID_COUNT_1);
}

LayoutToolbarSmall::LayoutToolbarSmall(wxWindow* parent, const wxWindowID id, const wxPoint& pos,
                                       const wxSize& size, const long style)
    : wxAuiToolBar(parent, id, pos, size, style)
{
  AddTool(ID_WIDTH, wxString(), icons().get(ICON_ROCK_WIDTH), _("Set preview width"));
  Realize();
}

LayoutToolbarSmall::~LayoutToolbarSmall() = default;

void LayoutToolbarSmall::set_preview(editor::glyph::GlyphPreview* preview)
{
  const wxWindowUpdateLocker frozen(this);
  m_preview = preview;
  Realize();
}

void LayoutToolbarSmall::on_command(wxCommandEvent& event)
{
  guarded([&] {
    // Here 5999 is the width tool, while in the large bar it is the move tool. Only a preview is
    // required, so the width can be set for a glyph of any kind.
    if (event.GetId() != ID_WIDTH || !m_preview) return;
    m_preview->set_extent(ask_preview_width(m_preview->extent));
    redraw(*m_preview);
  });
}

void LayoutToolbarSmall::on_update_ui(wxUpdateUIEvent& event)
{
  event.Enable(m_preview != nullptr);
}

}  // namespace tool
