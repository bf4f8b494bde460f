#include "shell/window_size.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace xianlu {

namespace {

constexpr double ROOM = 0.9;  // of the screen, leaving the panels and the title bar their place

// The largest size of `design`'s shape within nine tenths of `available`, never above the design.
QSize fitted(QSize design, QSize available) {
  if (available.width() <= 0 || available.height() <= 0) return design;
  const double scale = std::min({1.0, ROOM * available.width() / design.width(), ROOM * available.height() / design.height()});
  return {static_cast<int>(std::floor(design.width() * scale)), static_cast<int>(std::floor(design.height() * scale))};
}

}  // namespace

std::optional<QSize> WindowShape::size_for(const QString& shape, QSize available) {
  const QSize phone(720, 1280);
  const QSize desktop(1280, 800);
  if (shape == QLatin1String(PHONE)) return fitted(phone, available);
  if (shape == QLatin1String(DESKTOP)) return fitted(desktop, available);
  if (shape.isEmpty()) return fitted(available.height() > available.width() ? phone : desktop, available);
  static const QRegularExpression exact(QStringLiteral("^([0-9]{3,4})x([0-9]{3,4})$"));
  const QRegularExpressionMatch m = exact.match(shape);
  if (!m.hasMatch()) return std::nullopt;
  const QSize size(m.captured(1).toInt(), m.captured(2).toInt());
  const auto within = [](int side) { return side >= SMALLEST_SIDE && side <= LARGEST_SIDE; };
  if (!within(size.width()) || !within(size.height())) return std::nullopt;
  return size;
}

}  // namespace xianlu
