#include "text/progress_marker.h"

namespace tintrove {
namespace {
std::int32_t progressMarker = 0;
}

void SetProgressMarker(std::int32_t value) noexcept { progressMarker = value; }

std::int32_t ProgressMarker() noexcept { return progressMarker; }

}  // namespace tintrove
