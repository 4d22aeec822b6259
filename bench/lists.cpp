// The list and grid controls under Xvfb (scripts/on-xvfb.sh build/bench/bench_lists):
//  - a VListBox of 1,000,000 fixed-height rows scrolled page by page (one painted frame per
//    page), and one press near the end of the list, against the hit test that walks the rows
//    from the first one;
//  - Grid::set_table of 100,000 x 10 cells, then check_increasing and check_ranges (peak
//    resident memory as a counter), against the same table written with a colour attribute
//    for every cell;
//  - a catalogue list of 100 groups x 20 texts: rebuild with the first paint, and one re-wrap
//    after a width change.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "ctrl/catalog/list_box.h"
#include "ctrl/grid/grid.h"
#include "ctrl/vlistbox.h"

namespace {

constexpr int RowCount = 1000000;
constexpr int RowHeight = 20;

class PlainList : public ctrl::VListBox {
 public:
  class Row : public Item {
   public:
    explicit Row(PlainList& list) : Item(list) {}
    int height() const override { return RowHeight; }
    void draw(wxDC& dc, const wxRect& rect, bool) override
    {
      dc.DrawText(wxS("row"), rect.GetTopLeft());
    }
  };
  explicit PlainList(wxWindow* parent) : VListBox(parent, wxID_ANY)
  {
    m_rows.reserve(RowCount);
    for (int i = 0; i < RowCount; ++i) m_rows.push_back(std::make_unique<Row>(*this));
    update_items();
  }
  // The hit test walking every row from the first, as a row's rectangle is empty unless it
  // is visible.
  int walk_from_first(int x, int y) const
  {
    for (size_t n = 0; n < GetItemCount(); ++n)
      if (GetItemRect(n).Contains(x, y)) return static_cast<int>(n);
    return -1;
  }
};

wxFrame* frame()
{
  static wxFrame* frame = [] {
    auto* f = new wxFrame(nullptr, wxID_ANY, wxS("bench"), wxPoint(0, 0), wxSize(800, 700));
    f->Show();
    return f;
  }();
  return frame;
}

void flush()
{
  while (wxTheApp->Pending()) wxTheApp->Dispatch();
  wxTheApp->ProcessPendingEvents();
}

PlainList& big_list()
{
  static PlainList* list = [] {
    auto* l = new PlainList(frame());
    l->SetSize(0, 0, 400, 600);
    flush();
    return l;
  }();
  return *list;
}

// One frame: every visible row drawn, clipped to its rectangle, into a bitmap of the list's
// size, as the list's paint handler does (Xvfb paints GTK windows asynchronously, so the
// window's own paint cannot be timed).
void draw_frame(const ctrl::VListBox& list, wxBitmap& bitmap)
{
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  for (size_t n = list.GetVisibleRowsBegin(); n < list.GetVisibleRowsEnd(); ++n) {
    const wxRect rect = list.GetItemRect(n);
    wxDCClipper clip(dc, rect);
    list.row(n)->draw(dc, rect, false);
  }
}

void BM_ListFramePerPage(benchmark::State& state)
{
  PlainList& list = big_list();
  wxBitmap bitmap(list.GetClientSize());
  list.ScrollToRow(0);
  for (auto _ : state) {
    if (!list.ScrollPages(1)) list.ScrollToRow(0);
    draw_frame(list, bitmap);
  }
}
BENCHMARK(BM_ListFramePerPage)->Unit(benchmark::kMillisecond);

void BM_ListPressNearTheEnd(benchmark::State& state)
{
  PlainList& list = big_list();
  list.ScrollToRow(RowCount - 10);
  list.Update();
  for (auto _ : state) benchmark::DoNotOptimize(list.item_at(5, 45, false));
}
BENCHMARK(BM_ListPressNearTheEnd)->Unit(benchmark::kMicrosecond);

void BM_ListPressNearTheEndWalkingFromFirst(benchmark::State& state)
{
  PlainList& list = big_list();
  list.ScrollToRow(RowCount - 10);
  list.Update();
  for (auto _ : state) benchmark::DoNotOptimize(list.walk_from_first(5, 45));
}
BENCHMARK(BM_ListPressNearTheEndWalkingFromFirst)->Unit(benchmark::kMillisecond);

long peak_kib()
{
  long kib = 0;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::atol(line + 6);
    std::fclose(f);
  }
  return kib;
}

krb::Table big_table()
{
  krb::Table table;
  table.resize(10, 100000);
  for (unsigned r = 0; r < 100000; ++r)
    for (unsigned k = 0; k < 10; ++k) table.cell(k, r).text = std::to_wstring(r * 10 + k);
  return table;
}

void BM_GridSetTableAndCheck(benchmark::State& state)
{
  const krb::Table table = big_table();
  const bool every_cell_coloured = state.range(0) != 0;
  for (auto _ : state) {
    auto* grid = new ctrl::Grid(frame(), wxID_ANY);
    grid->CreateGrid(0, 0);
    if (every_cell_coloured) {
      // The peer: a colour attribute written for every cell.
      grid->resize(10, 100000);
      for (int r = 0; r < 100000; ++r)
        for (int k = 0; k < 10; ++k) {
          grid->SetCellValue(r, k, table.cell(k, r).text.str());
          grid->SetCellTextColour(r, k, *wxBLACK);
        }
    } else {
      grid->set_table(table, false);
    }
    benchmark::DoNotOptimize(grid->check_increasing(0));
    benchmark::DoNotOptimize(grid->check_ranges(0, 1));
    grid->Destroy();
    flush();
  }
  state.counters["peak_MiB"] = peak_kib() / 1024.0;
}
BENCHMARK(BM_GridSetTableAndCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

ctrl::catalog::ListBox& catalog_list()
{
  static ctrl::catalog::ListBox* list = [] {
    auto* l = new ctrl::catalog::ListBox(frame(), wxID_ANY);
    l->SetSize(400, 0, 380, 600);
    for (int g = 0; g < 100; ++g) {
      krb::TextGroup group;
      group.name = L"Group " + std::to_wstring(g);
      for (int t = 0; t < 20; ++t)
        group.texts.push_back(L"Sandstone, grey, fine-grained, with layers of clay, number " +
                              std::to_wstring(t));
      l->catalog.push_back(group);
    }
    return l;
  }();
  return *list;
}

void BM_CatalogRebuildAndFirstPaint(benchmark::State& state)
{
  ctrl::catalog::ListBox& list = catalog_list();
  wxBitmap bitmap(list.GetClientSize());
  for (auto _ : state) {
    list.update_items();
    draw_frame(list, bitmap);
  }
}
BENCHMARK(BM_CatalogRebuildAndFirstPaint)->Unit(benchmark::kMillisecond);

void BM_CatalogRewrapAfterWidthChange(benchmark::State& state)
{
  ctrl::catalog::ListBox& list = catalog_list();
  list.update_items();
  int width = 380;
  for (auto _ : state) {
    width = width == 380 ? 300 : 380;
    list.SetSize(400, 0, width, 600);  // the size event re-wraps every text
  }
}
BENCHMARK(BM_CatalogRewrapAfterWidthChange)->Unit(benchmark::kMillisecond);

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
  wxInitializer wx(argc, argv);
  if (!wx.IsOk() || !wxTheApp->CallOnInit()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
