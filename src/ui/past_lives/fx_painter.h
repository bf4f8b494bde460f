#pragma once
// Painting of the past-lives ambience: content images loaded once per
// process, tinted copies, and particles drawn additively.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include "ui_rules/past_lives/faction_fx_rules.h"

namespace xianlu::FxPainter {

// The content image at a content path; a null image when it is missing.
// Loads on first use, so only the GUI thread calls it.
const QImage& content_image(const QString& content_path);
// The image content_image loaded before, without loading: what a paint on
// the render thread reads. A null image when it was never loaded.
const QImage& loaded_image(const QString& content_path);
// The image tinted: its alpha kept, its colour multiplied by `tint`.
QImage tinted(const QImage& image, const QColor& tint);
// One emitter's particles, additively, with the image already tinted per colour step.
void paint_emitter(QPainter& p, const FactionFxRules::Emitter& emitter, const QImage& image);

}  // namespace xianlu::FxPainter
