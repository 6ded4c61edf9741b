#include "app/load_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "support/temp_folder.h"

namespace tintrove {
namespace {

using testing::TempFolder;

std::string BlockBytes(const TextBlock& block, std::size_t count) {
  return std::string(block.get(), count);
}

TEST(LoadFile, ReadsTheWholeFileIntoAZeroEndedBlock) {
  const TempFolder temp;
  const std::string path = temp.Write("pic.ans", std::string("ab\0cd", 5));
  TextBlock text;
  ASSERT_EQ(LoadFile(path.c_str(), text, 0), 5);
  ASSERT_TRUE(text);
  EXPECT_EQ(BlockBytes(text, 6), std::string("ab\0cd\0", 6));
}

TEST(LoadFile, MaxBytesLimitsTheRead) {
  const TempFolder temp;
  const std::string path = temp.Write("pic.ans", "abcdef");
  TextBlock text;
  ASSERT_EQ(LoadFile(path.c_str(), text, 2), 2);
  EXPECT_EQ(BlockBytes(text, 3), std::string("ab\0", 3));
}

TEST(LoadFile, MissingOrEmptyFileGivesNothing) {
  const TempFolder temp;
  const std::string empty = temp.Write("empty.ans", "");
  for (const std::string& path : {empty, temp / "missing.ans"}) {
    TextBlock text(static_cast<char*>(std::malloc(4)));
    EXPECT_EQ(LoadFile(path.c_str(), text, 0), 0) << path;
    EXPECT_FALSE(text) << path;
  }
}

TEST(LoadFile, FileOfTwoGibibytesOrMoreIsRefused) {
  const TempFolder temp;
  // Sparse files: 2 GiB reads as negative in 32 bits, 4 GiB + 5 wraps to 5.
  for (const off_t size : {off_t{1} << 31, (off_t{1} << 32) + 5}) {
    const std::string path = temp / ("big" + std::to_string(size) + ".ans");
    const int descriptor = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(ftruncate(descriptor, size), 0);
    close(descriptor);
    TextBlock text;
    EXPECT_EQ(LoadFile(path.c_str(), text, 0), kLoadTooLarge) << size;
    EXPECT_FALSE(text);
  }
}

TEST(ReadFileInto, ShrunkFileShowsWhatWasRead) {
  const TempFolder temp;
  const std::string path = temp.Write("pic.ans", "abcd");
  TextBlock text;
  ASSERT_EQ(ReadFileInto(path.c_str(), 10, text), 4);
  EXPECT_EQ(BlockBytes(text, 11), std::string("abcd") + std::string(7, '\0'));
}

TEST(ReadFileInto, GrownFileIsReadNoFurtherThanItsSize) {
  const TempFolder temp;
  const std::string path = temp.Write("pic.ans", "abcdef");
  TextBlock text;
  ASSERT_EQ(ReadFileInto(path.c_str(), 3, text), 3);
  EXPECT_EQ(BlockBytes(text, 4), std::string("abc\0", 4));
}

TEST(ReadFileInto, WhatCannotBeOpenedAsAFileShowsBlank) {
  const TempFolder temp;
  const std::string folder = temp.MakeFolder("folder.ans");
  const std::string fifo = temp / "fifo.ans";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // A FIFO with no writer would block an ordinary open.
  for (const std::string& path : {folder, fifo}) {
    TextBlock text;
    ASSERT_EQ(ReadFileInto(path.c_str(), 3, text), 3) << path;
    ASSERT_TRUE(text);
    EXPECT_EQ(BlockBytes(text, 4), std::string(4, '\0')) << path;
  }
}

}  // namespace
}  // namespace tintrove

namespace tintrove {
namespace {

// A name that is a file one moment and a FIFO the next, swapped by another
// thread as fast as it can (an attacker racing the look at the name and the
// open): the file read in blocks opens whatever is there once, without
// waiting for a writer, and reads only a regular file.
TEST(FileBlocks, ANameSwappedForAFifoNeverHangsTheOpen) {
  const TempFolder temp;
  const std::string path = temp / "art.ans";
  const std::string file = temp.Write("file.ans", "ART");
  const std::string fifo = temp / "fifo.ans";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::string spare = temp / "spare";
  ASSERT_EQ(link(file.c_str(), path.c_str()), 0);
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    for (bool fifoNext = true; !stop; fifoNext = !fifoNext) {
      // link + rename put the other kind under the name atomically.
      unlink(spare.c_str());
      if (link((fifoNext ? fifo : file).c_str(), spare.c_str()) == 0) {
        rename(spare.c_str(), path.c_str());
      }
    }
  });
  int readFile = 0;
  for (int attempt = 0; attempt < 2000; ++attempt) {
    FileBlocks blocks(path.c_str(), 3);
    char bytes[4] = {};
    if (blocks.Opened()) {
      EXPECT_EQ(blocks.Read(bytes, 3), 3u);
      EXPECT_STREQ(bytes, "ART");
      ++readFile;
    }
  }
  stop = true;
  swapper.join();
  EXPECT_GT(readFile, 0);
}

}  // namespace
}  // namespace tintrove
