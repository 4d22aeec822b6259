#pragma once
// Printing a document page.

#include <functional>
#include <memory>

#include <wx/string.h>

namespace gx::print {
class Printer;
class Printout;
struct Layout;
}  // namespace gx::print
namespace pane::center {
class DocumentPage;
}

namespace action {

// What a print job came to, and what the user reads of it.
struct Printed {
  unsigned pages = 0;  // the sheets sent; none when the layout has none (no job is sent)
  bool held = false;   // the printer keeps the job waiting (paused) instead of printing it
  int job = 0;         // the system's number of the job (gx::print::Printer::job_ended)
  // "3 pages sent to <printer>", and when held ": the printer is paused, so the job is held
  // until it is resumed"; empty when nothing was sent.
  wxString message;
};

// Prints page's document on printer, one sheet per rectangle of layout, and says what was
// sent. The printer's errors reach the caller.
Printed print_document(gx::print::Printer& printer, pane::center::DocumentPage& page,
                       const gx::print::Layout& layout);

// What print_document prints of a page: the page's own printout unless a test puts in
// another (a printout that fails part-way); empty brings the page's own back.
using PrintoutMaker = std::function<std::unique_ptr<gx::print::Printout>(
    pane::center::DocumentPage& page, const gx::print::Layout& layout)>;
void set_printout_maker(PrintoutMaker maker);

}  // namespace action
