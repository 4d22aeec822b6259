/*
 * Registers a factory with Provider for each of four document dialog interfaces, so code that
 * opens one needs to know only the interface and not the concrete class.
 */
#include "dialog/document/install.h"

#include <memory>

#include "dialog/document/add_block_dlg.h"
#include "dialog/document/split_dlg.h"
#include "dialog/document/structure_dlg.h"
#include "dialog/document/values_dlg.h"
#include "dialog/provider.h"

namespace dialog::document {

void install_document_dialogs()
{
  // None has a parent: the toolkit attaches a modal dialog to the active window.
  Provider<AddBlock>::install(
      [](wxWindow*) -> std::unique_ptr<AddBlock> { return std::make_unique<AddBlockDlg>(); });
  Provider<SplitPages>::install(
      [](wxWindow*) -> std::unique_ptr<SplitPages> { return std::make_unique<SplitDlg>(); });
  Provider<StructureView>::install([](wxWindow*) -> std::unique_ptr<StructureView> {
    // Like the other factories, this one ignores the window it is handed and passes no parent on.
    return std::make_unique<StructureDlg>(nullptr);
  });
  Provider<Values>::install(
      [](wxWindow*) -> std::unique_ptr<Values> { return std::make_unique<ValuesDlg>(); });
}

}  // namespace dialog::document
