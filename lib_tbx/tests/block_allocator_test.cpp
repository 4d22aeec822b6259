#include "tbx/block_allocator.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace {

using Map = std::map<int, std::wstring, std::less<int>,
                     tbx::BlockAllocator<std::pair<const int, std::wstring>>>;

Map numbers(int from, int to)
{
  Map map;
  for (int i = from; i < to; ++i) map.emplace(i, std::to_wstring(i) + L" and a longer text");
  return map;
}

bool holds(const Map& map, int from, int to)
{
  if (map.size() != std::size_t(to - from)) return false;
  for (int i = from; i < to; ++i) {
    auto found = map.find(i);
    if (found == map.end() || found->second != std::to_wstring(i) + L" and a longer text")
      return false;
  }
  return true;
}

}  // namespace

// Elements are made, erased, made again in their room, copied, moved, assigned and swapped;
// every map keeps its elements, and one moved from can be filled again.
TEST(BlockAllocator, MapsKeepTheirElementsThroughCopiesAndMoves)
{
  Map map = numbers(0, 5000);
  for (int i = 0; i < 5000; i += 2) map.erase(i);
  for (int i = 0; i < 5000; i += 2) map.emplace(i, std::to_wstring(i) + L" and a longer text");
  EXPECT_TRUE(holds(map, 0, 5000));

  Map copy = map;
  EXPECT_NE(copy.get_allocator(), map.get_allocator());
  map.clear();
  EXPECT_TRUE(holds(copy, 0, 5000));

  Map moved = std::move(copy);
  EXPECT_TRUE(holds(moved, 0, 5000));
  copy = numbers(10, 20);  // the moved-from map takes new elements
  EXPECT_TRUE(holds(copy, 10, 20));
  EXPECT_TRUE(holds(moved, 0, 5000));

  Map assigned = numbers(0, 3);
  assigned = moved;
  moved = numbers(7, 9);
  EXPECT_TRUE(holds(assigned, 0, 5000));
  EXPECT_TRUE(holds(moved, 7, 9));
  assigned.swap(moved);
  EXPECT_TRUE(holds(assigned, 7, 9));
  EXPECT_TRUE(holds(moved, 0, 5000));
  {
    Map gone = std::move(moved);
  }
  moved.emplace(1, L"1 and a longer text");  // its blocks outlived the map that took them
  EXPECT_TRUE(holds(moved, 1, 2));
}

// A map larger than a huge page takes its blocks whole huge pages at a time; its elements are
// kept and the blocks given back as they were taken.
TEST(BlockAllocator, AMapBeyondAHugePageKeepsItsElements)
{
  Map map = numbers(0, 60000);
  for (int i = 0; i < 60000; i += 3) map.erase(i);
  for (int i = 0; i < 60000; i += 3) map.emplace(i, std::to_wstring(i) + L" and a longer text");
  EXPECT_TRUE(holds(map, 0, 60000));
  Map copy = map;
  map = numbers(0, 1);
  EXPECT_TRUE(holds(copy, 0, 60000));
}
