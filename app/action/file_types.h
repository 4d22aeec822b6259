#pragma once
// The file choosers of the block import and export commands and the dispatch on the chosen
// path's type.

#include <functional>
#include <string>
#include <vector>

#include <wx/intl.h>

#include <krb/document/document.h>

#include "action/pick.h"
#include "action/undo.h"
#include "dialog/file_chooser.h"

namespace action {

// A chooser offering types in this order, seeded with an empty path.
dialog::FileChooser chooser_of(const std::vector<const dialog::FileType*>& types);
// krx, krd, then the table files: what a block or the values import from.
const std::vector<const dialog::FileType*>& import_types();
// Whether the chooser's path is a krx or krd document.
bool is_document_type(const dialog::FileChooser& chooser);
// Whether the chooser's path is a table file the table import dialog reads (xlsx, xls, txt,
// csv, accdb, mdb).
bool is_table_type(const dialog::FileChooser& chooser);

// Asks for a krx or krd document or a table file and imports it into block: a document
// through from_document, a table file through the table import dialog;
// io::FormatNotSupported for a file of another type.
void import_block_data(krb::Block& block,
                       const std::function<void(const std::wstring&)>& from_document);

// Loads the document at path (its blocks' data when keep), lets the user pick a block of kind
// T in it and, when one was picked, copies from it in one "importing" step. Errors of the
// reader pass on before any step.
template <class T, class Copy>
void import_from_document(const std::wstring& path, bool keep, Copy&& copy)
{
  krb::Document source(path, keep);
  const T* picked = select_block<T>(source);
  if (!picked) return;
  const Change change(_("importing"));
  copy(*picked);
}

}  // namespace action
