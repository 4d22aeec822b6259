#pragma once
// The program's clipboard and drag payloads: rock glyphs, rock groups and page guides under
// private formats, and vector shapes as XML text.

#include <string>
#include <vector>

#include <wx/dataobj.h>

#include <gx/core/geometry.h>
#include <gx/core/style.h>
#include <gx/shape2/shape.h>

#include "data/format/string_data_object.h"

namespace data {

// One rock glyph in the document library's glyph text form ("kerrin2_glyph").
class GlyphObject : public format::StringDataObject {
 public:
  GlyphObject();
};

// The name of a rock group of the document's catalogue ("kerrin2_rockgroup").
class RockGroupObject : public format::StringDataObject {
 public:
  RockGroupObject();
};

// A page guide dragged from the guide bars ("kerrin2_guide"): "H" horizontal, "V" vertical,
// "C" both (from the corner where the rulers meet).
class GuideObject : public format::StringDataObject {
 public:
  GuideObject();

  // The guide dropped at point (page millimetres): through the point on the payload's
  // axes (anything but "H" and "V" gives both), a red solid line one pixel wide.
  gx::Guide guide(const gx::Point2& point) const;
};

// A vector shape as the text of an XML document whose root element is "shape", in the
// ordinary Unicode text format.
class ShapeObject : public wxTextDataObject {
 public:
  ShapeObject() = default;

  void set_shape(const gx::shape2::Shape& shape);
  // The shapes read back from the text, whatever the root element is called. Text that is
  // not XML, or shapes nested too deep, throw io::Error.
  gx::shape2::Group shape() const;
};

// Files dropped from a file manager, as the toolkit hands them over (a URI list): the local
// files by their paths (GetFilenames), and the addresses that name no file on this computer
// (another host, sftp:, http: ...) as they came, which the toolkit's own object drops unsaid.
class DroppedFiles : public wxFileDataObject {
 public:
  bool SetData(size_t size, const void* buf) override;
  using wxFileDataObject::SetData;

  const std::vector<std::wstring>& not_local() const { return m_not_local; }

 private:
  std::vector<std::wstring> m_not_local;
};

}  // namespace data
