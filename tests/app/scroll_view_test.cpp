/*
 * Tests ScrollView, which pages a picture taller or wider than the window, and OpensScrollView,
 * which decides which keys open it at the pause. Each test builds a view with the picture size,
 * the window size and a starting top row. It then feeds keys and clock instants through HandleKey
 * and Tick and checks the resulting Top, Left, Speed and NextDeadline. Auto-scroll state lives in
 * the view: 'a' starts it, and Tick advances rows whose deadlines have passed. A scrolling key,
 * reaching the bottom, or a second 'a' stops it.
 */
#include "app/scroll_view.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/key_codes.h"

namespace tintrove {
namespace {

using namespace keycode;
using std::chrono::milliseconds;

// Every key and tick below is timed as an offset from this instant, so expected deadlines can be
// compared exactly.
constexpr ViewInstant kStart = std::chrono::seconds(1000);

// A picture of 500 rows of 80 columns in an 80x25 window: views of 24.
ScrollView TallView(int top = 0) { return ScrollView(80, 500, 80, 25, top); }

// One table row: the keys are pressed in order on a view opened at startTop, and the top row is
// then checked.
struct KeyCase {
  const char* name;
  int startTop;
  std::vector<int> keys;
  int expectedTop;
};

// With views of 24 rows the last top is 500 - 24 = 476. Three page-downs from 0 give 72, and "d d
// u" from 100 gives 100 + 12 + 12 - 12 = 112.
TEST(ScrollViewKeys, MoveTheTopRowAsLessDoes) {
  const KeyCase cases[] = {
      {"j, Down and Enter one row down", 10, {'j', Extended(kDown), kEnter}, 13},
      {"k and Up one row up", 10, {'k', Extended(kUp)}, 8},
      {"Space, f and Page Down a view down", 0, {' ', 'f', Extended(kPageDown)}, 72},
      {"b and Page Up a view up", 100, {'b', Extended(kPageUp)}, 52},
      {"d and u half a view", 100, {'d', 'd', 'u'}, 112},
      {"g and Home the top", 100, {'g'}, 0},
      {"Home the top", 100, {Extended(kHome)}, 0},
      {"G and End the bottom", 0, {'G'}, 476},
      {"End the bottom", 0, {Extended(kEnd)}, 476},
      {"the top is never passed", 2, {'b', 'k'}, 0},
      {"the bottom is never passed", 470, {'f', 'j'}, 476},
      {"the wheel three rows a notch",
       10,
       {Extended(kWheelDown), Extended(kWheelDown), Extended(kWheelUp)},
       13},
      {"other keys move nothing", 10, {'x', 'J', Extended(kInsert), Function(kF1)}, 10},
      // The second code of Home is 71, 'G': read whole it is never End.
      {"Home is not G", 100, {Extended(71)}, 0},
      {"Page Down, Page Down, j, j", 0, {Extended(kPageDown), Extended(kPageDown), 'j', 'j'}, 50},
  };
  for (const KeyCase& c : cases) {
    ScrollView view = TallView(c.startTop);
    // Every key in these cases must return kStay, so none of them ends or walks the view.
    for (int key : c.keys) EXPECT_EQ(view.HandleKey(key, kStart), ViewAction::kStay) << c.name;
    EXPECT_EQ(view.Top(), c.expectedTop) << c.name;
  }
}

TEST(ScrollViewKeys, HalfAViewIsRoundedDown) {
  ScrollView view(80, 500, 80, 24, 0);  // views of 23: half is 11
  view.HandleKey('d', kStart);
  EXPECT_EQ(view.Top(), 11);
}

TEST(ScrollViewKeys, EndAndWalkKeys) {
  struct Case {
    int key;
    int top;
    ViewAction action;
  };
  // At top 476 the last rows already fill the view, so Space goes on to the next input; at 475 it
  // still has a row to page.
  const Case cases[] = {
      {'n', 0, ViewAction::kNext},
      {'q', 0, ViewAction::kQuit},
      {kEscape, 0, ViewAction::kQuit},
      {'p', 0, ViewAction::kPrevious},
      {kBackspace, 0, ViewAction::kPrevious},
      {' ', 476, ViewAction::kNext},  // Space at the bottom goes on
      {' ', 475, ViewAction::kStay},  // one row short: it pages
      {'Q', 0, ViewAction::kStay},
      {'N', 0, ViewAction::kStay},
  };
  for (const Case& c : cases) {
    ScrollView view = TallView(c.top);
    EXPECT_EQ(view.HandleKey(c.key, kStart), c.action) << c.key << " at " << c.top;
  }
}

// A 100-column picture in an 80-column window pans by 8: 8, 16, then 24 is held to 20, and Left
// takes it back to 12.
TEST(ScrollViewKeys, LeftAndRightPanAWidePictureByEightColumns) {
  ScrollView view(100, 30, 80, 25, 0);
  view.HandleKey(Extended(kRight), kStart);
  EXPECT_EQ(view.Left(), 8);
  view.HandleKey(Extended(kRight), kStart);
  view.HandleKey(Extended(kRight), kStart);
  EXPECT_EQ(view.Left(), 20);  // 100 - 80: the last columns fill the window
  view.HandleKey(Extended(kLeft), kStart);
  EXPECT_EQ(view.Left(), 12);

  // An 80-column picture fits the window, so Right has nowhere to go.
  ScrollView narrow = TallView();
  narrow.HandleKey(Extended(kRight), kStart);
  EXPECT_EQ(narrow.Left(), 0);
}

TEST(ScrollViewKeys, QuestionMarkShowsTheKeysUntilTheNextKey) {
  ScrollView view = TallView(10);
  view.HandleKey('?', kStart);
  EXPECT_TRUE(view.ShowingKeys());
  view.HandleKey('j', kStart);
  EXPECT_FALSE(view.ShowingKeys());
  EXPECT_EQ(view.Top(), 11);
}

// A 30-row window gives views of 29, so Page Down from 50 lands on 79.
TEST(ScrollViewResize, KeepsTheTopRowAndShowsTheNewViewRows) {
  ScrollView view = TallView(50);
  view.Resize(100, 30);
  EXPECT_EQ(view.Top(), 50);
  EXPECT_EQ(view.ViewRows(), 29);
  view.HandleKey(Extended(kPageDown), kStart);
  EXPECT_EQ(view.Top(), 79);
  // At the bottom a taller window shows more rows: the top moves up so
  // that the last rows still fill it.
  ScrollView bottom = TallView(476);
  // A 51-row window gives views of 50, so the last top becomes 500 - 50 = 450.
  bottom.Resize(80, 51);
  EXPECT_EQ(bottom.Top(), 450);
}

// Row k is due 1000 * k / speed milliseconds after the start at each of the three speeds. A tick
// one nanosecond early must leave the row unshown.
TEST(ScrollViewAutoScroll, RowKShowsAtKOverSpeedSeconds) {
  for (const int speedKey : {0, int{'+'}, int{'-'}}) {
    ScrollView view = TallView(0);
    if (speedKey != 0) view.HandleKey(speedKey, kStart);
    const int speed = view.Speed();
    view.HandleKey('a', kStart);
    ASSERT_TRUE(view.AutoScrolling());
    for (int k = 1; k <= 40; ++k) {
      const ViewInstant due = kStart + milliseconds(1000 * k / speed);
      EXPECT_EQ(view.NextDeadline(), due) << "speed " << speed << " row " << k;
      view.Tick(due - std::chrono::nanoseconds(1));
      EXPECT_EQ(view.Top(), k - 1) << "speed " << speed << " before row " << k;
      view.Tick(due);
      EXPECT_EQ(view.Top(), k) << "speed " << speed << " row " << k;
    }
  }
}

TEST(ScrollViewAutoScroll, SpeedsAreFiveTenTwentyRowsASecond) {
  ScrollView view = TallView();
  EXPECT_EQ(view.Speed(), 10);
  view.HandleKey('+', kStart);
  EXPECT_EQ(view.Speed(), 20);
  view.HandleKey('+', kStart);
  EXPECT_EQ(view.Speed(), 20);
  for (int i = 0; i < 3; ++i) view.HandleKey('-', kStart);
  EXPECT_EQ(view.Speed(), 5);
}

// At 10 rows a second, rows 1 to 23 are due by 2350 ms, and row 24 falls at 2400 ms.
TEST(ScrollViewAutoScroll, LateWakeUpCatchesUpOnDeadlines) {
  ScrollView view = TallView(0);
  view.StartAutoScroll(kStart);
  view.Tick(kStart + milliseconds(2350));  // rows 1..23 were due
  EXPECT_EQ(view.Top(), 23);
  EXPECT_EQ(view.NextDeadline(), kStart + milliseconds(2400));
}

// From 470 only six rows remain before 476, and five seconds is long enough to reach the bottom
// and stop.
TEST(ScrollViewAutoScroll, StopsAtTheBottomAndOnAScrollingKey) {
  ScrollView view = TallView(470);
  view.HandleKey('a', kStart);
  view.Tick(kStart + std::chrono::seconds(5));
  EXPECT_EQ(view.Top(), 476);
  EXPECT_FALSE(view.AutoScrolling());
  EXPECT_EQ(view.NextDeadline(), std::nullopt);

  ScrollView stopped = TallView(0);
  stopped.HandleKey('a', kStart);
  stopped.Tick(kStart + milliseconds(500));
  // Five rows were shown by 500 ms. 'k' moves up to 4 and stops scrolling, so the later tick
  // changes nothing.
  stopped.HandleKey('k', kStart + milliseconds(500));
  EXPECT_FALSE(stopped.AutoScrolling());
  stopped.Tick(kStart + std::chrono::seconds(3));
  EXPECT_EQ(stopped.Top(), 4);

  ScrollView toggled = TallView(0);
  toggled.HandleKey('a', kStart);
  toggled.HandleKey('a', kStart);
  EXPECT_FALSE(toggled.AutoScrolling());
}

TEST(ScrollViewAutoScroll, SpeedChangeTimesRowsFromRowShown) {
  ScrollView view = TallView(0);
  view.HandleKey('a', kStart);
  view.Tick(kStart + milliseconds(300));
  ASSERT_EQ(view.Top(), 3);
  // After '+' the interval becomes 50 ms, counted from the key's instant of 330 ms. Rows are then
  // due at 380 and 430 ms, which takes the top from 3 to 5.
  view.HandleKey('+', kStart + milliseconds(330));
  EXPECT_EQ(view.NextDeadline(), kStart + milliseconds(380));
  view.Tick(kStart + milliseconds(430));
  EXPECT_EQ(view.Top(), 5);
}

// Only the scrolling keys open the view. Left with false stays closed, while Right with true
// opens.
TEST(ScrollViewOpening, ScrollingKeysOpenTheViewAtThePause) {
  for (int key : {Extended(kUp), Extended(kDown), Extended(kPageUp), Extended(kPageDown),
                  Extended(kHome), Extended(kEnd), int{'j'}, int{'k'}, int{'g'}, int{'G'}}) {
    EXPECT_TRUE(OpensScrollView(key, false)) << key;
  }
  for (int key : {int{' '}, int{'x'}, int{kEnter}, int{kEscape}, Extended(kInsert), Function(kF1),
                  int{'J'}}) {
    EXPECT_FALSE(OpensScrollView(key, true)) << key;
  }
  EXPECT_FALSE(OpensScrollView(Extended(kLeft), false));
  EXPECT_TRUE(OpensScrollView(Extended(kRight), true));
}

}  // namespace
}  // namespace tintrove
