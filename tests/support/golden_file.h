#pragma once
// Comparing a test's output with a golden file kept in the repository.
//
// TINTROVE_UPDATE_GOLDEN=1 in the environment of a test run rewrites the
// golden files from what the tests produce instead of comparing; read the
// diff before committing one.
#include <gtest/gtest.h>

#include <string>

namespace tintrove::testing_support {

// Whether TINTROVE_UPDATE_GOLDEN asks for the golden files to be rewritten.
bool UpdatingGoldenFiles();

// The whole content of a file, or empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// Succeeds when `actual` is the golden file's content byte for byte. On a
// difference the message shows the first line that differs in both
// versions, with control characters made visible and a mark under the
// first differing column. When UpdatingGoldenFiles(), writes `actual` to
// the file instead and succeeds.
::testing::AssertionResult MatchesGoldenFile(const std::string& actual, const std::string& path);

}  // namespace tintrove::testing_support
