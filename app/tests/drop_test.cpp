// Drops onto a document page: the drop target given the payloads of the program's own drag
// data objects, as the toolkit hands them over. Glyphs go to the header or to the rock
// interval under the drop, guides onto the snapped drop point; anything else is refused
// without a change and without an exception leaving the callback. Files from the file manager
// open as documents wherever on the notebook they are dropped.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/dnd.h>
#include <wx/grid.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <io/path.h>
#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_rock.h>
#include <krb/block/header.h>
#include <krb/document/document.h>
#include <krb/fmt/serialize.h>
#include <krb/range/rock_range.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>
#include <testing/testdata.h>

#include "action/current.h"
#include "action/document.h"
#include "action/undo.h"
#include "app_paths.h"
#include "data/data_objects.h"
#include "dialog/document/values_dlg.h"
#include "document_dialog_fixture.h"
#include "document_frame.h"
#include "editor/block/document_editor.h"
#include "editor/block/drop_target.h"
#include "editor/canvas.h"
#include "entry_point.h"
#include "harness/file_drag.h"
#include "main_menu.h"
#include "pane/center/welcome_page.h"
#include "sheet_sample.h"

namespace {

// 100 pixels a millimetre, so that page points of two decimals are whole pixels.
constexpr double PixelsPerMm = 100;

class DropTest : public gui_test::DocumentFrameTest {
 protected:
  // A header with a text and, in a body 20 m deep at 1:200 (5 mm a metre), a curves column
  // and a rock column, 20 mm each; a catalogue holding "Sand".
  void SetUp() override
  {
    DocumentFrameTest::SetUp();
    auto document = std::make_unique<krb::Document>();
    std::unique_ptr<krb::rock::Glyph> sand = std::make_unique<krb::rock::FillGlyph>(L"Sand");
    document->rock().insert(L"Rocks").insert(sand, nullptr);
    header = new krb::Header;
    document->append(header);
    auto* text = new krb::HeaderText;
    text->set_text(L"Well");
    header->append(text);
    text->set_bounds({0, 0, 60, 30});
    auto* body = new krb::Body;
    document->append(body);
    body->set_depth(gx::Range{0, 20});
    curves = new krb::BodyCurves;
    curves->set_size(20);
    body->append(curves);
    rock = new krb::BodyRock;
    rock->set_size(20);
    body->append(rock);
    document->update();
    doc = document.get();
    page = &add_page(std::move(document));
    gui_test::process_events();
    editor::Canvas& canvas = *page->editor().canvas;
    canvas.transform.zoom = PixelsPerMm / canvas.transform.ppm.x;
    canvas.transform.view.x = 0;
    canvas.transform.view.y = 0;
    ASSERT_DOUBLE_EQ(canvas.transform.ppm.x, canvas.transform.ppm.y);
  }

