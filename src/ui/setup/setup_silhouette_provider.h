#pragma once
// Serves "image://setup_silhouette/<content path>": the icon at that content
// path as a black silhouette (its alpha kept, every colour black), the look
// of a locked selector cell.

#include <QQuickImageProvider>

class QQmlEngine;

namespace xianlu {

class SetupSilhouetteProvider : public QQuickImageProvider {
 public:
  static constexpr const char* ID = "setup_silhouette";
  SetupSilhouetteProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
  QImage requestImage(const QString& id, QSize* size, const QSize& requested) override;
  // Registers the provider with `engine` once.
  static void install(QQmlEngine& engine);
};

}  // namespace xianlu
