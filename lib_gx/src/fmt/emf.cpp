#include <gx/fmt/emf.h>

#include <emf/picture.h>
#include <io/encoding.h>
#include <io/error.h>
#include <io/translator.h>

namespace gx::fmt {

namespace {

Emf::Frame from_layer(const emf::Frame& f)
{
  return {f.left, f.top, f.right, f.bottom};
}

}  // namespace

struct Emf::Data {
  std::vector<unsigned char> bytes;
  emf::Picture picture;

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
    throw io::Error(io::Translator::get().translate("Not an enhanced metafile: %s"),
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
  if (m_data) m_data->picture.play(cr, x, y, w, h);
}

}  // namespace gx::fmt
