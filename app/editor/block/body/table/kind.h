#pragma once
// The row of the table tracks: in Data mode the edge shown under the pointer, the cell, else the
// track itself; in Structure mode a sub-block moved, a column's width, else the track moved.

#include <krb/block/body_table.h>

#include "editor/block/body/kinds.h"

namespace editor::block::body::table {

class Kind : public TableKind {
 public:
  // Null where no cell, sub-block or column border lies under the point.
  virtual Handler* cell_handler(Editor e, krb::BodyTable& b, P point) const;
  virtual Handler* sub_block_handler(Editor e, krb::BodyTable& b, P point) const;
  virtual Handler* col_resizer(Editor e, krb::BodyTable& b, P point) const;
  virtual Handler* visible_edge_handler(Editor e, krb::BodyTable& b, Edge& edge) const;

  Kind();
  void offer_structure(mode::Selector& s, krb::BodyBlock& track) const override;
  void offer_data(mode::Selector& s, krb::BodyBlock& track) const override;
  Handler* data_handler(Editor e, krb::BodyBlock& track) const override;
};

}  // namespace editor::block::body::table
