/*
 * Runs the commands on a document's values. The editing commands collect the new list in a local
 * copy behind a modal dialog, so a cancelled dialog leaves the document alone. The document is
 * written only after an action::Change has recorded the old state; the end of that scope queues
 * the frame's refresh.
 */
#include "action/values.h"

#include <io/error.h>
#include <wx/frame.h>
#include <wx/intl.h>

#include <krb/document/document.h>
#include <krb/key_values.h>

#include "action/file_types.h"
#include "action/table_text.h"
#include "action/undo.h"
#include "dialog/iface/table_import.h"
#include "dialog/iface/values.h"
#include "dialog/provider.h"
#include "main_form.h"

namespace action {

void copy_values(const krb::Document& document)
{
  table_to_clipboard(document.values().get_table());
}

bool edit_values(krb::Document& document)
{
  auto dialog = dialog::Provider<dialog::Values>::make(main_form, _("Document parameters"));
  dialog->set_up(document.values());
  if (dialog->show_modal() != wxID_OK) return false;
  krb::KeyValues values = dialog->values();
  // Recorded before the assignment, as the step copies the document as it stands; when recording
  // throws, the old values stay.
  const Change change(document, _("changing values"));
  document.values() = std::move(values);
  return true;
}

void paste_values(krb::Document& document)
{
  // A working copy: do_import fills it, and the document takes it over in one move.
  krb::KeyValues values = document.values();
  const krb::Table table = table_from_clipboard();
  auto dialog = dialog::Provider<dialog::TableImport>::make(main_form, _("Paste"));
  dialog->set_up(table, values);
  if (dialog->show_modal() != wxID_OK) return;
  const Change change(document, _("pasting"));
  dialog->do_import();
  document.values() = std::move(values);
}

bool import_values_into(krb::KeyValues& values)
{
  dialog::FileChooser chooser = chooser_of(import_types());
  if (!chooser.show(true, false)) return false;
  if (is_document_type(chooser)) {
    const krb::Document source(chooser.path(), true);
    values.append(source.values());
    return true;
  }
  if (!is_table_type(chooser)) throw io::FormatNotSupported(chooser.path());
  auto dialog = dialog::Provider<dialog::TableImport>::make(main_form, _("Import"));
  dialog->set_up(chooser.path(), values);
  if (dialog->show_modal() != wxID_OK) return false;
  dialog->do_import();
  return true;
}

void import_values(krb::Document& document)
{
  krb::KeyValues values = document.values();
  // An import that fails or is cancelled leaves here before the step exists, so the history gains
  // nothing.
  if (!import_values_into(values)) return;
  const Change change(document, _("importing"));
  document.values() = std::move(values);
}

}  // namespace action
