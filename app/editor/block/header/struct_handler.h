#pragma once
// The handlers of a header as a whole. In Structure mode the free area of the header draws a
// rubber band that picks the header's blocks it touches, which then move together by a
// snapped displacement or are deleted together; its menu adds and imports blocks. In Data
// mode the header's menu edits the document's parameters.

#include <vector>

#include "editor/block/block_handler.h"

namespace krb {
class Header;
}

namespace editor::block::header {

class StructHandler : public BlockStructHandler {
 public:
  StructHandler(DocumentEditor* editor, krb::Header* header);

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;
  bool menu(Menu& m) override;

  // The header's direct children, in order, whose bounds meet or touch the band; none without
  // a band.
  std::vector<krb::Block*> blocks_in_band() const;

  krb::Header* header;
  // Page mm; gx::Rect::EMPTY while there is none.
  gx::Rect band = gx::Rect::EMPTY;
};

// Blocks picked together by the rubber band; the handler owns the list, not the blocks.
class GroupHandler : public Handler {
 public:
  GroupHandler(DocumentEditor* editor, std::vector<krb::Block*> blocks);

  void draw(gx::gui::Graphics& g) const override;
  bool mouse(const Mouse& m) override;
  bool remove() override;

  // True when p lies in the bounds of a picked block, edges included.
  bool contains(const gx::Point2& p) const;

  DocumentEditor* editor;
  std::vector<krb::Block*> blocks;
  // The snapped displacement of the drag in progress, mm; (0, 0) between drags.
  gx::Point2 offset{0.0, 0.0};
};

class DataHandler : public BlockHandler {
 public:
  DataHandler(DocumentEditor* editor, krb::Header* header);

  bool menu(Menu& m) override;

  krb::Header* header;
};

}  // namespace editor::block::header
