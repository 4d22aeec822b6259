/*
 * Shows key/value pairs in a two-column grid and reads them back as krb::KeyValues. The grid
 * itself is the only store: values() rebuilds the list from the cells, and fill_grid replaces
 * every row. An import, a paste or a template is therefore merged into the result of values()
 * first and then written back through fill_grid. The template tools open a TemplateMenu, which
 * calls back into the dialog and changes the templates in krb::options() directly. Size events of
 * both the dialog and the grid lead to fit_columns.
 */
#include "dialog/document/values_dlg.h"

#include <algorithm>

#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include <krb/options/options.h>
#include <krb/table.h>

#include "action/table_text.h"
#include "action/values.h"
#include "dialog/form.h"
#include "dialog/text_dlg.h"
#include "entry_point.h"
#include "icons.h"
#include "ui_service.h"

namespace dialog::document {

namespace {

// The width the columns leave to the grid's edges and scroll bar.
constexpr int ColumnMarginPx = 40;

}  // namespace

ValuesDlgTemplate::ValuesDlgTemplate(wxWindow* parent, const wxWindowID id, const wxString& title,
                                     const wxPoint& pos, const wxSize& size, const long style)
    : wxDialog(parent, id, title, pos, size, style)
{
  SetSizeHints(wxDefaultSize, wxDefaultSize);
  auto* top = new wxBoxSizer(wxVERTICAL);

  m_toolbar =
      new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_HORZ_LAYOUT);
  m_toolbar->AddTool(wxID_OPEN, wxEmptyString, icons().get(ICON_FILE_OPEN), _("Open file"));
  m_toolbar->AddSeparator();
  m_toolbar->AddTool(wxID_COPY, wxEmptyString, icons().get(ICON_FILE_COPY), _("Copy to clipboard"));
  m_toolbar->AddTool(wxID_PASTE, wxEmptyString, icons().get(ICON_FILE_PASTE),
                     _("Paste from clipboard"));
  m_toolbar->AddSeparator();
  m_toolbar->AddTool(ValuesDlg::ID_LOAD_TEMPLATE, wxEmptyString, icons().get(ICON_TEMPLATE_OPEN),
                     _("Load template"));
  m_toolbar->AddTool(ValuesDlg::ID_SAVE_TEMPLATE, wxEmptyString, icons().get(ICON_TEMPLATE_SAVE),
                     _("Save template"));
  m_toolbar->AddTool(ValuesDlg::ID_REMOVE_TEMPLATE, wxEmptyString,
                     icons().get(ICON_TEMPLATE_REMOVE), _("Remove template"));
  // Realize lays out the tools added so far, so it has to follow the last AddTool.
  m_toolbar->Realize();
  top->Add(m_toolbar, 0, wxALL, Border);

  m_grid = new wxGrid(this, wxID_ANY);
  // Starts without rows; fill_grid appends one per pair.
  m_grid->CreateGrid(0, 2);
  m_grid->EnableEditing(true);
  m_grid->EnableGridLines(true);
  m_grid->SetGridLineColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION));
  m_grid->EnableDragGridSize(false);
  m_grid->SetMargins(0, 0);
  // Starting widths only: fit_columns replaces both as soon as a size event arrives.
  m_grid->SetColSize(0, 300);
  m_grid->SetColSize(1, 300);
  m_grid->EnableDragColMove(false);
  m_grid->EnableDragColSize(false);
  // The size handler may make the columns as narrow as 1 pixel; the grid would ignore that.
  m_grid->SetColMinimalAcceptableWidth(1);
  m_grid->SetColLabelSize(30);
  m_grid->SetColLabelValue(0, _("Name"));
  m_grid->SetColLabelValue(1, _("Value"));
  m_grid->SetColLabelAlignment(wxALIGN_CENTER, wxALIGN_CENTER);
  m_grid->SetRowLabelSize(40);
  m_grid->EnableDragRowSize(false);
  m_grid->SetDefaultCellFont(
      wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxS("Arial")));
  m_grid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_CENTER);
  m_grid->SetCellHighlightColour(*wxBLACK);
  top->Add(m_grid, 1, wxALL | wxEXPAND, Border);

  m_line = add_line(*this, *top);
  const OkCancelRow buttons = add_ok_cancel_row(*this, *top);
  m_spacer = buttons.spacer;
  std::tie(m_ok, m_cancel) = buttons.buttons();

  set_form_sizer(*this, top, FormSize::Keep);
  // Bound after the controls exist and the sizer is set. on_size is pure virtual in this class, so
  // no size event may reach it before the derived part is built.
  Bind(wxEVT_SIZE, &ValuesDlgTemplate::on_size, this);
}

