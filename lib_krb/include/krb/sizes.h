#pragma once
// Column widths (or row heights) of a table block in mm, with the common default size.

#include <vector>

namespace krb {

struct Sizes {
  std::vector<double> sizes;
  double default_size = 10.0;

  Sizes() = default;
  Sizes(std::vector<double> sizes, double default_size)
      : sizes(std::move(sizes)), default_size(default_size)
  {
  }

  // Size i, or the default size past the end of the list.
  double size(unsigned index) const { return index < sizes.size() ? sizes[index] : default_size; }

  // The sum of the sizes before index / up to and including index; index < sizes.size().
  double get_cell_start(unsigned index) const;
  double get_cell_end(unsigned index) const;
  // Shares total equally among the sizes, and makes the share the default size; nothing
  // without sizes.
  void set_total_size(double total);
  // The sum of the sizes 0 to last; all of them for a negative last or one past the end.
  double total_size(int last) const;
};

}  // namespace krb
