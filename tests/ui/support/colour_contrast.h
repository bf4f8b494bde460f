#pragma once
// WCAG's relative luminance and contrast ratio, for tests that check a text
// reads on its ground.

#include <QColor>

#include <algorithm>
#include <cmath>

namespace xianlu::test {

inline double luminance(QColor c) {
  const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
inline double contrast(QColor a, QColor b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// A colour with its alpha laid over an opaque ground.
inline QColor over(QColor top, QColor ground) {
  const double a = top.alphaF();
  return QColor::fromRgbF(static_cast<float>(top.redF() * a + ground.redF() * (1 - a)),
                          static_cast<float>(top.greenF() * a + ground.greenF() * (1 - a)),
                          static_cast<float>(top.blueF() * a + ground.blueF() * (1 - a)));
}

}  // namespace xianlu::test
