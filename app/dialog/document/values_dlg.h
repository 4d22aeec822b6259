#pragma once
// "Document parameters": the document's values in a Name/Value grid. Only values change:
// names are read-only, and every fill (a file, the clipboard, a named value template) sets
// the values of names already in the grid. Templates live in krb::options() and change
// there at once, whatever button closes the dialog.

#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/menu.h>

#include <krb/key_values.h>

#include "dialog/iface/values.h"

class wxAuiToolBar;
class wxButton;
class wxGrid;
class wxPanel;
class wxStaticLine;

namespace krb {
class Table;
}

namespace dialog::document {

// The generated form; size events go to on_size.
class ValuesDlgTemplate : public wxDialog {
 public:
  ValuesDlgTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(714, 518),
                    long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  ~ValuesDlgTemplate() override;

 protected:
  virtual void on_size(wxSizeEvent& event) = 0;

  wxAuiToolBar* m_toolbar = nullptr;
  wxGrid* m_grid = nullptr;
  wxStaticLine* m_line = nullptr;
  wxPanel* m_spacer = nullptr;
  wxButton* m_ok = nullptr;
  wxButton* m_cancel = nullptr;
};

class ValuesDlg : public ValuesDlgTemplate, public dialog::Values {
 public:
  // The tools besides the stock open, copy and paste ones.
  enum { ID_LOAD_TEMPLATE = 6000, ID_SAVE_TEMPLATE, ID_REMOVE_TEMPLATE };

  ValuesDlg();
  explicit ValuesDlg(const krb::KeyValues& values);

  void set_up(const krb::KeyValues& values) override;
  int show_modal() override;
  // One set_value per grid row from the top (a cell still being edited counts).
  krb::KeyValues values() const override;

  // Shows the pairs, names read-only, in one batch of grid updates.
  void fill_grid(const krb::KeyValues& values);
  // The grid's values for the names that list (or table) holds; no name is added.
  void load_values(const krb::KeyValues& list);
  void load_table(const krb::Table& table);
  // Pops the template menu of kind (0 load, 1 save, 2 remove) up at the pointer.
  void show_template_menu(int kind);

  // The controls, for tests that act as a user does.
  wxGrid* grid() const { return m_grid; }
  wxAuiToolBar* toolbar() const { return m_toolbar; }
  wxButton* ok_ctrl() const { return m_ok; }
  wxButton* cancel_ctrl() const { return m_cancel; }

 protected:
  void on_size(wxSizeEvent& event) override;
  virtual void on_menu(wxCommandEvent& event);
  virtual void on_open_file(wxCommandEvent& event);

 private:
  // Both columns (grid client width - 40) / 2 pixels wide, at least 1.
  void fit_columns();

  wxDECLARE_EVENT_TABLE();
};

// The popup of the value templates: "Save as..." (kind 1 only), then one item per template
// in name order, ids from 6999. It handles its own items.
class TemplateMenu : public wxMenu {
 public:
  static constexpr int FirstItemId = 6999;

  TemplateMenu(wxWindow* dialog, int kind);

  // "Load from", "Save to" or "Remove" by kind, translated; empty for another kind.
  wxString label_prefix() const;

 private:
  void on_menu(wxCommandEvent& event);

  wxWindow* m_dialog;
  int m_kind;
  std::vector<std::wstring> m_items;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace dialog::document
