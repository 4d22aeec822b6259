// The blocks of one kind under a block: pre-order, a kind inside the same kind left out, the
// block itself never listed, derived kinds included.

#include <krb/block/collect_blocks.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <krb/block/body_colors.h>
#include <krb/block/body_table.h>
#include <krb/block/header.h>
#include <krb/block/header_group.h>

#include "block_samples.h"

using samples::add;

namespace {

template <class T>
std::vector<std::wstring> names(const std::vector<T*>& blocks)
{
  std::vector<std::wstring> out;
  for (const auto* block : blocks) out.push_back(block->name());
  return out;
}

TEST(CollectBlocks, ListsInDocumentOrderWithoutNestedOrSelf)
{
  krb::Document doc;
  auto& header = add<krb::Header>(doc);
  auto& outer = add<krb::HeaderGroup>(header, L"outer", krb::HeaderGroup::Vertical);
  add<krb::HeaderGroup>(outer, L"inner", krb::HeaderGroup::Free);
  add<krb::HeaderTable>(outer).set_name(L"t1");
  add<krb::HeaderGroup>(header, L"second", krb::HeaderGroup::Free);
  auto& body = add<krb::Body>(doc);
  auto& table = add<krb::BodyTable>(body);
  table.set_name(L"t2");
  add<krb::BodyColors>(table);
  add<krb::BodyTable>(body).set_name(L"t3");

  using W = std::vector<std::wstring>;
  EXPECT_EQ(names(krb::collect_blocks<krb::HeaderGroup>(doc)), (W{L"outer", L"second"}));
  EXPECT_EQ(names(krb::collect_blocks<krb::HeaderGroup>(outer)), (W{L"inner"}));
  EXPECT_EQ(names(krb::collect_blocks<krb::HeaderTable>(doc)), (W{L"t1"}));
  EXPECT_EQ(names(krb::collect_blocks<krb::BodyTable>(doc)), (W{L"t2", L"t3"}));
  EXPECT_TRUE(krb::collect_blocks<krb::BodyTable>(table).empty());
  EXPECT_TRUE(krb::collect_blocks<krb::BodyCurves>(doc).empty());
  // A base kind lists every derived block under it, outermost first.
  EXPECT_EQ(krb::collect_blocks<krb::BodyRanges>(body).size(), 2u);
  const krb::Document& constant = doc;
  const std::vector<const krb::BodyColors*> colors = krb::collect_blocks<krb::BodyColors>(constant);
  ASSERT_EQ(colors.size(), 1u);
  EXPECT_EQ(colors[0]->parent(), &table);
}

}  // namespace
