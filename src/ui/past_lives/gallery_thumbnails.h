#pragma once
// Gallery thumbnails: read from the per-user cache when a file is there,
// else made from the content image with Lanczos resampling to the exact
// size, saved as JPEG beside the others and returned even when the save
// fails. A holder item paints one, scaled to cover.

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <utility>

#include "endings/ending_art_resolver.h"

namespace xianlu {

// A null image when the image is missing, unreadable or empty; nothing is written then.
QImage thumbnail_for(const QString& image_path, std::pair<int, int> size = EndingArtResolver::THUMB_DEFAULT_SIZE);

class GalleryThumb : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  // The tile's thumbnail (a QImage), bound from the gallery's list; a null image paints nothing.
  // A variant, since QML has no QImage type to lint the binding against.
  Q_PROPERTY(QVariant image READ image_value WRITE set_image_value NOTIFY image_changed)
  Q_PROPERTY(bool filled READ filled NOTIFY image_changed)

 public:
  explicit GalleryThumb(QQuickItem* parent = nullptr);
  QVariant image_value() const { return _image; }
  void set_image_value(const QVariant& image) { set_image(image.value<QImage>()); }
  void set_image(const QImage& image);
  bool filled() const { return !_image.isNull(); }
  void paint(QPainter* painter) override;

 Q_SIGNALS:
  void image_changed();

 private:
  QImage _image;
};

}  // namespace xianlu
