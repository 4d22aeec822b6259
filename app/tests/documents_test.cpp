// Opening, creating and saving documents through the commands, on pages of a real main frame:
// the file and page dialogs answered by script, files written by the tests themselves.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>

#include <gx/floating/ranges.h>
#include <io/encoding.h>
#include <io/file.h>
#include <io/path.h>
#include <io/storage.h>
#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_text.h>
#include <krb/curve/kinds.h>
#include <krb/document/document.h>
#include <krb/options/options.h>
#include <krb/range/text_range.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>
#include <krb/version/version.h>
#include <testing/compound_file.h>
#include <testing/testdata.h>

#include "action/current.h"
#include "action/document.h"
#include "action/undo.h"
#include "ctrl/status_bar.h"
#include "dialog/select_item_dlg.h"
#include "entry_point.h"
#include "frame_fixture.h"
#include "harness/file_drag.h"
#include "main_menu.h"
#include "pane/center/pane.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

Bytes read_bytes(const fs::path& path)
{
  return testing_support::read_file<Bytes>(path);
}

void write_bytes(const fs::path& path, const Bytes& bytes)
{
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A drop of paths on window, as its drop target receives them from the toolkit: a URI list.
void drop_files(wxWindow& window, const std::vector<std::wstring>& paths)
{
  auto* target = dynamic_cast<pane::center::FileDropTarget*>(window.GetDropTarget());
  ASSERT_NE(target, nullptr) << "the window takes no files";
  std::string uris;
  for (const std::string& uri : gui_test::file_uris(paths)) uris += uri + "\r\n";
  // As the selection data arrives: NUL-terminated.
  target->GetDataObject()->SetData(wxDataFormat(wxDF_FILENAME), uris.size() + 1, uris.c_str());
  target->receive(wxDragCopy);
  gui_test::process_events();  // the files open once the drop is over
}

// A sheet of one body holding a text track and a rock track, a catalogue with glyph "Sand" and
// the value WELL = 12.
std::unique_ptr<krb::Document> sample_document()
{
  auto document = std::make_unique<krb::Document>();
  std::unique_ptr<krb::rock::Glyph> sand = std::make_unique<krb::rock::FillGlyph>(L"Sand");
  document->rock().insert(L"Rocks").insert(sand, nullptr);
  auto body = std::make_unique<krb::Body>();
  body->set_scale(500);
  body->append(std::make_unique<krb::BodyText>());
  body->append(std::make_unique<krb::BodyRock>());
  document->append(std::move(body));
  document->values().set_value(L"WELL", L"12");
  document->update();
  return document;
}

krb::Body& body_of(krb::Document& document)
{
  return dynamic_cast<krb::Body&>(document[0]);
}

void write_sample(const fs::path& path)
{
  sample_document()->save_krx(path.wstring());
}

// Every stream of a zip container by its full name, timestamps aside.
std::vector<std::pair<std::wstring, Bytes>> entries(const fs::path& path)
{
  io::Storage storage;
  storage.load_zip(path.wstring());
  std::vector<std::pair<std::wstring, Bytes>> out;
  std::vector<std::pair<std::wstring, const io::Storage*>> folders{{L"", &storage}};
  while (!folders.empty()) {
    const auto [prefix, folder] = folders.back();
    folders.pop_back();
    for (const auto& stream : folder->streams()) {
      const auto* data = static_cast<const unsigned char*>(stream->data());
      out.emplace_back(prefix + stream->name(), Bytes(data, data + stream->size()));
    }
    for (const auto& sub : folder->storages())
      folders.emplace_back(prefix + sub->name() + L"/", sub.get());
  }
  return out;
}

// A kvx layout with the pages given by name, each an empty page.
void write_kvx(const fs::path& path, const std::vector<std::string>& pages)
{
  io::Storage storage;
  std::string list = "<Pages>";
  for (const std::string& page : pages) {
    list += "<Page>" + page + "</Page>";
    storage.add_stream(io::Encoding::utf8_to_wide(page),
                       std::string_view("<PAGE><Name>" + page + "</Name></PAGE>"));
  }
  storage.add_stream(L"PAGES", std::string_view(list + "</Pages>"));
  storage.add_stream(L"CURVES", std::string_view("<Curves/>"));
  storage.add_stream(L"VALUES", std::string_view("<Values/>"));
  testing_support::write_compound_file(storage, path);
}

class DocumentsTest : public frame_test::FrameTest {
 protected:
  void SetUp() override
  {
    FrameTest::SetUp();
    krb::Version::max = krb::Version();
    dir = testing_support::scratch_dir("files");
    open_frame();
    frame->Bind(EVT_REFRESH_FRAME, [this](wxCommandEvent& event) {
      ++refreshes;
      event.Skip();
    });
  }
  void TearDown() override
  {
    io::File::inject_write_fault(io::File::NoFault);
    krb::Version::max = krb::Version();
    FrameTest::TearDown();
  }

  std::wstring file(const std::string& name) const { return (dir / name).wstring(); }
  std::size_t document_pages() const
  {
    std::size_t count = 0;
    for (size_t i = 0; i < frame->center->GetPageCount(); ++i)
      if (dynamic_cast<pane::center::DocumentPage*>(frame->center->GetPage(i))) ++count;
    return count;
  }
  const std::list<std::wstring>& recent() const { return krb::options().recent_files.files; }
  void menu(const int id)
  {
    wxCommandEvent event(wxEVT_MENU, id);
    frame->menu_bar->on_menu(event);
  }
  // An edit of the current document inside a change bracket, handled as the program does;
  // refreshes counted from here.
  void edit(const double width)
  {
    {
      const action::Change change(L"changing values");
      dynamic_cast<krb::BodyBlock&>(body_of(*action::current_document())[0]).set_size(width);
    }
    // The frame lays the document out and refreshes itself as after every command.
    gui_test::process_events();
    refreshes = 0;
  }
  std::size_t errors() const
  {
    std::size_t count = 0;
    for (const auto& shown : ui.shown()) count += shown.kind == "error";
    return count;
  }

  fs::path dir;
  int refreshes = 0;
};

TEST_F(DocumentsTest, OpeningShowsAFileOnceAndPutsItFirstInTheRecentFiles)
{
  write_sample(dir / "well.krx");
  write_sample(dir / "other.krx");
  action::open_document(file("well.krx"));
  action::open_document(file("other.krx"));
  ASSERT_EQ(document_pages(), 2u);
  EXPECT_EQ(frame->center->GetPageText(frame->center->GetSelection()), "other.krx");
  EXPECT_EQ(action::current_document()->values().get_value(L"WELL"), L"12");
  EXPECT_FALSE(action::is_modified());

  // Another spelling of the same file selects its page; nothing is read, the list keeps order.
  action::open_document((dir / "." / "well.krx").wstring());
  EXPECT_EQ(document_pages(), 2u);
  EXPECT_EQ(action::current_document()->name(), file("well.krx"));
  EXPECT_EQ(recent(), (std::list<std::wstring>{file("other.krx"), file("well.krx")}));
}

TEST_F(DocumentsTest, KvxLayoutsOpenThroughTheImportAndItsPageChoice)
{
  write_kvx(dir / "one.KVX", {"Main"});
  action::open_document(file("one.KVX"));  // one page: no dialog
  ASSERT_EQ(document_pages(), 1u);
  EXPECT_EQ(action::current_document()->name(), file("one.KVX") + L"-Main");
  ASSERT_FALSE(recent().empty());
  EXPECT_EQ(recent().front(), file("one.KVX"));

  write_kvx(dir / "two.kvx", {"First", "Second"});
  ui.answer(wxID_CANCEL);
  action::open_document(file("two.kvx"));
  EXPECT_EQ(document_pages(), 1u);
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].caption, "Select page");

  for (int round = 0; round < 2; ++round) {
    ui.answer([](wxDialog& dialog) {
      dynamic_cast<dialog::SelectItemDlg&>(dialog).list()->SetSelection(1);
      return wxID_OK;
    });
    action::open_document(file("two.kvx"));
  }
  // The second import of the same page selects the page made by the first.
  EXPECT_EQ(document_pages(), 2u);
  EXPECT_EQ(action::current_document()->name(), file("two.kvx") + L"-Second");

  write_kvx(dir / "empty.kvx", {});
  EXPECT_FALSE(guarded([&] { action::open_document(file("empty.kvx")); }));
  EXPECT_EQ(ui.shown().back().message, "Kvx document do not contains pages");
  EXPECT_EQ(document_pages(), 2u);
  EXPECT_EQ(recent().front(), file("two.kvx"));
}

