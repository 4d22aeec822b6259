#pragma once
// A small sheet for the program's tests: a text in the header and a depth ruler in the body,
// laid out.

#include <memory>

#include <krb/block/body.h>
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
  body->append(new krb::BodyRuller);
  document->update();
  return document;
}

}  // namespace gui_test
