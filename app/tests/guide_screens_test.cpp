// The pictures of the user's guide, taken of the real windows as a user meets them: the start
// page, the example sheets, the side panes, and each dialog that has a page of its own in the
// help, opened by its command and filled as in the guide's story. Each test also checks what
// its pictures are to show, so that a picture never shows a window that went wrong.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <testing/testdata.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/html/htmlwin.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <gx/print/printer.h>
#include <io/file.h>
#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_table.h>
#include <krb/block/body_text.h>
#include <krb/block/collect_blocks.h>
#include <krb/block/header.h>
#include <krb/document/document.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>

#include "action/block.h"
#include "action/curves.h"
#include "action/document.h"
#include "action/glyph.h"
#include "action/las.h"
#include "action/structure.h"
#include "action/table.h"
#include "action/values.h"
#include "app_paths.h"
#include "dialog/block/column_color_dlg.h"
#include "dialog/block/las_import_dlg.h"
#include "dialog/block/table_struct_dlg.h"
#include "dialog/document/add_block_dlg.h"
#include "dialog/document/split_dlg.h"
#include "dialog/document/structure_dlg.h"
#include "dialog/document/values_dlg.h"
#include "dialog/iface/glyph_editor.h"
#include "dialog/install.h"
#include "dialog/provider.h"
#include "dialog/rock/emf_dialog.h"
#include "dialog/rock/fill_dialog.h"
#include "dialog/rock/hatch_dialog.h"
#include "dialog/rock/image_dialog.h"
#include "dialog/table/export_dlg.h"
#include "dialog/table/import_dlg.h"
#include "editor/block/body/rock/import_panel.h"
#include "editor/block/body/text/import_panel.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"
#include "frame_fixture.h"
#include "import_steps.h"
#include "pane/center/welcome_page.h"
#include "pane/doc_pane.h"
#include "pane/print_pane.h"
#include "pane/rock_pane.h"
#include "panel_fixture.h"

using editor::block::body::rock::BodyRockPanel;
using editor::block::body::text::BodyTextPanel;

namespace fs = std::filesystem;

