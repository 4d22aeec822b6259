/*
 * Builds a modal dialog that feeds a source table to a mapping panel and, once confirmed, lets
 * that panel write into a block or into key values. The constructors share one order: create the
 * window, make the panels, lay them out, pass on the first table, then judge the confirming button
 * through on_panel_changed. Later changes arrive as EVT_IMPORT_CHANGED and end in the same method.
 * With a file, the source panel owns the table; when pasting there is no source panel, and
 * TableImportDialog holds the copy the dialog reads.
 */
#include "dialog/table/import_dlg.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include <io/path.h>
#include <krb/block/body.h>
#include <krb/block/header.h>
#include <krb/key_values.h>
#include <krb/table.h>

#include "action/program.h"
#include "dialog/file_chooser.h"
#include "dialog/table/access_source.h"
#include "dialog/table/block_panels.h"
#include "dialog/table/excel_source.h"
#include "dialog/table/text_source.h"
#include "editor/block/body/kinds.h"
#include "entry_point.h"
#include "ui_service.h"

namespace dialog::table {

namespace {

wxString file_name(const std::wstring& path)
{
  return wxString(io::Path::get_name(path, true));
}

}  // namespace

ImportDlg::ImportDlg(const std::wstring& path, krb::Block& block)
{
  create(_("Import") + wxS(" ") + file_name(path) + wxS(" -> ") + wxString(block.name()));
  m_help_page = wxS("window/import.html");
  // create_block_panel may replace the help page, so the general one has to be assigned before
  // this call.
  wxWindow* block_window = create_block_panel(block);
  wxWindow* file_window = create_file_panel(path);
  layout(file_window, block_window);
  // select_item queues no event, which is why on_panel_changed is called by hand afterwards.
  // file_panel() is not tested for null: every class create_file_panel returns must implement
  // ImportFilePanel.
  file_panel()->select_item(block.name());
  on_panel_changed(ID_FILE_PANEL);
}

ImportDlg::ImportDlg(const krb::Table& table, krb::Block& block)
{
  create(_("Paste") + wxS(" -> ") + wxString(block.name()));
  m_help_page = wxS("window/import.html");
  layout(nullptr, create_block_panel(block));
  // Without a source panel on_panel_changed has no table to lend, so the panel gets it here,
  // before its is_valid is asked.
  if (auto* panel = block_panel()) panel->set_table(table);
  m_import_button->SetLabel(_("Paste"));
  on_panel_changed(ID_FILE_PANEL);
}

ImportDlg::ImportDlg(const std::wstring& path, krb::KeyValues& values)
{
  create(_("Import") + wxS(" ") + file_name(path));
  m_help_page = wxS("head/head_import.html");
  wxWindow* block_window = make_values_panel(this, values);
  wxWindow* file_window = create_file_panel(path);
  layout(file_window, block_window);
  file_panel()->find_data(values.keys());
  on_panel_changed(ID_FILE_PANEL);
}

ImportDlg::ImportDlg(const krb::Table& table, krb::KeyValues& values)
{
  create(_("Paste"));
  m_help_page = wxS("head/head_import.html");
  layout(nullptr, make_values_panel(this, values));
  if (auto* panel = block_panel()) panel->set_table(table);
  m_import_button->SetLabel(_("Paste"));
  on_panel_changed(ID_FILE_PANEL);
}

void ImportDlg::create(const wxString& title)
{
  // No parent: the toolkit attaches the modal dialog to the active top-level window.
  Create(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  // The panels queue this event on themselves, and as a command event it travels up to the dialog.
  // One binding therefore serves both panels, and the window id tells them apart.
  Bind(EVT_IMPORT_CHANGED, &ImportDlg::on_import_changed, this);
  Bind(wxEVT_BUTTON, &ImportDlg::on_help, this, wxID_HELP);
}

void ImportDlg::do_import()
{
  if (auto* panel = block_panel()) panel->import_table();
}

ImportFilePanel* ImportDlg::file_panel() const
{
  // The panel classes derive from a window and, separately, from the interface, so a run-time cast
  // is needed to get from one to the other. A null window, as when pasting, gives null.
  return dynamic_cast<ImportFilePanel*>(m_file_window);
}

ImportBlockPanel* ImportDlg::block_panel() const
{
  return dynamic_cast<ImportBlockPanel*>(m_block_window);
}

wxWindow* ImportDlg::create_file_panel(const std::wstring& path)
{
  // Text is the fallback for a path that matches no pattern. ImportTextPanel reads the file while
  // it is constructed, so a read error leaves the dialog's constructor as an exception.
  if (dialog::accdb.matches(path) || dialog::mdb.matches(path))
    return new ImportAccessPanel(this, ID_FILE_PANEL, path);
  if (dialog::xls.matches(path) || dialog::xlsx.matches(path))
    return new ImportExcelPanel(this, ID_FILE_PANEL, path);
  return new ImportTextPanel(this, ID_FILE_PANEL, path);
}

wxWindow* ImportDlg::create_block_panel(krb::Block& block)
{
  if (const editor::block::body::TableKind* kind = editor::block::body::table_kind_of(block)) {
    // Tested by its first character: an empty string keeps the page the constructor chose. The
    // pointer itself must not be null.
    if (*kind->import_help) m_help_page = kind->import_help;
    // The cast is unchecked, so table_kind_of must return a kind only for a krb::BodyBlock.
    return kind->import_panel(this, static_cast<krb::BodyBlock&>(block));
  }
  if (auto* header = dynamic_cast<krb::HeaderTable*>(&block)) {
    m_help_page = wxS("head/table.html");
    return make_header_table_panel(this, *header);
  }
  return nullptr;
}

void ImportDlg::layout(wxWindow* file_window, wxWindow* block_window)
{
  m_file_window = file_window;
  m_block_window = block_window;
  // The button exists only from here on; the constructors relabel it and call on_panel_changed
  // after layout for that reason.
  m_import_button = new wxButton(this, wxID_OK, _("Import"));

  auto* panels = new wxBoxSizer(wxHORIZONTAL);
  // The proportions 1 and 3 give the mapping panel about three quarters of the width; when pasting
  // it takes all of it.
  if (file_window) panels->Add(file_window, 1, wxEXPAND | wxALL, 2);
  if (block_window) panels->Add(block_window, 3, wxEXPAND | wxALL, 2);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, wxID_HELP, _("Help")), 0, wxEXPAND | wxALL, 2);
  buttons->Add(
      new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      1, wxEXPAND | wxALL, 2);
  buttons->Add(m_import_button, 0, wxEXPAND | wxALL, 2);
  buttons->Add(new wxButton(this, wxID_CANCEL, _("Cancel")), 0, wxEXPAND | wxALL, 2);

  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(panels, 1, wxEXPAND | wxALL, 5);
  column->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL),
              0, wxEXPAND | wxALL, 5);
  column->Add(buttons, 0, wxEXPAND | wxALL, 5);
  SetSizer(column);

  // A window on no display yields wxNOT_FOUND, which is no usable index, so display 0 stands in. A
  // client area of 1920 by 1050 gives a dialog of 1280 by 700.
  const int display = wxDisplay::GetFromWindow(this);
  const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
  SetSize(2 * area.width / 3, 2 * area.height / 3);
  Layout();
  Centre(wxBOTH);
}

