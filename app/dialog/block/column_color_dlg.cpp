/*
 * Edits cell colour rules in a grid and then answers which colours a cell text gets. show_modal
 * turns the grid rows into m_rules once the dialog has closed, and text_color and back_color
 * search that list, so until it is filled they return their fallback. The toolbar pops up a menu
 * built from the shared template list in the options, and a choice there changes either the grid
 * or that list.
 */
#include "dialog/block/column_color_dlg.h"

#include <cmath>
#include <memory>

#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include <gx/core/geometry.h>
#include <io/str.h>
#include <krb/options/options.h>

#include "action/program.h"
#include "ctrl/grid/color_value_grid.h"
#include "dialog/form.h"
#include "dialog/input.h"
#include "entry_point.h"
#include "icons.h"
#include "ui_service.h"

namespace dialog::block {

namespace {

// A menu id is this plus the template's index, so the third template has id 6002. The range
// overlaps the dialog's own tool ids, which start at 6000 too; on_tool keeps them apart with
// m_open_menu.
constexpr int FirstTemplate = 6000;

// The text as a finite number, NaN otherwise.
double number(const std::wstring& text)
{
  return finite_or_nan(io::Str::to_double(text, gx::NaN));
}

// The text without one leading c, then without the blanks at both ends.
std::wstring strip(const std::wstring& text, const wchar_t c)
{
  // Only one c goes, and only from the very front: "> 12" gives "12", while ">>12" keeps its
  // second sign.
  const std::wstring rest = !text.empty() && text.front() == c ? text.substr(1) : text;
  return io::Str::trim(rest, L' ');
}

// The templates of the options as a menu of verb + name items; each kind acts on a choice.
class TemplateMenu : public wxMenu {
 public:
  TemplateMenu(ctrl::ColorValueGrid* grid, const wxString& verb) : m_grid(grid)
  {
    const std::vector<krb::ColorTemplate>& templates = krb::options().color_templates;
    for (std::size_t n = 0; n < templates.size(); ++n)
      Append(FirstTemplate + static_cast<int>(n), verb + wxS(" ") + wxString(templates[n].name));
    // on_menu does not skip the event, so a choice handled here does not travel on to the dialog.
    Bind(wxEVT_MENU, &TemplateMenu::on_menu, this);
  }

  void on_menu(wxCommandEvent& event)
  {
    guarded([&] {
      const int id = event.GetId();
      if (id == wxID_SAVEAS)
        on_save_as();
      else if (id >= FirstTemplate)
        on_item(id - FirstTemplate);
    });
  }

 protected:
  virtual void on_item(int n) = 0;
  // Only SaveMenu has a "Save as..." item, so the other kinds keep this empty body.
  virtual void on_save_as() {}

  ctrl::ColorValueGrid* m_grid;
};

class LoadMenu : public TemplateMenu {
 public:
  using TemplateMenu::TemplateMenu;

 protected:
  void on_item(const int n) override
  {
    const krb::ColorTemplate& chosen = krb::options().color_templates.at(std::size_t(n));
    m_grid->set_row_count(static_cast<unsigned>(chosen.items.size()));
    for (std::size_t i = 0; i < chosen.items.size(); ++i) {
      const krb::ColorTemplate::Item& item = chosen.items[i];
      const int row = static_cast<int>(i);
      m_grid->set_text_color(row, item.color);
      m_grid->set_background_color(row, item.back_color);
      m_grid->set_from(row, item.range.min);
      m_grid->set_to(row, item.range.max);
      m_grid->set_equal(row, item.equal);
    }
  }
};

class SaveMenu : public TemplateMenu {
 public:
  SaveMenu(ctrl::ColorValueGrid* grid, const wxString& verb) : TemplateMenu(grid, verb)
  {
    AppendSeparator();
    Append(wxID_SAVEAS, _("Save as..."));
  }

