#pragma once
// The modal table import dialog: a source panel chosen by the file's extension (none when
// pasting) beside the mapping panel of the target's kind, a Help, an Import (or Paste) and a
// Cancel button. Nothing in the document changes while it is open: after wxID_OK the caller
// opens its undo step and calls do_import.

#include <memory>
#include <string>

#include <wx/dialog.h>

#include "dialog/iface/table_import.h"

class wxButton;

namespace krb {
class Block;
class KeyValues;
class Table;
}  // namespace krb

namespace dialog::table {

class ImportBlockPanel;
class ImportFilePanel;

class ImportDlg : public wxDialog {
 public:
  // "Import <file> -> <block>": the source panel preselects the item named like the block.
  ImportDlg(const std::wstring& path, krb::Block& block);
  // "Paste -> <block>": no source panel; the mapping panel gets table, which the caller
  // keeps alive until the dialog is gone.
  ImportDlg(const krb::Table& table, krb::Block& block);
  // "Import <file>" into the values: the source panel preselects the item holding a key.
  ImportDlg(const std::wstring& path, krb::KeyValues& values);
  // "Paste" into the values.
  ImportDlg(const krb::Table& table, krb::KeyValues& values);

  // The mapping panel writes into the target; nothing without one. Catches nothing.
  void do_import();

  // The panels and the confirming button, for the dialog's callers and tests.
  ImportFilePanel* file_panel() const;
  ImportBlockPanel* block_panel() const;
  wxWindow* file_window() const { return m_file_window; }
  wxWindow* block_window() const { return m_block_window; }
  wxButton* import_button() const { return m_import_button; }
  const wxString& help_page() const { return m_help_page; }

  // Re-feeds the source table when id is ID_FILE_PANEL and enables the confirming button
  // by the mapping panel's is_valid.
  void on_panel_changed(int id);

 private:
  void create(const wxString& title);
  wxWindow* create_file_panel(const std::wstring& path);
  wxWindow* create_block_panel(krb::Block& block);
  void layout(wxWindow* file_window, wxWindow* block_window);
  void on_import_changed(wxCommandEvent& event);
  void on_help(wxCommandEvent& event);

  wxWindow* m_file_window = nullptr;
  wxWindow* m_block_window = nullptr;
  wxButton* m_import_button = nullptr;
  wxString m_help_page;
  // The source panel's last reload failed: nothing may be imported until one succeeds.
  bool m_file_failed = false;
};

// The program's dialog::TableImport: builds an ImportDlg at set_up and runs it.
class TableImportDialog : public dialog::TableImport {
 public:
  void set_up(const std::wstring& path, krb::Block& block) override;
  void set_up(const krb::Table& table, krb::Block& block) override;
  void set_up(const std::wstring& path, krb::KeyValues& values) override;
  void set_up(const krb::Table& table, krb::KeyValues& values) override;
  int show_modal() override;
  void do_import() override;

  ImportDlg* dialog() const { return m_dialog.get(); }

 private:
  std::unique_ptr<krb::Table> m_pasted;  // the pasted table lives as long as the dialog
  std::unique_ptr<ImportDlg> m_dialog;
};

}  // namespace dialog::table
