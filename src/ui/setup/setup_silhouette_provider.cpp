/*
 * Loads a content image, fits it to any requested size and paints it black through its own alpha.
 */
#include "setup/setup_silhouette_provider.h"

#include <QPainter>
#include <QQmlEngine>

#include "core/content.h"

namespace xianlu {

QImage SetupSilhouetteProvider::requestImage(const QString& id, QSize* size, const QSize& requested) {
  // Content paths only: a path that leaves the content root resolves to nothing.
  const auto file = ContentDir::resolve(id.toStdString());
  if (file.empty()) return {};
  QImage source(QString::fromStdString(file.string()));
  if (source.isNull()) return {};
  if (requested.isValid() && !requested.isEmpty())
    source = source.scaled(requested, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  // SourceIn needs an alpha channel in the target. Each pixel becomes black weighted by the alpha
  // already there, so a half-transparent edge stays half transparent.
  QImage out = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&out);
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(out.rect(), Qt::black);
  painter.end();
  if (size) *size = out.size();
  return out;
}

void SetupSilhouetteProvider::install(QQmlEngine& engine) {
  // The engine takes ownership of the provider, so nothing here deletes it.
  if (!engine.imageProvider(QString::fromLatin1(ID))) engine.addImageProvider(QString::fromLatin1(ID), new SetupSilhouetteProvider);
}

}  // namespace xianlu
