#pragma once
// Header groups: captioned header blocks that arrange their children in a row or a column,
// and the rock legend, a group that builds itself from the glyphs in use.

#include <cstdint>
#include <string>

#include <krb/block/block.h>
#include <krb/visitor/visitor.h>

namespace krb {

class HeaderGroup : public Block {
 public:
  enum Mode : std::int32_t { Free = 0, Horizontal = 1, Vertical = 2 };

  // The name is the caption (none when empty).
  HeaderGroup(const std::wstring& name, Mode mode);

  void accept(Visitor& v) override { v.header_group(*this); }
  void accept(ConstVisitor& v) const override { v.header_group(*this); }
  Block* clone() const override { return new HeaderGroup(*this); }

  Mode mode() const { return m_mode; }
  void set_mode(Mode mode) { m_mode = mode; }

 private:
  Mode m_mode;
};

// Accepts visitors with header_legend, not header_group.
class HeaderLegend : public HeaderGroup {
 public:
  // Named "Rock legend", translated; a row at {0, 0, 100, 50}.
  HeaderLegend();

  void accept(Visitor& v) override { v.header_legend(*this); }
  void accept(ConstVisitor& v) const override { v.header_legend(*this); }
  Block* clone() const override { return new HeaderLegend(*this); }
};

}  // namespace krb
