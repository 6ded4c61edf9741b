#pragma once
// The walk over the inputs: resolves each input argument (the first where
// the command line hands patterns over as typed), shows every matching file
// (or, in echo mode, the argument text) and makes the
// end-of-input steps after each entry: colour reset, optional line break,
// and the wait for a key or the slideshow interval, where ESC ends the walk.
#include <cstdint>

#include "config/run_settings.h"
#include "render/renderer.h"

namespace tintrove {

// The slideshow's interval by default: 4 s a picture.
inline constexpr int kSlideshowIntervalMs = 4000;
// The longest interval "/DELAY" takes: an hour.
inline constexpr int kLongestSlideSeconds = 3600;

// Returns the run's exit code: 0 when the walk ended normally (no further
// entry, ESC at a wait, or the single echo input), 2 when nothing matches
// or a match is gone when it is to be loaded, 3 when a file is empty or too
// large to load.
int ShowInputs(const RunSettings& settings, Renderer& renderer);

// The echo text: the argument with every "$ESC" turned into ESC, every
// backslash-r into CR and every backslash-n into LF, in that order. A
// malloc'ed string the caller frees.
char* MakeEchoText(const char* argument);

}  // namespace tintrove
