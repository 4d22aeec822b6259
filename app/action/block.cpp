/*
 * Carries out edits of blocks and depth tracks, some at once and some after a question or dialog.
 * Input is gathered and tested first; a local Change is then built just ahead of the write, so an
 * early return or an exception before it leaves no undo step. Both table imports share one path:
 * make_import_dialog, set_up with the source, then run_import.
 */
#include "action/block.h"

#include <cmath>

#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/intl.h>

#include <gx/core/geometry.h>
#include <gx/floating/ranges.h>
#include <io/str.h>
#include <krb/block/body.h>

#include "action/table_text.h"
#include "action/undo.h"
#include "dialog/iface/table_import.h"
#include "dialog/input.h"
#include "dialog/provider.h"
#include "error.h"
#include "main_form.h"

namespace action {

namespace {

std::unique_ptr<dialog::TableImport> make_import_dialog()
{
  return dialog::Provider<dialog::TableImport>::make(main_form, _("Import"));
}

// Runs the import dialog set up by the caller; on confirmation writes its rows in one step.
bool run_import(dialog::TableImport& dialog, const wxString& step)
{
  if (dialog.show_modal() == wxID_CANCEL) return false;
  // Named, not a temporary: it has to live until do_import has returned, since the end of its
  // scope ends the step's bracket.
  const Change change(step);
  dialog.do_import();
  return true;
}

}  // namespace

bool paste_block_data(krb::Block& block)
{
  auto dialog = make_import_dialog();
  // The clipboard is read ahead of run_import, so a failure here comes before the step.
  dialog->set_up(table_from_clipboard(), block);
  return run_import(*dialog, _("pasting"));
}

void import_table_file(krb::Block& block, const std::wstring& path)
{
  auto dialog = make_import_dialog();
  dialog->set_up(path, block);
  run_import(*dialog, _("importing"));
}

bool toggle_border(krb::Block& block)
{
  const Change change(_("changing border"));
  block.set_border(!block.border());
  return true;
}

bool rename_block(krb::Block& block)
{
  const std::wstring name = block.name();
  const wxString prompt = _("Enter name");
  const std::wstring answer = dialog::ask_text(name, prompt);
  if (answer.empty() || answer == name) return false;
  const Change change(_("renaming"));
  block.set_name(answer);
  return true;
}

void distribute_ranges(krb::BodyRanges& track)
{
  const Change change(_("distributing"));
  track.distribute();
}

void undistribute_ranges(krb::BodyRanges& track)
{
  const Change change(_("distributing"));
  track.ranges().undistribute();
}

void clear_range(gx::floating::Range& range)
{
  const Change change(_("clearing"));
  range.set(nullptr);
}

void clear_ranges(krb::BodyRanges& track)
{
  const Change change(_("clearing"));
  track.ranges().clear();
}

void add_item(krb::Block& parent, std::unique_ptr<krb::Block> item, const gx::Point2& centre)
{
  const gx::Rect& bounds = item->bounds();
  // Centre (100, 50) and a 40 by 20 item give x 80 and y 40. The item is placed before the step
  // because parent does not hold it yet.
  item->set_bounds({centre.x - bounds.w / 2, centre.y - bounds.h / 2, bounds.w, bounds.h});
  const Change change(_("adding item"));
  parent.append(std::move(item));
}

bool add_column(krb::Body& body, std::unique_ptr<krb::BodyBlock> track, const krb::Block* before)
{
  const Change change(_("adding column"));
  body.insert(body.find(before), std::move(track));
  return true;
}

bool set_max_depth(krb::Body& body)
{
  const gx::Range depth = body.depth();
  // NaN marks an automatic end. The laid-out bottom then fills the prompt, and confirming it
  // unchanged, say 250, returns below and keeps the end automatic.
  const double current = std::isnan(depth.max) ? body.scaler().range().max : depth.max;
  const double answer = dialog::ask_double(current, _("Enter max depth"));
  if (gx::same(current, answer)) return false;
  if (!std::isfinite(answer)) throw Error(_("The max depth must be a number"));
  // With a start of 100, an answer of 100 is refused and 100.5 passes; a NaN start is automatic
  // and sets no limit.
  if (!std::isnan(depth.min) && !(answer > depth.min))
    throw Error(_("The max depth must be above the start depth %s"),
                wxString(io::Str::from_double(depth.min)));
  const Change change(_("Changing max depth"));
  body.set_depth({depth.min, answer});
  return true;
}

}  // namespace action
