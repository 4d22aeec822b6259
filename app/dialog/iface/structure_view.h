#pragma once
// The dialog that shows a document's block tree with the facts of the selected block; it
// changes nothing.

namespace krb {
class Document;
}

namespace dialog {

class StructureView {
 public:
  virtual ~StructureView() = default;

  // Shows the tree of document modally until the user closes it.
  virtual void show_modal(const krb::Document& document) = 0;
};

}  // namespace dialog
