#include "editor/block/body/kinds.h"

#include <wx/intl.h>

#include <krb/block/body_curves.h>
#include <krb/fmt/xml.h>

#include "action/curves.h"
#include "editor/block/body/curves/import_panel.h"
#include "editor/block/body/handlers.h"

namespace editor::block::body::curves {
const TrackKind Kind{
    krb::fmt::Xml::BlockType::BodyCurves,
    7001,
    wxTRANSLATE("Add curves"),
    make_track<krb::BodyCurves>,
    [](Handlers& h, DocumentEditor* e, krb::BodyBlock& b) {
      return h.curves_data_handler(e, track_of<krb::BodyCurves>(b));
    },
    make_import_panel<BodyCurvesPanel, krb::BodyCurves>,
    nullptr,
    [](krb::BodyBlock& b) { action::import_curves_data(track_of<krb::BodyCurves>(b)); },
};

}  // namespace editor::block::body::curves
