/*
 * Carries out the commands of a rock column and of the depth ruler, with a dialog or file chooser
 * ahead of the work. Copying and exporting a table take the same route: an Export built from the
 * column offers its tables, and the chosen one goes to the clipboard or a file. Importing
 * intervals and applying the ruler open a Change before the first write, so one undo step covers
 * the edit, and cancelling leaves before that step.
 */
#include "action/rock.h"

#include <memory>
#include <optional>

#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/intl.h>

#include <krb/block/body_rock.h>
#include <krb/block/body_ruller.h>
#include <krb/document/document.h>
#include <krb/fmt/txt/export.h>
#include <krb/visitor/glyph_visitors.h>

#include "action/document.h"
#include "action/file_types.h"
#include "action/pick.h"
#include "action/table_text.h"
#include "action/undo.h"
#include "dialog/file_chooser.h"
#include "dialog/iface/rock_rename.h"
#include "dialog/iface/ruller.h"
#include "dialog/iface/table_export.h"
#include "dialog/provider.h"
#include "main_form.h"

namespace action {
namespace {

// The table of the column's export that the user chooses (none when it has
// none, the one without asking when it has one); null when cancelled. export_
// must outlive the result.
const krb::Table* choose_rock_table(krb::fmt::txt::Export& export_)
{
  const std::unique_ptr<dialog::TableExport> choice =
      dialog::Provider<dialog::TableExport>::make(main_form, _("Select data type"));
  choice->set_up(export_);
  return choice->run() ? &choice->selected() : nullptr;
}

}  // namespace

bool replace_rock_codes(krb::BodyRock& column)
{
  const std::unique_ptr<dialog::RockRename> dlg =
      dialog::Provider<dialog::RockRename>::make(main_form, _("Search and replace"));
  // The answer is not looked at: replacements are made while the dialog is open, so nothing is
  // left to apply when it closes.
  dlg->show_modal(column);
  return true;
}

void copy_rock_data(krb::BodyRock& column)
{
  krb::fmt::txt::Export export_(column);
  if (const krb::Table* table = choose_rock_table(export_)) table_to_clipboard(*table);
}

void export_rock_data(krb::BodyRock& column)
{
  dialog::FileChooser chooser{
      {dialog::txt, dialog::csv, dialog::krx}, {std::wstring()}, _("Export rock data")};
  if (!chooser.show_save()) return;
  // krd is not among the offered types, but a typed path can name it, and both document types
  // leave here.
  if (chooser.is_type(dialog::krx) || chooser.is_type(dialog::krd)) {
    save_block_to(column, chooser.path());
    return;
  }
  krb::fmt::txt::Export export_(column);
  if (const krb::Table* table = choose_rock_table(export_)) save_table_file(*table, chooser);
}

bool rename_glyph_uses(krb::Block& block, const std::wstring& old_name,
                       const std::wstring& new_name, const bool record_undo)
{
  // Case counts here though the search for uses ignores it, so "Sand" to "sand" goes on and
  // rewrites the letters.
  if (new_name == old_name) return false;
  // The optional keeps the bracket open until the function returns, so accept() runs inside it; it
  // stays empty when the caller has a step open.
  std::optional<Change> change;
  if (record_undo) change.emplace(_("renaming"));
  krb::GlyphRenamer renamer(old_name, new_name);
  block.accept(renamer);
  return true;
}

void import_rock_data(krb::BodyRock& column)
{
  import_block_data(column,
                    [&](const std::wstring& path) { import_rock_from_document(column, path); });
}

void import_rock_from_document(krb::BodyRock& column, const std::wstring& path)
{
  krb::Document source(path, true);
  const krb::BodyRock* from = select_block<const krb::BodyRock>(source);
  // Leaving before the Change keeps an import without a picked column out of the undo history.
  if (!from) return;
  const Change change(_("importing"));
  column.ranges().assign(from->ranges());
}

bool edit_ruller(krb::BodyRuller& track)
{
  const std::unique_ptr<dialog::Ruller> dlg =
      dialog::Provider<dialog::Ruller>::make(main_form, _("Ruler"));
  if (dlg->show_modal(track) != wxID_OK) return false;
  const Change change(_("changing ruler"));
  dlg->apply(track);
  return true;
}

}  // namespace action
