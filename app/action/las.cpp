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

// Values and depths that do not read as numbers are missing from the curves, and rows whose
// depth does not read or comes again are left out: the user is told which, as the file still
// holds them.
void report_unread(const krb::fmt::las::File& las, const std::wstring& path)
{
  using krb::fmt::las::UnreadPiece;
  const krb::fmt::las::Unread& unread = las.data.unread;
  if (unread.empty()) return;
  const std::vector<double>& depths = las.data.columns[0];
  const auto number = [](double x) { return wxString(io::Str::from_double(x, -1, false)); };
  const auto row = [](const UnreadPiece& piece) {
    return wxString::Format(_("row %u"), piece.row + 1);
  };
  wxString text = wxString::Format(_("Parts of '%s' do not read and are not in the curves:"), path);
  // A line of the count and the first few, "..." where there are more.
  const auto add_line = [&text](const wxString& format, std::size_t count,
                                const std::vector<wxString>& first) {
    if (count == 0) return;
    wxString list;
    for (const wxString& item : first) list += (list.empty() ? wxString() : wxS(", ")) + item;
    if (first.size() < count) list += wxS(", \u2026");
    text += wxS("\n") + wxString::Format(format, count, list);
  };
  std::vector<wxString> values, rows, repeated;
  for (const UnreadPiece& piece : unread.first_values) {
    const double depth = depths[piece.index];
    values.push_back(wxString::Format(_("%s at %s: '%s'"), las.curves[piece.column].name,
                                      std::isfinite(depth) ? number(depth) : row(piece),
                                      piece.text));
  }
  for (const UnreadPiece& piece : unread.first_depths)
    rows.push_back(row(piece) + wxS(": '") + wxString(piece.text) + wxS("'"));
  for (const std::size_t index : unread.first_repeated) repeated.push_back(number(depths[index]));
  add_line(wxPLURAL("%zu value does not read as a number and is missing: %s",
                    "%zu values do not read as numbers and are missing: %s", unread.values),
           unread.values, values);
  add_line(
      wxPLURAL("%zu row is left out, its depth does not read as a number: %s",
               "%zu rows are left out, their depths do not read as numbers: %s", unread.depths),
      unread.depths, rows);
  add_line(wxPLURAL("%zu row is left out for a depth an earlier row has: %s",
                    "%zu rows are left out for depths earlier rows have: %s", unread.repeated),
           unread.repeated, repeated);
  ui_service().message_box(text, _("Import LAS file"), wxOK | wxICON_WARNING, main_form);
}

const krb::BodyRuller* depth_ruller(const krb::Body& body)
{
  for (const krb::Block& child : body)
    if (const auto* ruller = dynamic_cast<const krb::BodyRuller*>(&child)) return ruller;
  return nullptr;
}

// The depth step between the numbers of the body's first depth ruler (its largest step when
// no row shows numbers); NaN without a depth ruler.
double depth_ruller_step(const krb::Body& body)
{
  const krb::BodyRuller* ruller = depth_ruller(body);
  if (!ruller) return gx::NaN;
  double numbered = gx::NaN, any = gx::NaN;
  for (const krb::BodyRullerMark& row : ruller->marks().rows) {
    if (!(row.step > 0) || !std::isfinite(row.step)) continue;
    if (!(any >= row.step)) any = row.step;
    if (row.t && !(numbered >= row.step)) numbered = row.step;
  }
  return std::isnan(numbered) ? any : numbered;
}

// The decimals of the body's depth ruler: those of its finest tick step (0 for whole metres);
// one without a depth ruler.
int depth_ruller_decimals(const krb::Body& body)
{
  double finest = gx::NaN;
  if (const krb::BodyRuller* ruller = depth_ruller(body))
    for (const krb::BodyRullerMark& row : ruller->marks().rows)
      if (row.step > 0 && std::isfinite(row.step) && !(finest <= row.step)) finest = row.step;
  return std::isnan(finest) ? 1 : std::min(io::Str::get_precision(finest), 6);
}

void lay_out(krb::BodyCurves& track)
{
  const krb::curve::HeldViews held;
  if (krb::Document* document = track.document())
    document->update();
  else
    track.update();
}

