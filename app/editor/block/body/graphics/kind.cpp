#include "editor/block/body/kinds.h"

#include <wx/intl.h>

#include <krb/block/body_graphics.h>
#include <krb/fmt/xml.h>

#include "action/graphics.h"
#include "dialog/table/block_panels.h"
#include "editor/block/body/handlers.h"

namespace editor::block::body::graphics {
namespace {

krb::BodyGraphics& track_of(krb::BodyBlock& b)
{
  return static_cast<krb::BodyGraphics&>(b);
}

}  // namespace

const TrackKind Kind{
    krb::fmt::Xml::BlockType::BodyGraphics,
    7004,
    wxTRANSLATE("Add graphics"),
    make_track<krb::BodyGraphics>,
    [](Handlers& h, DocumentEditor* e, krb::BodyBlock& b) {
      return h.graphics_edit_handler(e, track_of(b));
    },
    [](wxWindow* parent, krb::BodyBlock& b) {
      return dialog::table::make_graphics_panel(parent, track_of(b));
    },
    nullptr,
    [](krb::BodyBlock& b) { action::import_graphics_data(track_of(b)); },
};

}  // namespace editor::block::body::graphics