  editor::block::DropTarget& target()
  {
    return dynamic_cast<editor::block::DropTarget&>(*page->editor().canvas->GetDropTarget());
  }
  // The payload as the toolkit delivers it (less trim bytes), dropped at the page point.
  wxDragResult drop(const std::unique_ptr<data::GlyphObject>& payload, const gx::Point2& at)
  {
    return drop(*payload, at);
  }
  wxDragResult drop(const std::unique_ptr<data::GuideObject>& payload, const gx::Point2& at)
  {
    return drop(*payload, at);
  }
  wxDragResult drop(const data::format::StringDataObject& payload, const gx::Point2& at,
                    const std::size_t trim = 0)
  {
    std::vector<char> bytes(payload.GetDataSize() + 1);
    payload.GetDataHere(bytes.data());
    target().GetDataObject()->SetData(payload.GetFormat(), payload.GetDataSize() - trim,
                                      bytes.data());
    const wxDragResult result =
        target().receive(static_cast<wxCoord>(std::lround(at.x * PixelsPerMm)),
                         static_cast<wxCoord>(std::lround(at.y * PixelsPerMm)), wxDragCopy);
    gui_test::process_events();
    return result;
  }
  static std::unique_ptr<data::GlyphObject> glyph(const std::wstring& name)
  {
    auto object = std::make_unique<data::GlyphObject>();
    object->text = krb::fmt::Serialize::glyph(krb::rock::FillGlyph(name));
    return object;
  }
  static std::unique_ptr<data::GuideObject> guide(const std::wstring& kind)
  {
    auto object = std::make_unique<data::GuideObject>();
    object->text = kind;
    return object;
  }
  // The page point in the rock column at the depth, x mm right of its centre.
  gx::Point2 in_rock(const double depth, const double x = 0)
  {
    const gx::Rect& b = rock->bounds();
    return {b.x + b.w / 2 + x, rock->scaler().to_mm(depth)};
  }
  static std::vector<std::wstring> layer_names(const gx::floating::Range& range)
  {
    std::vector<std::wstring> names;
    if (const auto* payload = dynamic_cast<const krb::RockRange*>(range.data()))
      for (const krb::rock::Layer& layer : payload->layers()) names.push_back(layer.name());
    return names;
  }

  krb::Document* doc = nullptr;
  pane::center::DocumentPage* page = nullptr;
  krb::Header* header = nullptr;
  krb::BodyCurves* curves = nullptr;
  krb::BodyRock* rock = nullptr;
};

TEST_F(DropTest, AGlyphOnTheHeaderBecomesAHeaderGlyphAtTheDropPoint)
{
  const std::size_t blocks = header->count();
  EXPECT_EQ(drop(glyph(L"Sand"), {12.34, 5.67}), wxDragCopy);
  ASSERT_EQ(header->count(), blocks + 1);
  auto* added = dynamic_cast<krb::HeaderGlyph*>(&(*header)[blocks]);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->name(), L"Sand");
  EXPECT_NEAR(added->bounds().x, 12.34, 1e-9);
  EXPECT_NEAR(added->bounds().y, 5.67, 1e-9);
  EXPECT_EQ(action::undo_count(), 1u);
  EXPECT_EQ(action::undo_name(), L"Adding glyph");
  action::undo();
  gui_test::process_events();
  EXPECT_EQ(page->document()[0].count(), blocks) << "one step takes it away";
}

TEST_F(DropTest, AGlyphOnARockColumnBecomesALayerOfTheIntervalUnderTheDrop)
{
  // An interval 5 to 15 m with a rock payload.
  rock->ranges().insert(gx::Range{5, 15}, gx::Range::EMPTY, new krb::RockRange);
  EXPECT_EQ(drop(glyph(L"Sand"), in_rock(10, 3)), wxDragCopy);
  EXPECT_EQ(action::undo_name(), L"adding glyph");
  EXPECT_EQ(action::undo_count(), 1u);
  EXPECT_EQ(layer_names(*rock->ranges().first_range()), std::vector<std::wstring>{L"Sand"});

  // An empty column: one interval over its whole depth range, then the layer.
  rock->ranges().clear();
  EXPECT_EQ(drop(glyph(L"Sand"), in_rock(7)), wxDragCopy);
  gx::floating::Range* whole = rock->ranges().first_range();
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole, rock->ranges().last_range());
  EXPECT_DOUBLE_EQ(whole->min(), 0);
  EXPECT_DOUBLE_EQ(whole->max(), 20);
  EXPECT_EQ(layer_names(*whole), std::vector<std::wstring>{L"Sand"});

  // Above the first edge: an edge at the column's start depth, the layer in the new interval.
  rock->ranges().clear();
  rock->ranges().insert(gx::Range{10, 15}, gx::Range::EMPTY, new krb::RockRange);
  EXPECT_EQ(drop(glyph(L"Sand"), in_rock(2)), wxDragCopy);
  gx::floating::Range* above = rock->ranges().first_range();
  EXPECT_DOUBLE_EQ(above->min(), 0);
  EXPECT_DOUBLE_EQ(above->max(), 10);
  EXPECT_EQ(layer_names(*above), std::vector<std::wstring>{L"Sand"});
  EXPECT_TRUE(layer_names(*rock->ranges().last_range()).empty());
  EXPECT_EQ(action::undo_count(), 3u);
  EXPECT_TRUE(errors().empty());
}

