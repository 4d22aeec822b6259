// The glyph chooser under Xvfb (scripts/on-xvfb.sh build/bench/bench_glyph_chooser): a full
// repaint of a chooser of 300 checkable rows (100 fill, 100 hatch, 50 picture and 50 EMF
// glyphs), every row's background and row drawn into one bitmap of the whole list's height,
// as the list's paint handler draws each visible row (Xvfb paints GTK windows
// asynchronously, so the window's own paint cannot be timed).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <gx/shape2/shape.h>
#include <krb/rock/glyph.h>
#include <krb/rock/rock.h>
#include <testing/testdata.h>

#include "ctrl/rock/glyph_chooser.h"
#include "gui_bench_main.h"

namespace {

wxFrame* parent = nullptr;

constexpr int Width = 400;

// Draws every row, not only the visible ones.
class Chooser : public ctrl::rock::ListBox2 {
 public:
  explicit Chooser(wxWindow* window) : ListBox2(window, wxID_ANY) {}

  void draw_all(wxDC& dc) const
  {
    for (std::size_t n = 0; n < row_count(); ++n) {
      const wxRect rect(0, static_cast<int>(n) * row_height, Width, row_height);
      wxDCClipper clip(dc, rect);
      OnDrawBackground(dc, rect, n);
      OnDrawItem(dc, rect, n);
    }
  }
};

void add(krb::rock::Group& group, std::unique_ptr<krb::rock::Glyph> glyph)
{
  group.insert(glyph, nullptr);
}

// 100 fill, 100 hatch, 50 picture and 50 EMF glyphs with codes, in groups of 25.
void fill_catalogue(krb::rock::Rock& rock)
{
  const auto emf = testing_support::read_file<std::vector<unsigned char>>(
      testing_support::source_dir() / "lib_gx/tests/fixtures/picture.emf");
  gx::shape2::Group picture;
  picture.push_back(std::make_unique<gx::shape2::Rect>(gx::Rect{0, 0, 4, 4}, gx::Pen(),
                                                       gx::Brush(gx::Color::BLUE)));
  picture.push_back(std::make_unique<gx::shape2::Ellipse>(gx::Rect{1, 1, 2, 2}, gx::Pen(),
                                                          gx::Brush(gx::Color::RED)));
  for (int n = 0; n < 300; ++n) {
    if (n % 25 == 0) rock.insert(L"Group " + std::to_wstring(n / 25));
    krb::rock::Group& group = rock[rock.count() - 1];
    const std::wstring name = L"Glyph " + std::to_wstring(n);
    std::unique_ptr<krb::rock::Glyph> glyph;
    if (n < 100) {
      auto fill = std::make_unique<krb::rock::FillGlyph>(name);
      fill->set_color(gx::Color(n * 2, 255 - n, 128));
      glyph = std::move(fill);
    } else if (n < 200) {
      auto hatch = std::make_unique<krb::rock::HatchGlyph>(name);
      hatch->set_a1(n % 4 * 45);
      hatch->set_a2(90);
      glyph = std::move(hatch);
    } else if (n < 250) {
      auto shape = std::make_unique<krb::rock::ShapeGlyph>(name);
      shape->set_image(picture);
      glyph = std::move(shape);
    } else {
      glyph = std::make_unique<krb::rock::EmfGlyph>(name, emf.data(), emf.size());
    }
    glyph->set_code(L"C" + std::to_wstring(n));
    add(group, std::move(glyph));
  }
}

void BM_GlyphChooserFullRepaint300(benchmark::State& state)
{
  // The check box icons are PNG resources.
  static const bool handlers = (wxInitAllImageHandlers(), true);
  (void)handlers;
  krb::rock::Rock rock;
  fill_catalogue(rock);
  auto* chooser = new Chooser(parent);
  chooser->add_checkable(rock);
  for (std::size_t n = 0; n < chooser->row_count(); n += 2) chooser->set_checked(n, true);
  wxBitmap bitmap(Width, static_cast<int>(chooser->row_count()) * chooser->row_height, 24);
  for (auto _ : state) {
    wxMemoryDC dc(bitmap);
    chooser->draw_all(dc);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(chooser->row_count()));
  chooser->Destroy();
}
BENCHMARK(BM_GlyphChooserFullRepaint300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
  return gui_bench::run(argc, argv, parent);
}
