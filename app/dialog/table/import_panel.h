#pragma once
// The contract between the import dialog and its panels. A source panel (text file, workbook,
// database) offers one table; a mapping panel previews how that table lands in the target and
// writes it on import. Panels tell the dialog about a new table or a changed mapping by
// queueing EVT_IMPORT_CHANGED on themselves with their window id; the dialog re-feeds the
// table (source panel) and re-evaluates its confirming button (either panel).

#include <string>
#include <utility>
#include <vector>

#include <wx/event.h>

#include "entry_point.h"

namespace krb {
class Table;
}

namespace dialog::table {

// Window ids of every source panel and of every mapping panel.
constexpr int ID_FILE_PANEL = 6000;
constexpr int ID_BLOCK_PANEL = 6001;

class ImportFilePanel {
 public:
  virtual ~ImportFilePanel() = default;
  // The current source table; the same object for the panel's life, refilled on reload.
  virtual const krb::Table& table() const = 0;
  // Selects and loads the first item (sheet, database table) that holds any of the names;
  // a panel without items does nothing. Queues no event.
  virtual void find_data(const std::vector<std::wstring>& names) = 0;
  // Selects and loads the item of that name (case ignored); nothing when there is none.
  // Queues no event.
  virtual void select_item(const std::wstring& name) = 0;
};

class ImportBlockPanel {
 public:
  virtual ~ImportBlockPanel() = default;
  // Takes the current source table (again after each change of the source).
  virtual void set_table(const krb::Table& table) = 0;
  // The same where the panel may read table in place instead of copying it: the caller keeps
  // it alive and unchanged until the next set_table or lend_table, or the panel's end.
  virtual void lend_table(const krb::Table& table) { set_table(table); }
  // Whether the current mapping can be imported; it alone enables the confirming button.
  virtual bool is_valid() const = 0;
  // Writes the mapped rows into the target; only while is_valid holds.
  virtual void import_table() = 0;
};

// Queues (never sends) an EVT_IMPORT_CHANGED with the panel's window id on the panel.
void post_import_changed(wxWindow* panel);

// The event's int of a panel whose reload failed: its controls may no longer match the table
// the dialog holds, so the dialog keeps its confirming button disabled until a reload of that
// panel succeeds.
constexpr int ReloadFailed = 1;
void post_import_failed(wxWindow* panel);

// Runs a reload of the panel from one of its handlers: on success announces the change; on
// failure shows the error ("Error" with its message) and announces the failure.
template <class Fn>
void reload_panel(wxWindow* panel, Fn&& fn)
{
  if (guarded(std::forward<Fn>(fn)))
    post_import_changed(panel);
  else
    post_import_failed(panel);
}

}  // namespace dialog::table

wxDECLARE_EVENT(EVT_IMPORT_CHANGED, wxCommandEvent);
