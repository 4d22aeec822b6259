#pragma once
// The glyph commands of the rock catalogue list: adding a glyph under a free name, copying,
// cutting and pasting glyphs through the clipboard ("kerrin2_glyph", the glyph text form),
// deleting a glyph with every use of it, and reading an EMF file into a new glyph. Changes
// run in a guarded change bracket: the step stays and the event is queued also when the
// change fails. Errors pass on to the caller, which shows them.

#include <memory>

namespace krb::rock {
class EmfGlyph;
class Glyph;
class Group;
}  // namespace krb::rock

namespace action {

// Puts glyph (null: nothing happens) into group before `before`, or at the end of group;
// without a group, into the group of `before`, just before it. A name another glyph of the
// catalogue bears (letter case ignored) becomes the first free "<name> (<n>)", n from 1 to
// 999; when all are taken the catalogue's error follows the "adding" step.
// Precondition: group or before is given.
void add_glyph(std::unique_ptr<krb::rock::Glyph> glyph, krb::rock::Group* group,
               const krb::rock::Glyph* before);
// Adds the clipboard's glyph as add_glyph does; nothing when the clipboard holds none. Text
// that is no glyph raises io::Error before any step.
void paste_glyph(krb::rock::Group* group, const krb::rock::Glyph* before);
void copy_glyph(const krb::rock::Glyph& glyph);
// Copies the glyph, then deletes it from its group ("cutting") only when the clipboard took
// it. Its uses keep naming it.
void cut_glyph(krb::rock::Glyph& glyph);
// Asks, then deletes the current document's glyph of that name with all its uses
// ("removing"). glyph is read only for its name.
void remove_glyph(const krb::rock::Glyph& glyph);
// A new glyph read from the EMF file the user picks; null on Cancel. A file that cannot be
// read, or that holds no enhanced metafile, raises io::Error.
std::unique_ptr<krb::rock::EmfGlyph> open_emf_glyph();

}  // namespace action
