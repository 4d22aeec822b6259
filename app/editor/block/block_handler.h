#pragma once
// The handler of one block of the document: it keeps a pointer into the live document, which
// the canvas drops before the document is replaced.

#include "editor/handler.h"

namespace krb {
class Block;
}

namespace editor::block {

class DocumentEditor;

class BlockHandler : public Handler {
 public:
  BlockHandler(DocumentEditor* editor, krb::Block* block) : editor(editor), block(block) {}

  DocumentEditor* editor;
  krb::Block* block;
};

}  // namespace editor::block
