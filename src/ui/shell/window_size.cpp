#include "shell/window_size.h"

#include <QByteArray>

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
  const QByteArray name = shape.toUtf8();
  const WindowShapeRules::Asked asked = WindowShapeRules::read(std::string_view(name.constData(), name.size()));
  switch (asked.kind) {
    case WindowShapeRules::Kind::phone: return fitted(phone, available);
    case WindowShapeRules::Kind::desktop: return fitted(desktop, available);
    case WindowShapeRules::Kind::suit_screen:
      return fitted(available.height() > available.width() ? phone : desktop, available);
    case WindowShapeRules::Kind::exact: return QSize(asked.width, asked.height);
    case WindowShapeRules::Kind::unknown: break;
  }
  return std::nullopt;
}

}  // namespace xianlu
