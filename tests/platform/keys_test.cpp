// The key decoding table: each row is what a terminal sends and the key
// codes the program must see.
#include "platform/posix/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tintrove {
namespace {

// Decodes a whole burst the way the keyboard does: keys one after another,
// an unfinished sequence at the end decided as when no more input comes.
// A cursor report counts as one that was not asked for.
std::vector<int> DecodeAll(const std::string& bytes) {
  std::vector<int> codes;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto* start = reinterpret_cast<const std::uint8_t*>(bytes.data()) + at;
    DecodedKey key = DecodeKey(start, bytes.size() - at);
    if (key.status == DecodedKey::Status::kIncomplete)
      key = DecodeStopped(start, bytes.size() - at);
    for (int i = 0; i < key.codeCount; ++i) codes.push_back(key.codes[i]);
    at += static_cast<std::size_t>(key.length);
  }
  return codes;
}

struct KeyCase {
  const char* name;
  std::string bytes;
  std::vector<int> codes;
};

class KeyDecoding : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyDecoding, ToConsoleCodes) { EXPECT_EQ(DecodeAll(GetParam().bytes), GetParam().codes); }

INSTANTIATE_TEST_SUITE_P(
    Table, KeyDecoding,
    testing::Values(
        KeyCase{"Letter", "a", {'a'}}, KeyCase{"Enter", "\r", {13}}, KeyCase{"Tab", "\t", {9}},
        KeyCase{"BackspaceDel", "\x7f", {8}}, KeyCase{"BackspaceCtrlH", "\x08", {8}},
        KeyCase{"LoneEscape", "\x1b", {27}}, KeyCase{"EscapeTwice", "\x1b\x1b", {27, 27}},
        KeyCase{"AltLetterIsTheLetter", "\x1bx", {'x'}}, KeyCase{"AltEnterIsEnter", "\x1b\r", {13}},
        KeyCase{"AltBackspaceIsBackspace", "\x1b\x7f", {8}}, KeyCase{"HighByte", "\x82", {0x82}},
        // NUL and 0xE0 typed alone are never a bare prefix that would take
        // the next key as its second code.
        KeyCase{"CtrlSpaceThenQ", std::string("\0q", 2), {0, 3, 'q'}},
        KeyCase{"LatinOneAgraveThenG", "\xe0G", {224, 224, 'G'}},
        KeyCase{"AltCtrlSpace", std::string("\x1b\0", 2), {0, 3}},
        // xterm cursor keys, normal and application mode, with modifiers.
        KeyCase{"Up", "\x1b[A", {224, 72}}, KeyCase{"Down", "\x1b[B", {224, 80}},
        KeyCase{"Right", "\x1b[C", {224, 77}}, KeyCase{"Left", "\x1b[D", {224, 75}},
        KeyCase{"UpApplication", "\x1bOA", {224, 72}},
        KeyCase{"LeftApplication", "\x1bOD", {224, 75}}, KeyCase{"ShiftUp", "\x1b[1;2A", {224, 72}},
        KeyCase{"CtrlRight", "\x1b[1;5C", {224, 77}}, KeyCase{"HomeXterm", "\x1b[H", {224, 71}},
        KeyCase{"EndXterm", "\x1b[F", {224, 79}}, KeyCase{"HomeApplication", "\x1bOH", {224, 71}},
        KeyCase{"EndApplication", "\x1bOF", {224, 79}}, KeyCase{"CtrlHome", "\x1b[1;5H", {224, 71}},
        // VT220 numbered keys, and the rxvt forms with Ctrl/Shift.
        KeyCase{"HomeVt220", "\x1b[1~", {224, 71}}, KeyCase{"Insert", "\x1b[2~", {224, 82}},
        KeyCase{"Delete", "\x1b[3~", {224, 83}}, KeyCase{"EndVt220", "\x1b[4~", {224, 79}},
        KeyCase{"PageUp", "\x1b[5~", {224, 73}}, KeyCase{"PageDown", "\x1b[6~", {224, 81}},
        KeyCase{"HomeRxvt", "\x1b[7~", {224, 71}}, KeyCase{"EndRxvt", "\x1b[8~", {224, 79}},
        KeyCase{"CtrlPageDown", "\x1b[6;5~", {224, 81}},
        KeyCase{"RxvtCtrlPageUp", "\x1b[5^", {224, 73}},
        KeyCase{"RxvtShiftDelete", "\x1b[3$", {224, 83}},
        KeyCase{"RxvtCtrlShiftHome", "\x1b[7@", {224, 71}},
        KeyCase{"RxvtShiftUp", "\x1b[a", {224, 72}}, KeyCase{"RxvtShiftRight", "\x1b[c", {224, 77}},
        KeyCase{"RxvtCtrlDown", "\x1bOb", {224, 80}}, KeyCase{"RxvtCtrlLeft", "\x1bOd", {224, 75}},
        // Function keys: xterm, VT220 and the Linux console.
        KeyCase{"F1Ss3", "\x1bOP", {0, 59}}, KeyCase{"F4Ss3", "\x1bOS", {0, 62}},
        KeyCase{"F1Csi", "\x1b[1;2P", {0, 59}}, KeyCase{"F1Vt220", "\x1b[11~", {0, 59}},
        KeyCase{"F5", "\x1b[15~", {0, 63}}, KeyCase{"F6", "\x1b[17~", {0, 64}},
        KeyCase{"F10", "\x1b[21~", {0, 68}}, KeyCase{"F11", "\x1b[23~", {224, 133}},
        KeyCase{"F12", "\x1b[24~", {224, 134}}, KeyCase{"F12Shift", "\x1b[24;2~", {224, 134}},
        KeyCase{"F1Linux", "\x1b[[A", {0, 59}}, KeyCase{"F5Linux", "\x1b[[E", {0, 63}},
        KeyCase{"ShiftTab", "\x1b[Z", {0, 15}}, KeyCase{"KeypadEnter", "\x1bOM", {13}},
        KeyCase{"KeypadDigit", "\x1bOq", {'1'}},
        // Sequences with no key are dropped whole; what follows still counts.
        KeyCase{"UnknownNumberDropped", "\x1b[99~x", {'x'}},
        KeyCase{"UnknownFinalDropped", "\x1b[5zq", {'q'}},
        KeyCase{"FocusReportDropped", "\x1b[I\x1b[O", {}},
        KeyCase{"KeypadFiveDropped", "\x1b[E", {}},
        KeyCase{"ControlByteEndsSequence", "\x1b[1\r", {13}},
        KeyCase{"Burst", "a\x1b[6~\x1b[Ab\x1b", {'a', 224, 81, 224, 72, 'b', 27}},
        KeyCase{"LoneEscBracketDropped", "\x1b[", {}}, KeyCase{"AltOIsTheLetter", "\x1bO", {'O'}},
        KeyCase{"RxvtShiftInsertThenKey", "\x1b[2$\x1b[A", {224, 82, 224, 72}},
        // The terminal's replies and reports are no keys, whatever they
        // hold, and what follows them still counts.
        KeyCase{"LateCursorReport", "\x1b[12;40Rx", {'x'}},
        KeyCase{"ReportOnRowOneIsF3", "\x1b[1;5R", {0, 61}},
        KeyCase{"OscReplyEndedByBel", "\x1b]11;rgb:0000/0000/0000\ax", {'x'}},
        KeyCase{"OscReplyEndedBySt", "\x1b]10;rgb:ffff/ffff/ffff\x1b\\x", {'x'}},
        KeyCase{"OscReplyCutShort", "\x1b]11;rgb:00", {}},
        KeyCase{"DcsReply", "\x1bP1$r0m\x1b\\q", {'q'}},
        KeyCase{"PrimaryAttributes", "\x1b[?64;1;2;6;22cx", {'x'}},
        KeyCase{"SecondaryAttributes", "\x1b[>41;380;0cx", {'x'}},
        KeyCase{"PrivateModeReport", "\x1b[?2004;2$yx", {'x'}},
        KeyCase{"AnsiModeReport", "\x1b[4;2$yx", {'x'}},
        KeyCase{"X10MouseWithPayload", "\x1b[M !!\x1b[M#~~x", {'x'}},
        KeyCase{"SgrMouse", "\x1b[<0;12;5M\x1b[<0;12;5mx", {'x'}},
        KeyCase{"UrxvtMouse", "\x1b[32;12;5Mx", {'x'}},
        // A notch of the wheel (with Ctrl, with Shift) is a key of its own;
        // its column and row never become keys, nor does its release.
        KeyCase{"SgrWheel",
                "\x1b[<64;71;24M\x1b[<65;3;117M\x1b[<81;1;1M\x1b[<68;2;2Mj",
                {224, 240, 224, 241, 224, 241, 224, 240, 'j'}},
        KeyCase{"SgrWheelReleaseButtons", "\x1b[<64;1;1m\x1b[<2;5;5M\x1b[<66;5;5Mk", {'k'}},
        KeyCase{"BracketedPasteWhole", "\x1b[200~rm -rf ~\r\x1b[201~x", {'x'}},
        KeyCase{"FocusInOut", "\x1b[I\x1b[Ox", {'x'}}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST(KeyDecoding, UnfinishedSequencesWaitForMore) {
  for (const std::string bytes : {"\x1b", "\x1b[", "\x1b[1;", "\x1b[24", "\x1bO", "\x1b[["}) {
    const DecodedKey key =
        DecodeKey(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(key.status, DecodedKey::Status::kIncomplete) << bytes.substr(1);
  }
}

TEST(KeyDecoding, EndlessParametersAreDroppedNotWaitedFor) {
  const std::string bytes = "\x1b[" + std::string(40, ';');
  const DecodedKey key =
      DecodeKey(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  EXPECT_EQ(key.status, DecodedKey::Status::kIgnored);
  EXPECT_GT(key.length, 0);
}

}  // namespace
}  // namespace tintrove
