#include "editor/block/body/kinds.h"

#include <wx/intl.h>

#include <krb/block/body_rock.h>
#include <krb/fmt/xml.h>

#include "action/rock.h"
#include "dialog/table/block_panels.h"
#include "editor/block/body/handlers.h"

namespace editor::block::body::rock {
namespace {

krb::BodyRock& track_of(krb::BodyBlock& b)
{
  return static_cast<krb::BodyRock&>(b);
}

}  // namespace

const TrackKind Kind{
    krb::fmt::Xml::BlockType::BodyRock,
    7002,
    wxTRANSLATE("Add rock"),
    make_track<krb::BodyRock>,
    [](Handlers& h, DocumentEditor* e, krb::BodyBlock& b) {
      return h.rock_data_handler(e, track_of(b));
    },
    [](wxWindow* parent, krb::BodyBlock& b) {
      return dialog::table::make_rock_panel(parent, track_of(b));
    },
    L"body/rock_import.html",
    [](krb::BodyBlock& b) { action::import_rock_data(track_of(b)); },
};

}  // namespace editor::block::body::rock