TEST_F(DropTest, AGlyphOffTheHeaderAndEveryRockColumnChangesNothing)
{
  const gx::Rect& c = curves->bounds();
  EXPECT_EQ(drop(glyph(L"Sand"), {c.x + 5, c.y + 20}), wxDragCopy);
  const gx::Rect& d = doc->bounds();
  EXPECT_EQ(drop(glyph(L"Sand"), {d.x + d.w + 20, d.y + 20}), wxDragCopy);
  EXPECT_EQ(action::undo_count(), 0u);
  EXPECT_EQ(rock->ranges().first_edge(), nullptr);
}

TEST_F(DropTest, AGuideLandsOnTheSnappedDropPoint)
{
  struct Row {
    const wchar_t* kind;
    gx::Point2 at;
    double x, y;  // the guide's
  };
  const Row rows[] = {{L"H", {7.77, 12.26}, gx::NaN, 12.5},
                      {L"V", {7.77, 12.26}, 8.0, gx::NaN},
                      {L"C", {30.2, 40.9}, 30.0, 41.0}};
  for (const Row& row : rows) {
    EXPECT_EQ(drop(guide(row.kind), row.at), wxDragCopy);
    const gx::Guide& g = doc->guides().back();
    const std::string kind(row.kind, row.kind + 1);
    if (std::isnan(row.x))
      EXPECT_TRUE(std::isnan(g.x)) << kind;
    else
      EXPECT_DOUBLE_EQ(g.x, row.x) << kind;
    if (std::isnan(row.y))
      EXPECT_TRUE(std::isnan(g.y)) << kind;
    else
      EXPECT_DOUBLE_EQ(g.y, row.y) << kind;
    EXPECT_EQ(g.pen, gx::Pen(gx::Color::RED, -1, gx::Pen::Solid)) << kind;
    EXPECT_EQ(action::undo_name(), L"adding guide") << kind;
  }
  EXPECT_EQ(doc->guides().size(), 3u);
  EXPECT_EQ(action::undo_count(), 3u);
}

TEST_F(DropTest, PayloadsThatAreNoGlyphOfTheDocumentOrNoGuideAreRefused)
{
  data::GlyphObject foreign;
  foreign.text = L"\x01\x02 not the program's";
  struct Row {
    const char* what;
    const data::format::StringDataObject& payload;
    std::size_t trim;
  };
  const auto sand = glyph(L"Sand");
  const auto granite = glyph(L"Granite");
  const auto other = guide(L"X");
  const auto empty = guide(L"");
  const Row rows[] = {{"an odd byte count", *sand, 1},
                      {"a name the catalogue lacks", *granite, 0},
                      {"another program's bytes", foreign, 0},
                      {"a guide of no kind", *other, 0},
                      {"an empty guide", *empty, 0}};
  const std::size_t blocks = header->count();
  for (const Row& row : rows) {
    EXPECT_EQ(drop(row.payload, {5, 5}, row.trim), wxDragNone) << row.what;
    EXPECT_EQ(header->count(), blocks) << row.what;
    EXPECT_TRUE(doc->guides().empty()) << row.what;
    EXPECT_EQ(action::undo_count(), 0u) << row.what;
  }
  // Plain text is no format of the target: the toolkit refuses it while dragging.
  EXPECT_FALSE(
      target().GetDataObject()->IsSupported(wxDataFormat(wxDF_UNICODETEXT), wxDataObject::Set));
  EXPECT_TRUE(
      target().GetDataObject()->IsSupported(data::GlyphObject().GetFormat(), wxDataObject::Set));
}

