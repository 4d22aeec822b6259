#pragma once
// The table import dialog: a source panel (text, Excel or Access by the file's extension; none
// when pasting) beside the mapping panel of the target's kind. Built for a file or a pasted
// table, into a block (a body track or a header table) or into the document values.

#include <string>

namespace krb {
class Block;
class KeyValues;
class Table;
}  // namespace krb

namespace dialog {

class TableImport {
 public:
  virtual ~TableImport() = default;

  // Call one set_up once, before show_modal. The target must outlive the dialog.
  // "Import <file name> -> <block name>": reads the file (the io::Error family when it cannot).
  virtual void set_up(const std::wstring& path, krb::Block& block) = 0;
  // "Paste -> <block name>": the mapping panel gets a copy of table; the button reads "Paste".
  virtual void set_up(const krb::Table& table, krb::Block& block) = 0;
  // "Import <file name>" into the values (help page "head/head_import.html").
  virtual void set_up(const std::wstring& path, krb::KeyValues& values) = 0;
  // "Paste" into the values.
  virtual void set_up(const krb::Table& table, krb::KeyValues& values) = 0;
  // wxID_OK when the user imports or pastes, wxID_CANCEL when the user cancels or closes.
  virtual int show_modal() = 0;
  // The mapping panel writes its rows into the target; the caller has opened its undo step.
  virtual void do_import() = 0;
};

}  // namespace dialog
