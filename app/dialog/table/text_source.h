#pragma once
// The source panel for text files (txt, csv and any extension that is neither a workbook nor
// a database): the whole file split into a table at the chosen delimiter. The first line is
// a data row like every other; it has no items, so the dialog's preselections do nothing.

#include <string>

#include <wx/panel.h>

#include <krb/table.h>

#include "dialog/table/import_panel.h"

class wxChoice;
class wxStaticText;

namespace dialog::table {

class TextFileTemplate : public wxPanel {
 public:
  TextFileTemplate(wxWindow* parent, wxWindowID id);
  ~TextFileTemplate() override;

 protected:
  virtual void on_delimiter(wxCommandEvent& event) = 0;

  wxStaticText* m_delimiter_label;
  wxChoice* m_delimiter_choice;  // "Tab", "Semicolon", "Comma", "Space"

 private:
  void delimiter_chosen(wxCommandEvent& event) { on_delimiter(event); }
};

class ImportTextPanel : public TextFileTemplate, public ImportFilePanel {
 public:
  // Reads the file with the Tab delimiter; the io::Error family when it cannot be read.
  ImportTextPanel(wxWindow* parent, wxWindowID id, const std::wstring& path);

  const krb::Table& table() const override { return m_table; }
  void find_data(const std::vector<std::wstring>& /*names*/) override {}
  void select_item(const std::wstring& /*name*/) override {}

  // Re-reads the file and splits it at the chosen delimiter.
  void load();
  // The delimiter of the current choice (Tab without one); runs merge only for the space.
  wchar_t delimiter() const;

 protected:
  void on_delimiter(wxCommandEvent& event) override;

 private:
  std::wstring m_path;
  krb::Table m_table;
};

}  // namespace dialog::table
