#pragma once
// The first screen's view-model: the brand fades in and out on black on the
// UI clock, 2.85 s in all, then the title screen replaces it. Nothing skips
// it. Not an item: the layout hands over its size as `room`.

#include <QObject>
#include <QPointF>
#include <QQmlParserStatus>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace xianlu {

class SplashScreen : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(bool auto_advance MEMBER _auto_advance NOTIFY auto_advance_changed)
  // The page's size; the brand is laid out at the first that is not empty.
  Q_PROPERTY(QSizeF room READ room WRITE set_room NOTIFY room_changed)
  Q_PROPERTY(double brand_alpha READ brand_alpha NOTIFY brand_alpha_changed)
  Q_PROPERTY(bool finished READ finished NOTIFY splash_finished)
  // The layout, fixed when the screen first has a size.
  Q_PROPERTY(double logo_side READ logo_side NOTIFY layout_changed)
  Q_PROPERTY(QPointF logo_center READ logo_center NOTIFY layout_changed)
  Q_PROPERTY(double title_top READ title_top NOTIFY layout_changed)

 public:
  static constexpr double INITIAL_BLACK_HOLD = 0.18;
  static constexpr double FADE_IN_DURATION = 0.9;
  static constexpr double FULLY_VISIBLE_HOLD = 1.0;
  static constexpr double FADE_OUT_DURATION = 0.65;
  static constexpr double FINAL_BLACK_HOLD = 0.12;
  static constexpr double TOTAL_DURATION =
      INITIAL_BLACK_HOLD + FADE_IN_DURATION + FULLY_VISIBLE_HOLD + FADE_OUT_DURATION + FINAL_BLACK_HOLD;
  static constexpr double TITLE_GROUP_HEIGHT = 150.0;
  static constexpr double TITLE_CN_HEIGHT = 68.0;
  static constexpr double TITLE_EN_TOP = 72.0;
  static constexpr double TITLE_EN_HEIGHT = 46.0;

  struct Layout {
    double logo_side = 0.0;
    QPointF logo_center;
    double title_top = 0.0;  // of the title group
  };
  // The brand's layout on a w by h window.
  static Layout layout_for(double w, double h);
  // The brand's opacity `t` seconds after the screen was built.
  static double brand_alpha_at(double t);

  explicit SplashScreen(QObject* parent = nullptr);
  ~SplashScreen() override;

  double brand_alpha() const { return _alpha; }
  bool finished() const { return _finished; }
  double logo_side() const { return _layout.logo_side; }
  QPointF logo_center() const { return _layout.logo_center; }
  double title_top() const { return _layout.title_top; }
  QSizeF room() const { return _room; }
  void set_room(QSizeF room);

 Q_SIGNALS:
  void splash_finished();
  void auto_advance_changed();
  void brand_alpha_changed();
  void layout_changed();
  void room_changed();

 protected:
  void classBegin() override {}
  void componentComplete() override;

 private:
  void on_tick(double now);
  void finish();
  bool _auto_advance = true;
  bool _finished = false;
  bool _laid_out = false;
  double _alpha = 0.0;
  double _built_at = 0.0;
  std::uint64_t _end_token = 0;
  Layout _layout;
  QSizeF _room;
};

}  // namespace xianlu