TEST_F(DropTest, AGlyphNoIntervalCanHoldIsShownAsAnErrorAfterTheDrop)
{
  // The interval 0 to 20 shows its top 3 m lower, so nothing is shown at 1 m.
  rock->ranges().insert(gx::Range{0, 20}, gx::Range::EMPTY, new krb::RockRange);
  rock->ranges().first_edge()->set_delta(3, false);
  EXPECT_EQ(drop(glyph(L"Sand"), in_rock(1)), wxDragNone);
  EXPECT_EQ(errors(), std::vector<wxString>{"You dropped glyph outside of borders"});
  EXPECT_EQ(action::undo_count(), 0u);
}

// Files from the file manager, handed over as GTK hands them: the drag goes to the deepest
// window under the pointer whose drop target takes a URI list (GTK passes a drag on to the
// parent of a window that takes none of its formats), whose data object then receives the
// list and whose target acts on it.
class FileDropTest : public gui_test::DocumentFrameTest {
 protected:
  void SetUp() override
  {
    DocumentFrameTest::SetUp();
    dir = testing_support::scratch_dir("drops");
    frame->SetSize(0, 0, 1000, 700);
    frame->Raise();
    add_page(gui_test::sample_sheet());
    ASSERT_TRUE(gui_test::wait_until([&] { return canvas().IsShownOnScreen(); }));
    gui_test::process_events();
  }
  std::wstring document(const std::string& name)
  {
    const std::wstring path = (dir / name).wstring();
    gui_test::sample_sheet()->save_krx(path);
    return path;
  }
  editor::Canvas& canvas() { return *frame->center->current_page()->editor().canvas; }
  static wxPoint centre_of(const wxWindow& window)
  {
    const wxRect r = window.GetScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // The strip holding the tab of page, and the tab's index in it.
  std::pair<wxAuiTabCtrl*, int> tab_of(wxWindow* page)
  {
    for (wxWindow* child : frame->center->GetChildren())
      if (auto* strip = dynamic_cast<wxAuiTabCtrl*>(child))
        if (const int at = strip->GetIdxFromWindow(page); at != wxNOT_FOUND) return {strip, at};
    return {nullptr, wxNOT_FOUND};
  }
  wxPoint tab_point(wxWindow* page)
  {
    const auto [strip, at] = tab_of(page);
    if (!strip) return {};
    const wxRect& tab = strip->GetPage(std::size_t(at)).rect;
    return strip->ClientToScreen(wxPoint(tab.x + tab.width / 2, tab.y + tab.height / 2));
  }
  // The drop of paths at the screen point; the drop target's answer.
  wxDragResult drop(const wxPoint& screen, const std::vector<std::wstring>& paths)
  {
    wxWindow* window = wxFindWindowAtPoint(screen);
    wxDropTarget* target = nullptr;
    for (; window && !target; window = target ? window : window->GetParent()) {
      wxDropTarget* candidate = window->GetDropTarget();
      if (candidate && candidate->GetDataObject() &&
          candidate->GetDataObject()->IsSupported(wxDataFormat(wxDF_FILENAME), wxDataObject::Set))
        target = candidate;
    }
    if (!target) {
      ADD_FAILURE() << "no window there takes files";
      return wxDragNone;
    }
    std::string uris;
    for (const std::wstring& path : paths) {
      gchar* uri = g_filename_to_uri(io::Path::to_native(path).c_str(), nullptr, nullptr);
      uris += std::string(uri) + "\r\n";
      g_free(uri);
    }
    // As the selection data arrives: NUL-terminated.
    target->GetDataObject()->SetData(wxDataFormat(wxDF_FILENAME), uris.size() + 1, uris.c_str());
    const wxPoint at = window->ScreenToClient(screen);
    wxDragResult result = wxDragNone;
    if (auto* own = dynamic_cast<editor::block::DropTarget*>(target))
      result = own->receive(at.x, at.y, wxDragCopy);
    else if (auto* files = dynamic_cast<pane::center::FileDropTarget*>(target))
      result = files->receive(wxDragCopy);
    gui_test::process_events();
    return result;
  }
  std::wstring current() { return action::current_document()->name(); }

  std::filesystem::path dir;
};

TEST_F(FileDropTest, AKrxDroppedOnATabTheCanvasOrTheStartPageOpensOnce)
{
  pane::center::Pane& notebook = *frame->center;
  const std::wstring a = document("a.krx"), b = document("b well.krx"), c = document("c.krx");
  const std::size_t pages = notebook.GetPageCount();

  // On the tab of the page shown.
  ASSERT_TRUE(gui_test::wait_until([&] {
    const auto [strip, at] = tab_of(notebook.current_page());
    return strip && strip->GetPage(std::size_t(at)).rect.width > 0;
  }));
  EXPECT_EQ(drop(tab_point(notebook.current_page()), {a}), wxDragCopy);
  EXPECT_EQ(notebook.GetPageCount(), pages + 1);
  EXPECT_EQ(current(), a);

  // On the canvas of a page: the canvas's own target takes files too.
  ASSERT_TRUE(gui_test::wait_until([&] { return canvas().IsShownOnScreen(); }));
  EXPECT_EQ(drop(centre_of(canvas()), {b}), wxDragCopy);
  EXPECT_EQ(notebook.GetPageCount(), pages + 2);
  EXPECT_EQ(current(), b);

  // A file shown already: its page is selected, nothing opens a second time.
  EXPECT_EQ(drop(centre_of(canvas()), {a}), wxDragCopy);
  EXPECT_EQ(notebook.GetPageCount(), pages + 2);
  EXPECT_EQ(current(), a);

  // On the start page, whose window takes no drops of its own: the notebook takes it.
  notebook.SetSelection(0);
  pane::center::WelcomePage& start = *notebook.find_welcome_page();
  ASSERT_TRUE(gui_test::wait_until([&] { return start.html_window->IsShownOnScreen(); }));
  EXPECT_EQ(drop(centre_of(*start.html_window), {c}), wxDragCopy);
  EXPECT_EQ(notebook.GetPageCount(), pages + 3);
  EXPECT_EQ(current(), c);
  EXPECT_TRUE(errors().empty());
}

TEST_F(FileDropTest, AFileTheOpenCommandRefusesGetsItsUsualError)
{
  // Not a sheet, nor a table that Import reads.
  const std::wstring notes = (dir / "notes.pdf").wstring();
  std::ofstream(io::Path::to_native(notes)) << "not a sheet";
  const std::size_t pages = frame->center->GetPageCount();
  // On the tab strip past its last tab.
  const auto [strip, at] = tab_of(frame->center->current_page());
  ASSERT_NE(strip, nullptr);
  const wxRect& last = strip->GetPage(strip->GetPageCount() - 1).rect;
  const wxPoint empty = strip->ClientToScreen(
      wxPoint((last.GetRight() + strip->GetClientSize().x) / 2, last.y + last.height / 2));
  EXPECT_EQ(drop(empty, {notes}), wxDragCopy);
  EXPECT_EQ(drop(centre_of(canvas()), {notes}), wxDragCopy);
  EXPECT_EQ(frame->center->GetPageCount(), pages);
  EXPECT_FALSE(guarded([&] { action::open_document(notes); }));
  const std::vector<wxString> shown = errors();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], shown[2]);
  EXPECT_EQ(shown[1], shown[2]);
}

}  // namespace

