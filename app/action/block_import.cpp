/*
 * Asks for one file and routes it by type: documents to the caller's callback, tables to
 * import_table_file. The undo step is left to whichever of them receives the path.
 */
#include "action/block_import.h"

#include <io/error.h>

#include "action/block.h"
#include "dialog/file_chooser.h"

namespace action {

void import_block_data(krb::Block& block,
                       const std::function<void(const std::wstring& path)>& from_document)
{
  dialog::FileChooser chooser{{dialog::krx, dialog::krd, dialog::xlsx, dialog::xls, dialog::txt,
                               dialog::csv, dialog::accdb, dialog::mdb},
                              {std::wstring()}};
  if (!chooser.show(true, false)) return;
  if (chooser.is_type(dialog::krx) || chooser.is_type(dialog::krd)) {
    from_document(chooser.path());
    return;
  }
  // The table types are listed one by one so that an unknown type reaches the throw instead of the
  // table import.
  for (const dialog::FileType* type :
       {&dialog::xlsx, &dialog::xls, &dialog::txt, &dialog::csv, &dialog::accdb, &dialog::mdb})
    if (chooser.is_type(*type)) {
      import_table_file(block, chooser.path());
      return;
    }
  // Doing nothing without a word would look like an import of nothing.
  throw io::FormatNotSupported(chooser.path());
}

}  // namespace action
