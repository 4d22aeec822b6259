#pragma once
// The one place where the real dialogs become the makers behind the interfaces that commands
// reach through Provider. The program's start-up calls install_dialogs once; a test installs
// only the group whose real dialogs it drives, or a scripted maker in place of one.

namespace dialog {

// Every group below.
void install_dialogs();

// Table import (files and pasted tables).
void install_table_import();
// Table export: the choice of format and the text export.
void install_table_export();
// The block property dialogs.
void install_block_dialogs();
// "Add block", "Split to pages", the structure view and "Document parameters".
void install_document_dialogs();
// The rock catalogue import.
void install_rock_import();
// The glyph editors of the rock catalogue.
void install_glyph_editors();

}  // namespace dialog
