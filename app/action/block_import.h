#pragma once
// The open dialog of the block imports that read another document or a table
// file.

#include <functional>
#include <string>

namespace krb {
class Block;
}

namespace action {

// Asks for a krx, krd, xlsx, xls, txt, csv, accdb or mdb file; a krx or krd
// path goes to from_document, a table file to import_table_file. Nothing on
// Cancel; a file of any other type (picked through "All files") raises
// io::FormatNotSupported before any step.
void import_block_data(krb::Block& block,
                       const std::function<void(const std::wstring& path)>& from_document);

}  // namespace action
