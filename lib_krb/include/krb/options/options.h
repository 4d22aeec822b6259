#pragma once
// The process-wide program settings. Only the curve presets so far.

#include <map>
#include <string>
#include <string_view>

#include <krb/options/curve_options.h>

namespace krb {

// Orders names as their lower-case forms (io::Str::to_lower) in UTF-16 code-unit order, a
// common prefix first; names that differ only in letter case are one key.
struct NameOrder {
  bool operator()(std::wstring_view a, std::wstring_view b) const;
};

struct Options {
  // The curve presets by curve name; a name keeps the spelling it was first stored under.
  std::map<std::wstring, CurveOptions, NameOrder> curves;
};

// The one instance of the process; made on the first call.
Options& options();

}  // namespace krb
