#pragma once
// The printout of one document page: the sheets of a print layout, each showing its
// rectangle of the page's whole document. The layout is copied when the printout is made, so
// a layout laid out again later leaves a printout already built alone.

#include <string>

#include <gx/print/printer.h>

namespace pane::center {
class DocumentPage;
}

namespace data::print {

class ValidPrintout : public gx::print::SimplePrintout {
 public:
  // The page must outlive the printout (printing runs inside the print command).
  ValidPrintout(pane::center::DocumentPage& page, gx::print::Layout layout);

  // The spooled job's name: the page's tab title ("well.krx *" while modified).
  std::wstring title() const override;
  // The page's whole document at its page coordinates; the sheet's device clips the rest.
  void draw_page(gx::gui::Graphics& g) const override;

 private:
  pane::center::DocumentPage& m_page;
};

}  // namespace data::print
