#pragma once
// Button sizes of every screen: the three button variations with their
// floor heights, the caption-safe width, and the cloud-ornament skin.
//
// KitButton binds to these: its `metric` names the variation, whose least
// size and floor height come from here, and its cloud skin's look.

#include <QtQml/qqmlregistration.h>
#include <QFont>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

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

  // The least size of a button of `variation` ("DialogButton",
  // "ChoiceCompactButton", "ChoiceMiniButton") when its layout names none,
  // and the height it never stands below; empty and 0 for another name.
  Q_INVOKABLE static QSizeF least_size_of(const QString& variation);
  Q_INVOKABLE static double floor_height_of(const QString& variation);

  // The width that keeps `caption` in `font` on one line unclipped.
  Q_INVOKABLE static double caption_safe_width(const QString& caption, const QFont& font,
                                               double minimum_width = DIALOG_MIN_WIDTH,
                                               double extra_width = DIALOG_TEXT_PADDING);
  // The rule itself, for a caption measuring `caption_width`.
  static double text_safe_width_for(double caption_width, double minimum_width = DIALOG_MIN_WIDTH,
                                    double extra_width = DIALOG_TEXT_PADDING);

  // The cloud skin as KitButton draws it: the texture and its curls, per-state
  // opacity, margins, text colour and outline.
  Q_INVOKABLE static QVariantMap cloud_skin();
  // A cloud button's padding on one side at `height`: the curl, then `margin`.
  Q_INVOKABLE static double cloud_side_padding(double height, double margin);

  // The minimum size of a button of least size `minimum_size` on a floor.
  Q_INVOKABLE static QSizeF floored_minimum(QSizeF minimum_size, double floor_height);
};

}  // namespace xianlu
