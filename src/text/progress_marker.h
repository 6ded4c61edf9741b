#pragma once
// The process-wide progress marker: the main code paths overwrite it with
// fixed numbers as they pass, and only the run's catch-all reads it, to tell
// in its message how far the run got before an exception escaped.
//
// Values: 443 configuration about to be read, 728 a search entry passed the
// name test, 752 an entry accepted, 767 a file about to be tested and loaded,
// 796 input ready for rendering, 816 top of a scan step, 972 a control
// sequence about to be carried out, 94 replace-all entered, 168 Buffer
// addstrs, 203 Buffer addch.
//
// Inline: the scan sets it at every step, so it costs one store there.
#include <cstdint>

namespace tintrove {

namespace progress_marker_detail {
inline std::int32_t value = 0;
}  // namespace progress_marker_detail

inline void SetProgressMarker(std::int32_t value) noexcept {
  progress_marker_detail::value = value;
}

inline std::int32_t ProgressMarker() noexcept { return progress_marker_detail::value; }

}  // namespace tintrove