namespace {

std::wstring sample_well()
{
  return (paths().examples_dir + wxS("/Sample well.krx")).ToStdWstring();
}

// The screen point on the tab strip past the last tab, where the dialogs centred on the frame
// leave it free.
wxPoint beside_tabs(pane::center::Pane& notebook)
{
  for (wxWindow* child : notebook.GetChildren())
    if (auto* strip = dynamic_cast<wxAuiTabCtrl*>(child)) {
      gui_test::wait_until(
          [&] { return !strip->GetPage(strip->GetPageCount() - 1).rect.IsEmpty(); });
      const wxRect& last = strip->GetPage(strip->GetPageCount() - 1).rect;
      return strip->ClientToScreen(
          wxPoint((last.GetRight() + strip->GetClientSize().x) / 2, last.y + last.height / 2));
    }
  return {};
}

// The row of the document parameter's name in the dialog's grid; -1 when none.
int row_of(const wxGrid& grid, const wxString& name)
{
  for (int r = 0; r < grid.GetNumberRows(); ++r)
    if (grid.GetCellValue(r, 0) == name) return r;
  return -1;
}

}  // namespace

// A document dropped while a dialog is open waits for it to close: what the dialog changes
// goes to the document it was opened for, with its mark and undo step, and Exit asks about
// it; the dropped one opens after the dialog, unchanged.
TEST_F(FileDropTest, AKrxDroppedWhileADialogIsOpenOpensAfterIt)
{
  pane::center::Pane& notebook = *frame->center;
  action::open_document(sample_well());
  pane::center::DocumentPage* well = notebook.current_page();
  const krb::KeyValues values = well->document().values();
  ASSERT_FALSE(values.pairs().empty());
  const std::wstring name = values.pairs().front().first;
  const std::wstring dropped = document("dropped.krx");
  const std::size_t pages = notebook.GetPageCount();

  ui.answer([&](wxDialog& shown) {
    auto& dlg = dynamic_cast<dialog::document::ValuesDlg&>(shown);
    return document_dialog_test::shown(dlg, [&] {
      EXPECT_EQ(gui_test::drag_uris(gui_test::file_uris({dropped}), beside_tabs(notebook)),
                gui_test::Dragged::dropped);
      gui_test::process_events();
      EXPECT_EQ(notebook.GetPageCount(), pages) << "opened under the dialog";
      EXPECT_EQ(notebook.current_page(), well);
      gui_test::screenshot(*frame, "drop_under_document_parameters");
      const int row = row_of(*dlg.grid(), name);
      ASSERT_NE(row, -1);
      dlg.grid()->SetCellValue(row, 1, wxS("Renamed well"));
    });
  });
  menu(ID_EDIT_PARAMETERS);
  ASSERT_EQ(ui.unanswered(), 0u);
  EXPECT_EQ(well->document().values().get_value(name), L"Renamed well");
  EXPECT_TRUE(well->history().modified());
  EXPECT_EQ(well->history().undo_name(), L"changing values");

  ASSERT_TRUE(gui_test::wait_until([&] { return notebook.GetPageCount() == pages + 1; }));
  EXPECT_EQ(current(), dropped);
  EXPECT_FALSE(notebook.current_page()->history().modified());
  EXPECT_EQ(notebook.current_page()->history().undo_count(), 0u);
  gui_test::process_events();
  EXPECT_EQ(notebook.GetPageText(notebook.GetPageIndex(well)), wxS("Sample well.krx *"));

  // Exit asks about the changed document (cancelled here: the frame stays).
  ui.answer(wxCANCEL);
  EXPECT_FALSE(frame->Close());
  ASSERT_FALSE(ui.shown().empty());
  EXPECT_EQ(ui.shown().back().caption, wxS("Closing file"));
  EXPECT_TRUE(ui.shown().back().message.Contains(wxS("Sample well.krx")));
  EXPECT_TRUE(errors().empty());
}