ValuesDlgTemplate::~ValuesDlgTemplate()
{
  // The derived part is already destroyed here, so a size event arriving during the rest of the
  // teardown would have no on_size to run.
  Unbind(wxEVT_SIZE, &ValuesDlgTemplate::on_size, this);
}

// wxID_ANY sends every tool of the toolbar to on_menu, which tells them apart by id. Picks in the
// template popup are handled by TemplateMenu's own table and are not skipped on to this one.
wxBEGIN_EVENT_TABLE(ValuesDlg, ValuesDlgTemplate)
  EVT_MENU(wxID_ANY, ValuesDlg::on_menu)
wxEND_EVENT_TABLE()

ValuesDlg::ValuesDlg() : ValuesDlgTemplate(nullptr, wxID_ANY, _("Document parameters"))
{
  // A width of 0 hides the row labels that the form sets to 40 pixels.
  m_grid->SetRowLabelSize(0);
  // The window manager may hold the dialog at a size while the grid still changes (a
  // minimum size, a late allocation): the grid's own size keeps the columns in step too.
  m_grid->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    fit_columns();
    // Skipping lets the grid go on to its own handling of the new size.
    event.Skip();
  });
}

ValuesDlg::ValuesDlg(const krb::KeyValues& values) : ValuesDlg()
{
  fill_grid(values);
}

void ValuesDlg::set_up(const krb::KeyValues& values)
{
  fill_grid(values);
}

int ValuesDlg::show_modal()
{
  // The open cell is stored below whatever code comes back, so only the returned code tells OK
  // from Cancel.
  const int code = ui_service().show_modal(*this);
  // OK pressed while a cell is still being edited keeps the typed text.
  if (m_grid->IsCellEditControlEnabled()) m_grid->SaveEditControlValue();
  return code;
}

krb::KeyValues ValuesDlg::values() const
{
  // Although const, this writes the open editor's text into its cell, so that the loop below reads
  // what the user sees.
  if (m_grid->IsCellEditControlEnabled()) m_grid->SaveEditControlValue();
  krb::KeyValues values;
  for (int row = 0; row < m_grid->GetNumberRows(); ++row)
    values.set_value(m_grid->GetCellValue(row, 0).ToStdWstring(),
                     m_grid->GetCellValue(row, 1).ToStdWstring());
  return values;
}

// Drops all rows and builds new ones. Text typed in an open editor goes with its row, so a caller
// that wants to keep it reads values() first, as load_values does.
void ValuesDlg::fill_grid(const krb::KeyValues& values)
{
  // The rows go away below: an open editor must not outlive its cell.
  if (m_grid->IsCellEditControlEnabled()) m_grid->DisableCellEditControl();
  const wxGridUpdateLocker batch(m_grid);
  // An empty grid skips the deletion, as on the first fill.
  if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
  m_grid->AppendRows(static_cast<int>(values.pairs().size()));
  int row = 0;
  for (const auto& [name, value] : values.pairs()) {
    // Set again on each fill, because the rows are new and start out editable.
    m_grid->SetReadOnly(row, 0);
    m_grid->SetCellValue(row, 0, name);
    m_grid->SetCellValue(row, 1, value);
    ++row;
  }
}

void ValuesDlg::load_values(const krb::KeyValues& list)
{
  // Starts from the grid rather than from the list, so edits made so far survive for names the
  // list does not mention.
  krb::KeyValues current = values();
  current.set_values(list);
  fill_grid(current);
}

void ValuesDlg::load_table(const krb::Table& table)
{
  krb::KeyValues current = values();
  current.set_values(table);
  fill_grid(current);
}

void ValuesDlg::show_template_menu(const int kind)
{
  // The menu is a local and is gone when this returns, so a pick has to be handled while
  // popup_menu is still running.
  TemplateMenu menu(this, kind);
  ui_service().popup_menu(menu, *this, wxDefaultPosition);
}

void ValuesDlg::on_size(wxSizeEvent& event)
{
  // Lay out first, so the widths follow the grid's new size rather than its last one.
  Layout();
  fit_columns();
  event.Skip();
}

