#include <gx/fmt/emf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <emf/picture.h>
#include <gx/gui/cairo_ptr.h>
#include <io/encoding.h>
#include <io/error.h>
#include <io/translator.h>

namespace gx::fmt {

namespace {

Emf::Frame from_layer(const emf::Frame& f)
{
  return {f.left, f.top, f.right, f.bottom};
}

bool whole(double v)
{
  return std::isfinite(v) && std::floor(v) == v;
}

// Copies of a picture rendered at the device sizes it is drawn at on raster surfaces, so that
// a picture tiled many times over an area costs one play and a paint per tile. A copy is made
// at the second drawing of a size (a size drawn once is played directly) and only where it
// looks the same as playing: a raster target drawn on at whole-pixel positions without any
// scaling. The copies keep their transparency, so what lies below shows through as before.
class RasterCopies {
 public:
  // Paints the picture into the device rectangle from a copy; false when the picture is to be
  // played instead.
  bool paint(cairo_t* cr, double x, double y, double w, double h, const emf::Picture& picture)
  {
    if (!same_look(cr, x, y, w, h)) return false;
    const int iw = static_cast<int>(w), ih = static_cast<int>(h);
    const cairo_antialias_t antialias = cairo_get_antialias(cr);
    auto it = std::find_if(m_copies.begin(), m_copies.end(), [&](const Copy& c) {
      return c.w == iw && c.h == ih && c.antialias == antialias;
    });
    if (it == m_copies.end()) {
      // Seen once: remembered without a copy.
      m_copies.insert(m_copies.begin(), Copy{iw, ih, antialias, {}});
      if (m_copies.size() > MaxCopies) m_copies.pop_back();
      return false;
    }
    std::rotate(m_copies.begin(), it, it + 1);  // most recent first
    Copy& copy = m_copies.front();
    if (!copy.surface && !render(copy, picture)) return false;
    const int ox = static_cast<int>(std::min(x, x + w)) - Margin;
    const int oy = static_cast<int>(std::min(y, y + h)) - Margin;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_set_source_surface(cr, copy.surface.get(), ox, oy);
    cairo_rectangle(cr, ox, oy, std::abs(iw) + 2 * Margin, std::abs(ih) + 2 * Margin);
    cairo_fill(cr);
    cairo_restore(cr);
    return true;
  }

 private:
  // Tiles whose device corners round differently differ by a pixel each way: four sizes.
  static constexpr std::size_t MaxCopies = 4;
  // The player's filtering reaches a pixel past the picture's rectangle; the copy keeps that.
  static constexpr int Margin = 2;
  // Larger pictures fit the screen only a few times over; their copies would cost memory for
  // little gain. 256 KB a copy at the most.
  static constexpr double MaxPixels = 1 << 16;

  struct Copy {
    int w, h;
    cairo_antialias_t antialias;
    gx::gui::detail::CairoSurfacePtr surface;
  };

  static bool same_look(cairo_t* cr, double x, double y, double w, double h)
  {
    if (cairo_surface_get_type(cairo_get_target(cr)) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    if (!(whole(x) && whole(y) && whole(w) && whole(h)) || w == 0 || h == 0) return false;
    if (std::fabs(w) * std::fabs(h) > MaxPixels) return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && whole(m.x0) && whole(m.y0);
  }

  static bool render(Copy& copy, const emf::Picture& picture)
  {
    const int w = std::abs(copy.w), h = std::abs(copy.h);
    gx::gui::detail::CairoSurfacePtr surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w + 2 * Margin, h + 2 * Margin));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
    {
      gx::gui::detail::CairoPtr cr(cairo_create(surface.get()));
      cairo_set_antialias(cr.get(), copy.antialias);
      // Mirrored copies start from the far edge, as a mirrored play does.
      picture.play(cr.get(), Margin + (copy.w < 0 ? w : 0), Margin + (copy.h < 0 ? h : 0), copy.w,
                   copy.h);
    }
    cairo_surface_flush(surface.get());
    copy.surface = std::move(surface);
    return true;
  }

  std::vector<Copy> m_copies;
};

}  // namespace

struct Emf::Data {
  std::vector<unsigned char> bytes;
  emf::Picture picture;
  // Drawing state shared by the copies of the value; GUI thread only.
  mutable RasterCopies copies;

  Data(const unsigned char* data, std::size_t size)
      : bytes(data, data + size), picture(bytes.data(), bytes.size())
  {
  }
};

Emf::Emf() = default;
Emf::~Emf() = default;
Emf::Emf(const Emf&) = default;
Emf& Emf::operator=(const Emf&) = default;

Emf::Emf(const void* bytes, std::size_t size)
{
  try {
    m_data = std::make_shared<const Data>(static_cast<const unsigned char*>(bytes), size);
  } catch (const emf::Error& e) {
    throw io::Error(io::Translator::tr("Not an enhanced metafile: %s"),
                    io::Encoding::utf8_to_wide(e.what()));
  }
}

Emf::Emf(const std::vector<unsigned char>& bytes) : Emf(bytes.data(), bytes.size()) {}

std::optional<Emf::Frame> Emf::read_frame(const void* bytes, std::size_t size)
{
  const auto f = emf::read_frame(static_cast<const unsigned char*>(bytes), size);
  if (!f) return std::nullopt;
  return from_layer(*f);
}

const std::vector<unsigned char>& Emf::bytes() const
{
  static const std::vector<unsigned char> none;
  return m_data ? m_data->bytes : none;
}

Emf::Frame Emf::frame() const
{
  if (!m_data) return {};
  return from_layer(m_data->picture.frame());
}

gx::Point2 Emf::frame_size() const
{
  const Frame f = frame();
  return {(double(f.right) - f.left) * 0.01, (double(f.bottom) - f.top) * 0.01};
}

void Emf::play(cairo_t* cr, double x, double y, double w, double h) const
{
  if (!m_data || !cr) return;
  if (!m_data->copies.paint(cr, x, y, w, h, m_data->picture)) m_data->picture.play(cr, x, y, w, h);
}

}  // namespace gx::fmt
