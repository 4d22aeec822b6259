#include "editor/block/body/kinds.h"

#include <wx/intl.h>

#include <krb/block/body_graphics.h>
#include <krb/fmt/xml.h>

#include "action/graphics.h"
#include "editor/block/body/graphics/import_panel.h"
#include "editor/block/body/handlers.h"

namespace editor::block::body::graphics {
const TrackKind Kind{
    krb::fmt::Xml::BlockType::BodyGraphics,
    7004,
    wxTRANSLATE("Add graphics"),
    make_track<krb::BodyGraphics>,
    [](Handlers& h, DocumentEditor* e, krb::BodyBlock& b) {
      return h.graphics_edit_handler(e, track_of<krb::BodyGraphics>(b));
    },
    make_import_panel<BodyGraphicsPanel, krb::BodyGraphics>,
    nullptr,
    [](krb::BodyBlock& b) { action::import_graphics_data(track_of<krb::BodyGraphics>(b)); },
};

}  // namespace editor::block::body::graphics
