#include "editor/block/body/kinds.h"

#include <wx/intl.h>

#include <krb/block/body_table.h>
#include <krb/fmt/xml.h>

#include "action/table.h"
#include "dialog/table/table_panel.h"
#include "editor/block/body/handlers.h"

namespace editor::block::body::table {
namespace {

krb::BodyTable& track_of(krb::BodyBlock& b)
{
  return static_cast<krb::BodyTable&>(b);
}

}  // namespace

const TrackKind Kind{
    krb::fmt::Xml::BlockType::BodyTable,
    7000,
    wxTRANSLATE("Add table"),
    make_track<krb::BodyTable>,
    [](Handlers& h, DocumentEditor* e, krb::BodyBlock& b) {
      return h.table_data_handler(e, track_of(b));
    },
    [](wxWindow* parent, krb::BodyBlock& b) -> wxWindow* {
      return new dialog::table::BodyTablePanel(parent, dialog::table::ID_BLOCK_PANEL, &track_of(b));
    },
    nullptr,
    [](krb::BodyBlock& b) { action::import_table_data(track_of(b)); },
};

}  // namespace editor::block::body::table
