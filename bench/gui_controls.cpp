// The controls' hot paths, each beside the toolkit work it cannot avoid. Run on a display:
//   scripts/on-xvfb.sh build/bench/bench_gui_controls
//
// - A guide bar repaints on every pointer move over the canvas: one paint of a 2,000 pixel
//   bar into a memory DC at zoom 0.1, 1 and 10, beside filling the same bitmap alone.
// - The "Edit text" dialog polls get_font every 100 ms: a selection over 20,000 characters,
//   beside the toolkit's own style query of that range.
// - get_html and set_text of a 10,000-character text in 200 runs, beside the toolkit's plain
//   GetValue / SetValue of the same text.

#include <string>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "ctrl/formated_text_ctrl.h"
#include "ctrl/guide_bar.h"
#include "gui_bench_main.h"

namespace {

wxFrame* g_frame = nullptr;

// 200 runs of 50 characters, alternating plain and styled.
std::wstring styled_text()
{
  const wchar_t* tags[] = {L"b", L"i", L"u", L"s", L"sub", L"sup"};
  std::wstring markup;
  for (int run = 0; run < 200; ++run) {
    const std::wstring words = std::wstring(49, L'a' + run % 26) + L" ";
    if (run % 2 == 0) {
      markup += words;
    } else {
      const std::wstring tag = tags[run / 2 % 6];
      markup += L"<" + tag + L">" + words + L"</" + tag + L">";
    }
  }
  return markup;
}

ctrl::FormatedTextCtrl* new_text()
{
  return new ctrl::FormatedTextCtrl(g_frame, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                    wxSize(600, 400), wxVSCROLL);
}

void BM_GuideBarPaint(benchmark::State& state)
{
  const double zoom = state.range(0) / 10.0;
  auto* bar = new ctrl::GuideBar(g_frame, false);
  gx::gui::Transform t(gx::Point2(2000, 1000));
  t.view.x = -300;
  t.ppm = gx::Point2(3.78, 3.78);
  t.zoom = zoom;
  bar->m_transform = t;
  bar->m_pos = 120.5;
  const wxSize size(2000, 24);
  wxBitmap bitmap(size);
  wxMemoryDC dc(bitmap);
  for (auto _ : state) bar->draw(dc, size);
  dc.SelectObject(wxNullBitmap);
  bar->Destroy();
}
BENCHMARK(BM_GuideBarPaint)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_FillBarBitmapPeer(benchmark::State& state)
{
  const wxSize size(2000, 24);
  wxBitmap bitmap(size);
  wxMemoryDC dc(bitmap);
  for (auto _ : state) {
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(wxPoint(0, 0), size);
  }
}
BENCHMARK(BM_FillBarBitmapPeer)->Unit(benchmark::kMillisecond);

void BM_GetFontOfLongSelection(benchmark::State& state)
{
  auto* text = new_text();
  std::wstring markup;
  for (int i = 0; i < 400; ++i) markup += std::wstring(49, L'x') + L"\n";
  text->set_text(markup, gx::Font());
  text->SelectAll();
  for (auto _ : state) benchmark::DoNotOptimize(text->get_font());
  text->Destroy();
}
BENCHMARK(BM_GetFontOfLongSelection)->Unit(benchmark::kMillisecond);

void BM_StyleForRangePeer(benchmark::State& state)
{
  auto* text = new_text();
  std::wstring markup;
  for (int i = 0; i < 400; ++i) markup += std::wstring(49, L'x') + L"\n";
  text->set_text(markup, gx::Font());
  text->SelectAll();
  for (auto _ : state) {
    wxRichTextAttr attribute;
    text->GetStyleForRange(text->GetSelectionRange(), attribute);
    benchmark::DoNotOptimize(attribute);
  }
  text->Destroy();
}
BENCHMARK(BM_StyleForRangePeer)->Unit(benchmark::kMillisecond);

void BM_GetHtml(benchmark::State& state)
{
  auto* text = new_text();
  text->set_text(styled_text(), gx::Font());
  for (auto _ : state) benchmark::DoNotOptimize(text->get_html());
  text->Destroy();
}
BENCHMARK(BM_GetHtml)->Unit(benchmark::kMillisecond);

void BM_GetValuePeer(benchmark::State& state)
{
  auto* text = new_text();
  text->set_text(styled_text(), gx::Font());
  for (auto _ : state) benchmark::DoNotOptimize(text->GetValue());
  text->Destroy();
}
BENCHMARK(BM_GetValuePeer)->Unit(benchmark::kMillisecond);

void BM_SetText(benchmark::State& state)
{
  auto* text = new_text();
  const std::wstring markup = styled_text();
  for (auto _ : state) text->set_text(markup, gx::Font());
  text->Destroy();
}
BENCHMARK(BM_SetText)->Unit(benchmark::kMillisecond);

void BM_SetValuePeer(benchmark::State& state)
{
  auto* text = new_text();
  text->set_text(styled_text(), gx::Font());
  const wxString plain = text->GetValue();
  for (auto _ : state) text->SetValue(plain);
  text->Destroy();
}
BENCHMARK(BM_SetValuePeer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
  return gui_bench::run(argc, argv, g_frame);
}
