#pragma once
// The makers of a table track's handlers: Makers offers nothing (every maker gives null), so a
// test's makers override what they need; TrackMakers makes the track's own handlers.

#include "editor/block/body/maker_types.h"

namespace krb {
class BodyTable;
}

namespace editor::block::body::table {

class Makers : public MakerTypes {
 public:
  virtual ~Makers() = default;
  virtual Handler* visible_edge_handler(Editor, krb::BodyTable&, Edge&) { return nullptr; }
  virtual Handler* table_data_handler(Editor, krb::BodyTable&) { return nullptr; }
  virtual Handler* make_cell_handler(Editor, krb::BodyTable&, P) { return nullptr; }
  virtual Handler* make_col_resizer(Editor, krb::BodyTable&, P) { return nullptr; }
};

class TrackMakers : public virtual Makers {
 public:
  Handler* visible_edge_handler(Editor e, krb::BodyTable& b, Edge& edge) override;
  Handler* table_data_handler(Editor e, krb::BodyTable& b) override;
  Handler* make_cell_handler(Editor e, krb::BodyTable& b, P point) override;
  Handler* make_col_resizer(Editor e, krb::BodyTable& b, P point) override;
};

}  // namespace editor::block::body::table
