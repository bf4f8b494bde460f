#pragma once
// The size the game's window opens at. By default it suits the screen: on a
// lying screen the desktop's 16:10 window (1280 by 800 where it fits, else as
// much as nine tenths of the screen holds), on an upright one the phone's
// 9:16; `--window phone` asks for the phone's shape on any screen and
// `--window 1024x640` for an exact size.

#include <QSize>
#include <QString>

#include <optional>

#include "ui_rules/kit/window_shape_rules.h"

namespace xianlu {

struct WindowShape {
  static constexpr const char* PHONE = WindowShapeRules::PHONE;
  static constexpr const char* DESKTOP = WindowShapeRules::DESKTOP;
  static constexpr int SMALLEST_SIDE = WindowShapeRules::SMALLEST_SIDE;
  static constexpr int LARGEST_SIDE = WindowShapeRules::LARGEST_SIDE;
  static constexpr const char* USAGE = WindowShapeRules::USAGE;
  // The window's size on a screen whose free area is `available`; nothing
  // when `shape` is neither empty, a shape name nor WIDTHxHEIGHT within the sides.
  static std::optional<QSize> size_for(const QString& shape, QSize available);
};

}  // namespace xianlu