namespace {

// A main frame of the guide's size on a new user's home, with the program's dialogs.
class GuideScreens : public gui_test::FrameTest {
 protected:
  void SetUp() override
  {
    FrameTest::SetUp();
    take_a_users_home();
    dialog::install_dialogs();
    // The file printer stands for the desktop's printers, which a test screen has none of.
    gx::print::set_output_folder(testing_support::scratch_dir("printer").wstring());
    open_frame();
    frame->SetSize(0, 0, 1200, 760);
    frame->Raise();
    gui_test::process_events();
  }
  void TearDown() override
  {
    FrameTest::TearDown();
    gx::print::set_output_folder(L"");
    if (m_home_lock >= 0) {
      std::error_code ignored;
      fs::remove_all(UsersHome, ignored);
      ::close(m_home_lock);  // releases the lock
    }
  }
  // The user of the pictures has a Documents folder in the home. The start page names the
  // examples' folder, so the test that pictures it uses a home of a user's kind,
  // /tmp/geologist, instead of a folder of the build: the tests of every build tree on the
  // machine share that one a test at a time, holding a lock while they run. The pictures of
  // the other tests name no folder of the home; they take their own, and never wait.
  void take_a_users_home()
  {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    if (test == "StartPageAndTheExampleSheets") take_the_shared_home();
    const fs::path home(std::getenv("HOME"));
    std::error_code failed;
    fs::create_directories(home / "Documents", failed);
    if (failed) return;
    const fs::path config(std::getenv("XDG_CONFIG_HOME"));
    fs::create_directories(config);
    std::ofstream(config / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n";
  }
  void take_the_shared_home()
  {
    m_home_lock = ::open("/tmp/kerrin-guide.lock", O_CREAT | O_RDWR, 0600);
    if (m_home_lock < 0 || ::flock(m_home_lock, LOCK_EX) != 0) return;
    std::error_code failed;
    fs::remove_all(UsersHome, failed);
    fs::create_directories(UsersHome, failed);
    if (!failed) m_home.emplace("HOME", UsersHome.string());
  }
  static std::wstring example(const char* name)
  {
    return (paths().examples_dir + wxS("/") + wxString::FromUTF8(name)).ToStdWstring();
  }
  pane::center::WelcomePage& start_page()
  {
    gui_test::wait_until([this] { return frame->center->find_welcome_page() != nullptr; });
    return *frame->center->find_welcome_page();
  }
  // The current page's canvas drawn, then the frame's picture.
  void shoot_frame(const std::string& name)
  {
    if (pane::center::DocumentPage* page = frame->center->current_page()) {
      editor::Canvas& canvas = *page->editor().canvas;
      gui_test::wait_until([&] { return canvas.buffer_valid(); });
      gui_test::process_events();
      gui_test::wait_until([&] { return canvas.buffer_valid(); });
    }
    gui_test::process_events();
    gui_test::guide_shot(*frame, name);
  }
  // Lets act fill the modal dialog the scripted service gets, shows it, takes its picture and
  // ends it with the code act returns. The dialog is filled before it shows: the toolkit
  // paints a shown window on its own clock, so a change made after the first painting might
  // not be on the screen yet when the picture is taken.
  template <class D>
  void shoot_dialog(const std::string& name, std::function<int(D&)> act)
  {
    ui.answer([name, act](wxDialog& shown) {
      auto* dialog = dynamic_cast<D*>(&shown);
      if (!dialog) {
        ADD_FAILURE() << "another dialog: " << shown.GetTitle();
        return static_cast<int>(wxID_CANCEL);
      }
      const int code = act(*dialog);
      gui_test::process_events();
      dialog->Show();
      gui_test::wait_until([&] { return gtk_widget_get_mapped(dialog->GetHandle()); }, 2000);
      gui_test::process_events();
      gui_test::guide_shot(*dialog, name);
      dialog->Hide();
      return code;
    });
  }
  template <class Block>
  Block& track()
  {
    return *krb::collect_blocks<Block>(*frame->current_document()).at(0);
  }

 private:
  inline static const fs::path UsersHome = "/tmp/geologist";
  int m_home_lock = -1;
  std::optional<gui_test::ScopedEnv> m_home;
};

TEST_F(GuideScreens, StartPageAndTheExampleSheets)
{
  // "Create" lists the examples to base a new sheet on.
  frame->menu_bar->file_menu->SendEvent(wxID_NEW);
  gui_test::process_events();
  ASSERT_FALSE(start_page().open_view);
  EXPECT_NE(start_page().html_window->ToText().Find(wxS("Empty sheet.krx")), wxNOT_FOUND);
  shoot_frame("start_create");

  // A sheet based on the empty example, in Structure mode, with the Structure pane.
  action::create_document_from(example("Empty sheet.krx"));
  ASSERT_NE(frame->current_document(), nullptr);
  EXPECT_EQ(track<krb::Body>().depth().max, 100);
  frame->current_page()->editor().set_mode(editor::block::DocumentEditor::StructMode);
  frame->show_pane(frame->doc_pane.host(), true);
  frame->update_panes();
  shoot_frame("empty_sheet");

  // The finished example, opened.
  frame->show_pane(frame->doc_pane.host(), false);
  action::open_document(example("Sample well.krx"));
  EXPECT_EQ(track<krb::BodyCurves>().curves().size(), 3u);
  shoot_frame("sample_well");
  EXPECT_TRUE(errors().empty());
}

TEST_F(GuideScreens, SidePanesAndDocumentDialogs)
{
  action::open_document(example("Sample well.krx"));
  krb::Document& doc = *frame->current_document();

  frame->show_pane(frame->rock_pane.host(), true);
  frame->update_panes();
  shoot_frame("rock_pane");
  frame->show_pane(frame->rock_pane.host(), false);

  frame->show_pane(frame->print_pane.host(), true);
  frame->update_panes();
  EXPECT_GT(frame->print_pane.pane().printer_choice->GetCount(), 0u);
  shoot_frame("print_pane");
  frame->show_pane(frame->print_pane.host(), false);
  frame->update_panes();

  shoot_dialog<dialog::document::SplitDlg>("split_pages", [](dialog::document::SplitDlg& d) {
    EXPECT_EQ(d.GetTitle(), "Split to pages");
    return static_cast<int>(wxID_CANCEL);
  });
  frame->menu_bar->file_menu->SendEvent(ID_SPLIT_DOCUMENT);

  shoot_dialog<dialog::document::StructureDlg>(
      "document_structure", [](dialog::document::StructureDlg& d) {
        // The body's facts: its depths and scale.
        wxTreeCtrl& tree = *d.tree();
        wxTreeItemIdValue cookie;
        const wxTreeItemId root = tree.GetRootItem();
        wxTreeItemId body = tree.GetFirstChild(root, cookie);
        while (body.IsOk() && tree.GetItemText(body) != wxS("Body"))
          body = tree.GetNextChild(root, cookie);
        EXPECT_TRUE(body.IsOk());
        if (body.IsOk()) tree.SelectItem(body);
        gui_test::process_events();
        EXPECT_NE(d.info_ctrl()->GetValue().Find(wxS("1195")), wxNOT_FOUND);
        return static_cast<int>(wxID_CANCEL);
      });
  frame->menu_bar->view_menu->SendEvent(ID_SHOW_STRUCTURE);

  shoot_dialog<dialog::document::AddBlockDlg>(
      "add_block", [](dialog::document::AddBlockDlg&) { return static_cast<int>(wxID_CANCEL); });
  action::add_block(doc);

  shoot_dialog<dialog::document::ValuesDlg>("document_parameters",
                                            [](dialog::document::ValuesDlg& d) {
                                              EXPECT_GT(d.grid()->GetNumberRows(), 3);
                                              return static_cast<int>(wxID_CANCEL);
                                            });
  frame->menu_bar->edit_menu->SendEvent(ID_EDIT_PARAMETERS);
  EXPECT_EQ(ui.unanswered(), 0u);
  EXPECT_TRUE(errors().empty());
}

TEST_F(GuideScreens, LasImportWithTheDefaultPresets)
{
  action::create_document_from(example("Empty sheet.krx"));
  const std::wstring las = example("Sample well.las");
  shoot_dialog<dialog::block::LasImportDlg>("las_import", [](dialog::block::LasImportDlg& d) {
    EXPECT_EQ(d.GetTitle(), "Import LAS file");
    return static_cast<int>(wxID_OK);
  });
  // The log lies below the sheet's depths: the reader has it shown.
  ui.answer(wxYES);
  action::import_las(track<krb::BodyCurves>(), las);
  krb::BodyCurves& curves = track<krb::BodyCurves>();
  ASSERT_EQ(curves.curves().size(), 9u);
  // The guide's reader keeps the gamma ray, SP and caliper in this track, removing the others
  // as the curve's menu does.
  for (std::size_t i = curves.curves().size(); i-- > 0;) {
    const std::wstring name = curves.curves()[i].name();
    if (name != L"GR" && name != L"SP" && name != L"CALI")
      action::remove_curve(curves, curves.curves()[i]);
  }
  EXPECT_EQ(curves.curves().size(), 3u);
  frame->current_document()->update();
  frame->current_page()->editor().canvas->invalidate();
  shoot_frame("las_imported");
  EXPECT_TRUE(errors().empty());
}

TEST_F(GuideScreens, TableImportsIntoTheEmptySheet)
{
  action::create_document_from(example("Empty sheet.krx"));
  krb::Document& doc = *frame->current_document();
  const fs::path dir = testing_support::scratch_dir("tables");
  const auto write = [&dir](const std::string& name, const std::string& text) {
    const fs::path path = dir / name;
    io::File::write(path.wstring(), text.data(), text.size());
    return path.wstring();
  };
  using dialog::table::ImportDlg;
  // Each import: the file's rows split at ";", the picture, then Import.
  const auto import = [&](const std::string& shot, const std::function<void(ImportDlg&)>& act) {
    shoot_dialog<ImportDlg>(shot, [act](ImportDlg& dlg) {
      import_test::choose_semicolon(dlg);
      act(dlg);
      gui_test::process_events();
      EXPECT_TRUE(dlg.import_button()->IsEnabled());
      return static_cast<int>(dlg.import_button()->IsEnabled() ? wxID_OK : wxID_CANCEL);
    });
  };

  // Beds by their rock codes.
  import("import_rock", [](ImportDlg& dlg) {
    auto& panel = dynamic_cast<BodyRockPanel&>(*dlg.block_window());
  panel_test::choose(*panel.load_ctrl(), 1);
});
action::import_table_file(track<krb::BodyRock>(),
                          write("beds.csv",
                                "From;To;Rock\n0;18.5;SH\n18.5;31;SS\n31;33.4;C\n33.4;52;SH\n"
                                "52;71.5;LS\n71.5;100;SS\n"));
EXPECT_EQ(track<krb::BodyRock>().levels().count(), 4u) << "shale, sandstone, coal, limestone";

// Descriptions of the same beds.
  import("import_text", [](ImportDlg& dlg) {
    auto& panel = dynamic_cast<BodyTextPanel&>(*dlg.block_window());
  panel_test::choose(*panel.load_ctrl(), 1);
  }  // namespace
);
action::import_table_file(
    track<krb::BodyText>(),
    write("descriptions.csv",
          "From;To;Description\n0;18.5;Shale, grey\n18.5;31;Sandstone, fine-grained\n"
          "31;33.4;Coal\n33.4;52;Shale, silty\n52;71.5;Limestone, tight\n"
          "71.5;100;Sandstone, water-bearing\n"));

// Samples in the table track.
import("import_table", [](ImportDlg&){});
action::import_table_file(track<krb::BodyTable>(), write("samples.csv",
                                                         "From;To;Sample\n20;21;S-1\n45;46;S-2\n"
                                                         "60;61.5;S-3\n88;89;S-4\n"));

// A table of the header.
auto& facts = static_cast<krb::HeaderTable&>(
    track<krb::Header>().append(std::make_unique<krb::HeaderTable>()));
facts.widths() = krb::Sizes({20, 24}, 12);
facts.set_bounds({110, 12, 44, 15});
doc.update();
import("import_header_table", [](ImportDlg&){});
action::import_table_file(facts, write("well.csv",
                                       "Well;Tarvel-9\nField;Tarvel\n"
                                       "Spud date;2024-03-02\n"));
EXPECT_EQ(facts.table().row_count(), 3u);

// The document's parameters.
ui.answer_paths({write("parameters.csv", "WELL;Tarvel-9\nFIELD;Tarvel\n")});
import("import_values", [](ImportDlg&){});
action::import_values(doc);
EXPECT_EQ(doc.values().get_value(L"WELL"), L"Tarvel-9");

shoot_frame("tables_imported");
EXPECT_EQ(ui.unanswered(), 0u);
EXPECT_TRUE(errors().empty());
}

TEST_F(GuideScreens, DialogsOfTheSampleSheet)
{
  action::open_document(example("Sample well.krx"));
  krb::Document& doc = *frame->current_document();
  const auto tracks = krb::collect_blocks<krb::BodyCurves>(doc);
  ASSERT_EQ(tracks.size(), 3u);

  // The tables of the resistivity track: its curves' values, and the statistics of its
  // oil-bearing interval.
  shoot_dialog<dialog::table::ExportDlg>("export_table", [](dialog::table::ExportDlg& d) {
    EXPECT_GT(d.list()->GetCount(), 1u);
    panel_test::choose(*d.list(), 0);
    return static_cast<int>(wxID_CANCEL);
  });
  action::copy_curves_data(*tracks[1]);

  // The formations table: its structure and the colours of its name column.
  krb::BodyTable& formations = track<krb::BodyTable>();
  shoot_dialog<dialog::block::BodyTableStructDlg>(
      "table_options", [](dialog::block::BodyTableStructDlg&) { return wxID_CANCEL; });
  action::edit_table_struct(formations);
  shoot_dialog<dialog::block::ColumnColorDlg>(
      "table_color", [](dialog::block::ColumnColorDlg&) { return wxID_CANCEL; });
  action::edit_column_colors(formations, 2);

  // The glyph editors, one of each kind; the metafile glyph comes from a picture file
  // (app/tests/fixtures/gypsum.emf, made by make_gypsum_emf.cpp beside it).
  krb::rock::Rock& rock = doc.rock();
  const auto bytes = testing_support::read_file<std::vector<unsigned char>>(
      testing_support::source_dir() / "app/tests/fixtures/gypsum.emf");
  auto emf = std::make_unique<krb::rock::EmfGlyph>(L"Gypsum", bytes.data(), bytes.size());
  emf->set_style(krb::rock::ImageGlyph::Style::chess2);
  emf->set_code(L"GYP");
  action::add_glyph(std::move(emf), rock.find_group(L"Other"), nullptr);
  const auto edit = [](krb::rock::Glyph& glyph) {
    return dialog::Provider<dialog::GlyphEditor>::make(nullptr, _("Glyph"))->edit(glyph);
  };
  shoot_dialog<dialog::rock::FillDialog>("glyph_fill",
                                         [](dialog::rock::FillDialog&) { return wxID_CANCEL; });
  edit(*rock.find_glyph(L"Sandstone"));
  shoot_dialog<dialog::rock::HatchDialog>("glyph_hatch",
                                          [](dialog::rock::HatchDialog&) { return wxID_CANCEL; });
  edit(*rock.find_glyph(L"Limestone"));
  shoot_dialog<dialog::rock::ImageDialog>("glyph_image",
                                          [](dialog::rock::ImageDialog&) { return wxID_CANCEL; });
  edit(*rock.find_glyph(L"Sand grains"));
  shoot_dialog<dialog::rock::EmfDialog>("glyph_emf",
                                        [](dialog::rock::EmfDialog&) { return wxID_CANCEL; });
  edit(*rock.find_glyph(L"Gypsum"));
  EXPECT_EQ(ui.unanswered(), 0u);
  EXPECT_TRUE(errors().empty());
}

}  // namespace
