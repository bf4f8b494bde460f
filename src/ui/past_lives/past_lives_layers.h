#pragma once
// Overlays of the past-lives screen made in code: a layout of the module
// built over a host item, above it at a drawing layer.

#include <QQuickItem>
#include <QString>
#include <QVariantMap>

namespace xianlu {

// `layout` is a path under the module ("scenes/ui/EndingGalleryOverlay.qml");
// nullptr (and a warning) when it does not build.
QQuickItem* make_layer(QQuickItem* host, const QString& layout, const QVariantMap& properties, double z);

}  // namespace xianlu
