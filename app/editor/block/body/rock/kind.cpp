#include "editor/block/body/kinds.h"

#include <wx/intl.h>

#include <krb/block/body_rock.h>
#include <krb/fmt/xml.h>

#include "action/rock.h"
#include "editor/block/body/handlers.h"
#include "editor/block/body/rock/import_panel.h"

namespace editor::block::body::rock {
const TrackKind Kind{
    krb::fmt::Xml::BlockType::BodyRock,
    7002,
    wxTRANSLATE("Add rock"),
    make_track<krb::BodyRock>,
    [](Handlers& h, DocumentEditor* e, krb::BodyBlock& b) {
      return h.rock_data_handler(e, track_of<krb::BodyRock>(b));
    },
    make_import_panel<BodyRockPanel, krb::BodyRock>,
    L"body/rock_import.html",
    [](krb::BodyBlock& b) { action::import_rock_data(track_of<krb::BodyRock>(b)); },
};

}  // namespace editor::block::body::rock
