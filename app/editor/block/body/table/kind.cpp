#include "editor/block/body/kinds.h"

#include <wx/intl.h>

#include <krb/block/body_table.h>
#include <krb/fmt/xml.h>

#include "action/table.h"
#include "editor/block/body/handlers.h"
#include "editor/block/body/table/import_panel.h"

namespace editor::block::body::table {
const TrackKind Kind{
    krb::fmt::Xml::BlockType::BodyTable,
    7000,
    wxTRANSLATE("Add table"),
    make_track<krb::BodyTable>,
    [](Handlers& h, DocumentEditor* e, krb::BodyBlock& b) {
      return h.table_data_handler(e, track_of<krb::BodyTable>(b));
    },
    make_import_panel<BodyTablePanel, krb::BodyTable>,
    nullptr,
    [](krb::BodyBlock& b) { action::import_table_data(track_of<krb::BodyTable>(b)); },
};

}  // namespace editor::block::body::table
