#pragma once
// The "Description editor" of a description interval as the text track commands use it.

#include <memory>

#include <krb/range/text_range.h>

namespace dialog {

class SmartText {
 public:
  // Writes the edited text catalogue back into the options, also after Cancel.
  virtual ~SmartText() = default;

  // The interval whose depths the preview shows; NaN to NaN until set.
  virtual void set_depth_range(double lower, double upper) = 0;
  // Text before, text after, delimiter and the show-depth flag; "", ".", one blank and true
  // until set.
  virtual void set_options(const krb::SmartTextRange::Options& options) = 0;
  // Shows the payload's template lines and rebuilds the preview.
  virtual void load_range(const krb::SmartTextRange& range) = 0;
  // Runs modally; wxID_OK when the user confirms.
  virtual int show_modal() = 0;
  // A new description from the edited template lines and the four option values.
  virtual std::unique_ptr<krb::SmartTextRange> make_range() const = 0;
};

}  // namespace dialog
