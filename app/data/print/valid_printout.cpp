/*
 * Feeds a document page to the print framework: the base class keeps the layout, while title and
 * content are read from the page at each call.
 */
#include "data/print/valid_printout.h"

#include <utility>

#include <krb/document/document.h>
#include <krb/gui/render.h>

#include "pane/center/document_page.h"

namespace data::print {

ValidPrintout::ValidPrintout(pane::center::DocumentPage& page, gx::print::Layout layout)
    : gx::print::SimplePrintout(std::move(layout)), m_page(page)
{
}

std::wstring ValidPrintout::title() const
{
  return m_page.title().ToStdWstring();
}

void ValidPrintout::draw_page(gx::gui::Graphics& g) const
{
  krb::gui::Render(g).block(m_page.document());
}

}  // namespace data::print
