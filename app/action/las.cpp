#include "action/las.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <io/str.h>

#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_ruller.h>
#include <krb/curve/kinds.h>
#include <krb/document/document.h>
#include <krb/fmt/kvx.h>
#include <krb/fmt/las/file.h>

#include "action/curves.h"
#include "action/program.h"
#include "action/undo.h"
#include "dialog/iface/las_import.h"
#include "dialog/input.h"
#include "dialog/provider.h"
#include "dialog/select_item_dlg.h"
#include "main_form.h"
#include "ui_service.h"

namespace action {

namespace {

// Sheets are laid out in metres: depths in feet are converted, which the status bar tells
// while the document is shown (and no longer after another import into it), and depths in
// another unit are read as metres, which a box tells, as the sheet's depth scale is then wrong.
void report_depth_unit(krb::fmt::las::File& las, const krb::BodyCurves& track)
{
  const bool converted = las.depths_to_metres();
  if (const krb::Document* document = track.document())
    show_status(*document, converted
                               ? _("The LAS file's depths in feet were converted to metres (1 ft = "
                                   "0.3048 m)")
                               : wxString());
  if (!converted && las.depth_unit() == krb::fmt::las::DepthUnit::Other) {
    ui_service().message_box(
        wxString::Format(_("The depth unit '%s' is not known: the depths are read as metres."),
                         wxString(las.curves[0].unit)),
        _("Import LAS file"), wxOK | wxICON_WARNING, main_form);
  }
}

// The depth step between the numbers of the body's first depth ruler (its largest step when
// no row shows numbers); NaN without a depth ruler.
double depth_ruller_step(const krb::Body& body)
{
  for (const krb::Block& child : body)
    if (const auto* ruller = dynamic_cast<const krb::BodyRuller*>(&child)) {
      double numbered = gx::NaN, any = gx::NaN;
      for (const krb::BodyRullerMark& row : ruller->marks().rows) {
        if (!(row.step > 0) || !std::isfinite(row.step)) continue;
        if (!(any >= row.step)) any = row.step;
        if (row.t && !(numbered >= row.step)) numbered = row.step;
      }
      return std::isnan(numbered) ? any : numbered;
    }
  return gx::NaN;
}

void lay_out(krb::BodyCurves& track)
{
  const krb::curve::HeldViews held;
  if (krb::Document* document = track.document())
    document->update();
  else
    track.update();
}

// Data that lands wholly outside the depths the body shows leaves the user a blank track:
// asked whether to show it, the body's depths become the data's, with room above it for the
// track's names and rulers, both ends rounded outward to the depth ruler's step.
void offer_to_show(krb::BodyCurves& track, const std::size_t first)
{
  auto* body = dynamic_cast<krb::Body*>(track.parent());
  if (!body) return;
  gx::Range data = gx::Range::EMPTY;
  for (std::size_t i = first; i < track.curves().size(); ++i)
    data.expand(track.curves()[i].depth_range());
  const gx::Range shown = body->scaler().range();
  if (!data.valid() || !shown.valid()) return;
  if (!(data.min > shown.max || data.max < shown.min)) return;
  const auto text = [](double depth) { return io::Str::from_double(depth, -1, false); };
  const wxString message(io::Str::format(
      _("The imported data lies at %s - %s m, outside the sheet's depths %s - %s m. Show the "
        "data?")
          .ToStdWstring(),
      text(data.min), text(data.max), text(shown.min), text(shown.max)));
  if (!dialog::ask_yes_no(message, _("Import LAS file"))) return;
  // Depth units per mm on the body's (linear) axis.
  const double per_mm = body->scaler().scale() / 1000;
  gx::Range depths(data.min - track.heading_room(first) * per_mm, data.max);
  const double step = depth_ruller_step(*body);
  if (step > 0 && std::isfinite(step)) {
    depths.min = std::floor(depths.min / step) * step;
    depths.max = std::ceil(depths.max / step) * step;
  }
  if (!(depths.max > depths.min)) return;
  body->set_depth(depths);
  lay_out(track);
}

}  // namespace

void import_las(krb::BodyCurves& track, const std::wstring& path)
{
  auto options = dialog::Provider<dialog::LasImport>::make(main_form, _("Import LAS file"));
  if (options->show_modal() != wxID_OK) return;
  krb::fmt::las::File las(path, options->encoding());
  report_depth_unit(las, track);
  const Change change(_("importing"));
  if (options->replace()) track.clear();
  const std::size_t first = track.curves().size();
  const auto entries = static_cast<unsigned>(las.curves.size());
  for (unsigned i = 1; i < entries; ++i) track.curves().push_back(las.take(i).release());
  // Arranged on the depth axis they will be drawn on: a ruler goes to its curve's first depth
  // below the axis's top, which the curve knows only once the body is laid out with the new
  // data. Arranged before, every ruler of a log that starts below 0 lay that far down. The
  // curves' views wait for the layout after the change.
  lay_out(track);
  track.arrange_looks(first);
  offer_to_show(track, first);
  // A whole log in one track: the names and rulers stand above the data, one pair above
  // the other, where the depths shown leave room.
  track.stack(first);
}

void import_curves_kvx(krb::BodyCurves& track, const std::wstring& path)
{
  const krb::fmt::Kvx kvx(path);
  if (!kvx.pages.empty()) {
    const auto page =
        dialog::SelectItemDlg::select(kvx.pages.begin(), kvx.pages.end(), _("Select page"));
    if (page == kvx.pages.end()) return;
    const std::unique_ptr<krb::Document> document = page->create_document();
    import_curves_from(track, *document);
    return;
  }
  const Change change(_("importing"));
  track.clear();
  for (const krb::fmt::Kvx::Curve& curve : kvx.curves) {
    if (curve.status != 2) continue;
    std::unique_ptr<krb::curve::SDiagramm> diagram = curve.to_diagramm();
    diagram->arrange();
    curve.set_view(*diagram);
    track.curves().push_back(diagram.release());
  }
}

}  // namespace action
