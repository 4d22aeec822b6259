// The structure pane's set_document after an edit that leaves the block list as it was: it
// runs after nearly every user action, so it must only compare the bars with the blocks and
// refresh the body and header panels (aim: well under 1 ms). Beside it, the same call when
// the block list changed and every bar is recreated. Run on a display:
//   scripts/on-xvfb.sh build/bench/bench_doc_pane

#include <memory>

#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <krb/block/body.h>
#include <krb/block/header.h>
#include <krb/document/document.h>

#include "gui_bench_main.h"
#include "pane/doc_pane.h"

namespace {

wxFrame* g_frame = nullptr;

std::unique_ptr<krb::Document> sheet()
{
  auto document = std::make_unique<krb::Document>();
  document->append(std::make_unique<krb::Header>());
  auto body = std::make_unique<krb::Body>();
  body->set_depth({10, 1000});
  document->append(std::move(body));
  document->append(std::make_unique<krb::Header>());
  document->update();
  return document;
}

void BM_SetSameDocument(benchmark::State& state)
{
  // The fold bars' tool pictures are PNG, as in the program.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  auto* pane =
      new pane::DocPane(g_frame, wxID_ANY, wxDefaultPosition, wxSize(300, 400), wxTAB_TRAVERSAL);
  const auto document = sheet();
  pane->set_document(document.get());
  for (auto _ : state) {
    // An edit of the body's scale that the panel then shows.
    auto& body = dynamic_cast<krb::Body&>((*document)[1]);
    body.set_scale(body.scaler().scale() == 200 ? 500 : 200);
    pane->set_document(document.get());
  }
  pane->Destroy();
}
BENCHMARK(BM_SetSameDocument)->Unit(benchmark::kMicrosecond);

void BM_SetOtherDocument(benchmark::State& state)
{
  auto* pane =
      new pane::DocPane(g_frame, wxID_ANY, wxDefaultPosition, wxSize(300, 400), wxTAB_TRAVERSAL);
  const auto first = sheet(), second = sheet();
  bool flip = false;
  for (auto _ : state) {
    pane->set_document(flip ? first.get() : second.get());
    flip = !flip;
  }
  pane->Destroy();
}
BENCHMARK(BM_SetOtherDocument)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
  return gui_bench::run(argc, argv, g_frame);
}