 protected:
  void on_item(const int n) override
  {
    std::vector<krb::ColorTemplate::Item> items;
    // The grid's last row is left out, as in parse_rules: a grid of 4 rows saves 3 items.
    for (int row = 0; row + 1 < m_grid->GetNumberRows(); ++row) {
      krb::ColorTemplate::Item item;
      item.color = m_grid->get_text_color(row);
      item.back_color = m_grid->get_background_color(row);
      item.range =
          gx::Range{finite_or_nan(m_grid->get_from(row)), finite_or_nan(m_grid->get_to(row))};
      item.equal = m_grid->get_equal(row);
      items.push_back(item);
    }
    krb::options().color_templates.at(std::size_t(n)).items = std::move(items);
  }

  void on_save_as() override
  {
    const std::wstring name = dialog::ask_text(std::wstring(), _("Enter name of new template"));
    // An empty answer leaves the options as they were.
    if (name.empty()) return;
    std::vector<krb::ColorTemplate>& templates = krb::options().color_templates;
    // The template is added without items and then filled by the code that overwrites an existing
    // one. With 2 templates already there, the new one is filled as index 2.
    templates.push_back(krb::ColorTemplate{{}, name});
    on_item(static_cast<int>(templates.size() - 1));
  }
};

class RemoveMenu : public TemplateMenu {
 public:
  using TemplateMenu::TemplateMenu;

 protected:
  void on_item(const int n) override
  {
    std::vector<krb::ColorTemplate>& templates = krb::options().color_templates;
    // n fits the list because on_tool builds a new menu for each popup. The templates behind n
    // move down one place, so this menu's ids no longer match afterwards and it must not be used
    // again.
    templates.erase(templates.begin() + n);
  }
};

}  // namespace

ColumnColorDlgTemplate::ColumnColorDlgTemplate(wxWindow* parent, const wxWindowID id,
                                               const wxString& title, const wxPoint& pos,
                                               const wxSize& size, const long style)
    : wxDialog(parent, id, title, pos, size, style)
{
  SetMinSize(wxSize(600, 400));
  auto* top = new wxBoxSizer(wxVERTICAL);
  m_tools =
      new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_HORZ_LAYOUT);
  top->Add(m_tools, 0, wxEXPAND, 0);
  m_grid = new ctrl::ColorValueGrid(this, wxID_ANY);
  top->Add(m_grid, 1, wxEXPAND | wxALL, Border);
  m_line = add_line(*this, *top);
  const OkCancelRow buttons =
      add_ok_cancel_row(*this, *top, {RowStyle::Spacer::Bare, false, RowStyle::Help::Last});
  m_spacer = buttons.spacer;
  std::tie(m_ok, m_cancel) = buttons.buttons();
  m_help = buttons.help;
  SetSizer(top);
  for (wxButton* button : {m_ok, m_cancel, m_help})
    button->Bind(wxEVT_BUTTON, &ColumnColorDlgTemplate::on_button, this);
}

ColumnColorDlgTemplate::~ColumnColorDlgTemplate()
{
  // The derived on_button is gone by now and this class's is pure virtual, while the buttons live
  // until the window base destroys its children, so the bindings are taken off here.
  for (wxButton* button : {m_ok, m_cancel, m_help})
    button->Unbind(wxEVT_BUTTON, &ColumnColorDlgTemplate::on_button, this);
}

wxBEGIN_EVENT_TABLE(ColumnColorDlg, ColumnColorDlgTemplate)
  EVT_MENU(wxID_ANY, ColumnColorDlg::on_tool)
wxEND_EVENT_TABLE()

ColumnColorDlg::ColumnColorDlg(wxWindow* parent)
    : ColumnColorDlgTemplate(parent, wxID_ANY, _("Column color"))
{
  m_tools->AddTool(ID_LOAD, wxEmptyString, icons().get(ICON_TEMPLATE_OPEN), _("Load template"));
  m_tools->AddTool(ID_SAVE, wxEmptyString, icons().get(ICON_TEMPLATE_SAVE), _("Save template"));
  m_tools->AddTool(ID_REMOVE, wxEmptyString, icons().get(ICON_TEMPLATE_REMOVE),
                   _("Remove template"));
  m_tools->Realize();
  fit_dialog(*this, wxSize(600, 400));
}

int ColumnColorDlg::show_modal()
{
  const int code = ui_service().show_modal(*this);
  // Runs whatever the code is, so the rules follow the grid after Cancel as well; only the
  // returned code tells the caller which button it was.
  parse_rules();
  return code;
}

