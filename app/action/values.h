#pragma once
// Commands of the document's values (its parameters): copied to the clipboard, edited in
// "Document parameters", pasted from a clipboard table and imported from another document
// or a table file. Every change replaces the whole list in one undo step.

namespace krb {
class Document;
class KeyValues;
}  // namespace krb

namespace action {

// The pairs as tab-separated lines on the clipboard.
void copy_values(const krb::Document& document);
// True when the dialog was confirmed ("changing values").
bool edit_values(krb::Document& document);
void paste_values(krb::Document& document);
void import_values(krb::Document& document);
// Reads values from a chosen krx or krd document (taken in with KeyValues::append) or table
// file (through the import dialog) into values; true when values were taken in. Records no
// step: the caller decides where they go. io::FormatNotSupported for another type.
bool import_values_into(krb::KeyValues& values);

}  // namespace action
