#pragma once
// Makes the real export dialogs the ones that the commands open (dialog::TableExport and
// dialog::ExportTxt); the program's start-up calls it once, tests may replace them after.

namespace dialog::table {

void install_export_dialogs();

}  // namespace dialog::table
