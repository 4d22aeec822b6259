#include "editor/block/body/kinds.h"

#include <wx/intl.h>

#include <krb/block/body_text.h>
#include <krb/fmt/xml.h>

#include "action/text.h"
#include "editor/block/body/handlers.h"
#include "editor/block/body/text/import_panel.h"

namespace editor::block::body::text {
const TrackKind Kind{
    krb::fmt::Xml::BlockType::BodyText,
    6999,
    wxTRANSLATE("Add text"),
    make_track<krb::BodyText>,
    [](Handlers& h, DocumentEditor* e, krb::BodyBlock& b) {
      return h.text_data_handler(e, track_of<krb::BodyText>(b));
    },
    make_import_panel<BodyTextPanel, krb::BodyText>,
    L"body/text_import.html",
    [](krb::BodyBlock& b) { action::import_text_data(track_of<krb::BodyText>(b)); },
};

}  // namespace editor::block::body::text
