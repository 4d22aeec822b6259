/*
 * Sends a document page to a printer and words the outcome for the user. The printout comes from
 * one process-wide maker, which set_printout_maker replaces and each later print_document call
 * reads.
 */
#include "action/print.h"

#include <memory>
#include <utility>

#include <wx/intl.h>

#include <gx/print/printer.h>

#include "data/print/valid_printout.h"

namespace action {

namespace {

PrintoutMaker& printout_maker()
{
  // Starts as an empty std::function, which tests false and so selects ValidPrintout in
  // print_document.
  static PrintoutMaker maker;
  return maker;
}

}  // namespace

void set_printout_maker(PrintoutMaker maker)
{
  printout_maker() = std::move(maker);
}

Printed print_document(gx::print::Printer& printer, pane::center::DocumentPage& page,
                       const gx::print::Layout& layout)
{
  const PrintoutMaker& maker = printout_maker();
  const gx::print::Printed sent = printer.print(
      maker ? maker(page, layout) : std::make_unique<data::print::ValidPrintout>(page, layout));
  Printed printed{sent.pages, sent.held, sent.job, wxString()};
  if (sent.pages == 0) return printed;
  // The count is passed twice: to choose the plural form and to fill %u.
  printed.message = wxString::Format(
      wxPLURAL("%u page sent to %s", "%u pages sent to %s", sent.pages), sent.pages, printer.name);
  if (sent.held)
    printed.message +=
        wxS(": ") + _("the printer is paused, so the job is held until it is resumed");
  return printed;
}

}  // namespace action
