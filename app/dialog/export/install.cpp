#include "dialog/export/install.h"

#include <memory>

#include "dialog/export/export_dlg.h"
#include "dialog/export/export_txt_dlg.h"
#include "dialog/provider.h"

namespace dialog::table {

void install_export_dialogs()
{
  // Both dialogs have no parent: the toolkit attaches a modal dialog to the active window.
  Provider<TableExport>::install([](wxWindow*) -> std::unique_ptr<TableExport> {
    return std::make_unique<TableExportChoice>();
  });
  Provider<ExportTxt>::install(
      [](wxWindow*) -> std::unique_ptr<ExportTxt> { return std::make_unique<ExportTxtDlg>(); });
}

}  // namespace dialog::table
