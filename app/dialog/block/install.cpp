/*
 * Pairs each block dialog interface with a factory that builds the concrete dialog under a given
 * parent and returns it as an owned interface pointer. No dialog is built here, as only the
 * factories are handed over.
 */
#include "dialog/block/install.h"

#include <memory>

#include "dialog/block/column_color_dlg.h"
#include "dialog/block/curve_fill_dlg.h"
#include "dialog/block/curves_grid_dlg.h"
#include "dialog/block/las_import_dlg.h"
#include "dialog/block/rock_rename_dlg.h"
#include "dialog/block/ruller_dlg.h"
#include "dialog/block/smart_text_dlg.h"
#include "dialog/block/table_struct_dlg.h"
#include "dialog/block/text_options_dlg.h"
#include "dialog/provider.h"

namespace dialog::block {

namespace {

// Each dialog is modal over the window the command names (the main frame).
template <class Interface, class Dialog>
void install_one()
{
  // The lambda needs no captures, since the template arguments fix both types. Dialog must derive
  // from Interface and accept a parent window, or the returned pointer would not convert.
  Provider<Interface>::install([](wxWindow* parent) -> std::unique_ptr<Interface> {
    return std::make_unique<Dialog>(parent);
  });
}

}  // namespace

void install_block_dialogs()
{
  install_one<CurveFill, CurveFillDlg>();
  install_one<LasImport, LasImportDlg>();
  install_one<CurvesGrid, CurvesGridDlg>();
  install_one<RockRename, RockRenameDlg>();
  install_one<Ruller, RullerDlg>();
  install_one<BodyTableStruct, BodyTableStructDlg>();
  install_one<ColumnColor, ColumnColorDlg>();
  install_one<SmartText, SmartTextDlg>();
  install_one<TextOptions, TextOptionsDlg>();
}

}  // namespace dialog::block