// Depths as the question writes them: to the depth ruler's decimals (a log at 543.6108 -
// 543.9156 m is not written to the tenth of a millimetre), the data's ends moved outward
// (down, up) so that the text never claims less data than there is, the sheet's to the
// nearest (round).
class DepthWords {
 public:
  explicit DepthWords(const krb::Body& body)
      : m_decimals(depth_ruller_decimals(body)), m_step(std::pow(10.0, -m_decimals))
  {
  }
  std::wstring down(double depth) const { return text(std::floor(depth / m_step + Slack)); }
  std::wstring up(double depth) const { return text(std::ceil(depth / m_step - Slack)); }
  std::wstring round(double depth) const { return text(std::round(depth / m_step)); }

 private:
  // 136.6 / 0.1 is 1366.0000000000002 in binary: it is on a mark, not past it.
  static constexpr double Slack = 1e-9;

  std::wstring text(double marks) const
  {
    // + 0.0 keeps a rounded -0 from reading "-0".
    return io::Str::from_double(marks * m_step + 0.0, m_decimals, false);
  }
  int m_decimals;
  double m_step;
};

// Data within this of the depths shown (m) is shown: a millimetre of log is not worth a
// question.
constexpr double ShownSlack = 0.001;

// The question when some of the new data lies outside the depths shown, naming what is not
// shown; empty when all of it is shown.
wxString question(const krb::Body& body, const gx::Range& data, const gx::Range& shown)
{
  const DepthWords words(body);
  const auto format = [](const wxString& text, const auto&... args) {
    return io::Str::format(text.ToStdWstring(), args...);
  };
  if (data.min > shown.max || data.max < shown.min)
    return format(_("The imported data lies at %s - %s m, outside the sheet's depths %s - %s m. "
                    "Show the data?"),
                  words.down(data.min), words.up(data.max), words.round(shown.min),
                  words.round(shown.max));
  const bool above = data.min < shown.min - ShownSlack;
  const bool below = data.max > shown.max + ShownSlack;
  if (!above && !below) return wxString();
  std::wstring hidden;
  if (above && below)
    hidden = format(_("%s - %s m and %s - %s m are"), words.down(data.min), words.round(shown.min),
                    words.round(shown.max), words.up(data.max));
  else if (above)
    hidden = format(_("%s - %s m is"), words.down(data.min), words.round(shown.min));
  else
    hidden = format(_("%s - %s m is"), words.round(shown.max), words.up(data.max));
  return format(_("The imported data lies at %s - %s m; the sheet shows %s - %s m, so %s not "
                  "shown. Show all the data?"),
                words.down(data.min), words.up(data.max), words.round(shown.min),
                words.round(shown.max), hidden);
}

// New data that lies wholly or partly outside the depths the body shows is not seen, or not
// all of it: asked whether to show it all, the body's depths grow to take it in (data wholly
// outside takes their place), with room above the data for the track's names and rulers where
// the top moves, both ends rounded outward to the depth ruler's step, never above 0 for data
// that starts at or below it.
void offer_to_show(krb::BodyCurves& track, const std::size_t first)
{
  auto* body = dynamic_cast<krb::Body*>(track.parent());
  if (!body) return;
  gx::Range data = gx::Range::EMPTY;
  for (std::size_t i = first; i < track.curves().size(); ++i)
    data.expand(track.curves()[i].depth_range());
  const gx::Range shown = body->scaler().range();
  if (!data.valid() || !shown.valid()) return;
  const wxString asked = question(*body, data, shown);
  if (asked.empty() || !dialog::ask_yes_no(asked, _("Import LAS file"))) return;
  const bool outside = data.min > shown.max || data.max < shown.min;
  gx::Range depths = outside ? gx::Range::EMPTY : shown;
  if (!(depths.min <= data.min + ShownSlack)) {
    // Depth units per mm on the body's (linear) axis.
    const double per_mm = body->scaler().scale() / 1000;
    depths.min = data.min - track.heading_room(first) * per_mm;
    if (data.min >= 0 && depths.min < 0) depths.min = 0;
  }
  if (!(depths.max >= data.max - ShownSlack)) depths.max = data.max;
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
  {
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
  // Once the import is whole: the file still holds what did not read.
  report_unread(las, path);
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
