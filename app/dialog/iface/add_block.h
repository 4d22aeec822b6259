#pragma once
// The "Add block" dialog as the add-block command uses it.

#include <memory>

namespace krb {
class Block;
}

namespace dialog {

class AddBlock {
 public:
  virtual ~AddBlock() = default;

  // Shows the dialog modally. After OK: the block to add, which the caller owns (a new empty
  // header or body, or a block read from a document file, named with the name entered when
  // one was); null when the user cancelled.
  virtual std::unique_ptr<krb::Block> block() = 0;
};

}  // namespace dialog
