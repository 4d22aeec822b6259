#pragma once
// Printing the current document page.

namespace gx::print {
class Printer;
}

namespace action {

// Prints the current page's document on printer, one sheet per rectangle of the page's print
// layout; nothing without a current page. The printer's errors reach the caller.
void print_document(gx::print::Printer& printer);

}  // namespace action
