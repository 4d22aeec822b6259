#pragma once
// What the benchmarks of the program's commands share: a wx application without a main loop,
// one shown main frame whose notebook holds the documents under test, and the handling of
// the events a command queued. Include it once per benchmark program.

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <krb/options/options.h>

#include "main_form.h"
#include "main_frame.h"

namespace app_bench {

inline MainForm& frame()
{
  static MainForm* form = [] {
    auto* f = new MainForm;
    main_form = f;
    f->Show();
    return f;
  }();
  return *form;
}

inline void handle_pending_events()
{
  while (wxTheApp->Pending()) wxTheApp->Dispatch();
  wxTheApp->ProcessPendingEvents();
}

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

// The benchmarks' main: the toolkit (with its image handlers, as the program starts it) and
// the default options first.
inline int run(int argc, char** argv)
{
  wxInitializer wx(argc, argv);
  if (!wx.IsOk() || !wxTheApp->CallOnInit()) return 1;
  wxInitAllImageHandlers();
  krb::options() = krb::Options();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace app_bench

wxIMPLEMENT_APP_NO_MAIN(app_bench::BenchApp);
