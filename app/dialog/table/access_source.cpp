/*
 * Turns the choices made on a panel into a query on an Access database and keeps the rows it
 * returns as the source table. Each choice reruns what depends on it: a new table refills the
 * filter and column lists, then the drillhole values, then the rows; a new filter redoes the last
 * two steps; a drillhole or column selection redoes only the rows. The choices are stored nowhere
 * but in the controls, which the getters read afresh, so the steps must run in that order or a
 * later one would read a stale selection.
 */
#include "dialog/table/access_source.h"

#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/wupdlock.h>

#include <io/str.h>

#include "ctrl/text_value.h"
#include "dialog/table/utils.h"

namespace dialog::table {

ImportAccessTemplate::ImportAccessTemplate(wxWindow* parent, const wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(-1, -1), wxTAB_TRAVERSAL, wxEmptyString)
{
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
  grid->AddGrowableCol(1);
  grid->SetFlexibleDirection(wxBOTH);
  grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

  // The sizer has two columns, so each call fills one row: the label, then its choice.
  const auto pair = [&](const wxString& label, wxStaticText*& text, wxChoice*& choice) {
    text = new wxStaticText(this, wxID_ANY, label);
    text->Wrap(-1);
    grid->Add(text, 0, wxALL, 5);
    choice = new wxChoice(this, wxID_ANY);
    choice->SetSelection(0);
    grid->Add(choice, 0, wxALL | wxEXPAND, 5);
  };
  pair(_("Table"), m_table_label, m_table_choice);
  pair(_("Filter"), m_filter_label, m_filter_choice);
  pair(_("Drillhole"), m_drillhole_label, m_drillhole_choice);
  column->Add(grid, 0, wxEXPAND, 0);

  m_columns_list =
      new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_MULTIPLE);
  column->Add(m_columns_list, 1, wxALL | wxEXPAND, 5);

  SetSizer(column);
  Layout();
  column->Fit(this);

  // The bound methods are plain forwards to the virtual on_ methods, so the derived panel's
  // override is what runs.
  m_table_choice->Bind(wxEVT_CHOICE, &ImportAccessTemplate::table_chosen, this);
  m_filter_choice->Bind(wxEVT_CHOICE, &ImportAccessTemplate::filter_chosen, this);
  m_drillhole_choice->Bind(wxEVT_CHOICE, &ImportAccessTemplate::drillhole_chosen, this);
  m_columns_list->Bind(wxEVT_LISTBOX, &ImportAccessTemplate::columns_chosen, this);
}

// The base window destroys the child controls only after this destructor has ended; unbinding
// first keeps a late event from reaching an object that is already partly gone.
ImportAccessTemplate::~ImportAccessTemplate()
{
  m_table_choice->Unbind(wxEVT_CHOICE, &ImportAccessTemplate::table_chosen, this);
  m_filter_choice->Unbind(wxEVT_CHOICE, &ImportAccessTemplate::filter_chosen, this);
  m_drillhole_choice->Unbind(wxEVT_CHOICE, &ImportAccessTemplate::drillhole_chosen, this);
  m_columns_list->Unbind(wxEVT_LISTBOX, &ImportAccessTemplate::columns_chosen, this);
}

ImportAccessPanel::ImportAccessPanel(wxWindow* parent, const wxWindowID id,
                                     const std::wstring& path)
    : ImportAccessTemplate(parent, id), m_database(path), m_table(empty_source_table())
{
  ctrl::set_items(*m_table_choice, m_database.database->tables());
}

std::wstring ImportAccessPanel::current_table() const
{
  const int selection = m_table_choice->GetSelection();
  if (selection == wxNOT_FOUND) return {};
  // The name is looked up by position rather than read from the control, so the choice must list
  // the tables in the order of tables().
  return m_database.database->tables().at(std::size_t(selection));
}

std::wstring ImportAccessPanel::current_filter() const
{
  if (current_table().empty()) return {};
  const int selection = m_filter_choice->GetSelection();
  // Entry 0 is "<None>". It is recognised by position, so its translation does not matter and a
  // column of that very name still counts as a filter.
  if (selection == wxNOT_FOUND || selection == 0) return {};
  return m_filter_choice->GetString(unsigned(selection)).ToStdWstring();
}

// A drillhole counts only together with a filter column, so that a leftover selection cannot
// restrict the rows by itself.
std::wstring ImportAccessPanel::current_drillhole() const
{
  if (current_filter().empty()) return {};
  const int selection = m_drillhole_choice->GetSelection();
  if (selection == wxNOT_FOUND) return {};
  return m_drillhole_choice->GetString(unsigned(selection)).ToStdWstring();
}

// The names come in list order, which is the order of the table's columns, not the order in which
// they were clicked.
std::vector<std::wstring> ImportAccessPanel::selected_columns() const
{
  std::vector<std::wstring> columns;
  for (unsigned i = 0; i < m_columns_list->GetCount(); ++i)
    if (m_columns_list->IsSelected(int(i)))
      columns.push_back(m_columns_list->GetString(i).ToStdWstring());
  return columns;
}

