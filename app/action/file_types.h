#pragma once
// The file choosers of the block import and export commands and the dispatch on the chosen
// path's type.

#include <functional>
#include <string>
#include <vector>

#include "dialog/file_chooser.h"

namespace krb {
class Block;
}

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

}  // namespace action
