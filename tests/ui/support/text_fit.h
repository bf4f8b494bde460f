#pragma once
// Text that runs past its box: every visible Qt Quick text under an item
// whose laid-out lines are wider than it, or that reaches past the window's
// sides. Empty when every text wraps or fits.

#include <QQuickItem>

#include <string>
#include <vector>

namespace xianlu::test {

inline std::vector<std::string> text_overruns(QQuickItem* root, double window_width) {
  std::vector<std::string> out;
  std::vector<QQuickItem*> items{root};
  while (!items.empty()) {
    QQuickItem* item = items.back();
    items.pop_back();
    if (!item->isVisible()) continue;
    for (QQuickItem* child : item->childItems()) items.push_back(child);
    if (!QByteArray(item->metaObject()->className()).startsWith("QQuickText")) continue;
    const QString text = item->property("text").toString();
    if (text.isEmpty()) continue;
    const double content = item->property("contentWidth").toDouble();
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (content > item->width() + 1.0 || box.left() < -1.0 || box.right() > window_width + 1.0)
      out.push_back(text.toStdString() + " (" + std::to_string(content) + " in " + std::to_string(item->width()) +
                    " at " + std::to_string(box.left()) + ")");
  }
  return out;
}

}  // namespace xianlu::test
