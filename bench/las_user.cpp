// The LAS import as a user does it, as whole processes beside numpy.loadtxt + matplotlib
// (bench/las_user_matplotlib.py), one after the other in each iteration:
//   scripts/on-xvfb.sh build/bench/bench_las_user
// A LAS 2.0 file of 20 curves (the depth and 19) x 100,000 rows, CP866 header (made on the first
// run by bench/make_las_import.py under the build folder, never committed). The program's job:
// the main frame shown at 1920 x 1200, then the command: the "Empty sheet" example opened as a
// new document, the file imported into its curves track (the import dialog confirmed with the
// OEM code page, "Show the data?" answered Yes), the sheet laid out and drawn on the canvas.
// job_ms runs from the command to the drawn sheet; wall_ms is the process from start to end,
// MB its peak resident memory. The peer reads the same data and draws the 19 curves as PNG.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <krb/block/body_curves.h>
#include <krb/block/collect_blocks.h>
#include <krb/document/document.h>

#include "action/current.h"
#include "action/document.h"
#include "action/las.h"
#include "app_bench.h"
#include "dialog/provider.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"
#include "las_import_file.h"
#include "main_form.h"
#include "main_frame.h"
#include "pane/center/document_page.h"
#include "pane/center/pane.h"
#include "ui_service.h"
#include "whole_process.h"

namespace {

const std::filesystem::path BenchData = std::filesystem::path(KERRIN_BINARY_DIR) / "bench-data";
const std::filesystem::path DataFile = BenchData / "las-user-100k.las";
const std::filesystem::path EmptySheet =
    std::filesystem::path(KERRIN_BINARY_DIR) / "app" / "examples" / "Empty sheet.krx";

// Answers "Yes" to the question whether to show the data.
class YesToAll : public UiService {
 public:
  void show_error(const wxString&) override { failed = true; }
  int message_box(const wxString&, const wxString&, long style, wxWindow*) override
  {
    return style & wxYES_NO ? wxYES : wxOK;
  }
  int show_modal(wxDialog&) override { return wxID_CANCEL; }
  int choose_files(wxFileDialog&, std::vector<std::wstring>&) override { return wxID_CANCEL; }
  wxDragResult drag(wxDataObject&, wxWindow*, int) override { return wxDragCancel; }
  void popup_menu(wxMenu&, wxWindow&, const wxPoint&) override {}
  bool failed = false;
};

std::map<std::string, double> import_job(const std::vector<std::string>& args)
{
  int argc = 1;
  char name[] = "bench_las_user";
  char* argv[] = {name, nullptr};
  wxInitializer wx(argc, argv);
  if (!wx.IsOk() || !wxTheApp->CallOnInit()) std::exit(1);
  wxInitAllImageHandlers();
  krb::options() = krb::Options();
  YesToAll answers;
  set_ui_service(&answers);
  dialog::ScopedProvider<dialog::LasImport> confirm(
      [](wxWindow*) { return std::make_unique<bench_las::OemReplace>(); });
  // The frame as the program shows it at start: its start page is the first tab.
  MainForm& form = app_bench::frame();
  form.SetClientSize(wxSize(1920, 1200));
  form.center->update_title();
  app_bench::handle_pending_events();

  const auto start = std::chrono::steady_clock::now();
  action::create_document_from(EmptySheet.wstring());
  krb::Document* document = action::current_document();
  if (!document) std::exit(1);
  const auto tracks = krb::collect_blocks<krb::BodyCurves>(*document);
  if (tracks.empty()) std::exit(1);
  action::import_las(*tracks[0], std::filesystem::path(args.at(0)).wstring());
  app_bench::handle_pending_events();
  editor::Canvas& canvas = *form.center->current_page()->editor().canvas;
  canvas.Refresh(false);
  canvas.Update();
  while (!canvas.buffer_valid()) wxTheApp->Yield();
  const double ms = whole_process::ms_since(start);
  if (answers.failed) std::exit(1);
  return {{"job_ms", ms}, {"curves", double(tracks[0]->curves().size())}};
}

void BM_LasImportAsUser(benchmark::State& state)
{
  if (!bench_las::make_file(DataFile, "100000") || !std::filesystem::exists(EmptySheet)) {
    state.SkipWithError("no data file (bench/make_las_import.py) or no Empty sheet example");
    return;
  }
  const std::string png = (BenchData / "las-user-matplotlib.png").string();
  whole_process::versus(state, whole_process::job("import", {DataFile.string()}),
                        whole_process::python("las_user_matplotlib.py", {DataFile.string(), png}),
                        "matplotlib");
}

}  // namespace

BENCHMARK(BM_LasImportAsUser)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char** argv)
{
  return whole_process::main(argc, argv, {{"import", import_job}});
}
