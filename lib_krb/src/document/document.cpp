/*
 * Stacks its child blocks from top to bottom at one common width, and loads or saves them through
 * the krd and krx formats. A copy is laid out again at once.
 */
#include <krb/document/document.h>

#include <algorithm>

#include <io/error.h>
#include <io/path.h>
#include <io/str.h>
#include <io/translator.h>

#include <krb/fmt/krd/reader.h>
#include <krb/fmt/krx/krx.h>

namespace krb {

const gx::Pen Document::default_pen{gx::Color::BLACK, 0.5, gx::Pen::Solid};

Document::Document() : Block(std::wstring()), m_pen(default_pen) {}

Document::Document(const std::wstring& path, bool keep) : Document()
{
  load(path, keep);
}

Document::Document(const Document& other)
    : Block(other), m_values(other.m_values), m_guides(other.m_guides), m_pen(other.m_pen)
{
  m_rock.assign(other.m_rock);
  update();
}

void Document::update()
{
  m_values.remove_emptys();
  double y = 0;
  double width = 0;
  // A child's height is read only after its update(), which may change it. Heights of 30 and 50
  // give tops at 0 and 30 and a total of 80.
  for (Block& child : *this) {
    const gx::Rect& b = child.bounds();
    child.set_bounds({0, y, b.w, b.h});
    child.update();
    y += child.bounds().h;
    width = std::max(width, child.bounds().w);
  }
  // The widest child is known only after the first pass, so the common width needs a second one,
  // which leaves heights and positions alone.
  for (Block& child : *this) {
    const gx::Rect& b = child.bounds();
    child.set_bounds({b.x, b.y, width, b.h});
  }
  store_bounds({0, 0, width, y});
}

void Document::load(const std::wstring& path, bool keep)
{
  const std::wstring ext = io::Path::get_ext(path);
  // The extension alone chooses the reader; any other one throws before the document is touched.
  if (io::Path::equal(ext, L".krd"))
    fmt::krd::Reader(path).document(*this, keep);
  else if (io::Path::equal(ext, L".krx"))
    fmt::krx::Reader(path).document(*this, keep);
  else
    throw io::FormatNotSupported(path);
}

void Document::save_krx(const std::wstring& path) const
{
  try {
    fmt::krx::Writer writer;
    writer.document(*this);
    writer.save(path);
  } catch (const io::Error& e) {
    // Errors of the file itself name it already; the others are given its name.
    if (e.message().find(path) != std::wstring::npos) throw;
    throw io::Error(
        io::Str::format(io::Translator::tr("Can't save document '%s': %s"), path, e.message()));
  }
}

}  // namespace krb
