#pragma once
// The makers of the rock, text, table and depth-ruler tracks.
// Each method overrides one maker or hit test of Handlers; the tracks' combined makers inherit
// every area's class, so each method has exactly one overrider.

#include "editor/block/body/handlers.h"

namespace editor::block::body::columns {

class Makers : public virtual Handlers {
 public:
  Handler* rock_visible_edge_handler(Editor e, krb::BodyRock& b, Edge& edge) override;
  Handler* rock_glyph_handler(Editor e, krb::BodyRock& b, Range& r, P point,
                              double tolerance) override;
  Handler* rock_range_handler(Editor e, krb::BodyRock& b, Range& r) override;
  Handler* rock_data_handler(Editor e, krb::BodyRock& b) override;

  Handler* text_edge_handler(Editor e, krb::BodyText& b, Edge& edge) override;
  Handler* text_range_handler(Editor e, krb::BodyText& b, Range& r) override;
  Handler* text_data_handler(Editor e, krb::BodyText& b) override;

  Handler* visible_edge_handler(Editor e, krb::BodyTable& b, Edge& edge) override;
  Handler* table_data_handler(Editor e, krb::BodyTable& b) override;
  Handler* make_cell_handler(Editor e, krb::BodyTable& b, P point) override;

  Handler* make_col_resizer(Editor e, krb::BodyTable& b, P point) override;

  Handler* ruller_handler(Editor e, krb::BodyRuller& b) override;
  bool hit_chess(const krb::BodyRuller& b, P point) override;
  Handler* chess_handler(Editor e, krb::BodyRuller& b) override;
  Handler* ruller_move_handler(Editor e, krb::BodyRuller& b, P press) override;
};

}  // namespace editor::block::body::columns
