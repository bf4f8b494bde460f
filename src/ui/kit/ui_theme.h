#pragma once
// The visual theme in force as the layouts read it. ThemeManager (a core
// service) names the theme and its resource; the resource is a layout
// `qml/themes/<name>.qml` holding the style variations (DialogButton,
// ChoiceCompactButton, ChoiceMiniButton, TagPill, FlatButton, GoldenPanel,
// SceneTitleLabel, HintLabel, BodyLabel), which the kit's controls look up by
// their `theme_variation`.

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "kit/ui_tones.h"

#include <cstdint>

class QQmlEngine;
class QJSEngine;

namespace xianlu {

class Services;

// The theme's colour tokens as one typed value, so a binding reads
// `UiTheme.colors.accent` and follows a theme change.
class UiThemeColors {
  Q_GADGET
  QML_VALUE_TYPE(theme_colors)
  Q_PROPERTY(QColor primary_text MEMBER primary_text)
  Q_PROPERTY(QColor secondary_text MEMBER secondary_text)
  Q_PROPERTY(QColor accent MEMBER accent)
  Q_PROPERTY(QColor background MEMBER background)
  Q_PROPERTY(QColor overlay_backdrop MEMBER overlay_backdrop)
  Q_PROPERTY(QColor danger_border MEMBER danger_border)

 public:
  QColor primary_text, secondary_text, accent, background, overlay_backdrop, danger_border;
  bool operator==(const UiThemeColors&) const = default;
};

class UiTheme : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString theme_id READ theme_id NOTIFY theme_changed)
  Q_PROPERTY(QString display_name READ display_name NOTIFY theme_changed)
  Q_PROPERTY(bool is_jiaomo_xuanjing READ is_jiaomo_xuanjing NOTIFY theme_changed)
  Q_PROPERTY(QString resource READ resource NOTIFY theme_changed)
  // A record per variation name, read from the theme file as it stands.
  Q_PROPERTY(QVariant variations READ variations NOTIFY theme_changed)
  // The theme's colour tokens, for bindings that follow a theme change.
  Q_PROPERTY(xianlu::UiThemeColors colors READ colors NOTIFY theme_changed)
  Q_PROPERTY(QString font_size_mode READ font_size_mode NOTIFY font_size_changed)
  Q_PROPERTY(xianlu::UiTones tones READ tones CONSTANT)

 public:
  static UiTheme* create(QQmlEngine* qml, QJSEngine* js);
  ~UiTheme() override;

  QString theme_id() const;
  QString display_name() const;
  bool is_jiaomo_xuanjing() const;
  QString resource() const;
  QVariantMap variations() const { return _variations; }
  UiThemeColors colors() const;
  // Made once: the palette parses its colours, and every binding reads it.
  static UiTones tones() {
    static const UiTones palette;
    return palette;
  }

  // ThemeManager's two switches, for the settings screens; each answers
  // whether the profile took the change.
  Q_INVOKABLE bool set_theme(const QString& theme_id);
  Q_INVOKABLE bool set_font_size_mode(const QString& mode);
  QString font_size_mode() const;

  // One style variation of the theme in force (empty for an unknown name).
  Q_INVOKABLE QVariantMap variation(const QString& name) const { return _variations.value(name).toMap(); }
  // A colour token of the theme in force; opaque white for an unknown token.
  Q_INVOKABLE QColor color(const QString& token) const;
  // The style variations a theme resource holds ("themes/cultivation_theme").
  static QVariantMap load_variations(QQmlEngine& engine, const QString& resource);

 Q_SIGNALS:
  void theme_changed();
  void font_size_changed();

 private:
  UiTheme(QQmlEngine* engine, Services* services);
  void reload();
  QPointer<QQmlEngine> _engine;
  Services* _services;
  std::uint64_t _connection = 0;
  std::uint64_t _font_connection = 0;
  QVariantMap _variations;
};

}  // namespace xianlu
