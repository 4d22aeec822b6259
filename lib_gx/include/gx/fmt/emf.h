#pragma once
// An enhanced metafile as a value: the file's bytes, checked when the value is made, with
// the header's frame. Copies share the (immutable) bytes and their prepared player, and with
// it a few copies of the picture rendered at the device sizes drawn on raster surfaces (GUI
// thread only).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <gx/core/geometry.h>

typedef struct _cairo cairo_t;

namespace gx::fmt {

class Emf {
 public:
  // The header's frame rectangle, in hundredths of a millimetre.
  struct Frame {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
  };

  // No picture: empty, zero frame, draws nothing.
  Emf();
  // Throws io::Error when the bytes are not an enhanced metafile that can be played
  // (damaged header, a record cut short or past the end, no end record).
  Emf(const void* bytes, std::size_t size);
  explicit Emf(const std::vector<unsigned char>& bytes);
  ~Emf();
  Emf(const Emf&);
  Emf& operator=(const Emf&);

  // The header's frame when the header alone reads (header record, signature, a byte count
  // within the buffer), also for bytes that the value refuses; nothing otherwise.
  static std::optional<Frame> read_frame(const void* bytes, std::size_t size);

  bool empty() const { return !m_data; }
  // The bytes as given (empty for no picture).
  const std::vector<unsigned char>& bytes() const;
  std::size_t size() const { return bytes().size(); }
  Frame frame() const;
  // Frame width and height in millimetres.
  gx::Point2 frame_size() const;

  // Plays the picture stretched into the device rectangle of cr (its user units); a negative
  // width or height mirrors it. Never throws; an empty value draws nothing. From the second
  // time a size is drawn on a raster surface at whole pixels, a rendered copy is painted
  // instead, which looks the same.
  void play(cairo_t* cr, double x, double y, double w, double h) const;

 private:
  struct Data;
  std::shared_ptr<const Data> m_data;
};

}  // namespace gx::fmt
