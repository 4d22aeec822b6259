#include "action/document.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <io/error.h>
#include <io/file.h>
#include <io/path.h>
#include <krb/block/body.h>
#include <krb/block/body_rock.h>
#include <krb/document/document.h>
#include <krb/fmt/kvx.h>
#include <krb/fmt/left_out.h>
#include <krb/options/options.h>
#include <krb/version/version.h>

#include "action/program.h"
#include "action/undo.h"
#include "dialog/file_chooser.h"
#include "dialog/select_item_dlg.h"
#include "entry_point.h"
#include "error.h"
#include "main_frame.h"
#include "pane/center/document_page.h"
#include "pane/center/pane.h"
#include "ui_service.h"

namespace action {
namespace {

pane::center::Pane& notebook()
{
  MainForm* frame = main_frame();
  if (!frame) throw Error(_("The main window does not exist"));
  return *frame->center;
}

}  // namespace

std::unique_ptr<krb::Document> import_kvx(const std::wstring& path)
{
  const krb::fmt::Kvx layout(path);
  if (layout.pages.empty()) throw io::Error(_("Kvx document do not contains pages").ToStdWstring());
  const auto page =
      dialog::SelectItemDlg::select(layout.pages.begin(), layout.pages.end(), _("Select page"));
  if (page == layout.pages.end()) return nullptr;
  return page->create_document();
}

namespace {

// A template leaves out the bodies' depth ranges with their data. A body that holds no data
// is only laid out, and its depth range is part of that layout: without it the new sheet's
// tracks would have no height to click until a depth is set. Such bodies of the template get
// the range that the file gives them.
void keep_depths_of_bodies_without_data(krb::Document& created, const std::wstring& path)
{
  const krb::Document full(path, true);
  const std::size_t count = std::min(created.count(), full.count());
  bool changed = false;
  for (std::size_t i = 0; i < count; ++i) {
    const auto* source = dynamic_cast<const krb::Body*>(&full[i]);
    auto* body = dynamic_cast<krb::Body*>(&created[i]);
    if (!source || !body || source->data_range().valid()) continue;
    body->set_depth(source->depth());
    changed = true;
  }
  if (changed) created.update();
}

// A save killed while it wrote this file in place (a file with other hard links) left the
// file's previous contents beside it: the user is told of each such copy at every open and save
// until they move it or an open finds the file saved whole after it, since the file itself may
// be the unfinished one.
void name_backups_left(const std::wstring& path)
{
  const std::vector<std::wstring> left = io::FileWriter::backups_left(path);
  if (left.empty()) return;
  wxString text = wxString::Format(
      _("A save of '%s' did not finish. The file's previous contents are kept in:"), path);
  for (const std::wstring& backup : left) text += wxS("\n") + wxString(backup);
  text +=
      wxS("\n") + _("It stays until an open finds the file saved whole after it: move it elsewhere "
                    "to keep it.");
  ui_service().message_box(text, _("Unfinished save"), wxOK | wxICON_WARNING | wxCENTRE, main_form);
}

// Numbers that do not read open as missing, as a default or without their element, and glyph
// streams that give no glyph open without it: the user is told before a save over the file
// loses them for good.
void name_parts_left_out(const std::wstring& path, const std::vector<std::wstring>& lines)
{
  if (lines.empty()) return;
  wxString text = wxString::Format(
      _("Parts of '%s' do not read and were taken as said below; saving the document over its "
        "file loses them:"),
      path);
  for (const std::wstring& line : lines) text += wxS("\n") + wxString(line);
  ui_service().message_box(text, _("Parts left out"), wxOK | wxICON_WARNING | wxCENTRE, main_form);
}

// What a killed save left beside a file that opened whole goes, named in the status bar: its
// temporary copies, and the backups of the previous version it made before it wrote the file
// whole. Where the file read with parts left out, those backups stay, named in a box.
void remove_leftovers(const std::wstring& path, const bool whole)
{
  std::vector<std::wstring> removed = io::FileWriter::remove_stale_copies(path);
  if (whole)
    for (std::wstring& backup : io::FileWriter::remove_older_backups(path))
      removed.push_back(std::move(backup));
  if (removed.empty()) return;
  wxString names;
  for (const std::wstring& copy : removed)
    names += (names.empty() ? wxS("'") : wxS(", '")) + wxString(copy) + wxS("'");
  show_status(wxString::Format(_("Removed %s, left by a save that did not finish"), names));
}

}  // namespace

std::unique_ptr<krb::Document> load_document(const std::wstring& path, const bool keep)
{
  const bool layout = !dialog::kvx.matches(path);
  // A backup a killed save left that holds the file's own bytes keeps nothing the file lacks.
  io::FileWriter::remove_equal_backups(path);
  std::unique_ptr<krb::Document> document;
  std::vector<std::wstring> left_out;
  try {
    const krb::fmt::LeftOut reading;
    document = layout ? std::make_unique<krb::Document>(path, keep) : import_kvx(path);
    left_out = reading.lines();
  } catch (...) {
    // A file that does not read may be the unfinished one: its backup is the user's way back.
    name_backups_left(path);
    throw;
  }
  if (!document) return nullptr;
  if (layout) remove_leftovers(path, left_out.empty());
  name_backups_left(path);
  name_parts_left_out(path, left_out);
  if (layout && !keep) keep_depths_of_bodies_without_data(*document, path);
  krb::options().recent_files.append(path);
  warn_newer_file(document->version());
  if (!keep) document->set_name(io::Path::get_name(path, false));
  return document;
}

void open_document(const std::wstring& path)
{
  pane::center::Pane& pages = notebook();
  if (pages.select_page(path)) return;
  std::unique_ptr<krb::Document> document = load_document(path, true);
  if (!document) return;
  // A kvx page is known only by the name the import gives it.
  if (pages.select_page(document->name())) return;
  pages.add_document(std::move(document));
}

void open_documents(const std::vector<std::wstring>& paths)
{
  for (const std::wstring& path : paths) open_document(path);
}

namespace {

// The frame's closing questions are being asked, and what was handed in meanwhile.
struct Closing {
  bool asking = false;
  std::vector<std::function<void()>> held;
};

Closing& closing()
{
  static Closing state;
  return state;
}

// A frame that closed for good is only waiting to be deleted.
bool frame_closed()
{
  MainForm* frame = main_frame();
  return !frame || wxPendingDelete.Member(frame);
}

}  // namespace

void when_free(std::function<void()> work)
{
  when_no_modal([work = std::move(work)]() mutable {
    if (frame_closed()) return;
    if (closing().asking) {
      closing().held.push_back(std::move(work));
      return;
    }
    work();
  });
}

namespace {

// Paths in quotes, one a line.
wxString quoted_lines(const std::vector<std::wstring>& paths)
{
  wxString lines;
  for (const std::wstring& path : paths) lines += wxS("\n'") + wxString(path) + wxS("'");
  return lines;
}

bool is_data_file(const std::wstring& path)
{
  const dialog::FileType* data[] = {&dialog::las, &dialog::xlsx, &dialog::xls,  &dialog::csv,
                                    &dialog::txt, &dialog::mdb,  &dialog::accdb};
  return std::any_of(std::begin(data), std::end(data),
                     [&](const dialog::FileType* type) { return type->matches(path); });
}

}  // namespace

void open_handed_files(std::vector<std::wstring> paths)
{
  if (paths.empty()) return;
  when_free([paths = std::move(paths)] { guarded([&] { open_documents(paths); }); });
}

void open_dropped_files(std::vector<std::wstring> paths, std::vector<std::wstring> not_local)
{
  std::vector<std::wstring> documents, data;
  for (std::wstring& path : paths)
    (is_data_file(path) ? data : documents).push_back(std::move(path));
  if (!data.empty() || !not_local.empty())
    when_free([data = std::move(data), not_local = std::move(not_local)] {
      wxString text;
      if (!data.empty())
        text += _("LAS files and tables are read into a track, with Import in the track's menu:") +
                quoted_lines(data);
      if (!not_local.empty())
        text += (text.empty() ? wxString() : wxS("\n\n")) +
                _("Only files on this computer can be opened; these are elsewhere:") +
                quoted_lines(not_local);
      guarded([&] {
        ui_service().message_box(text, _("Files not opened"), wxOK | wxICON_INFORMATION, main_form);
      });
    });
  open_handed_files(std::move(documents));
}

bool ask_closing_questions(const std::function<bool()>& ask)
{
  Closing& state = closing();
  state.asking = true;
  bool closes = false;
  try {
    closes = ask();
  } catch (...) {
    state.asking = false;
    for (auto& work : std::exchange(state.held, {})) when_free(std::move(work));
    throw;
  }
  state.asking = false;
  std::vector<std::function<void()>> held = std::exchange(state.held, {});
  // The program stays: what was handed in opens now.
  if (!closes)
    for (auto& work : held) when_free(std::move(work));
  return closes;
}

void create_document_from(const std::wstring& path)
{
  if (std::unique_ptr<krb::Document> document = load_document(path, false))
    notebook().add_document(std::move(document));
}

void new_document()
{
  notebook().show_create_view();
}

namespace {

dialog::FileChooser document_chooser()
{
  dialog::FileChooser chooser;
  chooser.types = {dialog::krx, dialog::krd, dialog::kvx};
  return chooser;
}

}  // namespace

bool ask_open_documents()
{
  dialog::FileChooser chooser = document_chooser();
  if (!chooser.show(true, true)) return false;
  // The first path that fails ends the command: the paths after it are not opened.
  open_documents(chooser.paths);
  return true;
}

std::wstring ask_document_path()
{
  dialog::FileChooser chooser = document_chooser();
  if (!chooser.show(true, false)) return {};
  return chooser.path();
}

bool ask_create_document()
{
  const std::wstring path = ask_document_path();
  if (path.empty()) return false;
  create_document_from(path);
  return true;
}

void warn_newer_file(const krb::Version& file_version)
{
  const krb::Version running;
  if (!running.less(file_version)) return;
  const wxString text = wxString::Format(
      _("File created in newest version %s and can be loaded with errors.\nPlease update the "
        "program."),
      file_version.as_string());
  ui_service().message_box(text, _("Newer version"), wxOK | wxCENTRE, nullptr);
  krb::Options& options = krb::options();
  if (options.max_version.less(file_version)) options.max_version = file_version;
}

bool save_document_to(krb::Document& document, const std::wstring& path)
{
  name_backups_left(path);
  document.save_krx(path);
  // Only a written file makes the page clean: a failed save keeps its history and mark.
  if (pane::center::DocumentPage* page = notebook().find_document_page(&document))
    page->history().clear();
  document.set_name(path);
  krb::options().recent_files.append(path);
  post_refresh_frame();
  return true;
}

std::wstring ask_save_path(const std::wstring& initial_path)
{
  dialog::FileChooser chooser;
  chooser.types = {dialog::krx};
  chooser.paths = {initial_path};
  if (!chooser.show_save()) return {};
  return chooser.path();
}

bool save_document_as(krb::Document& document)
{
  const std::wstring path = ask_save_path(document.name());
  return !path.empty() && save_document_to(document, path);
}

bool has_own_file(const krb::Document& document)
{
  const std::wstring& path = document.name();
  // A created document carries only a bare file name: a file of that name in the working
  // folder is not its file.
  return dialog::krx.matches(path) && !io::Path::get_dir(path).empty() && io::File::exists(path);
}

bool save_document(krb::Document& document)
{
  return has_own_file(document) ? save_document_to(document, document.name())
                                : save_document_as(document);
}

bool save_block_to(const krb::BodyBlock& block, const std::wstring& path)
{
  auto body = std::make_unique<krb::Body>();
  body->set_scale(block.scaler().scale());
  body->append(block.clone());
  krb::Document document;
  document.append(std::move(body));
  if (const auto* rock_track = dynamic_cast<const krb::BodyRock*>(&block))
    if (const krb::rock::Rock* catalogue = rock_track->rock()) document.rock().assign(*catalogue);
  document.update();
  name_backups_left(path);
  document.save_krx(path);
  krb::options().recent_files.append(path);
  post_refresh_frame();  // the start page lists it
  return true;
}

bool save_block_as(const krb::BodyBlock& block)
{
  const std::wstring path = ask_save_path(std::wstring());
  return !path.empty() && save_block_to(block, path);
}

void check_newer_version()
{
  krb::Options& options = krb::options();
  const krb::Version running;
  if (options.max_version.less(running)) options.max_version = running;
  if (running.less(options.max_version)) {
    const wxString text =
        wxString::Format(_("Version %s already exists.\nPlease update the program"),
                         options.max_version.as_string());
    ui_service().message_box(text, _("Newer version"), wxOK | wxCENTRE, main_form);
  }
}

}  // namespace action
