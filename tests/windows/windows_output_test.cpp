// Standard output as a file or a pipe on Windows: the program's own lines
// end in CR LF without a carriage return doubled, the art's bytes go out as
// they are, and a write that fails says why in the system's words.
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "console/win32/redirected_windows_output.h"
#include "platform/output_file.h"

namespace tintrove {
namespace {

// An anonymous pipe, both ends closed on the way out.
class Pipe {
 public:
  Pipe() { created = CreatePipe(&readEnd, &writeEnd, nullptr, 1 << 16) != FALSE; }
  ~Pipe() {
    CloseReadEnd();
    CloseWriteEnd();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  bool Created() const { return created; }
  OutputFile Output() const {
    return OutputFile::FromNative(reinterpret_cast<std::intptr_t>(writeEnd));
  }
  void CloseReadEnd() { Close(readEnd); }
  void CloseWriteEnd() { Close(writeEnd); }
  // Everything written, once the write end is closed.
  std::string Drain() {
    CloseWriteEnd();
    std::string bytes;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0)
      bytes.append(chunk, got);
    return bytes;
  }

 private:
  static void Close(HANDLE& handle) {
    if (handle) CloseHandle(std::exchange(handle, nullptr));
  }
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  bool created = false;
};

struct Piece {
  OutputCodePage page;
  std::string bytes;
};

struct LineEndCase {
  const char* name;
  std::vector<Piece> pieces;
  std::string expected;
};

constexpr OutputCodePage kText = OutputCodePage::Utf8;
constexpr OutputCodePage kArt = OutputCodePage::Cp437;

class RedirectedWindowsLineEnds : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(RedirectedWindowsLineEnds, AreCrLfOnceAndArtKeepsItsOwn) {
  const LineEndCase& test = GetParam();
  Pipe pipe;
  ASSERT_TRUE(pipe.Created());
  {
    RedirectedWindowsOutput output(pipe.Output(), nullptr);
    for (const Piece& piece : test.pieces) {
      output.SetCodePage(piece.page);
      output.WriteStdout(piece.bytes.data(), piece.bytes.size());
    }
    output.FlushStdout();
  }
  EXPECT_EQ(pipe.Drain(), test.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RedirectedWindowsLineEnds,
    ::testing::Values(
        LineEndCase{"OwnLinesGetACarriageReturn", {{kText, "one\ntwo\n"}}, "one\r\ntwo\r\n"},
        LineEndCase{"CrLfStaysCrLf", {{kText, "a\r\nb\r\n\r\n"}}, "a\r\nb\r\n\r\n"},
        LineEndCase{"CrLfSplitBetweenWrites", {{kText, "a\r"}, {kText, "\nb"}}, "a\r\nb"},
        LineEndCase{"LineFeedOpeningAWrite", {{kText, "a"}, {kText, "\nb\n"}}, "a\r\nb\r\n"},
        LineEndCase{"CarriageReturnAloneStays", {{kText, "a\rb\n\r"}}, "a\rb\r\n\r"},
        LineEndCase{"ArtBytesUnchanged", {{kArt, "a\nb\r\n\r\r\n\n"}}, "a\nb\r\n\r\r\n\n"},
        LineEndCase{"ArtEndingInACarriageReturnThenALine",
                    {{kArt, "art\r"}, {kText, "\nFile 2\n"}},
                    "art\r\nFile 2\r\n"}),
    [](const ::testing::TestParamInfo<LineEndCase>& info) { return std::string(info.param.name); });

// A write that fails leaves the reason in errno for the report
// ("Cannot write output: Broken pipe"), never the 0 that reads "Success".
TEST(WindowsOutputFile, FailedWriteSaysWhyInErrno) {
  Pipe closed;
  ASSERT_TRUE(closed.Created());
  closed.CloseReadEnd();
  struct Case {
    const char* name;
    OutputFile output;
    int error;
  };
  const Case cases[] = {
      {"a pipe no one reads", closed.Output(), EPIPE},
      {"no handle", OutputFile::FromNative(0), EBADF},
      {"an invalid handle",
       OutputFile::FromNative(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE)), EBADF},
  };
  for (const Case& test : cases) {
    errno = 0;
    EXPECT_FALSE(test.output.WriteAll("art", 3)) << test.name;
    EXPECT_EQ(errno, test.error) << test.name << ": " << std::strerror(errno);
  }
}

}  // namespace
}  // namespace tintrove
