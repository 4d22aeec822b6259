#pragma once
// Printing the current document page.

#include <functional>
#include <memory>

namespace gx::print {
class Printer;
class Printout;
}  // namespace gx::print
namespace pane::center {
class DocumentPage;
}

namespace action {

// Prints the current page's document on printer, one sheet per rectangle of the page's print
// layout; nothing without a current page. The printer's errors reach the caller.
void print_document(gx::print::Printer& printer);

// What print_document prints of a page: the page's own printout unless a test puts in
// another (a printout that fails part-way); empty brings the page's own back.
using PrintoutMaker =
    std::function<std::unique_ptr<gx::print::Printout>(pane::center::DocumentPage& page)>;
void set_printout_maker(PrintoutMaker maker);

}  // namespace action