TEST_F(DocumentsTest, OpenDialogStopsAtTheFirstFileThatFails)
{
  write_sample(dir / "a.krx");
  write_sample(dir / "c.krx");
  ui.answer_paths({file("a.krx"), file("missing.krx"), file("c.krx")});
  menu(wxID_OPEN);
  EXPECT_EQ(document_pages(), 1u);
  EXPECT_EQ(action::current_document()->name(), file("a.krx"));
  EXPECT_EQ(errors(), 1u);
  EXPECT_EQ(recent(), std::list<std::wstring>{file("a.krx")});

  ui.answer(wxID_CANCEL);
  EXPECT_FALSE(action::ask_open_documents());
  const auto& shown = ui.shown().back();
  EXPECT_EQ(shown.style, wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
  EXPECT_TRUE(shown.wildcard.Contains("[kK][rR][xX]"));
  EXPECT_TRUE(shown.wildcard.Contains("[kK][vV][xX]"));
}

TEST_F(DocumentsTest, ANewerFileWarnsAndRaisesTheNewestVersion)
{
  const fs::path path = dir / "newer.krx";
  write_sample(path);
  io::Storage storage;
  storage.load_zip(path.wstring());
  storage.add_stream(L"version.xml",
                     std::string_view(R"(<version><current programm="2" major="13" minor="0" )"
                                      R"(date=""/><max programm="2" major="13" minor="0" )"
                                      R"(date=""/></version>)"));
  storage.save_zip(path.wstring());

  ui.answer(wxOK);
  action::open_document(path.wstring());
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].message,
            "File created in newest version 2.13.0 and can be loaded with errors.\nPlease "
            "update the program.");
  EXPECT_EQ(ui.shown()[0].parent, nullptr);
  EXPECT_EQ(document_pages(), 1u);
  EXPECT_EQ(krb::options().max_version.as_string(), L"2.13.0");

  // The options written at exit carry the version to the next start's reminder.
  const std::wstring options_file = file("options.xml");
  krb::options().save_common(options_file);
  // A fresh start, in the same option folder (the frame saves there when it closes).
  const auto folder = krb::options().folder;
  krb::options() = krb::Options();
  krb::options().folder = folder;
  krb::options().load_common(options_file);
  ui.answer(wxOK);
  action::check_newer_version();
  EXPECT_EQ(ui.shown().back().message, "Version 2.13.0 already exists.\nPlease update the program");
}

