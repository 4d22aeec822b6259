/*
 * Lets the user pick one table of a set while a grid previews the selected one. List rows stand in
 * the order of the set's handlers, so a row's index is also its handler's index. A command goes
 * through TableExportChoice: set_up() builds the dialog, run() selects the first row and shows the
 * dialog only if there is more than one table, and selected() then gives the table. Configuring
 * the curve statistics changes the set's own table, so the caller gets the edited columns.
 */
#include "dialog/table/export_dlg.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include "action/program.h"
#include "ctrl/grid/grid.h"
#include "dialog/form.h"
#include "dialog/form_grid.h"
#include "dialog/stats_dlg.h"
#include "entry_point.h"
#include "ui_service.h"

namespace dialog::table {

namespace {

// Two thirds of the client area of the display that shows dialog, keeping its position.
void size_to_display(wxDialog& dialog)
{
  // A dialog that lies on no display gives wxNOT_FOUND, and the first display is used instead.
  const int index = wxDisplay::GetFromWindow(&dialog);
  const wxRect area =
      wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
  // Multiplying before dividing keeps the integer arithmetic right: 1920 by 1080 becomes 1280 by
  // 720, whereas 2 / 3 on its own would be 0.
  dialog.SetSize(2 * area.width / 3, 2 * area.height / 3);
}

// The preview of table: its first row gives the column labels.
void show_table(ctrl::Grid& grid, const krb::Table& table)
{
  grid.set_table(table, true);
}

}  // namespace

ListDlgTemplate::ListDlgTemplate(wxWindow* parent, const wxWindowID id, const wxString& title,
                                 const wxPoint& pos, const wxSize& size, const long style)
    : wxDialog(parent, id, title, pos, size, style)
{
  SetSizeHints(wxDefaultSize, wxDefaultSize);
  auto* top = new wxBoxSizer(wxVERTICAL);

  auto* content = new wxBoxSizer(wxHORIZONTAL);
  m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
  content->Add(m_list, 1, wxALL | wxEXPAND, Border);
  m_grid = new ctrl::Grid(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
  m_grid->CreateGrid(1, 1);
  m_grid->EnableEditing(true);
  style_form_grid(*m_grid, 80);
  content->Add(m_grid, 3, wxALL | wxEXPAND, Border);
  top->Add(content, 1, wxEXPAND, Border);

  m_line = add_line(*this, *top);

  const OkCancelRow buttons =
      add_ok_cancel_row(*this, *top, {RowStyle::Spacer::Bordered, true, RowStyle::Help::First});
  m_help = buttons.help;
  // Configure stands, and is reached by Tab, between the spacer and OK.
  m_configure = new wxButton(this, wxID_ANY, _("Configure"));
  // A new button goes to the end of the tab order, so it has to be moved in front of OK.
  m_configure->MoveBeforeInTabOrder(buttons.ok);
  m_configure->Enable(false);
  // Position 2 follows Help at 0 and the spacer at 1.
  buttons.sizer->Insert(2, m_configure, 0, wxALL, Border);
  m_ok = buttons.ok;
  // OK stays disabled until update_preview() has a selected table to show.
  m_ok->Enable(false);
  m_cancel = buttons.cancel;

  set_form_sizer(*this, top, FormSize::Keep);

  // The handlers are virtual, so binding them through the base class still calls the overrides of
  // ExportDlg.
  m_list->Bind(wxEVT_LISTBOX, &ListDlgTemplate::on_select, this);
  m_list->Bind(wxEVT_LISTBOX_DCLICK, &ListDlgTemplate::on_configure, this);
  m_help->Bind(wxEVT_BUTTON, &ListDlgTemplate::on_help, this);
  m_configure->Bind(wxEVT_BUTTON, &ListDlgTemplate::on_configure, this);
  m_ok->Bind(wxEVT_BUTTON, &ListDlgTemplate::on_button, this);
  m_cancel->Bind(wxEVT_BUTTON, &ListDlgTemplate::on_button, this);
}

// The list and buttons still exist here, since the base window destroys its children only after
// this body has run.
ListDlgTemplate::~ListDlgTemplate()
{
  m_list->Unbind(wxEVT_LISTBOX, &ListDlgTemplate::on_select, this);
  m_list->Unbind(wxEVT_LISTBOX_DCLICK, &ListDlgTemplate::on_configure, this);
  m_help->Unbind(wxEVT_BUTTON, &ListDlgTemplate::on_help, this);
  m_configure->Unbind(wxEVT_BUTTON, &ListDlgTemplate::on_configure, this);
  m_ok->Unbind(wxEVT_BUTTON, &ListDlgTemplate::on_button, this);
  m_cancel->Unbind(wxEVT_BUTTON, &ListDlgTemplate::on_button, this);
}

ExportDlg::ExportDlg(krb::fmt::txt::Export& set)
    : ListDlgTemplate(nullptr, wxID_ANY, wxEmptyString), m_set(&set)
{
  // An empty set leaves the list without rows, and run() then returns false before it touches the
  // selection.
  if (set.handlers.empty()) return;
  for (const krb::fmt::txt::Export::Handler& handler : set.handlers) m_list->Append(handler.name);
  SetTitle(_("Select data type"));
  size_to_display(*this);
  Centre(wxBOTH);
}

bool ExportDlg::run()
{
  if (m_set->handlers.empty()) return false;
  m_list->SetSelection(0);
  // SetSelection() sends no list event, so the preview is filled by hand. Doing this before the
  // single-table return also means that selected() has a row to work with when nothing was shown.
  update_preview();
  if (m_set->handlers.size() == 1) return true;
  return ui_service().show_modal(*this) == wxID_OK;
}

// The result refers to the table inside the set and is not a copy, so it is usable only as long as
// the set exists.
const krb::Table& ExportDlg::selected() const
{
  const krb::fmt::txt::Export::Handler* handler = selected_handler();
  wxASSERT_MSG(handler, "wxNOT_FOUND != index");
  return *handler;
}

krb::fmt::txt::Export::Handler* ExportDlg::selected_handler() const
{
  const int index = m_list->GetSelection();
  if (index == wxNOT_FOUND || static_cast<std::size_t>(index) >= m_set->handlers.size())
    return nullptr;
  return &m_set->handlers[static_cast<std::size_t>(index)];
}

void ExportDlg::update_preview()
{
  const krb::fmt::txt::Export::Handler* handler = selected_handler();
  if (!handler) return;
  show_table(*m_grid, *handler);
  m_grid->AutoSizeColumns(true);
  m_ok->Enable(true);
  // Only the curve statistics table has columns to configure; for other kinds the cast gives null
  // and the button is disabled again.
  m_configure->Enable(dynamic_cast<const krb::fmt::txt::ExportCurveStats*>(handler) != nullptr);
}

void ExportDlg::on_select(wxCommandEvent& /*event*/)
{
  guarded([&] { update_preview(); });
}

void ExportDlg::on_configure(wxCommandEvent& /*event*/)
{
  guarded([&] {
    // A double click arrives here for any row, even while Configure is disabled, so the kind is
    // checked again. The cast also gives null when no row is selected.
    auto* stats = dynamic_cast<krb::fmt::txt::ExportCurveStats*>(selected_handler());
    if (!stats) return;
    StatsDlg dialog(stats->curves());
    // The dialog edits a converted copy of the pairs, so cancelling leaves the table's columns as
    // they were.
    std::vector<StatsDlg::Column> columns;
    for (const krb::fmt::txt::ExportCurveStats::Column& column : stats->columns)
      columns.emplace_back(static_cast<int>(column.first), static_cast<int>(column.second));
    dialog.set_columns(columns);
    if (ui_service().show_modal(dialog) != wxID_OK) return;
    stats->columns.clear();
    for (const StatsDlg::Column& column : dialog.columns())
      stats->columns.emplace_back(static_cast<unsigned>(column.first),
                                  static_cast<gx::CurveStats::Type>(column.second));
    // The table has to be updated after its columns are replaced and before the grid shows it
    // again, or the preview would lag behind the new choice.
    stats->update();
    show_table(*m_grid, *stats);
  });
}

void ExportDlg::on_help(wxCommandEvent& /*event*/)
{
  guarded([] { action::show_help(L"window/export.html"); });
}

// The id of the pressed button becomes the dialog's result, which run() compares with wxID_OK.
void ExportDlg::on_button(wxCommandEvent& event)
{
  // As the stock buttons end a dialog: also when a test runs it without a modal loop.
  EndDialog(event.GetId());
}

// A further call replaces the dialog, and the earlier selection goes with it.
void TableExportChoice::set_up(krb::fmt::txt::Export& set)
{
  m_dialog = std::make_unique<ExportDlg>(set);
}

// Without a preceding set_up() there is no dialog, and the answer is false.
bool TableExportChoice::run()
{
  return m_dialog && m_dialog->run();
}

// Call this only after run() has returned true, since it relies on both a dialog and a selected
// row.
const krb::Table& TableExportChoice::selected() const
{
  return m_dialog->selected();
}

}  // namespace dialog::table
