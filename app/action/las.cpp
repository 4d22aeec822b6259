#include "action/las.h"

#include <memory>

#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <krb/block/body_curves.h>
#include <krb/curve/kinds.h>
#include <krb/document/document.h>
#include <krb/fmt/kvx.h>
#include <krb/fmt/las/file.h>

#include "action/curves.h"
#include "action/program.h"
#include "action/undo.h"
#include "dialog/iface/las_import.h"
#include "dialog/provider.h"
#include "dialog/select_item_dlg.h"
#include "main_form.h"
#include "ui_service.h"

namespace action {

namespace {

// Sheets are laid out in metres: depths in feet are converted, which the status bar tells,
// and depths in another unit are read as metres, which a box tells, as the sheet's depth
// scale is then wrong.
void report_depth_unit(krb::fmt::las::File& las)
{
  if (las.depths_to_metres()) {
    show_status(_("The LAS file's depths in feet were converted to metres (1 ft = 0.3048 m)"));
  } else if (las.depth_unit() == krb::fmt::las::DepthUnit::Other) {
    ui_service().message_box(
        wxString::Format(_("The depth unit '%s' is not known: the depths are read as metres."),
                         wxString(las.curves[0].unit)),
        _("Import LAS file"), wxOK | wxICON_WARNING, main_form);
  }
}

}  // namespace

void import_las(krb::BodyCurves& track, const std::wstring& path)
{
  auto options = dialog::Provider<dialog::LasImport>::make(main_form, _("Import LAS file"));
  if (options->show_modal() != wxID_OK) return;
  krb::fmt::las::File las(path, options->encoding());
  report_depth_unit(las);
  const Change change(_("importing"));
  if (options->replace()) track.clear();
  const std::size_t first = track.curves().size();
  const auto entries = static_cast<unsigned>(las.curves.size());
  for (unsigned i = 1; i < entries; ++i) track.curves().push_back(las.take(i).release());
  // Arranged on the depth axis they will be drawn on: a ruler goes to its curve's first depth
  // below the axis's top, which the curve knows only once the body is laid out with the new
  // data. Arranged before, every ruler of a log that starts below 0 lay that far down. The
  // curves' views wait for the layout after the change.
  {
    const krb::curve::HeldViews held;
    if (krb::Document* document = track.document())
      document->update();
    else
      track.update();
  }
  for (std::size_t i = first; i < track.curves().size(); ++i) track.curves()[i].arrange();
  // Curves whose presets share a row (a whole log in one track) would print their names and
  // rulers over each other: each new one takes the next free place below.
  track.separate(first);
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
