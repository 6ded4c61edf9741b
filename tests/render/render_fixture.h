#pragma once
// A renderer on a fresh 80x25 memory console, with settings the test fills
// before the first Render call.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/run_settings.h"
#include "console/console.h"
#include "console/memory_console.h"
#include "render/renderer.h"

namespace tintrove::testing {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

class RenderFixture : public ::testing::Test {
 protected:
  // Attached at once, as the driver leaves the console before the first
  // input, so that a test can place the cursor before the Renderer exists.
  RenderFixture() : console(kScreenColumns, kScreenRows, MemoryConsole::Installed) {
    CurrentConsole().Attach();
  }

  // The Renderer is made on first use, so a test can change the settings
  // (or the console) before it exists.
  Renderer& TheRenderer() {
    if (!renderer) renderer = std::make_unique<Renderer>(CurrentConsole(), settings);
    return *renderer;
  }

  // Renders a copy of the input (the renderer may rewrite it) and returns
  // the copy as it stands afterwards.
  std::string Render(const std::string& input) {
    std::vector<char> text(input.begin(), input.end());
    text.push_back('\0');
    TheRenderer().RenderInput(text.data());
    return std::string(text.data(), input.size());
  }

  // The first `length` cells of a row as UTF-8.
  std::string RowStart(int row, std::size_t length) const {
    std::string text;
    for (int column = 1; column <= static_cast<int>(length); ++column) {
      text += GlyphUtf8(console.CellAt(column, row).glyph);
    }
    return text;
  }

  static std::string GlyphUtf8(char32_t glyph) {
    std::string out;
    if (glyph < 0x80) {
      out += static_cast<char>(glyph);
    } else if (glyph < 0x800) {
      out += static_cast<char>(0xC0 | (glyph >> 6));
      out += static_cast<char>(0x80 | (glyph & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (glyph >> 12));
      out += static_cast<char>(0x80 | ((glyph >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (glyph & 0x3F));
    }
    return out;
  }

  MemoryConsole console;
  RunSettings settings;
  std::unique_ptr<Renderer> renderer;
};

}  // namespace tintrove::testing
