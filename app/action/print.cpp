#include "action/print.h"

#include <memory>
#include <utility>

#include <gx/print/printer.h>

#include "action/current.h"
#include "data/print/valid_printout.h"

namespace action {

namespace {

PrintoutMaker& printout_maker()
{
  static PrintoutMaker maker;
  return maker;
}

}  // namespace

void set_printout_maker(PrintoutMaker maker)
{
  printout_maker() = std::move(maker);
}

void print_document(gx::print::Printer& printer)
{
  pane::center::DocumentPage* page = current_page();
  if (!page) return;
  const PrintoutMaker& maker = printout_maker();
  printer.print(maker ? maker(*page) : std::make_unique<data::print::ValidPrintout>(*page));
}

}  // namespace action
