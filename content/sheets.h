#pragma once
// The example documents: an empty sheet laid out for work and a finished sheet of the
// example well. Both are laid out and ready to save.

#include <memory>
#include <string>

#include <krb/document/document.h>

namespace content {

// A header with a title, a legend and the tracks' captions above a body from 0 to 100 m at
// 1:200 of a depth ruler, a curves track, a rock track, a text track and a table track, all
// empty, with a starter rock catalogue.
std::unique_ptr<krb::Document> empty_sheet();

// The example well's sheet: its log read from the LAS file at las_path (presets applied from
// krb::options()), the beds in a rock track with their legend, descriptions and formations,
// and a header with the well's values in a table.
std::unique_ptr<krb::Document> sample_sheet(const std::wstring& las_path);

}  // namespace content
