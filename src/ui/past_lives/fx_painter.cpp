/*
 * Loads content pictures into one process-wide table and draws particles from them. content_image
 * fills the table and loaded_image only reads it, so a picture must go through the first before
 * the second can return it. paint_emitter takes such a picture, samples each particle's colour and
 * opacity from the emitter's keys, and draws a tinted copy that it keeps for later frames.
 */
#include "past_lives/fx_painter.h"

#include <QHash>

#include <cmath>

#include "core/content.h"

namespace xianlu::FxPainter {

namespace {
QHash<QString, QImage>& loaded_images() {
  static QHash<QString, QImage> loaded;
  return loaded;
}
}  // namespace

const QImage& content_image(const QString& content_path) {
  QHash<QString, QImage>& loaded = loaded_images();
  auto it = loaded.find(content_path);
  if (it != loaded.end()) return *it;
  const std::filesystem::path file = ContentDir::resolve(content_path.toStdString());
  QImage image;
  if (!file.empty()) image.load(QString::fromStdString(file.string()));
  if (!image.isNull()) image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // A failed load is stored as a null image too, so a missing picture is looked for on disk once
  // and not on every frame.
  return *loaded.insert(content_path, image);
}

const QImage& loaded_image(const QString& content_path) {
  static const QImage none;
  const QHash<QString, QImage>& loaded = loaded_images();
  const auto it = loaded.constFind(content_path);
  return it == loaded.constEnd() ? none : *it;
}

QImage tinted(const QImage& image, const QColor& tint) {
  if (image.isNull()) return image;
  QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter p(&out);
  p.setCompositionMode(QPainter::CompositionMode_Multiply);
  p.fillRect(out.rect(), tint);
  // Multiplying by an opaque tint fills the transparent pixels as well; DestinationIn cuts the
  // result back to the alpha of the source picture.
  p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
  p.drawImage(0, 0, image);
  return out;
}

void paint_emitter(QPainter& p, const FactionFxRules::Emitter& emitter, const QImage& image) {
  if (image.isNull()) return;
  const bool sheet = emitter.params.sheet;
  // A sheet holds four frames, two across and two down, so one frame is half the picture each way.
  const int fw = sheet ? image.width() / 2 : image.width();
  const int fh = sheet ? image.height() / 2 : image.height();
  // Colour steps of the ember look are few; one tinted copy per step.
  static thread_local QHash<quint64, QImage> steps;
  p.setCompositionMode(QPainter::CompositionMode_Plus);
  for (const FactionFxRules::Particle& q : emitter.particles) {
    // A particle without a lifetime counts as at its end, which also avoids dividing by zero.
    const double u = q.life > 0 ? q.age / q.life : 1;
    const FactionFxRules::Key k = FactionFxRules::sample_keys(emitter.params.keys, u);
    if (k.alpha <= 0.002) continue;
    const QColor colour = QColor::fromRgbF(k.color.r, k.color.g, k.color.b);
    // The mask drops the low four bits of each channel, so near colours share one copy: reds 0xF3
    // and 0xFF both give 0xF0. The copy keeps the tint of the first colour that asked for it.
    const quint64 key = (reinterpret_cast<quintptr>(image.constBits()) << 8) ^ (colour.rgb() & 0xF0F0F0u);
    auto it = steps.find(key);
    if (it == steps.end()) it = steps.insert(key, tinted(image, colour));
    QRect source(0, 0, fw, fh);
    if (sheet) {
      // With frame 0.25, span 1 and u 0.5 this is floor(0.75 * 4) = 3, the lower right frame; the
      // clamp keeps a sum of 1 or more on frame 3.
      const int frame = std::clamp(static_cast<int>(std::floor((q.frame + q.frame_span * u) * 4)), 0, 3);
      source.moveTo((frame % 2) * fw, (frame / 2) * fh);
    }
    const double w = fw * q.scale, h = fh * q.scale;
    p.save();
    p.translate(q.x, q.y);
    p.rotate(q.rotation);
    p.setOpacity(std::clamp(k.alpha, 0.0, 1.0));
    p.drawImage(QRectF(-w / 2, -h / 2, w, h), *it, source);
    p.restore();
  }
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

}  // namespace xianlu::FxPainter
