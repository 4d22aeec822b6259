/*
 * Edits single curves and whole curve tracks, and moves their data in and out of files and the
 * clipboard. The edits ask through a dialog where they need input, leave early when it is
 * cancelled, and open a Change only when there is something to write. Some then copy the result
 * into curve.options(), the preset, which has to follow the write to the curve because it is read
 * back from there. Imports and exports pick a file and hand its path on by type; tables for export
 * go through choose_table.
 */
#include "action/curves.h"

#include <cmath>
#include <vector>

#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/intl.h>

#include <gx/floating/ranges.h>
#include <io/str.h>
#include <krb/block/body_curves.h>
#include <krb/curve/curve.h>
#include <krb/curve/ruller.h>
#include <krb/depth_mark.h>
#include <krb/document/document.h>
#include <krb/fmt/txt/export.h>
#include <krb/options/curve_options.h>
#include <krb/range/curve_range.h>

#include "action/block.h"
#include "action/document.h"
#include "action/las.h"
#include "action/pick.h"
#include "action/table_text.h"
#include "action/undo.h"
#include "dialog/file_chooser.h"
#include "dialog/formated_text_dlg.h"
#include "dialog/iface/curve_fill.h"
#include "dialog/iface/curves_grid.h"
#include "dialog/iface/table_export.h"
#include "dialog/input.h"
#include "dialog/provider.h"
#include "error.h"
#include "main_form.h"
#include "ui_service.h"

