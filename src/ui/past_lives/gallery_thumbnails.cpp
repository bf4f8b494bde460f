/*
 * Makes gallery thumbnails and paints them. thumbnail_for tries the cache file first and decodes
 * and resamples the content picture only when that file is absent or does not load. GalleryThumb
 * holds one result and repaints when it is given a different image.
 */
#include "past_lives/gallery_thumbnails.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <vector>

#include "core/content.h"
#include "ui_rules/past_lives/lanczos_resize.h"

namespace xianlu {

QImage thumbnail_for(const QString& image_path, std::pair<int, int> size) {
  const auto [w, h] = size;
  if (w <= 0 || h <= 0) return {};
  const QString cache = QString::fromStdString(EndingArtResolver::thumbnail_cache_path(image_path.toStdString(), size).string());
  QImage cached;
  if (QFileInfo::exists(cache) && cached.load(cache)) return cached;
  const std::filesystem::path file = ContentDir::resolve(image_path.toStdString());
  if (file.empty() || !std::filesystem::is_regular_file(file)) return {};
  QImage source;
  if (!source.load(QString::fromStdString(file.string())) || source.width() <= 0 || source.height() <= 0) return {};
  // Fixes the layout at one 32-bit word per pixel, which the row copies below and the resampler's
  // buffer depend on.
  source = source.convertToFormat(QImage::Format_ARGB32);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(source.width()) * source.height());
  for (int y = 0; y < source.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(source.constScanLine(y));
    std::copy(row, row + source.width(), pixels.begin() + static_cast<std::ptrdiff_t>(y) * source.width());
  }
  const std::vector<std::uint32_t> out = LanczosResize::resize(pixels, source.width(), source.height(), w, h);
  QImage thumb(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    std::copy(out.begin() + static_cast<std::ptrdiff_t>(y) * w, out.begin() + static_cast<std::ptrdiff_t>(y + 1) * w,
              reinterpret_cast<std::uint32_t*>(thumb.scanLine(y)));
  // The cache folder may not exist yet, and saving does not create it.
  QDir().mkpath(QFileInfo(cache).absolutePath());
  thumb.save(cache, "JPG", static_cast<int>(EndingArtResolver::THUMB_JPEG_QUALITY * 100));  // failure is silent
  return thumb;
}

GalleryThumb::GalleryThumb(QQuickItem* parent) : QQuickPaintedItem(parent) { setAcceptedMouseButtons(Qt::NoButton); }

void GalleryThumb::set_image(const QImage& image) {
  // Copies of one QImage share a cache key, so setting the same thumbnail again causes no signal
  // or repaint. Two null images also compare equal.
  if (image.cacheKey() == _image.cacheKey()) return;
  _image = image;
  Q_EMIT image_changed();
  update();
}

void GalleryThumb::paint(QPainter* painter) {
  if (_image.isNull()) return;
  // Scaled to cover the holder, centred.
  const double scale = std::max(width() / _image.width(), height() / _image.height());
  const double w = _image.width() * scale, h = _image.height() * scale;
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->drawImage(QRectF((width() - w) / 2, (height() - h) / 2, w, h), _image);
}

}  // namespace xianlu
