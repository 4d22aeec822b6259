#pragma once
// Opening, creating and saving documents, and the start-up version reminder.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace krb {
class BodyBlock;
class Document;
class Version;
}  // namespace krb

namespace action {

// Selects the page that already shows the document at path; otherwise loads it and adds a page
// for it. A file that cannot be read raises the io::Error family and changes nothing.
void open_document(const std::wstring& path);
// open_document for each path in turn; the first failure ends it (thrown), the documents
// opened before it staying open.
void open_documents(const std::vector<std::wstring>& paths);
// Runs work from the event queue once no modal box, dialog or closing question runs (see
// open_handed_files); never once the frame has closed. work must not throw.
void when_free(std::function<void()> work);
// Documents handed to the program from outside (files dropped on it, a path another copy hands
// over, the start page's links while a dialog runs): open_documents from the event queue once
// no modal box, dialog or closing question runs, so that nothing opens under a dialog, inside
// the toolkit's drop callback or in the middle of closing; a failure is shown. Handed in while
// the frame asks its closing questions, they are dropped when it closes and opened when it
// stays.
void open_handed_files(std::vector<std::wstring> paths);
// Files dropped from the file manager: the documents among them as open_handed_files. Data
// files (LAS, tables), which are read into a track, and addresses that are no local file are
// not opened: a message names them.
void open_dropped_files(std::vector<std::wstring> paths, std::vector<std::wstring> not_local);
// Runs ask, the frame's closing questions; documents handed in meanwhile wait for its answer
// (true: the frame closes, and they are dropped).
bool ask_closing_questions(const std::function<bool()>& ask);
// The document at path, the caller's: a kvx layout through import_kvx, a krx or krd file read
// with its values when keep is true; the path goes first in the recent files and a file of a
// newer version is warned about. Without keep the document takes the bare file name, so it is
// a new document with no file of its own; a body of the file that holds no data keeps its
// depth range then (it is layout, not data). Null when the kvx page choice was cancelled.
std::unique_ptr<krb::Document> load_document(const std::wstring& path, bool keep);
// The document of one page of a kvx layout, chosen by the user when there are several; null
// when cancelled. io::Error for a layout without pages.
std::unique_ptr<krb::Document> import_kvx(const std::wstring& path);
// A new, unsaved document from the file at path (without its values) in a page of its own.
void create_document_from(const std::wstring& path);
// Shows the start page's create view.
void new_document();
// The open dialog (several files); opens each chosen path in turn, the first failure ending
// the command. False when cancelled.
bool ask_open_documents();
// The open dialog for one file; empty when cancelled.
std::wstring ask_document_path();
// create_document_from a file chosen in the open dialog; false when cancelled.
bool ask_create_document();
// When file_version is newer than the running program: warns that the file may load with
// errors and raises the newest version seen.
void warn_newer_file(const krb::Version& file_version);

// Writes the document as a krx file at path; only then is its page's history emptied and its
// mark cleared, the path becomes the document's, goes first in the recent files and the frame
// is refreshed. A failed write raises the io::Error family and changes nothing.
bool save_document_to(krb::Document& document, const std::wstring& path);
// The save dialog over the krx type, seeded with initial_path; empty when cancelled.
std::wstring ask_save_path(const std::wstring& initial_path);
// Saves in place when the document's path names an existing krx file; asks otherwise. False
// when the dialog was cancelled.
bool save_document(krb::Document& document);
bool save_document_as(krb::Document& document);
// Writes a copy of the track, alone in a body of the track's depth scale, as a krx document
// (a rock track takes its document's whole catalogue along); the path goes first in the recent
// files. The source document is not touched.
bool save_block_to(const krb::BodyBlock& block, const std::wstring& path);
// save_block_to a path chosen in the save dialog; false when cancelled.
bool save_block_as(const krb::BodyBlock& block);

// The running program's version becomes the newest seen when it is newer; when a newer
// version was seen, the user is reminded to update ("Version %s already exists…").
void check_newer_version();

}  // namespace action