TEST_F(DocumentsTest, ACreatedDocumentHasNoFileOfItsOwn)
{
  write_sample(dir / "well.krx");
  action::create_document_from(file("well.krx"));
  action::create_document_from(file("well.krx"));
  ASSERT_EQ(document_pages(), 2u);
  krb::Document& created = *action::current_document();
  EXPECT_EQ(created.name(), L"well");
  EXPECT_TRUE(created.values().keys().empty());
  EXPECT_EQ(body_of(created).count(), 2u);
  EXPECT_FALSE(action::is_modified());
  EXPECT_EQ(frame->center->GetPageText(frame->center->GetSelection()), "well");

  // A bare name is no file even when the working folder holds one of that name.
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  created.set_name(L"well.krx");
  const Bytes original = read_bytes(dir / "well.krx");
  ui.answer(wxID_CANCEL);
  menu(wxID_SAVE);
  fs::current_path(before);
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].kind, "files");
  EXPECT_EQ(read_bytes(dir / "well.krx"), original);
}

TEST_F(DocumentsTest, SaveWritesAnExistingKrxInPlaceAndAsksOtherwise)
{
  for (const char* name : {"well.krx", "WELL.KRX"}) {
    SCOPED_TRACE(name);
    write_sample(dir / name);
    action::open_document(file(name));
    edit(33);
    menu(wxID_SAVE);
    gui_test::process_events();
    EXPECT_EQ(ui.shown().size(), 0u);
    krb::Document saved(file(name), true);
    EXPECT_EQ(dynamic_cast<krb::BodyBlock&>(body_of(saved)[0]).size(), 33);
    EXPECT_EQ(action::undo_count() + action::redo_count(), 0u);
    EXPECT_FALSE(action::is_modified());
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(frame->center->GetPageText(frame->center->GetSelection()), name);
  }

  // No krx file of its own: a krd, a created document, a kvx page, a deleted file.
  write_sample(dir / "gone.krx");
  action::open_document(file("gone.krx"));
  fs::remove(dir / "gone.krx");
  const std::wstring names[] = {file("old.krd"), L"well", file("one.kvx") + L"-Main",
                                file("gone.krx")};
  for (const std::wstring& name : names) {
    action::current_document()->set_name(name);
    ui.answer(wxID_CANCEL);
    EXPECT_FALSE(action::save_document(*action::current_document()));
    const auto& shown = ui.shown().back();
    EXPECT_EQ(shown.kind, "files");
    EXPECT_EQ(shown.style, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    EXPECT_EQ(shown.filter, 0);
    EXPECT_FALSE(shown.wildcard.Contains("[kK][rR][dD]"));
    EXPECT_EQ(shown.message, io::Path::change_ext(name, L".krx"));
    EXPECT_EQ(action::current_document()->name(), name);
  }

  // Save as to a new path: the page takes it, clean, first in the recent files.
  action::current_document()->set_name(file("gone.krx"));
  edit(40);
  ui.answer_paths({file("saved.krx")});
  menu(wxID_SAVEAS);
  gui_test::process_events();
  EXPECT_EQ(action::current_document()->name(), file("saved.krx"));
  EXPECT_TRUE(fs::exists(dir / "saved.krx"));
  EXPECT_EQ(recent().front(), file("saved.krx"));
  EXPECT_FALSE(action::is_modified());
  EXPECT_EQ(action::undo_count(), 0u);
  EXPECT_EQ(refreshes, 1);
}

TEST_F(DocumentsTest, AFailedSaveChangesNothing)
{
  write_sample(dir / "well.krx");
  action::open_document(file("well.krx"));
  edit(33);
  const Bytes original = read_bytes(dir / "well.krx");
  const auto recent_before = recent();
  for (const std::size_t fault : {std::size_t(0), io::File::FaultAtRename}) {
    io::File::inject_write_fault(fault);
    menu(wxID_SAVE);
    gui_test::process_events();
    EXPECT_EQ(ui.shown().back().kind, "error");
    EXPECT_EQ(read_bytes(dir / "well.krx"), original);
    EXPECT_TRUE(action::is_modified());
    EXPECT_EQ(action::undo_count(), 1u);
    EXPECT_EQ(action::current_document()->name(), file("well.krx"));
    EXPECT_EQ(recent(), recent_before);
    EXPECT_EQ(refreshes, 0);
  }
}

TEST_F(DocumentsTest, UndoRestoresTheSavedBytes)
{
  write_sample(dir / "well.krx");
  action::open_document(file("well.krx"));
  ui.answer_paths({file("a.krx")});
  ASSERT_TRUE(action::save_document_as(*action::current_document()));
  edit(33);
  action::current_document()->save_krx(file("edited.krx"));
  action::undo();
  gui_test::process_events();
  action::current_document()->save_krx(file("b.krx"));
  action::redo();
  gui_test::process_events();
  action::current_document()->save_krx(file("c.krx"));
  EXPECT_EQ(entries(dir / "b.krx"), entries(dir / "a.krx"));
  EXPECT_EQ(entries(dir / "c.krx"), entries(dir / "edited.krx"));
  EXPECT_NE(entries(dir / "c.krx"), entries(dir / "a.krx"));
}

TEST_F(DocumentsTest, SavingABlockWritesItAloneWithTheCatalogueItNeeds)
{
  write_sample(dir / "well.krx");
  action::open_document(file("well.krx"));
  krb::Body& body = body_of(*action::current_document());
  const auto& text = dynamic_cast<const krb::BodyBlock&>(body[0]);
  const auto& rock = dynamic_cast<const krb::BodyBlock&>(body[1]);
  EXPECT_TRUE(action::save_block_to(rock, file("rock.krx")));
  EXPECT_TRUE(action::save_block_to(text, file("text.krx")));
  ui.answer(wxID_CANCEL);
  EXPECT_FALSE(action::save_block_as(text));
  EXPECT_EQ(ui.shown().back().message, "");

  struct Case {
    const char* file;
    std::size_t groups;
  };
  for (const Case& c : {Case{"rock.krx", 1}, Case{"text.krx", 0}}) {
    SCOPED_TRACE(c.file);
    const krb::Document saved(file(c.file), true);
    ASSERT_EQ(saved.count(), 1u);
    const auto& saved_body = dynamic_cast<const krb::Body&>(saved[0]);
    EXPECT_EQ(saved_body.count(), 1u);
    EXPECT_EQ(saved_body.scaler().scale(), 500);
    EXPECT_EQ(saved.rock().count(), c.groups);
  }
  EXPECT_EQ(krb::Document(file("rock.krx"), true).rock().find_glyph(L"Sand") != nullptr, true);
  EXPECT_EQ(recent().front(), file("text.krx"));
  // The source is as it was.
  EXPECT_EQ(body.count(), 2u);
  EXPECT_EQ(action::current_document()->name(), file("well.krx"));
  EXPECT_FALSE(action::is_modified());
}

TEST_F(DocumentsTest, BadFilesAreReportedOnceAndOpenNothing)
{
  write_sample(dir / "good.krx");
  const Bytes good = read_bytes(dir / "good.krx");
  const auto put = [&](const char* name, const Bytes& bytes) {
    write_bytes(dir / name, bytes);
    return file(name);
  };
  Bytes flipped = good;
  for (std::size_t i = flipped.size() / 3; i < flipped.size() / 3 + 64; ++i) flipped[i] ^= 0xff;
  const std::string text = "plain text, no container\n";
  fs::create_directories(dir / "folder.krx");
  const std::wstring bad[] = {
      put("flipped.krx", flipped),
      put("truncated.krx", Bytes(good.begin(), good.begin() + good.size() / 2)),
      put("empty.krx", Bytes()),
      file("folder.krx"),
      put("text.krx", Bytes(text.begin(), text.end())),
  };
  // Given on the command line or through Open (both end in open_document), and dropped.
  for (const std::wstring& path : bad) {
    SCOPED_TRACE(wxString(path).utf8_string());
    const std::size_t before = errors();
    EXPECT_FALSE(guarded([&] { action::open_document(path); }));
    ui.answer_paths({path});
    menu(wxID_OPEN);
    drop_files(*frame->center, {path});
    EXPECT_EQ(errors() - before, 3u);
    EXPECT_EQ(document_pages(), 0u);
    EXPECT_TRUE(recent().empty());
  }
}

TEST_F(DocumentsTest, DroppedFilesOpenInOrderUntilOneFails)
{
  write_sample(dir / "a.krx");
  write_sample(dir / "c.krx");
  drop_files(*frame->center, {file("a.krx"), file("missing.krx"), file("c.krx")});
  EXPECT_EQ(document_pages(), 1u);
  EXPECT_EQ(errors(), 1u);
  EXPECT_EQ(action::current_document()->name(), file("a.krx"));
}

// The close button of a tab asks through the notebook's page-close event, as the toolkit sends
// it; a veto keeps the tab.
bool close_by_button(pane::center::Pane& notebook, const int index)
{
  wxAuiNotebookEvent event(wxEVT_AUINOTEBOOK_PAGE_CLOSE, notebook.GetId());
  event.SetSelection(index);
  event.SetEventObject(&notebook);
  notebook.ProcessWindowEvent(event);
  return event.IsAllowed();
}

TEST_F(DocumentsTest, ClosingAPageAsksAboutChangesAndAFailedSaveKeepsIt)
{
  write_sample(dir / "well.krx");
  action::open_document(file("well.krx"));
  pane::center::Pane& notebook = *frame->center;
  const int index = notebook.GetSelection();

  struct Case {
    int answer;
    std::size_t fault;
    bool allowed;
  };
  const Case cases[] = {
      {wxCANCEL, io::File::NoFault, false},
      {wxYES, std::size_t(0), false},  // the save fails: reported, the page stays
      {wxNO, io::File::NoFault, true},
  };
  edit(33);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const std::size_t before = ui.shown().size();
    io::File::inject_write_fault(c.fault);
    ui.answer(c.answer);
    EXPECT_EQ(close_by_button(notebook, index), c.allowed);
    EXPECT_EQ(ui.shown()[before].caption, "Closing file");
    EXPECT_EQ(ui.shown()[before].message,
              wxString::Format("File '%s' modified\nDo you want to save the changes?",
                               wxString(file("well.krx"))));
    if (c.fault != io::File::NoFault) {
      EXPECT_EQ(ui.shown().back().kind, "error");
    }
    EXPECT_TRUE(action::is_modified());
  }
  // Yes with a save that works closes; an unchanged page closes without a question.
  ui.answer(wxYES);
  EXPECT_TRUE(close_by_button(notebook, index));
  EXPECT_FALSE(action::is_modified());
  const std::size_t asked = ui.shown().size();
  EXPECT_TRUE(close_by_button(notebook, index));
  EXPECT_EQ(ui.shown().size(), asked);
}

