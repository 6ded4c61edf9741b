#include "app/view_picture.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace tintrove {

namespace {

// Milliseconds from `now` until `when`, rounded up so that a wake-up never
// comes before the deadline; 0 when it has passed.
int MillisecondsUntil(ViewInstant when, ViewInstant now) {
  if (when <= now) return 0;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - now).count();
  return static_cast<int>(std::min<long long>(left, 1000L * 60 * 60));
}

void ShowView(ScrollSurface& surface, const Picture& picture, const ViewTexts& texts,
              const ScrollView& view) {
  surface.Show(picture, view.Top(), view.Left());
  surface.ShowStatus(StatusText(texts, view));
  if (view.ShowingKeys()) surface.ShowOverlay(ViewKeyLines());
}

}  // namespace

ViewInstant SteadyClock::Now() {
  return std::chrono::duration_cast<ViewInstant>(
      std::chrono::steady_clock::now().time_since_epoch());
}

std::string StatusText(const ViewTexts& texts, const ScrollView& view) {
  std::string text = texts.name;
  text += "  " + std::to_string(texts.number);
  if (texts.count > 0) text += " of " + std::to_string(texts.count);
  const int last = std::min(view.Top() + view.ViewRows(), view.PictureRows());
  text += "  rows " + std::to_string(view.Top() + 1) + "-" + std::to_string(last) + " of " +
          std::to_string(view.PictureRows());
  if (!texts.title.empty()) text += "  " + texts.title;
  if (!texts.author.empty()) text += (texts.title.empty() ? "  by " : " by ") + texts.author;
  if (!texts.animationHint.empty()) text += "  " + texts.animationHint;
  if (view.AutoScrolling()) text += "  auto " + std::to_string(view.Speed()) + "/s";
  text += "  n next  q quit  ? keys";
  return text;
}

const std::vector<std::string>& ViewKeyLines() {
  static const std::vector<std::string> lines = {
      "j Down Enter    one row down      k Up          one row up",
      "Space f PgDn    one view down     b PgUp        one view up",
      "d               half a view down  u             half a view up",
      "g Home          the top           G End         the bottom",
      "Left Right      pan a wide picture",
      "a               auto-scroll on/off  + -         faster, slower",
      "n               next picture      p Backspace   previous picture",
      "q Esc           end               ? any key     close this",
  };
  return lines;
}

ViewAction RunScrollView(ScrollSurface& surface, const Picture& picture, const ViewTexts& texts,
                         const ViewStart& start, MonotonicClock& clock) {
  surface.Open();
  int columns = 0;
  int rows = 0;
  surface.WindowSize(columns, rows);
  ScrollView view(picture.Columns(), picture.Rows(), columns, rows, start.top);
  ViewAction action = ViewAction::kStay;
  bool goOnAtBottom = start.autoScroll && start.goOnMilliseconds > 0;
  std::optional<ViewInstant> goOnAt;
  if (start.autoScroll) {
    view.StartAutoScroll(clock.Now());
    // Already at the bottom (a picture a row taller than the view): the
    // slideshow's time starts now.
    if (goOnAtBottom && !view.AutoScrolling()) {
      goOnAt = clock.Now() + std::chrono::milliseconds(start.goOnMilliseconds);
    }
  }
  if (start.key != 0) {
    goOnAtBottom = false;
    action = view.HandleKey(start.key, clock.Now());
  }
  while (action == ViewAction::kStay) {
    ShowView(surface, picture, texts, view);
    int wait = -1;
    const ViewInstant now = clock.Now();
    if (const auto deadline = view.NextDeadline()) wait = MillisecondsUntil(*deadline, now);
    if (goOnAt) wait = MillisecondsUntil(*goOnAt, now);
    const int key = surface.ReadKeyWithin(wait);
    const ViewInstant then = clock.Now();
    if (key == ScrollSurface::kWindowChanged) {
      surface.WindowSize(columns, rows);
      view.Resize(columns, rows);
      continue;
    }
    if (key == ScrollSurface::kTimeUp) {
      if (goOnAt && then >= *goOnAt) action = ViewAction::kNext;
      const bool wasScrolling = view.AutoScrolling();
      view.Tick(then);
      if (wasScrolling && !view.AutoScrolling() && goOnAtBottom) {
        goOnAt = then + std::chrono::milliseconds(start.goOnMilliseconds);
      }
      continue;
    }
    // A key of the user's: the slideshow waits for them from now on.
    goOnAtBottom = false;
    goOnAt.reset();
    action = view.HandleKey(key, then);
  }
  surface.Close();
  return action;
}

}  // namespace tintrove
