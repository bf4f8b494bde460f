#pragma once
// Button sizes of every screen: the three button variations with their
// floor heights, the caption-safe width, and the cloud-ornament skin.
//
// A button here is any Qt Quick Controls button. The kit's KitButton layout
// reads what these set: `theme_variation` (its style in the theme),
// `minimum_size` (its size never goes below it), `skin` and `skin_style`.

#include <QObject>
#include <QQuickItem>
#include <QSizeF>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace xianlu {

class UiButtonMetrics : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  enum Metric {
    DIALOG_HEIGHT = 72,
    DIALOG_MIN_WIDTH = 172,
    DIALOG_TEXT_PADDING = 72,
    CHOICE_HEIGHT = 76,
    CHOICE_COMPACT_HEIGHT = 64,
    CHOICE_COMPACT_MIN_WIDTH = 140,
    CHOICE_MINI_HEIGHT = 56,
    CHOICE_MINI_MIN_WIDTH = 120,
  };
  Q_ENUM(Metric)
  static inline const QString CLOUD_ICON = QStringLiteral("assets/ui/icons/ui_icon_cloud_ornament.png");
  // The ornament's drawn size and how much of its height each curled end takes.
  static constexpr int CLOUD_TEXTURE_WIDTH = 320;
  static constexpr int CLOUD_TEXTURE_HEIGHT = 96;
  static constexpr double CLOUD_CURL_RATIO = 44.0 / 96.0;

  explicit UiButtonMetrics(QObject* parent = nullptr) : QObject(parent) {}

  Q_INVOKABLE static void apply_dialog_button(QQuickItem* button, QSizeF minimum_size = {DIALOG_MIN_WIDTH, DIALOG_HEIGHT},
                                              int font_size = 0);
  Q_INVOKABLE static void apply_choice_compact_button(
      QQuickItem* button, QSizeF minimum_size = {CHOICE_COMPACT_MIN_WIDTH, CHOICE_COMPACT_HEIGHT}, int font_size = 0);
  Q_INVOKABLE static void apply_choice_mini_button(QQuickItem* button,
                                                   QSizeF minimum_size = {CHOICE_MINI_MIN_WIDTH, CHOICE_MINI_HEIGHT},
                                                   int font_size = 0);

  // The width that keeps the caption of `button` on one line unclipped.
  Q_INVOKABLE static double text_safe_width(QQuickItem* button, double minimum_width = DIALOG_MIN_WIDTH,
                                            double extra_width = DIALOG_TEXT_PADDING);
  // The rule itself, for a caption measuring `caption_width`.
  static double text_safe_width_for(double caption_width, double minimum_width = DIALOG_MIN_WIDTH,
                                    double extra_width = DIALOG_TEXT_PADDING);

  Q_INVOKABLE static void apply_cloud_skin(QQuickItem* button);
  // The cloud skin as KitButton draws it: the texture and its curls, per-state
  // opacity, margins, text colour and outline.
  Q_INVOKABLE static QVariantMap cloud_skin();
  // A cloud button's padding on one side at `height`: the curl, then `margin`.
  Q_INVOKABLE static double cloud_side_padding(double height, double margin);

  // The minimum size a button gets from one of the three operations.
  static QSizeF floored_minimum(QSizeF minimum_size, double floor_height);

 private:
  static void apply_variation(QQuickItem* button, const char* variation, QSizeF minimum_size, double floor_height,
                              int font_size);
};

}  // namespace xianlu
