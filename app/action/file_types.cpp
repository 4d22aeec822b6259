/*
 * Fills file choosers from lists of types and sends the picked file down one of two import paths.
 * import_block_data shows the chooser, hands a document's path to the caller's callback and gives
 * a table file to import_table_file.
 */
#include "action/file_types.h"

#include <algorithm>

#include <io/error.h>

#include "action/block.h"

namespace action {

dialog::FileChooser chooser_of(const std::vector<const dialog::FileType*>& types)
{
  dialog::FileChooser chooser;
  for (const dialog::FileType* type : types) chooser.types.push_back(*type);
  chooser.paths.emplace_back();
  return chooser;
}

const std::vector<const dialog::FileType*>& import_types()
{
  // The order matters: is_table_type skips the first two entries as the documents, so a table type
  // must come after them.
  static const std::vector<const dialog::FileType*> types{
      &dialog::krx, &dialog::krd, &dialog::xlsx,  &dialog::xls,
      &dialog::txt, &dialog::csv, &dialog::accdb, &dialog::mdb};
  return types;
}

bool is_document_type(const dialog::FileChooser& chooser)
{
  return chooser.is_type(dialog::krx) || chooser.is_type(dialog::krd);
}

bool is_table_type(const dialog::FileChooser& chooser)
{
  const auto& types = import_types();
  return std::any_of(types.begin() + 2, types.end(),
                     [&](const dialog::FileType* type) { return chooser.is_type(*type); });
}

void import_block_data(krb::Block& block,
                       const std::function<void(const std::wstring&)>& from_document)
{
  dialog::FileChooser chooser = chooser_of(import_types());
  // Cancel ends the command before anything is read or changed.
  if (!chooser.show(true, false)) return;
  if (is_document_type(chooser))
    from_document(chooser.path());
  else if (is_table_type(chooser))
    import_table_file(block, chooser.path());
  else
    throw io::FormatNotSupported(chooser.path());
}

}  // namespace action
