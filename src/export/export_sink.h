#pragma once
// Where an exporter's bytes go: a file, standard output or a test's string.
// Exporters hand their output over in pieces as they make it, so that a
// picture of many thousand rows is never held whole a second time.
#include <functional>
#include <string_view>

namespace tintrove {

using ExportSink = std::function<void(std::string_view bytes)>;

}  // namespace tintrove
