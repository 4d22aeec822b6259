#pragma once
// What the mapping panels of the tracks that read a table of depths (rock, text, curves, table)
// share: the source kept as a DepthTable, shown again on each new table, and the validity of
// the mapping that enables the import.

#include "dialog/table/import_panel.h"
#include "dialog/table/utils.h"

class wxRadioBox;

namespace dialog::table {

class DepthTablePanel : public ImportBlockPanel {
 public:
  void set_table(const krb::Table& table) final;
  void lend_table(const krb::Table& table) final;
  bool is_valid() const final { return m_valid; }

 protected:
  // load: the panel's "Load" choice (0 single depths, 1 from/to pairs), which must outlive
  // this; null for a panel that always reads from/to pairs.
  explicit DepthTablePanel(wxRadioBox* load) : m_load_choice(load) {}

  // Fills the kind's column list, options and preview from m_source after a new table; the
  // "Load" choice, where there is one, already shows its layout.
  virtual void show_columns() = 0;

  DepthTable m_source;
  bool m_valid = false;

 private:
  void show_source();

  wxRadioBox* m_load_choice;
};

}  // namespace dialog::table
