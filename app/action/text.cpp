/*
 * Adds, edits, copies, exports and imports the contents of a text track. An edit runs its dialog
 * first, then opens a Change, builds a payload from the result and hands it to the chain, interval
 * or edge, which owns it from then on. Plain texts come from the markup dialog and descriptions
 * from the description editor, and the payload's type decides which of the two opens. Export and
 * copy let the user pick one of the track's tables before anything is written.
 */
#include "action/text.h"

#include <memory>
#include <utility>

#include <io/error.h>
#include <wx/frame.h>
#include <wx/intl.h>

#include <gx/floating/ranges.h>
#include <krb/block/body_text.h>
#include <krb/document/document.h>
#include <krb/fmt/txt/export.h>
#include <krb/range/text_range.h>

#include "action/block.h"
#include "action/document.h"
#include "action/file_types.h"
#include "action/pick.h"
#include "action/table_text.h"
#include "action/undo.h"
#include "dialog/file_chooser.h"
#include "dialog/formated_text_dlg.h"
#include "dialog/iface/smart_text.h"
#include "dialog/iface/table_export.h"
#include "dialog/iface/text_options.h"
#include "dialog/provider.h"
#include "error.h"
#include "main_form.h"
#include "ui_service.h"

namespace action {
namespace {

// A payload of the dialog's markup, laid out at once in the default font; the track's
// font and width reach it at the next layout.
template <class Payload>
std::unique_ptr<Payload> text_payload(const std::wstring& markup)
{
  auto payload = std::make_unique<Payload>();
  payload->set_text(markup);
  return payload;
}

// Joins payload to the chain's nearest end within the track's depth range.
void insert_at(krb::BodyText& track, double depth, std::unique_ptr<krb::TextRange> payload)
{
  // The chain takes the payload only when the insertion succeeds.
  track.ranges().insert(depth, track.scaler().range(), payload.get());
  // The chain owns the payload from here on; without release() it would be deleted on return while
  // the chain still points to it.
  payload.release();
}

std::unique_ptr<dialog::SmartText> make_smart_text()
{
  return dialog::Provider<dialog::SmartText>::make(main_form, _("Description editor"));
}

// The text dialog, shown on text when there is one; the markup after OK, none on Cancel.
bool ask_markup(const gx::gui::FormatedText* text, std::wstring& markup)
{
  dialog::FormatedTextDlg dialog;
  if (text) dialog.set_text(*text);
  if (ui_service().show_modal(dialog) != wxID_OK) return false;
  // markup is written only after OK, so a cancelled dialog leaves the caller's string alone. Just
  // the markup is handed back, not the font of the text shown.
  markup = dialog.text().text;
  return true;
}

// The track's table the user picks; null when there is none or the choice was cancelled.
// tables and dialog keep the table alive.
const krb::Table* choose_table(krb::fmt::txt::Export& tables,
                               std::unique_ptr<dialog::TableExport>& dialog)
{
  dialog = dialog::Provider<dialog::TableExport>::make(main_form, _("Select data type"));
  dialog->set_up(tables);
  return dialog->run() ? &dialog->selected() : nullptr;
}

}  // namespace

bool add_text(krb::BodyText& track, double depth)
{
  std::wstring markup;
  // The null text opens the dialog without a starting text. An empty result is not filtered here,
  // unlike in the editing functions, so OK on an empty dialog still adds an interval.
  if (!ask_markup(nullptr, markup)) return false;
  const Change change(_("adding text"));
  insert_at(track, depth, text_payload<krb::TextRange>(markup));
  return true;
}

bool add_description(krb::BodyText& track, double depth)
{
  auto dialog = make_smart_text();
  if (dialog->show_modal() != wxID_OK) return false;
  const Change change(_("adding text"));
  insert_at(track, depth, dialog->make_range());
  return true;
}

bool edit_range(krb::BodyText& track, gx::floating::Range& range)
{
  // Descriptions are tested first, so one is not opened as plain text even where its type would
  // also pass the second test.
  if (dynamic_cast<krb::SmartTextRange*>(range.data())) return edit_range_description(track, range);
  if (dynamic_cast<krb::TextRange*>(range.data())) return edit_range_text(range);
  return false;
}

bool edit_range_text(gx::floating::Range& range)
{
  // A null payload is fine: the dialog then opens without a text, and the interval gets its first
  // one.
  const auto* payload = dynamic_cast<const krb::TextRange*>(range.data());
  std::wstring markup;
  if (!ask_markup(payload ? &payload->text() : nullptr, markup)) return false;
  // Reached on every OK, so confirming an unchanged text still records a step and replaces the
  // payload with a new one.
  const Change change(_("changing text"));
  if (markup.empty())
    range.set(nullptr);
  else
    range.set(text_payload<krb::TextRange>(markup).release());
  return true;
}

bool edit_range_description(krb::BodyText& track, gx::floating::Range& range)
{
  auto dialog = make_smart_text();
  dialog->set_depth_range(range.min(), range.max());
  dialog->set_options(track.smart_options());
  // An interval holding a plain text or nothing skips the loading, and the description made in the
  // dialog then replaces what was there.
  if (const auto* payload = dynamic_cast<const krb::SmartTextRange*>(range.data()))
    dialog->load_range(*payload);
  if (dialog->show_modal() != wxID_OK) return false;
  const Change change(_("changing text"));
  // set() receives a raw pointer, so release() passes ownership to the interval; keeping it in the
  // unique_ptr would destroy it at the end of the statement.
  range.set(dialog->make_range().release());
  return true;
}

void edit_edge_text(gx::floating::Edge& edge)
{
  auto* payload = dynamic_cast<krb::TextEdge*>(edge.data());
  std::wstring markup;
  if (!ask_markup(payload ? &payload->text() : nullptr, markup)) return;
  const Change change(_("changing text"));
  // Empty markup removes the payload, and an edge without one gets a new one. An existing payload
  // is changed in place: "top" edited to "base" keeps the same object, while "top" confirmed as
  // "top" leaves it untouched, though the step is recorded.
  if (markup.empty())
    edge.set(nullptr);
  else if (!payload)
    edge.set(text_payload<krb::TextEdge>(markup).release());
  else if (payload->text().text != markup)
    payload->set_text(markup);  // keeps its font
}

void set_text_wrap(krb::BodyText& track, bool wrap)
{
  const Change change(_("changing text wrap"));
  track.set_wrap(wrap);
  // The layout must follow the new flag, and it runs inside the bracket so that flag and layout
  // belong to one change.
  track.update();
}

void edit_text_options(krb::BodyText& track)
{
  auto dialog = dialog::Provider<dialog::TextOptions>::make(main_form, _("Text column options"));
  dialog->set_up(track);
  if (dialog->show_modal() != wxID_OK) return;
  const Change change(_("changing text options"));
  dialog->apply(track);
}

void copy_text_data(const krb::BodyText& track)
{
  // Declared before the dialog, so it is destroyed after it: the dialog was set up on these tables
  // and must not outlive them.
  krb::fmt::txt::Export tables(track);
  std::unique_ptr<dialog::TableExport> dialog;
  if (const krb::Table* table = choose_table(tables, dialog)) table_to_clipboard(*table);
}

bool export_text_data(const krb::BodyText& track)
{
  dialog::FileChooser chooser = chooser_of({&dialog::txt, &dialog::csv, &dialog::krx});
  if (!chooser.show_save()) return false;
  if (is_document_type(chooser)) return save_block_to(track, chooser.path());
  // Stops an unknown type before the user is asked for a table. Passing this test is not enough to
  // be written, since save_table_file takes only txt and csv.
  if (!is_table_type(chooser)) throw Error(wxString("Internal error unknown format"));
  krb::fmt::txt::Export tables(track);
  std::unique_ptr<dialog::TableExport> dialog;
  const krb::Table* table = choose_table(tables, dialog);
  if (!table) return false;
  save_table_file(*table, chooser);
  return true;
}

void import_text_data(krb::BodyText& track)
{
  import_block_data(track,
                    [&](const std::wstring& path) { import_text_from_document(track, path); });
}

void import_text_from_document(krb::BodyText& track, const std::wstring& path)
{
  // Only the chain is replaced; the callback leaves the track's wrapping and options as they are.
  import_from_document<krb::BodyText>(
      path, true, [&](const krb::BodyText& picked) { track.ranges().assign(picked.ranges()); });
}

}  // namespace action
