#include "editor/block/body/kinds.h"

#include <wx/intl.h>

#include <krb/block/body_ruller.h>
#include <krb/fmt/xml.h>

#include "editor/block/body/handlers.h"

namespace editor::block::body::ruller {
const TrackKind Kind{
    krb::fmt::Xml::BlockType::BodyRuller,
    7003,
    wxTRANSLATE("Add ruler"),
    make_track<krb::BodyRuller>,
    [](Handlers& h, DocumentEditor* e, krb::BodyBlock& b) {
      return h.ruller_handler(e, track_of<krb::BodyRuller>(b));
    },
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace editor::block::body::ruller