// A document dropped while Exit asks about a changed one waits for the answer: it opens when
// the program stays, and not at all when it closes.
TEST_F(FileDropTest, AKrxDroppedDuringTheClosingQuestionOpensOnlyIfTheProgramStays)
{
  pane::center::Pane& notebook = *frame->center;
  action::open_document(sample_well());
  pane::center::DocumentPage* well = notebook.current_page();
  {
    const action::Change change(_("changing values"));
    well->document().values().set_value(L"Well", L"Changed");
  }
  gui_test::process_events();
  const std::wstring dropped = document("dropped at exit.krx");
  const auto drop_while_asked = [&] {
    EXPECT_EQ(gui_test::drag_uris(gui_test::file_uris({dropped}), beside_tabs(notebook)),
              gui_test::Dragged::dropped);
    gui_test::process_events();
    EXPECT_EQ(notebook.find_page(dropped), nullptr) << "opened in the middle of closing";
  };

  // Cancel: the program stays, and the document opens.
  ui.answer(wxCANCEL, drop_while_asked);
  EXPECT_FALSE(frame->Close());
  ASSERT_TRUE(gui_test::wait_until([&] { return notebook.find_page(dropped) != nullptr; }));

  // No: the program closes, and nothing opens.
  notebook.SetSelection(notebook.GetPageIndex(well));
  gui_test::process_events();
  const std::wstring late = document("dropped late.krx");
  ui.answer(wxNO, [&] {
    EXPECT_EQ(gui_test::drag_uris(gui_test::file_uris({late}), beside_tabs(notebook)),
              gui_test::Dragged::dropped);
    gui_test::process_events();
  });
  const wxWeakRef<MainForm> closing(frame);
  EXPECT_TRUE(frame->Close());
  ASSERT_TRUE(gui_test::wait_until([&] { return !closing; }));
  frame = nullptr;
  main_form = nullptr;
  gui_test::process_events();
  const auto& recent = krb::options().recent_files.files;
  EXPECT_EQ(std::find(recent.begin(), recent.end(), late), recent.end()) << "it was read";
  EXPECT_TRUE(errors().empty());
}

