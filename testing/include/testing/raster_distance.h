#pragma once
// How far apart two pictures of the same page are: each PDF rasterised in grey by pdftoppm,
// and the farthest any dark pixel of either lies from the nearest dark pixel of the other (the
// Hausdorff distance of their dark pixels), in pixels. Used to show that a reduced drawing
// covers what the full one covers.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <testing/command.h>

namespace testing_support {

struct GreyPicture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;  // rows top down
};

// A binary PGM (P5, 8 bits) as pdftoppm writes it; empty when it is none.
inline GreyPicture read_pgm(const std::string& path)
{
  GreyPicture picture;
  std::ifstream file(path, std::ios::binary);
  std::string magic;
  int max = 0;
  if (!(file >> magic >> picture.width >> picture.height >> max) || magic != "P5" || max != 255)
    return {};
  file.get();
  picture.pixels.resize(std::size_t(picture.width) * std::size_t(picture.height));
  if (!file.read(reinterpret_cast<char*>(picture.pixels.data()),
                 std::streamsize(picture.pixels.size())))
    return {};
  return picture;
}

// The first page of a PDF at dpi, in grey; empty when pdftoppm fails.
inline GreyPicture rasterise_pdf(const std::string& pdf, int dpi)
{
  const std::string stem = pdf + ".raster";
  const Run r = run("pdftoppm -gray -singlefile -r " + std::to_string(dpi) + " '" + pdf + "' '" +
                    stem + "' 2>&1");
  if (r.status != 0) return {};
  GreyPicture picture = read_pgm(stem + ".pgm");
  std::remove((stem + ".pgm").c_str());
  return picture;
}

namespace detail {

// The squared distance transform of one line (Felzenszwalb and Huttenlocher): f holds 0 at a
// dark pixel and infinity elsewhere; d gets each place's squared distance to the nearest zero.
inline void distance_line(const float* f, int n, float* d, std::vector<int>& v,
                          std::vector<float>& z)
{
  constexpr float Inf = std::numeric_limits<float>::infinity();
  v.assign(std::size_t(n), 0);
  z.assign(std::size_t(n) + 1, 0);
  int k = -1;
  for (int q = 0; q < n; ++q) {
    if (f[q] == Inf) continue;
    while (k >= 0) {
      const float s = ((f[q] + float(q) * float(q)) - (f[v[k]] + float(v[k]) * float(v[k]))) /
                      (2.0f * float(q - v[k]));
      if (s > z[k]) break;
      --k;
    }
    ++k;
    v[k] = q;
    z[k] =
        k == 0
            ? -Inf
            : ((f[q] + float(q) * float(q)) - (f[v[k - 1]] + float(v[k - 1]) * float(v[k - 1]))) /
                  (2.0f * float(q - v[k - 1]));
    z[k + 1] = Inf;
  }
  if (k < 0) {
    std::fill(d, d + n, Inf);
    return;
  }
  // z[0] is -infinity, so the first parabola serves from the start.
  int j = 0;
  for (int q = 0; q < n; ++q) {
    while (z[j + 1] < float(q)) ++j;
    d[q] = float(q - v[j]) * float(q - v[j]) + f[v[j]];
  }
}

// The farthest a dark pixel of a lies from the nearest dark pixel of b.
inline double farthest(const GreyPicture& a, const GreyPicture& b, unsigned char dark_below)
{
  constexpr float Inf = std::numeric_limits<float>::infinity();
  const int w = b.width, h = b.height;
  std::vector<float> grid(std::size_t(w) * std::size_t(h));
  for (std::size_t i = 0; i < grid.size(); ++i) grid[i] = b.pixels[i] < dark_below ? 0 : Inf;
  std::vector<float> in(std::size_t(std::max(w, h))), out(in.size());
  std::vector<int> v;
  std::vector<float> z;
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) in[y] = grid[std::size_t(y) * w + x];
    distance_line(in.data(), h, out.data(), v, z);
    for (int y = 0; y < h; ++y) grid[std::size_t(y) * w + x] = out[y];
  }
  double worst = 0;
  for (int y = 0; y < h; ++y) {
    float* row = &grid[std::size_t(y) * w];
    std::copy(row, row + w, in.begin());
    distance_line(in.data(), w, row, v, z);
    for (int x = 0; x < w; ++x)
      if (a.pixels[std::size_t(y) * w + x] < dark_below) worst = std::max(worst, double(row[x]));
  }
  return std::sqrt(worst);
}

}  // namespace detail

// The Hausdorff distance of the two pictures' dark pixels (below dark_below), in pixels;
// infinity when they differ in size or one of them has no dark pixel where the other has.
inline double dark_distance(const GreyPicture& a, const GreyPicture& b,
                            unsigned char dark_below = 128)
{
  if (a.width != b.width || a.height != b.height || a.pixels.empty())
    return std::numeric_limits<double>::infinity();
  return std::max(detail::farthest(a, b, dark_below), detail::farthest(b, a, dark_below));
}

}  // namespace testing_support
