#pragma once
// Commands on the document's top-level structure: cutting it into page documents, showing
// its block tree and adding a header or body.

namespace krb {
class Document;
}

namespace action {

// After the "Split to pages" dialog's OK, opens the pages it makes, at most MaxSplitPages,
// each in a new unsaved page of the notebook; document itself is not changed.
constexpr int MaxSplitPages = 5;
void split_document(krb::Document& document);

// Shows the block tree of document; nothing changes.
void show_structure(const krb::Document& document);

// Appends the block the "Add block" dialog gives as the document's last child in one step
// ("adding block") and lays the document out. Cancel records nothing. When the layout
// throws, the block and the step stay, the change is still announced and the error travels
// on.
void add_block(krb::Document& document);

}  // namespace action
