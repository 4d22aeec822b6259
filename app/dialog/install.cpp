/*
 * Hands Provider one maker for each dialog interface, so that commands get real dialogs without
 * naming their classes. A maker is a lambda without captures that returns a new dialog as a
 * unique_ptr to its interface; the caller owns the result and each call builds another. The two
 * templates differ only in whether the window given to the maker reaches the dialog's constructor.
 * The groups do not depend on one another, so they can be installed singly or in another order.
 */
#include "dialog/install.h"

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
#include "dialog/document/add_block_dlg.h"
#include "dialog/document/split_dlg.h"
#include "dialog/document/structure_dlg.h"
#include "dialog/document/values_dlg.h"
#include "dialog/provider.h"
#include "dialog/rock/glyph_editors.h"
#include "dialog/rock/rock_import_dlg.h"
#include "dialog/table/export_dlg.h"
#include "dialog/table/export_txt_dlg.h"
#include "dialog/table/import_dlg.h"

namespace dialog {

namespace {

// A dialog modal over the window the command names (the main frame).
template <class Interface, class Dialog>
void install_with_parent()
{
  // Dialog must derive from Interface and have a constructor that takes a wxWindow*, or the
  // instantiation does not compile. The caller deletes the dialog through Interface, which
  // therefore needs a virtual destructor.
  Provider<Interface>::install([](wxWindow* parent) -> std::unique_ptr<Interface> {
    return std::make_unique<Dialog>(parent);
  });
}

// A dialog without a parent: the toolkit attaches a modal dialog to the active window.
template <class Interface, class Dialog>
void install_without_parent()
{
  // The window is accepted and ignored: both kinds of maker share one signature, so a command need
  // not know which dialogs take a parent.
  Provider<Interface>::install(
      [](wxWindow*) -> std::unique_ptr<Interface> { return std::make_unique<Dialog>(); });
}

}  // namespace

void install_dialogs()
{
  // A new group has to be called here as well, since the program's start-up calls only this
  // function.
  install_table_import();
  install_table_export();
  install_block_dialogs();
  install_document_dialogs();
  install_rock_import();
  install_glyph_editors();
}

void install_table_import()
{
  install_without_parent<TableImport, table::TableImportDialog>();
}

void install_table_export()
{
  install_without_parent<TableExport, table::TableExportChoice>();
  install_without_parent<ExportTxt, table::ExportTxtDlg>();
}

void install_block_dialogs()
{
  // The maker passes the parent alone. What a dialog works on arrives later through its interface,
  // such as the column given to RockRename::show_modal.
  install_with_parent<CurveFill, block::CurveFillDlg>();
  install_with_parent<LasImport, block::LasImportDlg>();
  install_with_parent<CurvesGrid, block::CurvesGridDlg>();
  install_with_parent<RockRename, block::RockRenameDlg>();
  install_with_parent<Ruller, block::RullerDlg>();
  install_with_parent<BodyTableStruct, block::BodyTableStructDlg>();
  install_with_parent<ColumnColor, block::ColumnColorDlg>();
  install_with_parent<SmartText, block::SmartTextDlg>();
  install_with_parent<TextOptions, block::TextOptionsDlg>();
}

void install_document_dialogs()
{
  install_without_parent<AddBlock, document::AddBlockDlg>();
  install_without_parent<SplitPages, document::SplitDlg>();
  // The structure view's constructor takes its parent; it has none either.
  Provider<StructureView>::install([](wxWindow*) -> std::unique_ptr<StructureView> {
    // Neither template fits: one calls the constructor without arguments, the other would pass on
    // the command's window instead of null.
    return std::make_unique<document::StructureDlg>(nullptr);
  });
  install_without_parent<Values, document::ValuesDlg>();
}

void install_rock_import()
{
  install_with_parent<RockImport, rock::RockImportDlg>();
}

void install_glyph_editors()
{
  install_without_parent<GlyphEditor, rock::GlyphEditors>();
}

}  // namespace dialog
