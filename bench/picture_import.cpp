// A picture file imported into a header picture block, under Xvfb
// (scripts/on-xvfb.sh build/bench/bench_picture_import): an 8,000 x 8,000 PNG (made on the
// first run under the build folder, never committed) through the whole command, from the file
// dialog's answer to the queued event with its undo snapshot; beside it the toolkit's loader
// alone reading the same file, which is the floor of the command.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/init.h>

#include <krb/block/header.h>
#include <krb/document/document.h>
#include <krb/options/options.h>

#include "action/header.h"
#include "app_bench.h"
#include "main_form.h"
#include "main_frame.h"
#include "pane/center/document_page.h"
#include "pane/center/pane.h"
#include "ui_service.h"

namespace {

using app_bench::frame;
using app_bench::handle_pending_events;

constexpr int Side = 8000;
const std::filesystem::path DataFile =
    std::filesystem::path(KERRIN_BINARY_DIR) / "bench-data" / "picture-8000.png";

// A colour gradient, so the PNG is not trivially compressed.
bool make_file()
{
  if (std::filesystem::exists(DataFile)) return true;
  std::filesystem::create_directories(DataFile.parent_path());
  wxImage image(Side, Side, false);
  unsigned char* rgb = image.GetData();
  for (int y = 0; y < Side; ++y)
    for (int x = 0; x < Side; ++x) {
      *rgb++ = static_cast<unsigned char>(x);
      *rgb++ = static_cast<unsigned char>(y);
      *rgb++ = static_cast<unsigned char>(x ^ y);
    }
  return image.SaveFile(DataFile.string(), wxBITMAP_TYPE_PNG);
}

// Answers every file dialog with the picture.
class PictureChosen : public UiService {
 public:
  void show_error(const wxString&) override {}
  int message_box(const wxString&, const wxString&, long, wxWindow*) override { return wxOK; }
  int show_modal(wxDialog&) override { return wxID_CANCEL; }
  int choose_files(wxFileDialog&, std::vector<std::wstring>& paths) override
  {
    paths = {DataFile.wstring()};
    return wxID_OK;
  }
  wxDragResult drag(wxDataObject&, wxWindow*, int) override { return wxDragCancel; }
  void popup_menu(wxMenu&, wxWindow&, const wxPoint&) override {}
};

void BM_PictureImportCommand(benchmark::State& state)
{
  if (!make_file()) {
    state.SkipWithError("the picture could not be made");
    return;
  }
  PictureChosen answers;
  set_ui_service(&answers);
  for (auto _ : state) {
    state.PauseTiming();
    auto document = std::make_unique<krb::Document>();
    document->append(std::make_unique<krb::Header>()).append(std::make_unique<krb::HeaderBitmap>());
    document->update();
    krb::Document& shown = frame().center->add_document(std::move(document))->document();
    auto& block = static_cast<krb::HeaderBitmap&>(shown[0][0]);
    state.ResumeTiming();
    action::import_header_bitmap(block);
    benchmark::DoNotOptimize(block.bitmap().pixels.data());
    state.PauseTiming();
    handle_pending_events();
    frame().center->DeletePage(frame().center->GetSelection());
    state.ResumeTiming();
  }
  set_ui_service(nullptr);
  state.counters["pixels"] = double(Side) * Side;
}

void BM_PictureToolkitLoadOnly(benchmark::State& state)
{
  if (!make_file()) {
    state.SkipWithError("the picture could not be made");
    return;
  }
  for (auto _ : state) {
    wxImage image;
    benchmark::DoNotOptimize(image.LoadFile(DataFile.string(), wxBITMAP_TYPE_ANY));
  }
  state.counters["pixels"] = double(Side) * Side;
}

}  // namespace

BENCHMARK(BM_PictureImportCommand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PictureToolkitLoadOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
  return app_bench::run(argc, argv);
}
