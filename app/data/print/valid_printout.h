#pragma once
// The printout of one document page: the sheets of the page's print layout, each showing its
// rectangle of the whole document. The layout is copied when the printout is made, so later
// changes of the page's layout leave a printout already built alone.

#include <string>

#include <gx/print/printer.h>

namespace pane::center {
class DocumentPage;
}

namespace data::print {

class ValidPrintout : public gx::print::SimplePrintout {
 public:
  // The page must outlive the printout (printing runs inside the print command).
  explicit ValidPrintout(pane::center::DocumentPage& page);

  // The spooled job's name: the page's tab title ("well.krx *" while modified).
  std::wstring title() const override;
  // The page's whole document at its page coordinates; the sheet's device clips the rest.
  void draw_page(gx::gui::Graphics& g) const override;

 private:
  pane::center::DocumentPage& m_page;
};

}  // namespace data::print