namespace action {

namespace {

// "Arial" 12 points, black, character set 204: the base font of curve texts.
gx::Font base_font()
{
  gx::Font font;
  font.name = L"Arial";
  font.size = 12;
  font.color = gx::Color::BLACK;
  font.charset = 204;
  return font;
}

// Runs the rich-text dialog; true on OK.
bool edit_text(dialog::FormatedTextDlg& dialog)
{
  return ui_service().show_modal(dialog) == wxID_OK;
}

// The table the user picks of the track's tables; null when none or cancelled.
const krb::Table* choose_table(krb::fmt::txt::Export& tables,
                               std::unique_ptr<dialog::TableExport>& dialog)
{
  // The table is reached through the dialog, so the dialog is handed back in the second argument:
  // the caller must keep both it and tables alive for as long as it uses the pointer.
  dialog = dialog::Provider<dialog::TableExport>::make(main_form, _("Select data type"));
  dialog->set_up(tables);
  return dialog->run() ? &dialog->selected() : nullptr;
}

// The scales written in text, or Error naming the first part that is no usable scale.
std::vector<double> parse_scales(const std::wstring& text)
{
  std::vector<double> scales;
  for (const std::wstring& part : io::Str::split(text, L',', false)) {
    const double scale = io::Str::to_double(part);
    // For "10,0" the 10 is collected, then 0 fails the test and the Error names it. The list is
    // returned only when each part has passed, so a caller never gets half of one.
    if (!std::isfinite(scale) || scale <= 0)
      throw Error(_("A scale must be a number above zero: '%s'"), wxString(part));
    scales.push_back(scale);
  }
  return scales;
}

}  // namespace

bool edit_curve_dimension(krb::curve::Curve& curve)
{
  dialog::FormatedTextDlg dialog(curve.unit(), base_font());
  if (!edit_text(dialog)) return false;
  const Change change(_("changing dimension"), curve);
  curve.set_unit(dialog.text().text);
  // Read back from the curve, so the preset holds the unit just as the curve keeps it.
  curve.options().dim = curve.unit();
  return true;
}

void set_curve_ruller(krb::curve::Curve& curve, std::unique_ptr<krb::curve::Ruller> ruller)
{
  reset_handler();
  // The old ruler must still be in place here, as set_ruller below replaces it. With no new or no
  // old ruler there is no position to carry over.
  if (ruller && curve.ruller()) ruller->set_position(curve.ruller()->position());
  // The kind is worked out before the move below empties the pointer. It stays 0 for null and for
  // a ruler of neither class, since dynamic_cast gives null for both.
  std::uint32_t kind = 0;
  if (dynamic_cast<const krb::curve::ClassicRuller*>(ruller.get()))
    kind = 1;
  else if (dynamic_cast<const krb::curve::NoZeroRuller*>(ruller.get()))
    kind = 2;
  const Change change(_("changing ruler"), curve);
  curve.set_ruller(std::move(ruller));
  curve.options().ruller.type = kind;
}

void remove_curve(krb::BodyCurves& track, krb::curve::Curve& curve)
{
  const Change change(_("removing"));
  auto& curves = track.curves();
  // Matched by address, not by name, so another curve with the same name is left alone. The loop
  // ends right after the erase, which leaves the iterator unfit to advance.
  for (auto it = curves.begin(); it != curves.end(); ++it)
    if (&*it == &curve) {
      curves.erase(it);
      break;
    }
}

bool edit_curve_fill(krb::curve::Curve& curve)
{
  auto dialog = dialog::Provider<dialog::CurveFill>::make(main_form, _("Curve fill"));
  dialog->set_up(curve);
  if (dialog->show_modal() != wxID_OK) return false;
  const Change change(_("changing brush"));
  dialog->apply(curve);
  // Tested after apply, so it sees the dialog's result. NaN means the curve has no fill; the
  // preset then keeps the brushes and pen it had.
  if (!std::isnan(curve.fill_value())) {
    krb::CurveOptions::Fill& preset = curve.options().fill;
    preset.lo = curve.lo_brush();
    preset.hi = curve.hi_brush();
    preset.pen = curve.fill_pen();
  }
  return true;
}

bool shift_curve_depth(krb::curve::Curve& curve)
{
  const double initial = curve.depth_range().min;
  const double value = dialog::ask_double(initial, _("Enter start depth of curve"));
  // NaN stands for no usable answer. The number is not compared with the initial depth, so
  // confirming the prompt unchanged still records a step.
  if (std::isnan(value)) return false;
  const Change change(_("Shift depth") + wxS(" ") +
                      wxString(io::Str::from_double(value, -1, false)));
  curve.set_start_depth(value);
  return true;
}

bool rename_curve(krb::curve::Curve& curve)
{
  const std::wstring answer = dialog::ask_text(curve.name(), _("Curve name"));
  if (answer.empty() || answer == curve.name()) return false;
  const Change change(_("renaming"));
  curve.set_name(answer);
  return true;
}

bool edit_curve_scales(krb::curve::Curve& curve)
{
  krb::CurveOptions& preset = curve.options();
  std::vector<std::wstring> parts;
  for (const double scale : preset.scales())
    parts.push_back(io::Str::from_double(scale, -1, false));
  const std::wstring text = io::Str::join(parts, L",");
  const std::wstring answer = dialog::ask_text(text, _("Enter comma separated values"));
  // The texts are compared, not the numbers: a prompt of "10" answered with "10.0" goes on and
  // returns true.
  if (answer == text) return false;
  // Parsing finishes before set_scales is called, so an error leaves the old list untouched.
  preset.set_scales(parse_scales(answer));
  return true;
}

void clear_curves(krb::BodyCurves& track)
{
  const Change change(_("clearing"));
  track.clear();
}

void import_curves_data(krb::BodyCurves& track)
{
  dialog::FileChooser chooser;
  chooser.types = {dialog::las, dialog::kvx, dialog::krx, dialog::krd,   dialog::xlsx,
                   dialog::xls, dialog::txt, dialog::csv, dialog::accdb, dialog::mdb};
  chooser.paths = {L""};
  if (!chooser.show(true, false)) return;
  const std::wstring& path = chooser.path();
  // Documents, las and kvx have readers of their own; whatever matches none of them goes to the
  // table import. The step is opened further down, once the source has been read or confirmed.
  if (chooser.is_type(dialog::krx) || chooser.is_type(dialog::krd))
    import_curves_from_document(track, path);
  else if (chooser.is_type(dialog::las))
    import_las(track, path);
  else if (chooser.is_type(dialog::kvx))
    import_curves_kvx(track, path);
  else
    import_table_file(track, path);
}

void import_curves_from_document(krb::BodyCurves& track, const std::wstring& path)
{
  // Loaded with the blocks' data, which the curves need. The document lives only until this
  // function returns, so nothing in the track may point into it.
  const krb::Document other(path, true);
  import_curves_from(track, other);
}

void import_curves_from(krb::BodyCurves& track, const krb::Document& document)
{
  const krb::BodyCurves* source = select_block<const krb::BodyCurves>(document);
  // Without a source track the command ends before the step and before the track's own curves are
  // cleared.
  if (!source) return;
  const Change change(_("importing"));
  track.curves().clear();
  // Clones give the track curves of its own, which outlast the source document.
  for (const krb::curve::Curve& curve : source->curves()) track.curves().push_back(curve.clone());
  track.marks() = source->marks();
  track.grid() = source->grid();
  track.ruller_style() = source->ruller_style();
}

void copy_curves_data(const krb::BodyCurves& track)
{
  krb::fmt::txt::Export tables(track);
  std::unique_ptr<dialog::TableExport> dialog;
  if (const krb::Table* table = choose_table(tables, dialog)) table_to_clipboard(*table);
}

void export_curves_data(const krb::BodyCurves& track)
{
  dialog::FileChooser chooser;
  chooser.types = {dialog::txt, dialog::csv, dialog::krx};
  chooser.paths = {L""};
  if (!chooser.show_save()) return;
  const std::wstring& path = chooser.path();
  if (chooser.is_type(dialog::krx) || chooser.is_type(dialog::krd)) {
    save_block_to(track, path);
    return;
  }
  for (const dialog::FileType* type :
       {&dialog::xlsx, &dialog::xls, &dialog::txt, &dialog::csv, &dialog::accdb, &dialog::mdb})
    if (chooser.is_type(*type)) {
      krb::fmt::txt::Export tables(track);
      std::unique_ptr<dialog::TableExport> dialog;
      // A cancelled choice writes nothing and still leaves by the return below, so it does not end
      // in the Error meant for unknown types.
      if (const krb::Table* table = choose_table(tables, dialog)) save_table_text(*table, path);
      return;
    }
  throw Error(_("Can't export curves as '%s': choose a txt, csv or krx file"), wxString(path));
}

bool edit_curves_grid(krb::BodyCurves& track)
{
  auto dialog = dialog::Provider<dialog::CurvesGrid>::make(main_form, _("Grid"));
  dialog->set_up(track.grid());
  if (dialog->show_modal() != wxID_OK) return false;
  const gx::Grid lines = dialog->grid();
  // Different sizes settle it at once: with 3 lines against 2 the loop body never runs. Equal
  // sizes keep the index valid in both lists, and the first differing line stops the loop.
  bool same = lines.size() == track.grid().size();
  for (std::size_t i = 0; same && i < lines.size(); ++i)
    same = lines[i].equal(track.grid()[i], true);
  if (same) return false;
  const Change change(_("changing grid"));
  track.grid() = lines;
  return true;
}

bool edit_mark_text(krb::DepthMark& mark, bool record_undo)
{
  dialog::FormatedTextDlg dialog(mark.text(), mark.font());
  if (!edit_text(dialog)) return false;
  const std::wstring text = dialog.text().text;
  // Without record_undo no Change is made, so neither an undo step nor the document-changed event
  // comes from here; both are the caller's concern.
  if (!record_undo) {
    mark.set_text(text);
    return true;
  }
  const Change change(_("renaming"));
  mark.set_text(text);
  return true;
}

bool edit_curve_range(gx::floating::Range& range)
{
  gx::gui::FormatedText title;
  title.font = base_font();
  title.width = -1;
  title.update();
  // Null when the range has no payload and also when its payload is of another class; either way
  // the dialog starts from the empty title above, and on OK the range gets a new payload.
  auto* payload = dynamic_cast<krb::CurveRange*>(range.data());
  if (payload) title = payload->title();
  dialog::FormatedTextDlg dialog;
  dialog.set_text(title);
  if (!edit_text(dialog)) return false;
  const gx::gui::FormatedText edited = dialog.text();
  const Change change(_("renaming"));
  // The payload is created only after OK and inside the step, so Cancel leaves the range as it
  // was. The range takes the raw pointer over; nothing here deletes it.
  if (!payload) {
    payload = new krb::CurveRange;
    range.set(payload);
  }
  payload->title() = edited;
  return true;
}

}  // namespace action
