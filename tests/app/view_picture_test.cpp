// The scroll view's loop on a surface and a clock of the test's: what it
// shows and when, for keys and for auto-scroll.
#include "app/view_picture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <utility>
#include <vector>

#include "platform/key_codes.h"

namespace tintrove {
namespace {

using std::chrono::milliseconds;

class FakeClock : public MonotonicClock {
 public:
  ViewInstant Now() override { return now; }
  ViewInstant now{};
};

// A window of 80x25 whose keys come at set times; waiting moves the clock
// on. Each Show is noted with the time and the top row.
class FakeSurface : public ScrollSurface {
 public:
  explicit FakeSurface(FakeClock& clock) : clock(clock) {}

  void Open() override { ++opened; }
  void Close() override { ++closed; }
  void WindowSize(int& columns, int& rows) override {
    columns = 80;
    rows = windowRows;
  }
  void Show(const Picture&, int top, int) override {
    if (shown.empty() || shown.back().second != top) shown.emplace_back(clock.now, top);
  }
  void ShowStatus(std::string_view text) override { status = std::string(text); }
  void ShowOverlay(const std::vector<std::string>&) override { ++overlays; }
  int ReadKeyWithin(int wait) override {
    const ViewInstant until = wait < 0 ? ViewInstant::max() : clock.now + milliseconds(wait);
    if (!keys.empty() && keys.front().first <= until) {
      clock.now = std::max(clock.now, keys.front().first);
      const int key = keys.front().second;
      keys.pop_front();
      return key;
    }
    if (wait < 0) return keycode::kEscape;  // nothing more: the test ends it
    clock.now = until;
    return kTimeUp;
  }

  FakeClock& clock;
  int windowRows = 25;
  std::deque<std::pair<ViewInstant, int>> keys;
  std::vector<std::pair<ViewInstant, int>> shown;
  std::string status;
  int opened = 0;
  int closed = 0;
  int overlays = 0;
};

Picture BlankPicture(int rows) {
  Picture picture(80);
  const std::vector<Cell> row(80);
  for (int i = 0; i < rows; ++i) picture.AppendRow(row);
  return picture;
}

TEST(RunScrollView, AutoScrollReachesRowKAtKOverSpeedAndGoesOn) {
  FakeClock clock;
  clock.now = std::chrono::seconds(50);
  const ViewInstant start = clock.now;
  FakeSurface surface(clock);
  ViewStart begin;
  begin.autoScroll = true;
  begin.goOnMilliseconds = 4000;
  const ViewAction action = RunScrollView(surface, BlankPicture(100), ViewTexts{}, begin, clock);
  EXPECT_EQ(action, ViewAction::kNext);
  // Rows 0 to 76 (the bottom of 100 rows in views of 24), each at k / 10 s.
  ASSERT_EQ(surface.shown.size(), 77u);
  for (int k = 0; k <= 76; ++k) {
    EXPECT_EQ(surface.shown[k].second, k);
    EXPECT_EQ(surface.shown[k].first - start, milliseconds(100 * k)) << "row " << k;
  }
  // At the bottom the slideshow's time, then on.
  EXPECT_EQ(clock.now - start, milliseconds(7600 + 4000));
  EXPECT_EQ(surface.opened, 1);
  EXPECT_EQ(surface.closed, 1);
}

TEST(RunScrollView, KeyStopsSlideshowAndTheViewWaitsForTheUser) {
  FakeClock clock;
  FakeSurface surface(clock);
  surface.keys = {{milliseconds(250), 'k'}, {std::chrono::seconds(30), 'n'}};
  ViewStart begin;
  begin.autoScroll = true;
  begin.goOnMilliseconds = 4000;
  EXPECT_EQ(RunScrollView(surface, BlankPicture(100), ViewTexts{}, begin, clock),
            ViewAction::kNext);
  // Rows 1 and 2 came at 100 and 200 ms; 'k' at 250 went back to 1 and
  // stopped it: nothing moved until 'n' at 30 s.
  ASSERT_EQ(surface.shown.size(), 4u);
  EXPECT_EQ(surface.shown.back(), std::make_pair(ViewInstant(milliseconds(250)), 1));
  EXPECT_EQ(clock.now, ViewInstant(std::chrono::seconds(30)));
}

TEST(RunScrollView, OpensAtTheGivenRowAndDoesTheOpeningKey) {
  FakeClock clock;
  FakeSurface surface(clock);
  ViewTexts texts;
  texts.name = "tall.ans";
  texts.number = 2;
  texts.count = 5;
  texts.title = "Title";
  texts.author = "Someone";
  ViewStart begin;
  begin.top = 76;
  begin.key = keycode::Extended(keycode::kPageUp);
  EXPECT_EQ(RunScrollView(surface, BlankPicture(100), texts, begin, clock), ViewAction::kQuit);
  ASSERT_FALSE(surface.shown.empty());
  EXPECT_EQ(surface.shown.front().second, 52);
  EXPECT_EQ(surface.status,
            "tall.ans  2 of 5  rows 53-76 of 100  Title by Someone  n next  q quit  ? keys");
}

TEST(RunScrollView, StatusRowGivesTheAnimationHint) {
  FakeClock clock;
  FakeSurface surface(clock);
  ViewTexts texts;
  texts.name = "anim.ans";
  texts.number = 1;
  texts.author = "Someone";
  texts.animationHint = "animation: try /BAUD 9600";
  EXPECT_EQ(RunScrollView(surface, BlankPicture(100), texts, ViewStart{}, clock),
            ViewAction::kQuit);
  EXPECT_EQ(surface.status,
            "anim.ans  1  rows 1-24 of 100  by Someone  animation: try /BAUD 9600  n next  q quit  "
            "? keys");
}

// The window grows to 30 rows when the surface says it changed.
class ResizingSurface : public FakeSurface {
 public:
  using FakeSurface::FakeSurface;
  int ReadKeyWithin(int wait) override {
    const int key = FakeSurface::ReadKeyWithin(wait);
    if (key == kWindowChanged) windowRows = 30;
    return key;
  }
};

TEST(RunScrollView, ANewWindowSizeKeepsTheTopRow) {
  FakeClock clock;
  ResizingSurface surface(clock);
  surface.keys = {{milliseconds(10), 'd'},
                  {milliseconds(20), ScrollSurface::kWindowChanged},
                  {milliseconds(30), 'f'}};
  ViewStart begin;
  begin.top = 10;
  RunScrollView(surface, BlankPicture(200), ViewTexts{}, begin, clock);
  // 'd' moved half a view of 24; after the new size 'f' moves a view of 29.
  ASSERT_EQ(surface.shown.size(), 3u);
  EXPECT_EQ(surface.shown[1].second, 22);
  EXPECT_EQ(surface.shown[2].second, 51);
}

}  // namespace
}  // namespace tintrove
