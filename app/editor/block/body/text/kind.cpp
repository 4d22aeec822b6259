#include "editor/block/body/kinds.h"

#include <wx/intl.h>

#include <krb/block/body_text.h>
#include <krb/fmt/xml.h>

#include "action/text.h"
#include "dialog/table/block_panels.h"
#include "editor/block/body/handlers.h"

namespace editor::block::body::text {
namespace {

krb::BodyText& track_of(krb::BodyBlock& b)
{
  return static_cast<krb::BodyText&>(b);
}

}  // namespace

const TrackKind Kind{
    krb::fmt::Xml::BlockType::BodyText,
    6999,
    wxTRANSLATE("Add text"),
    make_track<krb::BodyText>,
    [](Handlers& h, DocumentEditor* e, krb::BodyBlock& b) {
      return h.text_data_handler(e, track_of(b));
    },
    [](wxWindow* parent, krb::BodyBlock& b) {
      return dialog::table::make_text_panel(parent, track_of(b));
    },
    L"body/text_import.html",
    [](krb::BodyBlock& b) { action::import_text_data(track_of(b)); },
};

}  // namespace editor::block::body::text
