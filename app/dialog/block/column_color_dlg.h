#pragma once
// "Column color": colour rules for the cells of one table column, one rule a grid row (a text
// colour, a background colour, and an Equal text or a From/To interval); the first rule that
// takes a cell's text gives both its colours. Rule lists can be kept as named templates in
// the options, which change at once whatever button closes the dialog.

#include <string>
#include <vector>

#include <wx/dialog.h>

#include <gx/core/style.h>

#include "dialog/iface/column_color.h"

class wxAuiToolBar;
class wxButton;
class wxMenu;
class wxPanel;
class wxStaticLine;

namespace ctrl {
class ColorValueGrid;
}

namespace dialog::block {

// The generated form: its three buttons call on_button.
class ColumnColorDlgTemplate : public wxDialog {
 public:
  ColumnColorDlgTemplate(wxWindow* parent, wxWindowID id, const wxString& title,
                         const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                         long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  ~ColumnColorDlgTemplate() override;

 protected:
  virtual void on_button(wxCommandEvent& event) = 0;

  wxAuiToolBar* m_tools = nullptr;
  ctrl::ColorValueGrid* m_grid = nullptr;
  wxStaticLine* m_line = nullptr;
  wxPanel* m_spacer = nullptr;
  wxButton* m_ok = nullptr;
  wxButton* m_cancel = nullptr;
  wxButton* m_help = nullptr;
};

class ColumnColorDlg : public ColumnColorDlgTemplate, public dialog::ColumnColor {
 public:
  enum Tool { ID_LOAD = 6000, ID_SAVE = 6001, ID_REMOVE = 6002 };

  // One rule as read from a grid row; bounds that are no finite number are NaN.
  struct Rule {
    gx::Color color;
    gx::Color back_color;
    double from;
    double to;
    std::wstring equal;
  };

  explicit ColumnColorDlg(wxWindow* parent = nullptr);

  // Runs modally; the rules are read from the grid once when it ends.
  int show_modal() override;
  gx::Color text_color(const std::wstring& text, const gx::Color& fallback) const override;
  gx::Color back_color(const std::wstring& text, const gx::Color& fallback) const override;

  // Reads the grid's rule rows into the rules that text_color and back_color use.
  void parse_rules();
  const std::vector<Rule>& rules() const { return m_rules; }
  // Whether the rule takes the cell text: the Equal text exactly; else From <= value <= To
  // when all three are numbers; else with From alone the text without one leading '>' and
  // its blanks is at least From; else with To alone, without one leading '<', at most To.
  static bool matches(const std::wstring& text, const Rule& rule);
  // The rule of grid row n as the dialog reads it.
  Rule rule_of_row(int row) const;

  ctrl::ColorValueGrid* grid() const { return m_grid; }
  wxAuiToolBar* tools() const { return m_tools; }
  wxButton* ok_button() const { return m_ok; }

 private:
  void on_button(wxCommandEvent& event) override;
  void on_tool(wxCommandEvent& event);

  std::vector<Rule> m_rules;
  // The template menu while it is popped up: its commands may reach the dialog as well.
  wxMenu* m_open_menu = nullptr;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace dialog::block
