#pragma once
// The whole document as one PDF page or as a PNG picture. Neither changes the document, its
// path or the recent files; Cancel in the save dialog writes nothing.

namespace krb {
class Document;
}

namespace action {

// Whether a rock track of document shows an EMF glyph in one of its layers (glyphs that only
// sit in the catalogue, a header legend or a glyph block do not count).
bool has_emf_glyphs(const krb::Document& document);

// Asks for a pdf path and writes the document on one page of its own size. The file takes
// its place only when all of it was written: a failure (gx::fmt::PdfError, or an error
// while drawing) leaves any older file as it was. An empty document raises Error before
// anything is asked.
void export_pdf(const krb::Document& document);

// Asks for a png path and writes the document drawn at the screen's pixels per millimetre
// (zoom 1), or smaller where cairo's 32,767-pixel side limit or Png::MaxPixels would be
// passed; errors as export_pdf (the io::Error family from the writer).
void export_png(const krb::Document& document);

}  // namespace action
