/*
 * Builds the main window and keeps its tool bars in rows. The constructor makes the menu bar, the
 * tool bars, the side panes' hosts and the notebook, hands the windows to the AUI manager and lays
 * them all out with one Update. From then on size events drive the layout: they queue a deferred
 * pass that fits the tool bars to the frame's width and then lets held painting go. A hold on
 * painting ends with that pass, the first idle event or the destructor, whichever comes first.
 */
#include "main_frame_layout.h"

#include <wx/aui/auibar.h>
#include <wx/intl.h>

#include "main_menu.h"
#include "pane/center/pane.h"
#include "pane/doc_pane.h"
#include "pane/print_pane.h"
#include "pane/rock_pane.h"
#include "pane/stats_pane.h"
#include "tool/brush_toolbar.h"
#include "tool/curve_toolbar.h"
#include "tool/file/file_toolbar.h"
#include "tool/font_toolbar.h"
#include "tool/mode/document_toolbar.h"
#include "tool/pen_toolbar.h"

namespace {

// Each bar lays itself out in its constructor, and again when the manager adds its gripper: a
// third layout here measured every tool's text again for nothing.
template <class Toolbar>
Toolbar* make_toolbar(wxWindow* parent, const wxWindowID id)
{
  return new Toolbar(parent, id, wxDefaultPosition, wxDefaultSize, wxAUI_TB_HORZ_LAYOUT);
}

// The common settings of the six tool-bar panes.
wxAuiPaneInfo toolbar_pane(const wxString& name, const wxString& caption)
{
  wxAuiPaneInfo info;
  // Layer 10 lies outside the side panes' layers 0 and 1, so the bars span the frame's full width.
  // Row and position are only starting values: fit_toolbars sets the real ones.
  info.ToolbarPane().Caption(caption).Top().Layer(10).Row(0).Position(0).PinButton(true).Dock();
  // The manager makes up a name of its own for a pane added without one.
  if (!name.empty()) info.Name(name);
  return info;
}

// The common settings of the four side panes: a caption bar, resizable, hidden at first.
wxAuiPaneInfo side_pane(const wxString& name, const wxString& caption)
{
  wxAuiPaneInfo info;
  // MainForm's constructor shows the panes that the options ask for through show_pane, which makes
  // the content first.
  info.DefaultPane()
      .Caption(caption)
      .CaptionVisible(true)
      .Resizable(true)
      .PinButton(true)
      .Dock()
      .Hide();
  if (!name.empty()) info.Name(name);
  return info;
}

}  // namespace

MainFormTemplate::MainFormTemplate(wxWindow* parent, const wxWindowID id, const wxString& title,
                                   const wxPoint& pos, const wxSize& size, const long style)
    : wxFrame(parent, id, title, pos, size, style), aui(nullptr, wxAUI_MGR_DEFAULT)
{
  SetSizeHints(wxDefaultSize, wxDefaultSize);
  aui.SetManagedWindow(this);
  aui.SetFlags(wxAUI_MGR_DEFAULT);

  menu_bar = new MainMenu(0);
  SetMenuBar(menu_bar);

  file_toolbar = make_toolbar<tool::file::FileToolbar>(this, wxID_ANY);
  aui.AddPane(file_toolbar, toolbar_pane(wxString(), _("File")));
  mode_toolbar = make_toolbar<tool::mode::DocumentToolbar>(this, wxID_ANY);
  aui.AddPane(mode_toolbar, toolbar_pane(wxString(), _("Document editor")));
  font_toolbar = make_toolbar<tool::FontToolbar>(this, FontToolbarId);
  aui.AddPane(font_toolbar, toolbar_pane(wxS("font_tool"), _("Font")));
  pen_toolbar = make_toolbar<tool::PenToolbar>(this, wxID_ANY);
  aui.AddPane(pen_toolbar, toolbar_pane(wxS("pen_tool"), _("Pen")));
  brush_toolbar = make_toolbar<tool::BrushToolbar>(this, wxID_ANY);
  aui.AddPane(brush_toolbar, toolbar_pane(wxString(), _("Brush")));
  curve_toolbar = make_toolbar<tool::CurveToolbar>(this, wxID_ANY);
  aui.AddPane(curve_toolbar, toolbar_pane(wxString(), _("Curve")));

  // Only the host window is made and docked here; the content comes later, through make_side_pane.
  doc_pane.create(this);
  aui.AddPane(doc_pane.host(), side_pane(wxS("doc_pane"), _("Structure"))
                                   .Left()
                                   .Layer(1)
                                   .Row(0)
                                   .Position(0)
                                   .BestSize(300, 300)
                                   .MinSize(300, 300)
                                   .FloatingSize(300, 300));
  rock_pane.create(this);
  rock_pane.host()->SetMinSize(wxSize(300, 300));
  aui.AddPane(rock_pane.host(), side_pane(wxS("rock_pane"), _("Rocks"))
                                    .Left()
                                    .Layer(1)
                                    .Row(0)
                                    .Position(0)
                                    .BestSize(400, 400)
                                    .FloatingSize(400, 400));
  print_pane.create(this);
  // Layer 0 lies inside the left panes' layer 1, so this pane takes the width of the notebook and
  // not of the frame.
  aui.AddPane(print_pane.host(), side_pane(wxS("print_pane"), _("Print"))
                                     .Top()
                                     .Layer(0)
                                     .Row(0)
                                     .Position(0)
                                     .MinSize(200, 40)
                                     .LeftDockable(false)
                                     .RightDockable(false));
  stats_pane.create(this);
  aui.AddPane(
      stats_pane.host(),
      side_pane(wxString(), _("Statistics")).Top().Layer(0).Row(1).Position(0).MinSize(300, 100));

  center = new pane::center::Pane(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxAUI_NB_DEFAULT_STYLE);
  aui.AddPane(center, wxAuiPaneInfo().Name(wxS("center")).CenterPane().Layer(0).Row(0).Position(0));

  aui.Update();
  Centre(wxBOTH);

  // Bound last, so that no size event can queue a fit while a tool bar is still missing. The first
  // three handlers are pure virtual here and run in the derived class.
  Bind(wxEVT_ACTIVATE, &MainFormTemplate::on_activate, this);
  Bind(wxEVT_AUI_PANE_CLOSE, &MainFormTemplate::on_pane_close, this);
  Bind(wxEVT_CLOSE_WINDOW, &MainFormTemplate::on_close, this);
  Bind(wxEVT_SIZE, &MainFormTemplate::on_size, this);
}

