#pragma once
// The text track: a text per depth interval, composed descriptions among them, and texts at
// interval borders. The track's font, wrapping and description options apply to all of them.

#include <gx/core/style.h>

#include <krb/block/body.h>
#include <krb/range/text_range.h>
#include <krb/visitor/visitor.h>

namespace krb {

class BodyText : public BodyRanges {
 public:
  // Named "Text", translated; "Arial" 12 pt black, no wrapping, default description options.
  BodyText();

  void accept(Visitor& v) override { v.body_text(*this); }
  void accept(ConstVisitor& v) const override { v.body_text(*this); }
  Block* clone() const override { return new BodyText(*this); }
  // Every description takes the track's options and is composed again; then every text of an
  // interval and of an edge follows the track's font and width, in chain order.
  void update() override;

  // True when some edge carries a text.
  bool has_edge_text() const;
  // The track's width less an edge width on both sides with wrapping on; 0 (no wrapping) off.
  double wrap_width() const;

  const gx::Font& font() const { return m_font; }
  void set_font(const gx::Font& font) { m_font = font; }
  bool wrap() const { return m_wrap; }
  void set_wrap(bool wrap) { m_wrap = wrap; }
  const SmartTextRange::Options& smart_options() const { return m_smart_options; }
  void set_smart_options(const SmartTextRange::Options& options) { m_smart_options = options; }

 private:
  gx::Font m_font;
  bool m_wrap = false;
  SmartTextRange::Options m_smart_options;
};

}  // namespace krb
