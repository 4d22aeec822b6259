// The block property dialogs on large tracks, under Xvfb
// (scripts/on-xvfb.sh build/bench/bench_block_dialogs), each timed from the button press to
// the repainted canvas of the document page:
//  - "Column color" OK on a table track of 50,000 rows with 20 interval rules: the rules are
//    read from the grid once and every cell of the column coloured (one undo step);
//    the peer reads the rules from the grid for every cell, as a first reading of the dialog
//    would;
//  - one "Replace>>" of the rock code dialog in a rock track of 20,000 intervals of 3 layers:
//    the rename with its undo step, the track's layout, the used list's rebuild and the
//    document's layout and repaint.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/dialog.h>

#include <krb/block/body.h>
#include <krb/block/body_rock.h>
#include <krb/block/body_table.h>
#include <krb/document/document.h>
#include <krb/range/payloads.h>

#include "action/rock.h"
#include "action/table.h"
#include "app_bench.h"
#include "ctrl/grid/color_value_grid.h"
#include "ctrl/rock/glyph_chooser.h"
#include "dialog/block/column_color_dlg.h"
#include "dialog/block/rock_rename_dlg.h"
#include "dialog/install.h"
#include "editor/block/document_editor.h"
#include "editor/canvas.h"
#include "editor/editor.h"
#include "pane/center/document_page.h"
#include "pane/center/pane.h"
#include "sheet_samples.h"
#include "ui_service.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int TableRows = 50000;
constexpr int Rules = 20;
constexpr int Intervals = 20000;
constexpr int Glyphs = 30;

