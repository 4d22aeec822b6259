#pragma once
// The "Split to pages" dialog as the split command uses it: the user gives a page height
// and which headers repeat, then the dialog cuts the document into page documents.

#include <memory>

namespace krb {
class Document;
}

namespace dialog {

class SplitPages {
 public:
  virtual ~SplitPages() = default;

  // Shows the dialog modally over document, which must outlive the dialog; wxID_OK when the
  // user confirms.
  virtual int show_modal(krb::Document& document) = 0;
  // The page numbered number (from 1) that starts at position (mm from the document's top)
  // as a new document the caller owns, position advanced past it; null once position has
  // reached the document's end.
  virtual std::unique_ptr<krb::Document> make_page(int number, double& position) = 0;
};

}  // namespace dialog