void ValuesDlg::fit_columns()
{
  // For a client width of 700 each column gets (700 - 40) / 2 = 330 pixels; for 30 the division
  // gives -5 and the lower bound makes it 1.
  const int width_px = m_grid->GetClientSize().GetWidth();
  // A grid narrower than the margin still shows both columns, one pixel each.
  const int column_px = std::max(1, (width_px - ColumnMarginPx) / 2);
  // Setting only a width that differs keeps a size event caused by the change itself from starting
  // another round.
  if (m_grid->GetColSize(0) != column_px) m_grid->SetColSize(0, column_px);
  if (m_grid->GetColSize(1) != column_px) m_grid->SetColSize(1, column_px);
}

void ValuesDlg::on_menu(wxCommandEvent& event)
{
  guarded([&] {
    switch (event.GetId()) {
      case wxID_OPEN:
        on_open_file(event);
        return;
      case wxID_COPY:
        action::table_to_clipboard(values().get_table());
        return;
      case wxID_PASTE:
        load_table(action::table_from_clipboard());
        return;
      case ID_LOAD_TEMPLATE:
      case ID_SAVE_TEMPLATE:
      case ID_REMOVE_TEMPLATE:
        // The three ids are consecutive from 6000, so the difference is the menu's kind: 6002 -
        // 6000 = 2, remove. Reordering the enum would change what the tools do.
        show_template_menu(event.GetId() - ID_LOAD_TEMPLATE);
        return;
      default:
        return;
    }
  });
}

void ValuesDlg::on_open_file(wxCommandEvent&)
{
  // The import works on a copy, and the grid is refilled only when it reports success.
  krb::KeyValues current = values();
  if (action::import_values_into(current)) load_values(current);
}

wxBEGIN_EVENT_TABLE(TemplateMenu, wxMenu)
  EVT_MENU(wxID_ANY, TemplateMenu::on_menu)
wxEND_EVENT_TABLE()

TemplateMenu::TemplateMenu(wxWindow* dialog, const int kind) : m_dialog(dialog), m_kind(kind)
{
  if (kind == 1) {
    Append(wxID_SAVEAS, _("Save as..."));
    AppendSeparator();
  }
  // A copy of the names, taken once: on_menu turns an item's id back into an index in this list,
  // so it must not change while the menu is open.
  m_items = krb::options().values.templates.list();
  // The third template, i = 2, gets id 7001.
  for (std::size_t i = 0; i < m_items.size(); ++i)
    Append(FirstItemId + static_cast<int>(i), label_prefix() + wxS(" ") + m_items[i]);
}

wxString TemplateMenu::label_prefix() const
{
  switch (m_kind) {
    case 0:
      return _("Load from");
    case 1:
      return _("Save to");
    case 2:
      return _("Remove");
    default:
      return wxString();
  }
}

void TemplateMenu::on_menu(wxCommandEvent& event)
{
  guarded([&] {
    // A menu opened over any other kind of window does nothing.
    auto* dialog = dynamic_cast<ValuesDlg*>(m_dialog);
    if (!dialog) return;
    auto& templates = krb::options().values.templates;
    // Tested before the index is worked out, since this id does not belong to the numbered
    // template items.
    if (event.GetId() == wxID_SAVEAS) {
      TextDlg ask(_("Enter template name"));
      if (ui_service().show_modal(ask) != wxID_OK) return;
      // An existing template of that very name is replaced without a question.
      templates[ask.value()] = dialog->values();
      return;
    }
    const int index = event.GetId() - FirstItemId;
    wxCHECK_RET(index >= 0 && static_cast<std::size_t>(index) < m_items.size(),
                "idx < m_items.size()");
    // Refers to the menu's own list, not to a key in templates, so it stays valid through the
    // erase below.
    const std::wstring& name = m_items[static_cast<std::size_t>(index)];
    switch (m_kind) {
      case 0: {
        // Looked up with find, because operator[] would create an empty template for a name that
        // is no longer there.
        const auto found = templates.find(name);
        if (found != templates.end()) dialog->load_values(found->second);
        return;
      }
      case 1:
        templates[name] = dialog->values();
        return;
      case 2:
        templates.erase(name);
        return;
      default:
        return;
    }
  });
}

}  // namespace dialog::document