TEST_F(DocumentsTest, CloseAllStartsAtTheSelectedPageAndStopsAtCancel)
{
  add_page(L"first.krx");
  add_page(L"changed.krx");
  action::push_undo(L"d1");
  add_page(L"last.krx");
  frame->center->SetSelection(frame->center->GetPageIndex(action::current_page()) - 1);
  ui.answer(wxCANCEL);
  EXPECT_FALSE(frame->center->close_all());
  // The selected page asked first: nothing else closed before it.
  EXPECT_EQ(document_pages(), 3u);
  EXPECT_EQ(ui.shown().size(), 1u);

  ui.answer(wxNO);
  EXPECT_TRUE(frame->center->close_all());
  EXPECT_EQ(document_pages(), 0u);
}

// A save killed while it wrote a hard-linked file in place left the old contents beside it:
// every open and save of that file names the copy, and no save writes over it.
TEST_F(DocumentsTest, ABackupAKilledSaveLeftIsNamedAtOpenAndSaveAndKept)
{
  write_sample(dir / "well.krx");
  fs::create_hard_link(dir / "well.krx", dir / "other name.krx");
  const fs::path backup = dir / ".well.krx.kerrin-backup";
  // The contents before the save: a backup equal to the file would go at the open.
  std::unique_ptr<krb::Document> previous = sample_document();
  previous->values().set_value(L"WELL", L"11");
  previous->save_krx(backup.wstring());
  const Bytes kept = read_bytes(backup);
  const wxString message =
      "A save of '" + wxString(file("well.krx")) +
      "' did not finish. The file's previous contents are kept in:\n" + wxString(backup.wstring()) +
      "\nIt stays until an open finds the file saved whole after it: move it elsewhere to keep "
      "it.";

  ui.answer(wxOK);
  action::open_document(file("well.krx"));
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].message, message);
  EXPECT_EQ(ui.shown()[0].caption, "Unfinished save");
  EXPECT_EQ(document_pages(), 1u);

  edit(33);
  ui.answer(wxOK);
  EXPECT_TRUE(action::save_document(*action::current_document()));
  ASSERT_EQ(ui.shown().size(), 2u);
  EXPECT_EQ(ui.shown()[1].message, message);
  EXPECT_EQ(read_bytes(backup), kept);
  EXPECT_EQ(read_bytes(dir / "other name.krx"), read_bytes(dir / "well.krx"));
  EXPECT_NE(read_bytes(dir / "well.krx"), kept);

  // Once the user has moved it, nothing is said.
  fs::remove(backup);
  edit(34);
  EXPECT_TRUE(action::save_document(*action::current_document()));
  EXPECT_EQ(ui.shown().size(), 2u);
}

