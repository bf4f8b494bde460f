#pragma once
// The font-size ladder of every screen, the large-font scale and the tag
// face. The scale itself lives in the core (UiScale), written only by
// ThemeManager; this is the screens' view of it.

#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace xianlu {

class UiTypography : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(double ui_scale READ ui_scale NOTIFY ui_scale_changed)
  // The family of the tag face, "" when it does not load (a label then keeps its own).
  Q_PROPERTY(QString tag_family READ tag_family CONSTANT)

 public:
  enum FontSize {
    TINY = 13,
    BADGE = 14,
    META = 16,
    CHIP = 20,
    SECONDARY = 20,
    BODY = 20,
    READING_BODY = 26,
    CHOICE = 26,
    BUTTON = 22,
    RESOURCE_VALUE = 24,
    DIALOG_TITLE = 24,
    SETUP_VALUE = 24,
    PRIMARY_BUTTON = 26,
    PANEL_TITLE = 28,
    STAT_VALUE = 30,
    PAGE_TITLE = 36,
    DISPLAY_TITLE = 52,
    CEREMONY_TITLE = 60,
  };
  Q_ENUM(FontSize)
  enum OutlineWidth {
    NUMBER_OUTLINE_TINY = 2,
    NUMBER_OUTLINE_SMALL = 4,
    NUMBER_OUTLINE_MEDIUM = 6,
    NUMBER_OUTLINE_LARGE = 6,
  };
  Q_ENUM(OutlineWidth)
  static constexpr double LARGE_SCALE = 1.15;
  static inline const QString TAG_FONT_PATH = QStringLiteral("assets/fonts/SourceHanSerifCN-Regular.otf");

  explicit UiTypography(QObject* parent = nullptr);
  ~UiTypography() override;

  static double ui_scale();
  // The whole number nearest to base times ui_scale, halves away from zero.
  Q_INVOKABLE static int scaled(int base);
  static QString tag_family();

 Q_SIGNALS:
  void ui_scale_changed();

 private:
  std::uint64_t _font_size_connection = 0;
  void* _services = nullptr;
};

}  // namespace xianlu