void MainFormTemplate::on_size(wxSizeEvent& event)
{
  event.Skip();
  // After the manager has laid the panes out for the new size.
  if (m_fit_queued) return;
  // However many size events come before the pass runs, it runs once. The flag drops before
  // fitting, so a size event that the fitting causes can queue another pass.
  m_fit_queued = true;
  CallAfter([this] {
    m_fit_queued = false;
    fit_toolbars();
    release_paint();
  });
}

void MainFormTemplate::hold_paint_until_laid_out()
{
  // Freeze calls nest, so the flag keeps them one to one with the Thaw in release_paint.
  if (m_paint_held) return;
  m_paint_held = true;
  Freeze();
  // A frame that gets no size event of its own is laid out by its first idle time.
  Bind(wxEVT_IDLE, &MainFormTemplate::on_idle, this);
}

void MainFormTemplate::on_idle(wxIdleEvent& event)
{
  event.Skip();
  release_paint();
}

void MainFormTemplate::make_side_pane(wxWindow* window)
{
  // pane() is called only for the making it does. A window that is none of the four hosts, such as
  // a tool bar, matches nothing, so show_pane can pass either kind.
  if (window == doc_pane.host()) doc_pane.pane();
  if (window == rock_pane.host()) rock_pane.pane();
  if (window == print_pane.host()) print_pane.pane();
  if (window == stats_pane.host()) stats_pane.pane();
}

void MainFormTemplate::release_paint()
{
  if (!m_paint_held) return;
  // Cleared before Thaw, so that a nested call finds nothing left to release.
  m_paint_held = false;
  Unbind(wxEVT_IDLE, &MainFormTemplate::on_idle, this);
  Thaw();
}

void MainFormTemplate::fit_toolbars()
{
  const int room = GetClientSize().x;
  // With no width to fill, every bar would count as too wide and be cut to a negative size.
  if (room <= 0) return;
  // Room that the manager leaves between two bars of a row.
  constexpr int Gap = 4;
  bool changed = false;
  int row = 0;
  // Where the next bar starts in its row. With room 600 and bars 250, 200 and 180 wide, the first
  // two start at 0 and 254; the third would start at 458 and end at 638, so it opens row 1 at 0.
  int x = 0;
  for (wxAuiToolBar* bar :
       {static_cast<wxAuiToolBar*>(file_toolbar), static_cast<wxAuiToolBar*>(mode_toolbar),
        static_cast<wxAuiToolBar*>(font_toolbar), static_cast<wxAuiToolBar*>(pen_toolbar),
        static_cast<wxAuiToolBar*>(brush_toolbar), static_cast<wxAuiToolBar*>(curve_toolbar)}) {
    wxAuiPaneInfo& pane = aui.GetPane(bar);
    // A bar that is hidden, floating or docked at another side takes no room in these rows.
    if (!pane.IsShown() || !pane.IsDocked() || pane.dock_direction != wxAUI_DOCK_TOP) continue;
    // The bar's size with every tool shown: its best size, or the one it had before it was cut.
    const bool was_cut = bar->GetOverflowVisible();
    const wxSize whole = was_cut ? m_whole_sizes[bar] : bar->GetBestSize();
    if (x > 0 && x + whole.x > room) {
      ++row;
      x = 0;
    }
    // The gap counts too: with room 600 a bar 598 wide is cut to 596.
    const bool cut = whole.x + Gap > room;
    const wxSize size(cut ? room - Gap : whole.x, whole.y);
    if (cut != was_cut) {
      // Kept for the later passes, which cannot measure the full size from a bar already cut.
      m_whole_sizes[bar] = whole;
      bar->SetOverflowVisible(cut);
      bar->Realize();
    }
    if (pane.dock_row != row || pane.dock_pos != x || pane.best_size != size || cut != was_cut) {
      // pane refers to the manager's own record, so these settings take effect at the Update
      // below.
      pane.Row(row).Position(x).BestSize(size).MinSize(size);
      changed = true;
    }
    // After a cut bar x equals room, which sends the next bar to a new row.
    x += size.x + Gap;
  }
  if (!changed) return;
  aui.Update();
  Refresh();
}

MainFormTemplate::~MainFormTemplate()
{
  release_paint();
  // The derived part is already destroyed here, so one of these events arriving now would call a
  // pure virtual function.
  Unbind(wxEVT_ACTIVATE, &MainFormTemplate::on_activate, this);
  Unbind(wxEVT_AUI_PANE_CLOSE, &MainFormTemplate::on_pane_close, this);
  Unbind(wxEVT_CLOSE_WINDOW, &MainFormTemplate::on_close, this);
  // Takes the manager off the frame, to which SetManagedWindow tied it, while both still exist.
  aui.UnInit();
}
