#include "editor/block/body/kinds.h"

#include <wx/intl.h>

#include <krb/block/body_curves.h>
#include <krb/fmt/xml.h>

#include "action/curves.h"
#include "dialog/table/curves_panel.h"
#include "editor/block/body/handlers.h"

namespace editor::block::body::curves {
namespace {

krb::BodyCurves& track_of(krb::BodyBlock& b)
{
  return static_cast<krb::BodyCurves&>(b);
}

}  // namespace

const TrackKind Kind{
    krb::fmt::Xml::BlockType::BodyCurves,
    7001,
    wxTRANSLATE("Add curves"),
    make_track<krb::BodyCurves>,
    [](Handlers& h, DocumentEditor* e, krb::BodyBlock& b) {
      return h.curves_data_handler(e, track_of(b));
    },
    [](wxWindow* parent, krb::BodyBlock& b) -> wxWindow* {
      return new dialog::table::BodyCurvesPanel(parent, dialog::table::ID_BLOCK_PANEL,
                                                &track_of(b));
    },
    nullptr,
    [](krb::BodyBlock& b) { action::import_curves_data(track_of(b)); },
};

}  // namespace editor::block::body::curves