// The step at which a child process's save kills it, and at which occurrence of it.
io::FileWriter::Step g_kill_step;
int g_kill_countdown = 0;

void kill_at_step(io::FileWriter::Step step)
{
  if (step == g_kill_step && --g_kill_countdown == 0) ::kill(::getpid(), SIGKILL);
}

// Writes bytes to path in a child process that a kill ends at the step given, as a killed save
// ends; whether it was killed there.
bool save_killed_at(const fs::path& path, const Bytes& bytes, io::FileWriter::Step step,
                    bool unnamed_files)
{
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    io::FileWriter::use_unnamed_files(unnamed_files);
    g_kill_step = step;
    g_kill_countdown = 1;
    io::FileWriter::set_observer(kill_at_step);
    try {
      io::File::write(path.wstring(), bytes);
    } catch (...) {
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::set<std::string> names_in(const fs::path& folder)
{
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

}  // namespace

// What a killed save left beside a file that holds nothing the file lacks goes at the next
// open: a backup holding the file's own bytes silently; a temporary copy, and the backup of the
// previous version beside a file the save wrote whole (it reads whole and is newer than the
// backup), named in the status bar, with no box. A file that does not read whole keeps its
// backup, named in a box beside the reason; so does a backup newer than the file (see the test
// above).
TEST_F(DocumentsTest, AKilledSavesLeftoversGoAtTheNextOpenWhenTheyHoldNothingNew)
{
  using Step = io::FileWriter::Step;
  write_sample(dir / "sample.krx");
  const Bytes saved = read_bytes(dir / "sample.krx");
  std::unique_ptr<krb::Document> edited = sample_document();
  edited->values().set_value(L"WELL", L"13");
  edited->save_krx(file("edited.krx"));
  const Bytes other = read_bytes(dir / "edited.krx");
  ASSERT_NE(saved, other);
  struct Case {
    const char* name;
    bool linked;  // a second name: the save writes in place, behind a backup
    Step step;
    const Bytes* writing;
    bool cut;  // the file cut short afterwards: it does not read whole
  };
  const Case cases[] = {
      {"backed_up", true, Step::BackedUp, &other, false},  // killed before it changed the file
      {"replaced", true, Step::Replaced, &saved, false},   // the same bytes saved again
      {"saved_whole", true, Step::Replaced, &other, false},
      {"cut_short", true, Step::Replaced, &other, true},
      {"copy", false, Step::Writing, &other, false},  // killed while its new file was written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir / c.name;
    fs::create_directories(folder);
    const fs::path path = folder / "well.krx";
    write_bytes(path, saved);
    // The version before was saved a while ago, as a user saves: a save in the same tick of
    // the file system's clock could not be told from it.
    fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
    if (c.linked) fs::create_hard_link(path, folder / "other name.krx");
    // In place the new bytes wait in an unnamed file where the file system offers one.
    ASSERT_TRUE(save_killed_at(path, *c.writing, c.step, c.linked));
    const Bytes& in_file = c.step == Step::Replaced ? *c.writing : saved;
    ASSERT_EQ(read_bytes(path), in_file);
    if (c.cut) write_bytes(path, Bytes(in_file.begin(), in_file.begin() + in_file.size() / 2));
    std::set<std::string> expected{"well.krx"};
    if (c.linked) expected.insert("other name.krx");
    wxString removed;
    const auto name_removed = [&](const fs::path& left) {
      removed += (removed.empty() ? "'" : ", '") + wxString(left.wstring()) + "'";
    };
    bool backup = false;
    for (const std::string& name : names_in(folder)) {
      if (expected.count(name)) continue;
      if (name == ".well.krx.kerrin-backup") {
        backup = true;
        EXPECT_EQ(read_bytes(folder / name), saved);
      } else {
        ASSERT_EQ(name.rfind(".well.krx.", 0), 0u) << name;
        name_removed(folder / name);
      }
    }
    ASSERT_EQ(backup, c.linked);
    ASSERT_TRUE(c.linked || !removed.empty());

    const std::size_t shown = ui.shown().size();
    frame->status_bar->set_message(wxString());
    if (c.cut) {
      ui.answer(wxOK);  // the backup's box
      EXPECT_FALSE(guarded([&] { action::open_document(path.wstring()); }));
      ASSERT_EQ(ui.shown().size(), shown + 2);
      EXPECT_EQ(ui.shown()[shown].caption, "Unfinished save");
      EXPECT_EQ(ui.shown()[shown + 1].kind, "error");
      EXPECT_EQ(read_bytes(folder / ".well.krx.kerrin-backup"), saved);
      continue;
    }
    if (&in_file != &saved) name_removed(folder / ".well.krx.kerrin-backup");
    action::open_document(path.wstring());
    EXPECT_EQ(ui.shown().size(), shown) << "no box";
    EXPECT_EQ(names_in(folder), expected);
    EXPECT_EQ(read_bytes(path), in_file);
    const wxString status = removed.empty()
                                ? wxString()
                                : "Removed " + removed + ", left by a save that did not finish";
    EXPECT_TRUE(status_shows(status)) << status;
  }
  EXPECT_EQ(document_pages(), 4u);
}

// Numbers damaged into text that is no number (a curve value, a range bound, an event's depth)
// open as the format reads them (the sample missing, the range and the event passed over), a
// glyph stream with one flipped byte opens without its glyph, and the open names each in one
// box with what was done.
TEST_F(DocumentsTest, OpeningADocumentWithPartsThatDoNotReadNamesWhatWasLeftOut)
{
  auto document = std::make_unique<krb::Document>();
  krb::rock::Group& clastic = document->rock().insert(L"Clastic");
  for (const wchar_t* name : {L"Sand", L"Siltstone"}) {
    std::unique_ptr<krb::rock::Glyph> glyph = std::make_unique<krb::rock::FillGlyph>(name);
    clastic.insert(glyph, nullptr);
  }
  auto body = std::make_unique<krb::Body>();
  auto curves = std::make_unique<krb::BodyCurves>();
  auto* curve = new krb::curve::SDiagramm(L"GR", 1.0);
  for (int i = 0; i < 4; ++i) curve->edit_data().add(100.0 + i, 10.0 * (i + 1));
  curves->curves().push_back(curve);
  auto text = std::make_unique<krb::BodyText>();
  text->ranges().insert({100, 102}, gx::Range::EMPTY, new krb::TextRange);
  text->ranges().insert({102, 103}, gx::Range::EMPTY, new krb::TextRange);
  text->ranges().find_edge_value(102, 0.01)->set(new krb::TextEdge);
  body->append(std::move(curves));
  body->append(std::move(text));
  document->append(std::move(body));
  document->update();
  const fs::path path = dir / "damaged.krx";
  document->save_krx(path.wstring());

  // One byte each: "20" of the values becomes "2r", the second range's "max" "1O3", the
  // event's depth "1O2", and the glyph's kind "fill" "fhll".
  io::Storage storage;
  storage.load_zip(path.wstring());
  auto damage = [&](const std::wstring& name, const std::string& from, const std::string& to) {
    io::Stream* stream = storage.find_stream(name);
    ASSERT_TRUE(stream) << io::Encoding::wide_to_utf8(name);
    std::string xml(stream->bytes().begin(), stream->bytes().end());
    const std::size_t at = xml.find(from);
    ASSERT_NE(at, std::string::npos) << xml;
    xml.replace(at, from.size(), to);
    storage.add_stream(name, std::string_view(xml));
  };
  damage(L"blocks/body_curves_1.xml", "10:20:30", "10:2r:30");
  damage(L"blocks/body_text_1.xml", R"(max="103")", R"(max="1O3")");
  damage(L"blocks/body_text_1.xml", R"(<e v="102")", R"(<e v="1O2")");
  damage(L"rock/Clastic/Siltstone.xml", R"(type="fill")", R"(type="fhll")");
  storage.save_zip(path.wstring());

  ui.answer(wxOK);
  action::open_document(path.wstring());
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].caption, "Parts left out");
  EXPECT_EQ(ui.shown()[0].message,
            "Parts of '" + wxString(path.wstring()) +
                "' do not read and were taken as said below; saving the document over its file "
                "loses them:\n"
                "blocks/body_curves_1.xml: value 2 of b/data/curve/data/array is not a number: "
                "'2r'; left empty\n"
                "blocks/body_text_1.xml: 'max' of b/data/r[2] is not a number: '1O3'; its "
                "element left out\n"
                "blocks/body_text_1.xml: 'v' of b/data/e is not a number: '1O2'; its element "
                "left out\n"
                "rock/Clastic/Siltstone.xml: does not read as a glyph; left out of the catalogue");
  // Opened as the format reads it.
  ASSERT_EQ(document_pages(), 1u);
  krb::Document& opened_document = *action::current_document();
  krb::Body& opened = body_of(opened_document);
  const auto& read_curve = dynamic_cast<const krb::curve::SDiagramm&>(
      dynamic_cast<krb::BodyCurves&>(opened[0]).curves()[0]);
  ASSERT_EQ(read_curve.data().size(), 4u);
  EXPECT_TRUE(std::isnan(read_curve.data()[1]));
  EXPECT_EQ(read_curve.data()[2], 30);
  int ranges = 0, events = 0;
  const gx::floating::Ranges& chain = dynamic_cast<krb::BodyText&>(opened[1]).ranges();
  for (gx::floating::Iterator<gx::floating::Range> it(chain.first_range()); it; ++it)
    ranges += it->data() != nullptr;
  for (gx::floating::Iterator<gx::floating::Edge> it(chain.first_edge()); it; ++it)
    events += it->data() != nullptr;
  EXPECT_EQ(ranges, 1);
  EXPECT_EQ(events, 0);
  EXPECT_TRUE(opened_document.rock().find_glyph(L"Sand"));
  EXPECT_FALSE(opened_document.rock().find_glyph(L"Siltstone"));
}
