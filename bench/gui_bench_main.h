#pragma once
// The main of a benchmark of the program's windows: a wx application and one shown frame that
// the benchmarks make their windows in.

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

namespace gui_bench {

// Runs the benchmarks named on the command line with frame set to the parent frame.
inline int run(int argc, char** argv, wxFrame*& frame)
{
  benchmark::Initialize(&argc, argv);
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) return 1;
  wxTheApp->CallOnInit();
  frame = new wxFrame(nullptr, wxID_ANY, wxS("bench"), wxDefaultPosition, wxSize(800, 600));
  frame->Show();
  benchmark::RunSpecifiedBenchmarks();
  frame->Destroy();
  wxEntryCleanup();
  return 0;
}

}  // namespace gui_bench
