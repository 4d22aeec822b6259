#include "action/catalog.h"

#include <string>

#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/intl.h>

#include <io/str.h>
#include <krb/document/document.h>
#include <krb/fmt/krx/krx.h>
#include <krb/rock/rock.h>

#include "action/current.h"
#include "action/undo.h"
#include "dialog/file_chooser.h"
#include "dialog/iface/rock_import.h"
#include "dialog/input.h"
#include "dialog/provider.h"
#include "error.h"
#include "main_form.h"

namespace action {

void add_rock_group(krb::rock::Rock& rock)
{
  const std::wstring name = dialog::ask_text(std::wstring(), _("Enter group name"));
  if (name.empty()) return;
  const Change change(_("adding group"));
  rock.insert(name);
}

void rename_rock_group(krb::rock::Group& group)
{
  const std::wstring name = dialog::ask_text(group.name(), _("Enter group name"));
  if (name == group.name()) return;
  if (name.empty()) throw Error(_("Name can't be empty"));
  const Change change(_("renaming"));
  group.set_name(name);
}

void remove_rock_group(krb::rock::Group& group)
{
  const wxString question = io::Str::format(
      _("Are you really want to delete group '%s' with %d rock codes?").ToStdWstring(),
      group.name(), group.count());
  if (!dialog::ask_yes_no(question, _("Confirm"))) return;
  const Change change(_("removing"));
  group.rock().remove(group);
}

void export_rocks(const krb::rock::Rock& rock)
{
  dialog::FileChooser chooser{{dialog::rocks}, {std::wstring()}, _("Export rocks")};
  if (!chooser.show_save()) return;
  krb::fmt::krx::Writer writer;
  writer.rocks(rock);
  writer.save(chooser.path());
}

void import_rocks(krb::rock::Rock& target)
{
  dialog::FileChooser chooser{
      {dialog::krx, dialog::krd, dialog::rocks}, {std::wstring()}, _("Import rocks")};
  if (!chooser.show(true, false)) return;
  if (chooser.is_type(dialog::krx) || chooser.is_type(dialog::krd)) {
    // The catalogue is read whole; the blocks' data are not needed.
    const krb::Document source(chooser.path(), false);
    import_rocks_from(target, source.rock());
    return;
  }
  krb::rock::Rock source;
  krb::fmt::krx::Reader(chooser.path()).rocks(source);
  import_rocks_from(target, source);
}

void import_rocks_from(krb::rock::Rock& target, const krb::rock::Rock& source)
{
  const std::unique_ptr<dialog::RockImport> dlg =
      dialog::Provider<dialog::RockImport>::make(main_form, _("Rock import"));
  if (dlg->show_modal(source, target) != wxID_OK) return;
  // The import deletes glyphs that rock intervals and header glyphs still point to; they find
  // their glyphs again by name at layout, so the document is laid out before anything can
  // draw it, also when the import fails midway (its error box paints).
  krb::Document* document = current_document();
  if (document && &document->rock() != &target) document = nullptr;
  const Change change(_("importing"));
  try {
    dlg->run();
  } catch (...) {
    if (document) document->update();
    throw;
  }
  if (document) document->update();
}

}  // namespace action