void ColumnColorDlg::parse_rules()
{
  m_rules.clear();
  for (int row = 0; row + 1 < m_grid->GetNumberRows(); ++row) m_rules.push_back(rule_of_row(row));
}

ColumnColorDlg::Rule ColumnColorDlg::rule_of_row(const int row) const
{
  return Rule{m_grid->get_text_color(row), m_grid->get_background_color(row),
              finite_or_nan(m_grid->get_from(row)), finite_or_nan(m_grid->get_to(row)),
              m_grid->get_equal(row)};
}

bool ColumnColorDlg::matches(const std::wstring& text, const Rule& rule)
{
  // An Equal text decides alone: the bounds are then not looked at, and the raw text is compared,
  // blanks and case included.
  if (!rule.equal.empty()) return text == rule.equal;
  const double value = number(text);
  const bool from = !std::isnan(rule.from);
  const bool to = !std::isnan(rule.to);
  // With From 10 and To 20, "15" matches and "25" is refused here. Text that does not read as a
  // number goes on to the From test.
  if (from && to && !std::isnan(value)) return rule.from <= value && value <= rule.to;
  if (from) {
    // A rule with a From bound ends here, so the To test below serves only rules without one. With
    // From 10, "> 12" reads as 12 and matches.
    const double w = number(strip(text, L'>'));
    return !std::isnan(w) && w >= rule.from;
  }
  if (to) {
    const double w = number(strip(text, L'<'));
    return !std::isnan(w) && w <= rule.to;
  }
  return false;
}

gx::Color ColumnColorDlg::text_color(const std::wstring& text, const gx::Color& fallback) const
{
  for (const Rule& rule : m_rules)
    if (matches(text, rule)) return rule.color;
  return fallback;
}

gx::Color ColumnColorDlg::back_color(const std::wstring& text, const gx::Color& fallback) const
{
  // This search must stay the same as the one in text_color, or a cell could take its two colours
  // from different rules.
  for (const Rule& rule : m_rules)
    if (matches(text, rule)) return rule.back_color;
  return fallback;
}

void ColumnColorDlg::on_button(wxCommandEvent& event)
{
  guarded([&] {
    switch (event.GetId()) {
      case wxID_HELP:
        action::show_help(L"body/table_color.html");
        break;
      case wxID_OK:
        // A cell still open in its editor counts as typed.
        m_grid->commit_edit();
        end_dialog(*this, wxID_OK);
        break;
      case wxID_CANCEL:
        end_dialog(*this, wxID_CANCEL);
        break;
      default:
        break;
    }
  });
}

void ColumnColorDlg::on_tool(wxCommandEvent& event)
{
  // While a menu is up, ids do not tell its items from the tools: the second template has id 6001,
  // which is also ID_SAVE. So the event's source decides, and nothing reaches the switch below.
  if (m_open_menu) {
    // A popup's command that reached the dialog and not the menu itself.
    if (event.GetEventObject() == m_open_menu) m_open_menu->ProcessEvent(event);
    return;
  }
  guarded([&] {
    // Saving a template reads what is typed, and loading one replaces the rows.
    m_grid->commit_edit();
    std::unique_ptr<TemplateMenu> menu;
    switch (event.GetId()) {
      case ID_LOAD:
        menu = std::make_unique<LoadMenu>(m_grid, _("Load"));
        break;
      case ID_SAVE:
        menu = std::make_unique<SaveMenu>(m_grid, _("Save"));
        break;
      case ID_REMOVE:
        menu = std::make_unique<RemoveMenu>(m_grid, _("Remove"));
        break;
      default:
        return;
    }
    m_open_menu = menu.get();
    // Declared after menu and so destroyed before it: m_open_menu is null again by the time the
    // menu is deleted, also when popup_menu throws.
    struct Closing {
      wxMenu*& open;
      ~Closing() { open = nullptr; }
    } closing{m_open_menu};
    // The menu dies with this lambda, so the choice has to be carried out before this call
    // returns.
    ui_service().popup_menu(*menu, *this, wxDefaultPosition);
  });
}

}  // namespace dialog::block