// Dropped data files and addresses elsewhere are named in one message, an address as a person
// reads it where its escapes decode to text; the documents among them open.
TEST_F(FileDropTest, DataFilesAndFilesElsewhereAreNamedAndNotOpened)
{
  pane::center::Pane& notebook = *frame->center;
  const std::wstring las = (dir / "well.las").wstring();
  std::ofstream(io::Path::to_native(las)) << "~V\n";
  const std::wstring table = (dir / "tops.xlsx").wstring();
  std::ofstream(io::Path::to_native(table)) << "x";
  const std::wstring sheet = document("sheet.krx");
  std::vector<std::string> uris = gui_test::file_uris({las, table, sheet});
  uris.push_back("sftp://host.example/home/user/far%20well%20%C3%A9.krx");
  uris.push_back("sftp://host.example/bad%FF%0A.krx");
  const std::size_t pages = notebook.GetPageCount();
  ui.answer(wxOK);
  EXPECT_EQ(gui_test::drag_uris(uris, beside_tabs(notebook)), gui_test::Dragged::dropped);
  ASSERT_TRUE(gui_test::wait_until([&] { return ui.unanswered() == 0; }));
  gui_test::process_events();
  EXPECT_EQ(notebook.GetPageCount(), pages + 1);
  EXPECT_EQ(current(), sheet);
  const auto& box = ui.shown().front();
  EXPECT_EQ(box.kind, "message");
  EXPECT_EQ(box.caption, wxS("Files not opened"));
  EXPECT_EQ(box.message,
            wxString("LAS files and tables are read into a track, with Import in the track's "
                     "menu:\n'") +
                las + "'\n'" + table +
                "'\n\nOnly files on this computer can be opened; these are elsewhere:\n" +
                wxString::FromUTF8("'sftp://host.example/home/user/far well \xC3\xA9.krx'\n"
                                   "'sftp://host.example/bad%FF%0A.krx'"));
  EXPECT_TRUE(errors().empty());
}