void ImportAccessPanel::fill_columns()
{
  wxWindowUpdateLocker freeze(this);
  m_filter_choice->Clear();
  m_columns_list->Clear();
  const std::wstring table = current_table();
  if (table.empty()) {
    m_filter_choice->Disable();
    m_columns_list->Disable();
    return;
  }
  m_filter_choice->Append(_("<None>"));
  // This query runs only to learn the column names; none of its rows is fetched.
  const tbx::Query query(tbx::Select({}, m_database.database.get()).from(table).run());
  for (const auto& name : query.query->columns()) {
    m_filter_choice->Append(name);
    m_columns_list->Append(name);
  }
  // With "<None>" selected current_filter() is empty, so the fill_drillholes() that follows
  // empties and disables the drillhole choice.
  m_filter_choice->SetSelection(0);
  m_filter_choice->Enable();
  m_columns_list->Enable();
}

void ImportAccessPanel::fill_drillholes()
{
  const std::wstring filter = current_filter();
  wxWindowUpdateLocker freeze(m_drillhole_choice);
  m_drillhole_choice->Clear();
  m_drillhole_choice->Enable(!filter.empty());
  if (filter.empty()) return;
  // Grouping by the filter column gives each value once: rows with A1, A1 and B2 make two entries.
  // None of them is selected afterwards, so load_rows() reads all rows until the user picks one.
  const tbx::Query query(m_database.select(filter).from(current_table()).group_by(filter).run());
  while (query.query->next()) m_drillhole_choice->Append(wxString(query.query->value(0)));
}

void ImportAccessPanel::load_rows()
{
  const std::wstring table = current_table();
  tbx::Select select(selected_columns(), m_database.database.get());
  select.from(table);
  const std::wstring filter = current_filter();
  const std::wstring drillhole = current_drillhole();
  // A filter without a chosen value restricts nothing.
  if (!filter.empty() && !drillhole.empty()) {
    std::int32_t type = 0;
    {
      // The column's type is asked for in a query of its own, because the filter column need not
      // be among the selected columns. It decides whether a choice of "12" is compared as the
      // number 12 or as text.
      const tbx::Query probe(m_database.select(filter).from(table).run());
      type = probe.query->column_type(0);
    }
    // Only number columns compare as numbers: a date or an identifier read as a number
    // would match nothing.
    if (tbx::is_number_type(type))
      select.where(filter, io::Str::to_double(drillhole));
    else
      select.where(filter, drillhole);
  }
  const tbx::Query query(select.run());
  tbx::IQuery& rows = *query.query;
  const auto columns = unsigned(rows.columns().size());
  // The rows are gathered in a local table that replaces m_table only at the end, so an exception
  // on the way leaves the old rows in place. The width is set before any row is added, so a query
  // without rows still gives a table with its columns.
  krb::Table result = empty_source_table();
  result.resize(columns, 0);
  while (rows.next()) {
    auto& row = result.append_row();
    for (unsigned i = 0; i < columns; ++i) row[i].text = rows.value(i);
  }
  m_table = std::move(result);
}

// The order of the tables decides, not that of the names: with x in the second table and y in the
// first, looking for x and y selects the first. Each name costs one query per text column until
// something is found; without a hit the current selection stays.
void ImportAccessPanel::find_data(const std::vector<std::wstring>& names)
{
  for (const auto& table : m_database.database->tables()) {
    const tbx::Query columns(tbx::Select({}, m_database.database.get()).from(table).run());
    const auto& names_of = columns.query->columns();
    for (unsigned c = 0; c < names_of.size(); ++c) {
      if (!tbx::is_text_type(columns.query->column_type(c))) continue;
      for (const auto& name : names) {
        const tbx::Query hit(
            m_database.select(names_of[c]).from(table).where(names_of[c], name).run());
        if (hit.query->next()) {
          select_item(table);
          return;
        }
      }
    }
  }
}

// The search ignores case, and an unknown name changes nothing. SetSelection() sends no choice
// event, so the three steps of on_table() are called here by hand.
void ImportAccessPanel::select_item(const std::wstring& name)
{
  const int position = m_table_choice->FindString(name, false);
  if (position == wxNOT_FOUND) return;
  m_table_choice->SetSelection(position);
  fill_columns();
  fill_drillholes();
  load_rows();
}

void ImportAccessPanel::on_table(wxCommandEvent& /*event*/)
{
  reload_panel(this, [&] {
    fill_columns();
    fill_drillholes();
    load_rows();
  });
}

// The column list depends on the table alone, so it keeps its selection here.
void ImportAccessPanel::on_filter(wxCommandEvent& /*event*/)
{
  reload_panel(this, [&] {
    fill_drillholes();
    load_rows();
  });
}

void ImportAccessPanel::on_drillhole(wxCommandEvent& /*event*/)
{
  reload_panel(this, [&] { load_rows(); });
}

void ImportAccessPanel::on_columns(wxCommandEvent& /*event*/)
{
  reload_panel(this, [&] { load_rows(); });
}

}  // namespace dialog::table
