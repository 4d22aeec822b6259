#pragma once
// The rock column and depth ruler commands: replacing rock codes, copying and exporting a
// rock column's tables, importing its intervals, renaming a glyph's uses and the ruler
// marks dialog. Changes run in a guarded change bracket; errors pass on to the caller,
// which shows them.

#include <string>

namespace krb {
class Block;
class BodyRock;
class BodyRuller;
}  // namespace krb

namespace action {

// The "Search and replace" dialog over the column; each replacement made in it is its own
// "renaming" step. Always true.
bool replace_rock_codes(krb::BodyRock& column);
// One of the column's tables (the user picks when there are several) on the clipboard.
void copy_rock_data(krb::BodyRock& column);
// Saves the column as a krx document, or one of its tables as txt (tab) or csv (";") text,
// by the type of the path the user names.
void export_rock_data(krb::BodyRock& column);
// Renames every use of old_name under block (letter case ignored) to new_name. False, with
// nothing done, when the names are equal (case counts); with record_undo one "renaming"
// step, else the caller's own step covers the change.
bool rename_glyph_uses(krb::Block& block, const std::wstring& old_name,
                       const std::wstring& new_name, bool record_undo);
// Imports from the krx, krd or table file the user picks; a file of any other type raises
// io::FormatNotSupported before any step.
void import_rock_data(krb::BodyRock& column);
// The intervals of a rock column of the document at path (the user picks when there are
// several) replace the column's, in one "importing" step. Codes that this document's
// catalogue lacks are kept as names.
void import_rock_from_document(krb::BodyRock& column, const std::wstring& path);
// The "Ruler" dialog; once confirmed, one "changing ruler" step applies it. True when
// applied.
bool edit_ruller(krb::BodyRuller& track);

}  // namespace action
