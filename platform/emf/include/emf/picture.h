#pragma once
// An enhanced metafile ready to play onto cairo. The bytes are checked (header, every
// record, the final end record) before any library reads them; a picture that was made
// plays without failing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <cairo.h>

namespace emf {

// Bytes that are not a metafile this layer can play.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The header's frame rectangle, in hundredths of a millimetre.
struct Frame {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

// Checks the bytes; returns the header's frame, or throws emf::Error saying what is wrong.
Frame check(const unsigned char* data, std::size_t size);

// The header's frame when the header alone reads: a header record of full size with the
// signature, whose byte count lies within the buffer. Nothing past the header is looked at,
// so bytes that check() refuses may still have a frame; nothing when the header is damaged.
std::optional<Frame> read_frame(const unsigned char* data, std::size_t size);

class Picture {
 public:
  // Throws emf::Error when the bytes are not a playable metafile.
  Picture(const unsigned char* data, std::size_t size);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  const Frame& frame() const { return m_frame; }

  // Draws the picture stretched into the rectangle, in cr's user units; a negative width or
  // height mirrors it. cr's state is left as it was.
  void play(cairo_t* cr, double x, double y, double w, double h) const;

 private:
  struct Svg;
  Frame m_frame;
  std::unique_ptr<Svg> m_svg;
};

}  // namespace emf
