#pragma once
// Makes the real document dialogs the ones that the commands open ("Add block", "Split to
// pages", the structure view and "Document parameters"); the program's start-up calls it
// once, tests may replace them after.

namespace dialog::document {

void install_document_dialogs();

}  // namespace dialog::document
