// The list that keeps its first elements inside itself: nothing may move while elements are added,
// inside or past that first part, and copies and moves keep the order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/stable_list.h"

namespace hunt {
namespace {

using Names = StableList<std::string, 3>;

std::vector<std::string> contents(const Names& list) { return {list.begin(), list.end()}; }

TEST(StableList, ElementsStayWhereTheyAreAsTheListGrowsPastItsInlinePart) {
  Names list;
  std::vector<const std::string*> where;
  for (int i = 0; i < 40; ++i) {
    // Long enough to live on the heap, so a moved string would show in its data pointer too.
    where.push_back(&list.emplace_back("clip number " + std::to_string(i) + " with a long name"));
    for (int j = 0; j <= i; ++j)
      ASSERT_EQ(&list[static_cast<size_t>(j)], where[static_cast<size_t>(j)]) << "element " << j << " moved at " << i;
  }
  EXPECT_EQ(list.size(), 40u);
  EXPECT_EQ(list[39], "clip number 39 with a long name");
}

TEST(StableList, CopiesMovesAndClearsKeepOrderOnBothSidesOfTheInlinePart) {
  for (int count : {0, 2, 3, 7}) {
    SCOPED_TRACE(count);
    Names list;
    std::vector<std::string> expected;
    for (int i = 0; i < count; ++i) {
      expected.push_back("s" + std::to_string(i));
      list.emplace_back(expected.back());
    }
    Names copy = list;
    EXPECT_EQ(contents(copy), expected);
    Names moved = std::move(copy);
    EXPECT_EQ(contents(moved), expected);
    Names assigned;
    assigned.emplace_back("old");
    assigned = moved;
    EXPECT_EQ(contents(assigned), expected);
    assigned = std::move(moved);
    EXPECT_EQ(contents(assigned), expected);
    assigned.clear();
    EXPECT_TRUE(assigned.empty());
    assigned.emplace_back("again");
    EXPECT_EQ(contents(assigned), std::vector<std::string>{"again"});
  }
}

}  // namespace
}  // namespace hunt
