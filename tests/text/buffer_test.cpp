#include "text/buffer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "text/heap_failure_guard.h"
#include "text/progress_marker.h"

namespace tintrove {
namespace {

struct FreeDeleter {
  void operator()(char* p) const { std::free(p); }
};
using HeapText = std::unique_ptr<char, FreeDeleter>;

std::string Take(Buffer& buffer) {
  HeapText text(buffer.takeText());
  EXPECT_NE(text, nullptr);
  return text ? std::string(text.get()) : std::string();
}

// A pattern whose bytes differ from position to position, so a misplaced or
// repeated chunk shows up.
std::string Pattern(std::size_t length) {
  std::string s(length, ' ');
  for (std::size_t i = 0; i < length; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
  return s;
}

TEST(BufferTest, NewBufferGivesEmptyTextAndStaysUsable) {
  Buffer buffer;
  EXPECT_EQ(Take(buffer), "");
  buffer.addch('x');
  EXPECT_EQ(Take(buffer), "x");
  EXPECT_EQ(Take(buffer), "");  // the second take in a row is empty
}

// Chunk boundaries: one byte short of a chunk, exactly one chunk, and a run
// that flushes twice on the way.
TEST(BufferTest, AddchAcrossChunkBoundaries) {
  for (std::size_t length : {8191u, 8192u, 8193u, 16384u, 20000u}) {
    SCOPED_TRACE(length);
    Buffer buffer;
    const std::string expected = Pattern(length);
    for (char c : expected) buffer.addch(c);
    EXPECT_EQ(Take(buffer), expected);
    buffer.addch('z');
    EXPECT_EQ(Take(buffer), "z");
  }
}

TEST(BufferTest, AddstrsCrossingChunkBoundariesConcatenates) {
  Buffer buffer;
  const std::string first = Pattern(8000);
  const std::string second = Pattern(500);  // crosses the first chunk's end
  const std::string third = Pattern(12000);
  buffer.addstrs(first.c_str());
  buffer.addstrs("");
  buffer.addstrs(second.c_str());
  buffer.addch('\r');
  buffer.addstrs(third.c_str());
  EXPECT_EQ(Take(buffer), first + second + "\r" + third);
}

TEST(BufferTest, SetsProgressMarkers) {
  Buffer buffer;
  buffer.addstrs("ab");
  EXPECT_EQ(ProgressMarker(), 168);
  buffer.addch('c');
  EXPECT_EQ(ProgressMarker(), 203);
  EXPECT_EQ(Take(buffer), "abc");
}

TEST(BufferTest, NulByteDropsTheRestOfItsChunk) {
  Buffer buffer;
  buffer.addstrs("ab");
  buffer.addch('\0');
  buffer.addstrs("lost");
  EXPECT_EQ(Take(buffer), "ab");
}

TEST(BufferTest, FailedGrowthThrowsAndKeepsEverything) {
  Buffer buffer;
  const std::string expected = Pattern(8192 + 10);
  {
    HeapFailureGuard failEveryAllocation(0);
    // The byte that fills the chunk triggers the failing move.
    for (std::size_t i = 0; i < 8191; ++i) buffer.addch(expected[i]);
    EXPECT_THROW(buffer.addch(expected[8191]), std::bad_alloc);
    // The chunk is still full; the next byte retries the move first and must
    // not be stored past the chunk's end.
    EXPECT_THROW(buffer.addch(expected[8192]), std::bad_alloc);
    EXPECT_THROW(buffer.takeText(), std::bad_alloc);
  }
  for (std::size_t i = 8192; i < expected.size(); ++i) buffer.addch(expected[i]);
  EXPECT_EQ(Take(buffer), expected);
}

// The FATAL paths end the process; standard output is sent to standard
// error in the child so that the death test can check the line.
void SendStdoutToStderr() { dup2(STDERR_FILENO, STDOUT_FILENO); }

TEST(BufferDeathTest, AddstrsNullPrintsFatalLineExitsWithZero) {
  EXPECT_EXIT(
      {
        Buffer buffer;
        buffer.addch('x');
        SendStdoutToStderr();
        buffer.addstrs(nullptr);
      },
      testing::ExitedWithCode(0), "^FATAL Buffer::addstrs\\(\\) s:\\(null\\) buflen:8192\r\n$");
}

TEST(BufferDeathTest, BufferWithoutChunkEndsOnFirstAppend) {
  EXPECT_EXIT(
      {
        SetHeapFailureAfter(0);
        Buffer buffer;
        SetHeapFailureAfter(-1);
        if (buffer.takeText() != nullptr) std::abort();
        SendStdoutToStderr();
        buffer.addstrs("abc");
      },
      testing::ExitedWithCode(0), "^FATAL Buffer::addstrs\\(\\) s:abc buflen:0\r\n$");
  EXPECT_EXIT(
      {
        SetHeapFailureAfter(0);
        Buffer buffer;
        SetHeapFailureAfter(-1);
        SendStdoutToStderr();
        buffer.addch('\x1b');
      },
      testing::ExitedWithCode(0), "^FATAL Buffer::addch\\(\\) c:27 buflen:0\r\n$");
}

TEST(ExitWithMessageDeathTest, PrintsLiterallyAndExitsWithCode) {
  EXPECT_EXIT(
      {
        SendStdoutToStderr();
        ExitWithMessage("100% done\n", 4);
      },
      testing::ExitedWithCode(4), "^100% done\n$");
  EXPECT_EXIT(
      {
        SendStdoutToStderr();
        ExitWithMessage(nullptr, 0);
      },
      testing::ExitedWithCode(0), "^$");
}

}  // namespace
}  // namespace tintrove
