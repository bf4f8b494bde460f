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

// The palette the layouts share beyond the theme's tokens: the night
// theme's golds, silks and lacquers, the shades over either theme, and the
// paper theme's inks, cinnabars and papers. Fixed values, one name each.
class UiTones {
  Q_GADGET
  QML_VALUE_TYPE(ui_tones)
  Q_PROPERTY(QColor gold MEMBER gold CONSTANT)
  Q_PROPERTY(QColor gold_soft MEMBER gold_soft CONSTANT)
  Q_PROPERTY(QColor gold_thread MEMBER gold_thread CONSTANT)
  Q_PROPERTY(QColor gold_haze MEMBER gold_haze CONSTANT)
  Q_PROPERTY(QColor silk MEMBER silk CONSTANT)
  Q_PROPERTY(QColor silk_warm MEMBER silk_warm CONSTANT)
  Q_PROPERTY(QColor silk_pale MEMBER silk_pale CONSTANT)
  Q_PROPERTY(QColor caption MEMBER caption CONSTANT)
  Q_PROPERTY(QColor hint MEMBER hint CONSTANT)
  Q_PROPERTY(QColor setup_text MEMBER setup_text CONSTANT)
  Q_PROPERTY(QColor pale_sand MEMBER pale_sand CONSTANT)
  Q_PROPERTY(QColor status_grey MEMBER status_grey CONSTANT)
  Q_PROPERTY(QColor muted_grey MEMBER muted_grey CONSTANT)
  Q_PROPERTY(QColor night_veil MEMBER night_veil CONSTANT)
  Q_PROPERTY(QColor night_panel MEMBER night_panel CONSTANT)
  Q_PROPERTY(QColor night_card MEMBER night_card CONSTANT)
  Q_PROPERTY(QColor night_lacquer MEMBER night_lacquer CONSTANT)
  Q_PROPERTY(QColor night_ground_top MEMBER night_ground_top CONSTANT)
  Q_PROPERTY(QColor night_ground_bottom MEMBER night_ground_bottom CONSTANT)
  Q_PROPERTY(QColor teal_veil MEMBER teal_veil CONSTANT)
  Q_PROPERTY(QColor shade MEMBER shade CONSTANT)
  Q_PROPERTY(QColor shade_soft MEMBER shade_soft CONSTANT)
  Q_PROPERTY(QColor shade_half MEMBER shade_half CONSTANT)
  Q_PROPERTY(QColor scrim MEMBER scrim CONSTANT)
  Q_PROPERTY(QColor scrim_soft MEMBER scrim_soft CONSTANT)
  Q_PROPERTY(QColor glint MEMBER glint CONSTANT)
  Q_PROPERTY(QColor ink MEMBER ink CONSTANT)
  Q_PROPERTY(QColor ink_deep MEMBER ink_deep CONSTANT)
  Q_PROPERTY(QColor ink_faint MEMBER ink_faint CONSTANT)
  Q_PROPERTY(QColor ink_brown MEMBER ink_brown CONSTANT)
  Q_PROPERTY(QColor ink_umber MEMBER ink_umber CONSTANT)
  Q_PROPERTY(QColor cinnabar MEMBER cinnabar CONSTANT)
  Q_PROPERTY(QColor cinnabar_dark MEMBER cinnabar_dark CONSTANT)
  Q_PROPERTY(QColor paper MEMBER paper CONSTANT)
  Q_PROPERTY(QColor paper_warm MEMBER paper_warm CONSTANT)
  Q_PROPERTY(QColor paper_light MEMBER paper_light CONSTANT)

 public:
  // Night theme.
  QColor gold{QStringLiteral("#F0D58C")};
  QColor gold_soft{QStringLiteral("#D6B56D")};
  QColor gold_thread{QStringLiteral("#C9A85A")};
  QColor gold_haze{QStringLiteral("#99F0D58C")};
  QColor silk{QStringLiteral("#F0E8D0")};
  QColor silk_warm{QStringLiteral("#F1E8D0")};
  QColor silk_pale{QStringLiteral("#EDE3CC")};
  QColor caption{QStringLiteral("#C9C2AE")};
  QColor hint{QStringLiteral("#B9B0A0")};
  QColor setup_text{QStringLiteral("#E8DBC2")};
  QColor pale_sand{QStringLiteral("#DDD0B8")};
  QColor status_grey{QStringLiteral("#7F8492")};
  QColor muted_grey{QStringLiteral("#8A857A")};
  QColor night_veil{QStringLiteral("#05070B")};
  QColor night_panel{QStringLiteral("#0E131C")};
  QColor night_card{QStringLiteral("#161C28")};
  QColor night_lacquer{QStringLiteral("#141A26")};
  QColor night_ground_top{QStringLiteral("#1B2230")};
  QColor night_ground_bottom{QStringLiteral("#0C0F15")};
  QColor teal_veil{QStringLiteral("#AA1E2A2E")};
  // Shades and scrims over either theme.
  QColor shade{QStringLiteral("#C0000000")};
  QColor shade_soft{QStringLiteral("#A0000000")};
  QColor shade_half{QStringLiteral("#80000000")};
  QColor scrim{QStringLiteral("#E8000000")};
  QColor scrim_soft{QStringLiteral("#E0000000")};
  QColor glint{QStringLiteral("#60FFFFFF")};
  // Paper theme.
  QColor ink{QStringLiteral("#2E2922")};
  QColor ink_deep{QStringLiteral("#2B2620")};
  QColor ink_faint{QStringLiteral("#A89F88")};
  QColor ink_brown{QStringLiteral("#6A5A3A")};
  QColor ink_umber{QStringLiteral("#6B5E4C")};
  QColor cinnabar{QStringLiteral("#A8402E")};
  QColor cinnabar_dark{QStringLiteral("#9B4B34")};
  QColor paper{QStringLiteral("#F3ECDD")};
  QColor paper_warm{QStringLiteral("#F2EBDD")};
  QColor paper_light{QStringLiteral("#F6F0E2")};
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
  static UiTones tones() { return {}; }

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
