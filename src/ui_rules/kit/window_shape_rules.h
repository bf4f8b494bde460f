#pragma once
// The shapes the game's window may be asked for with `--window`, read without
// the toolkit, so the terminal game, which links none, refuses the same words
// the window does.

#include <string_view>

namespace xianlu::WindowShapeRules {

inline constexpr const char* PHONE = "phone";
inline constexpr const char* DESKTOP = "desktop";
inline constexpr int SMALLEST_SIDE = 320;
inline constexpr int LARGEST_SIDE = 7680;
// What the player reads when --window names nothing it knows.
inline constexpr const char* USAGE = "--window 只认 phone、desktop 或 宽x高（如 1024x640，每边 320 到 7680）";

enum class Kind { suit_screen, phone, desktop, exact, unknown };

struct Asked {
  Kind kind = Kind::unknown;
  int width = 0;  // for `exact`
  int height = 0;
};

// Empty: suit the screen; a shape name; WIDTHxHEIGHT, each side three or four
// digits within the sides; anything else `unknown`.
Asked read(std::string_view shape);

}  // namespace xianlu::WindowShapeRules
