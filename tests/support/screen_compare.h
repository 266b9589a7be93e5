#pragma once
// Whole-screen comparison for tests: the expected picture is a literal of up to 25 rows of
// UTF-8 text; trailing blanks of a row do not count. A mismatch names each differing row.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/screen_buffer.h"

namespace quorvel::testing {

::testing::AssertionResult screenMatches(const ScreenBuffer& screen, std::string_view expected);

// The picture with its first line dropped when it is empty, so a raw string literal can start
// on the line after R"( .
std::string picture(std::string_view raw);

}  // namespace quorvel::testing

#define EXPECT_SCREEN(screen, expected) \
  EXPECT_TRUE(::quorvel::testing::screenMatches((screen), (expected)))
