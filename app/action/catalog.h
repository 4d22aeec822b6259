#pragma once
// The rock catalogue commands: adding, renaming and deleting groups, writing the catalogue
// to a rocks file and merging glyphs from another catalogue. Changes run in a guarded change
// bracket; errors pass on to the caller, which shows them.

namespace krb::rock {
class Group;
class Rock;
}  // namespace krb::rock

namespace action {

// Asks for a name ("adding group"); nothing for an empty answer. A name in use (letter case
// ignored) raises the catalogue's error after the step.
void add_rock_group(krb::rock::Rock& rock);
// Asks for a new name ("renaming"); nothing for the same name. An empty name raises Error
// "Name can't be empty" before any step.
void rename_rock_group(krb::rock::Group& group);
// Asks, then deletes the group with its glyphs ("removing"); their uses keep naming them.
void remove_rock_group(krb::rock::Group& group);
// Writes the catalogue to the rocks file the user names; no step.
void export_rocks(const krb::rock::Rock& rock);
// Reads the catalogue of a krx or krd document, or of a rocks file (any other name), and
// hands it to import_rocks_from. Read errors pass on before any step.
void import_rocks(krb::rock::Rock& target);
// The "Rock import" dialog over source; once confirmed, one "importing" step applies it.
void import_rocks_from(krb::rock::Rock& target, const krb::rock::Rock& source);

}  // namespace action
