#include "action/print.h"

#include <memory>

#include <gx/print/printer.h>

#include "action/current.h"
#include "data/print/valid_printout.h"

namespace action {

void print_document(gx::print::Printer& printer)
{
  pane::center::DocumentPage* page = current_page();
  if (!page) return;
  printer.print(std::make_unique<data::print::ValidPrintout>(*page));
}

}  // namespace action
