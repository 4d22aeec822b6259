#pragma once
// A small sheet for the program's tests: a text in the header and, in a body 20 m deep at
// 1:200, a depth ruler and an empty curves track; laid out.

#include <memory>

#include <krb/block/body.h>
#include <krb/block/body_curves.h>
#include <krb/block/body_ruller.h>
#include <krb/block/header.h>
#include <krb/document/document.h>

namespace gui_test {

inline std::unique_ptr<krb::Document> sample_sheet()
{
  auto document = std::make_unique<krb::Document>();
  auto* header = new krb::Header;
  document->append(header);
  auto* text = new krb::HeaderText;
  text->set_text(L"Well 1");
  header->append(text);
  auto* body = new krb::Body;
  document->append(body);
  body->set_depth(gx::Range{0, 20});
  constexpr double RulerMm = 30;
  constexpr double CurvesMm = 80;
  auto* ruler = new krb::BodyRuller;
  ruler->set_size(RulerMm);
  body->append(ruler);
  auto* curves = new krb::BodyCurves;
  curves->set_size(CurvesMm);
  body->append(curves);
  document->update();
  return document;
}

}  // namespace gui_test