double seconds_since(const Clock::time_point start)
{
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Answers every modal dialog with a function of the benchmark; nothing else is expected.
class BenchUi : public UiService {
 public:
  std::function<int(wxDialog&)> answer;

  void show_error(const wxString& message) override
  {
    std::fprintf(stderr, "error: %s\n", message.utf8_string().c_str());
  }
  // Closing a changed page: not saved.
  int message_box(const wxString&, const wxString&, long, wxWindow*) override { return wxNO; }
  int show_modal(wxDialog& dialog) override { return answer ? answer(dialog) : wxID_CANCEL; }
  int choose_files(wxFileDialog&, std::vector<std::wstring>&) override { return wxID_CANCEL; }
  wxDragResult drag(wxDataObject&, wxWindow*, int) override { return wxDragCancel; }
  void popup_menu(wxMenu&, wxWindow&, const wxPoint&) override {}
};

BenchUi& bench_ui()
{
  static BenchUi ui;
  static const bool installed = [] {
    set_ui_service(&ui);
    dialog::install_block_dialogs();
    return true;
  }();
  (void)installed;
  return ui;
}

pane::center::DocumentPage& open(std::unique_ptr<krb::Document> document)
{
  document->update();
  pane::center::DocumentPage* page = app_bench::frame().center->add_document(std::move(document));
  app_bench::handle_pending_events();
  return *page;
}

// The queued layout, then the canvas painted at once.
void repaint(pane::center::DocumentPage& page)
{
  app_bench::handle_pending_events();
  editor::Canvas& canvas = *page.editor().canvas;
  canvas.Refresh();
  canvas.Update();
}

krb::BodyTable& table_track(krb::Document& document)
{
  return static_cast<krb::BodyTable&>(document[0][0]);
}

std::unique_ptr<krb::Document> table_document()
{
  auto document = std::make_unique<krb::Document>();
  auto& body = document->append(std::make_unique<krb::Body>());
  auto& table = static_cast<krb::BodyTable&>(body.append(std::make_unique<krb::BodyTable>()));
  for (int r = 0; r < TableRows; ++r) {
    std::vector<krb::ColorCell> cells{krb::ColorCell(std::to_wstring(r)),
                                      krb::ColorCell(std::to_wstring(r % 250))};
    table.ranges().insert({double(r), r + 1.0}, gx::Range::EMPTY,
                          new krb::TableRowRange(std::move(cells)));
  }
  return document;
}

// Rule i takes 10 i ... 10 i + 5 in its own colours; most cells try many rules.
void fill_rules(ctrl::ColorValueGrid& grid)
{
  grid.set_row_count(Rules);
  for (int i = 0; i < Rules; ++i) {
    grid.set_from(i, 10.0 * i);
    grid.set_to(i, 10.0 * i + 5);
    grid.set_text_color(i, gx::Color(std::uint8_t(i * 10), 0, 0));
    grid.set_background_color(i, gx::Color(0, std::uint8_t(i * 10), 0));
  }
}

void BM_ColumnColorOk(benchmark::State& state)
{
  BenchUi& ui = bench_ui();
  pane::center::DocumentPage& page = open(table_document());
  Clock::time_point pressed;
  ui.answer = [&](wxDialog& shown) {
    auto& dialog = dynamic_cast<dialog::block::ColumnColorDlg&>(shown);
    fill_rules(*dialog.grid());
    pressed = Clock::now();
    return static_cast<int>(wxID_OK);
  };
  for (auto _ : state) {
    action::edit_column_colors(table_track(page.document()), 1);
    repaint(page);
    state.SetIterationTime(seconds_since(pressed));
  }
  ui.answer = nullptr;
  app_bench::frame().center->close_all();
}
BENCHMARK(BM_ColumnColorOk)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The peer: every cell reads the rule rows from the grid again.
void BM_ColumnColorRulesReadPerCell(benchmark::State& state)
{
  bench_ui();
  dialog::block::ColumnColorDlg dialog;
  fill_rules(*dialog.grid());
  const std::unique_ptr<krb::Document> document = table_document();
  for (auto _ : state) {
    for (gx::floating::Iterator<gx::floating::Range> it(
             table_track(*document).ranges().first_range());
         it; ++it) {
      auto& cell = static_cast<krb::TableRowRange*>(it->data())->cells()[1];
      gx::Color color = gx::Color::BLACK;
      for (int r = 0; r < Rules; ++r)
        if (dialog::block::ColumnColorDlg::matches(cell.text, dialog.rule_of_row(r))) {
          color = dialog.rule_of_row(r).color;
          break;
        }
      cell.color = color;
    }
  }
}
BENCHMARK(BM_ColumnColorRulesReadPerCell)->Iterations(5)->Unit(benchmark::kMillisecond);

int row_of(const ctrl::rock::ListBox2& list, const std::wstring& name)
{
  for (std::size_t n = 0; n < list.row_count(); ++n)
    if (list.row_name(n) == name) return static_cast<int>(n);
  return -1;
}

void select(ctrl::rock::ListBox2& list, const int row)
{
  list.SetSelection(row);
  wxCommandEvent event(wxEVT_LISTBOX, list.GetId());
  event.SetEventObject(&list);
  event.SetInt(row);
  list.ProcessWindowEvent(event);
}

void BM_RockReplace(benchmark::State& state)
{
  BenchUi& ui = bench_ui();
  auto document = std::make_unique<krb::Document>();
  bench_samples::fill_catalogue(document->rock(), Glyphs, 10);
  auto& body = document->append(std::make_unique<krb::Body>());
  bench_samples::fill_rock_track(
      static_cast<krb::BodyRock&>(body.append(std::make_unique<krb::BodyRock>())), Intervals,
      Intervals * 0.5, Glyphs);
  pane::center::DocumentPage& page = open(std::move(document));
  const std::wstring names[] = {bench_samples::glyph_name(0), bench_samples::glyph_name(1)};
  ui.answer = [&](wxDialog& shown) {
    auto& dialog = dynamic_cast<dialog::block::RockRenameDlg&>(shown);
    dialog.Show();
    int round = 0;
    for (auto _ : state) {
      // Glyph 0 becomes glyph 1 and back, every interval holding one of them each time.
      const std::wstring& from = names[round % 2];
      const std::wstring& to = names[(round + 1) % 2];
      ++round;
      state.PauseTiming();
      select(*dialog.used_list(), row_of(*dialog.used_list(), from));
      select(*dialog.replacement_list(), row_of(*dialog.replacement_list(), to));
      state.ResumeTiming();
      const Clock::time_point pressed = Clock::now();
      wxCommandEvent click(wxEVT_BUTTON, dialog.replace_button()->GetId());
      click.SetEventObject(dialog.replace_button());
      dialog.replace_button()->ProcessWindowEvent(click);
      dialog.used_list()->Update();
      repaint(page);
      state.SetIterationTime(seconds_since(pressed));
    }
    dialog.Hide();
    return static_cast<int>(wxID_CANCEL);
  };
  action::replace_rock_codes(static_cast<krb::BodyRock&>(page.document()[0][0]));
  ui.answer = nullptr;
  app_bench::frame().center->close_all();
}
BENCHMARK(BM_RockReplace)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
  return app_bench::run(argc, argv);
}