void ImportDlg::on_panel_changed(const int id)
{
  auto* panel = block_panel();
  if (!panel) return;
  if (id == ID_FILE_PANEL) {
    // Disabled while the mapping panel rebuilds: a rebuild that throws leaves it so.
    m_import_button->Disable();
    // The source panel keeps its table for the dialog's life: lent, not copied.
    if (auto* source = file_panel()) panel->lend_table(source->table());
    m_file_failed = false;
  }
  // After a failed source reload, a new choice in the mapping panel alone cannot enable the
  // button, however valid the mapping is.
  m_import_button->Enable(!m_file_failed && panel->is_valid());
}

void ImportDlg::on_import_changed(wxCommandEvent& event)
{
  guarded([&] {
    if (event.GetInt() == ReloadFailed) {
      // What the panel shows may no longer be what the mapping panel holds.
      if (event.GetId() == ID_FILE_PANEL) m_file_failed = true;
      // A failure of the mapping panel sets no flag, so its next successful change can enable the
      // button again.
      m_import_button->Disable();
      return;
    }
    on_panel_changed(event.GetId());
  });
}

void ImportDlg::on_help(wxCommandEvent& /*event*/)
{
  guarded([&] { action::show_help(m_help_page.ToStdWstring()); });
}

void TableImportDialog::set_up(const std::wstring& path, krb::Block& block)
{
  m_dialog = std::make_unique<ImportDlg>(path, block);
}

void TableImportDialog::set_up(const krb::Table& table, krb::Block& block)
{
  // Copied first because the dialog is built on a reference to the copy. m_pasted is declared
  // before m_dialog and is thus destroyed after it.
  m_pasted = std::make_unique<krb::Table>(table);
  m_dialog = std::make_unique<ImportDlg>(*m_pasted, block);
}

void TableImportDialog::set_up(const std::wstring& path, krb::KeyValues& values)
{
  m_dialog = std::make_unique<ImportDlg>(path, values);
}

void TableImportDialog::set_up(const krb::Table& table, krb::KeyValues& values)
{
  m_pasted = std::make_unique<krb::Table>(table);
  m_dialog = std::make_unique<ImportDlg>(*m_pasted, values);
}

int TableImportDialog::show_modal()
{
  return ui_service().show_modal(*m_dialog);
}

void TableImportDialog::do_import()
{
  m_dialog->do_import();
}

}  // namespace dialog::table
