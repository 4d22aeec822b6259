/*
 * Turns tables into separated text and back, for the clipboard and for files. The two file writers
 * differ in who decides the format: one asks the user for the separator and the text of empty
 * cells, the other derives the separator from the chooser's type. Both end in the same ANSI write.
 */
#include "action/table_text.h"

#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/intl.h>

#include <io/encoding.h>
#include <io/file.h>

#include "data/clipboard.h"
#include "dialog/file_chooser.h"
#include "dialog/iface/export_txt.h"
#include "dialog/provider.h"
#include "error.h"
#include "main_form.h"

namespace action {

namespace {

void write_ansi(const std::wstring& path, const std::wstring& text)
{
  io::File::write_string(path, text, io::Encoding::Ansi());
}

}  // namespace

void table_to_clipboard(const krb::Table& table)
{
  data::copy_text(table.to_str(L"\t"));
}

krb::Table table_from_clipboard()
{
  // The cell given here is the pattern for the parsed cells, whose colours the text cannot supply.
  krb::Table table(krb::ColorCell(L"", gx::Color::BLACK, gx::Color::WHITE));
  table.from_str(data::paste_text());
  return table;
}

bool save_table_text(const krb::Table& table, const std::wstring& path)
{
  auto options = dialog::Provider<dialog::ExportTxt>::make(main_form, _("Export as text table"));
  options->set_up(dialog::csv.matches(path) ? L';' : L'\t');
  if (options->show_modal() != wxID_OK) return false;
  // The replacement rewrites cells, so it works on a copy and the caller's table stays as it was.
  krb::Table copy(table);
  copy.replace(L"", options->empty_text());
  write_ansi(path, copy.to_str(std::wstring(1, options->separator())));
  return true;
}

void save_table_file(const krb::Table& table, const dialog::FileChooser& chooser)
{
  std::wstring separator;
  if (chooser.is_type(dialog::txt))
    separator = L"\t";
  else if (chooser.is_type(dialog::csv))
    separator = L";";
  else
    throw Error(wxString("Can't save this format as table"));
  write_ansi(chooser.path(), table.to_str(separator));
}

}  // namespace action
