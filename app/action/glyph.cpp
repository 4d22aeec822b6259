#include "action/glyph.h"

#include <string>
#include <unordered_set>

#include <wx/debug.h>
#include <wx/intl.h>

#include <io/error.h>
#include <io/str.h>
#include <krb/document/document.h>
#include <krb/fmt/serialize.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>
#include <krb/visitor/glyph_visitors.h>

#include "action/current.h"
#include "action/undo.h"
#include "data/clipboard.h"
#include "data/data_objects.h"
#include "dialog/file_chooser.h"
#include "dialog/input.h"

namespace action {
namespace {

// Highest number tried for a free glyph name.
constexpr int MaxNameNumber = 999;

// name when no glyph of rock bears it, else the first free "<name> (<n>)"; name again when
// every number is taken (the insertion then refuses it).
std::wstring free_glyph_name(const krb::rock::Rock& rock, const std::wstring& name)
{
  if (!rock.find_glyph(name)) return name;
  // One pass over the catalogue, so a thousand tries stay linear in its size.
  std::unordered_set<std::wstring> taken;
  for (const krb::rock::Group& group : rock)
    for (const krb::rock::Glyph& glyph : group) taken.insert(io::Str::to_lower(glyph.name()));
  for (int n = 1; n <= MaxNameNumber; ++n) {
    std::wstring candidate = io::Str::format(L"%s (%d)", name, n);
    if (!taken.count(io::Str::to_lower(candidate))) return candidate;
  }
  return name;
}

data::GlyphObject* glyph_object(const krb::rock::Glyph& glyph)
{
  auto* object = new data::GlyphObject;
  object->text = krb::fmt::Serialize::glyph(glyph);
  return object;
}

}  // namespace

void add_glyph(std::unique_ptr<krb::rock::Glyph> glyph, krb::rock::Group* group,
               const krb::rock::Glyph* before)
{
  if (!glyph) return;
  wxASSERT_MSG(group || before, "group || before");
  if (!group && before) group = before->group();
  if (!group) return;

  const std::wstring name = free_glyph_name(group->rock(), glyph->name());
  if (name != glyph->name()) glyph->set_name(name);

  const Change change(_("adding"));
  group->insert(glyph, before);
}

void paste_glyph(krb::rock::Group* group, const krb::rock::Glyph* before)
{
  data::GlyphObject object;
  if (!data::get_clipboard(object)) return;
  std::unique_ptr<krb::rock::Glyph> glyph = krb::fmt::Unserialize::glyph(object.text);
  if (!glyph) throw io::Error(_("The clipboard holds no valid glyph").ToStdWstring());
  add_glyph(std::move(glyph), group, before);
}

void copy_glyph(const krb::rock::Glyph& glyph)
{
  data::set_clipboard(glyph_object(glyph));
}

void cut_glyph(krb::rock::Glyph& glyph)
{
  krb::rock::Group* group = glyph.group();
  if (!data::set_clipboard(glyph_object(glyph)) || !group) return;
  const Change change(_("cutting"));
  group->remove(glyph);
}

void remove_glyph(const krb::rock::Glyph& glyph)
{
  // The glyph is deleted below: keep its name.
  const std::wstring name = glyph.name();
  const wxString question =
      io::Str::format(_("Are you really want to delete '%s'?").ToStdWstring(), name);
  if (!dialog::ask_yes_no(question, _("Confirm"))) return;
  const Change change(_("removing"));
  reset_handler();
  if (krb::Document* document = current_document()) {
    krb::GlyphRemover remover(name);
    document->accept(remover);
  }
}

std::unique_ptr<krb::rock::EmfGlyph> open_emf_glyph()
{
  dialog::FileChooser chooser{{dialog::emf}, {std::wstring()}, _("Open picture")};
  if (!chooser.show(true, false)) return nullptr;
  std::unique_ptr<krb::rock::EmfGlyph> glyph = krb::rock::EmfGlyph::open(chooser.path());
  // A glyph without a picture would be added as an empty pattern without a word.
  if (glyph->bytes().empty())
    throw io::Error(_("Not an enhanced metafile: %s").ToStdWstring(), chooser.path());
  return glyph;
}

}  // namespace action
