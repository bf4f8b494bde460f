#pragma once
// FeedbackBubble: one framed line of text for one planned feedback item. It
// bursts out of the chosen option, hangs there breathing, then flies along a
// curve to its target on the character panel, shrinking and fading at the
// end; it reports `arrived`, then `finished`, and removes itself.

#include <QColor>
#include <QPointF>
#include <QQuickItem>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <limits>
#include <optional>

#include "core/random.h"
#include "ui_rules/run/feedback_bubble_motion.h"

namespace xianlu {

class FeedbackBubble : public QQuickItem {
  Q_OBJECT
  // Its layout, scenes/ui/FeedbackBubble.qml, is the QML type FeedbackBubble.
  QML_NAMED_ELEMENT(FeedbackBubbleBase)
  Q_PROPERTY(QString bubble_type READ bubble_type NOTIFY setup_done)
  Q_PROPERTY(QString target_kind READ target_kind NOTIFY setup_done)
  Q_PROPERTY(QString stat_name READ stat_name NOTIFY setup_done)
  Q_PROPERTY(double playback_speed READ playback_speed WRITE set_playback_speed NOTIFY setup_done)
  Q_PROPERTY(QString text READ text NOTIFY setup_done)
  Q_PROPERTY(QColor text_color READ text_color NOTIFY setup_done)
  Q_PROPERTY(bool large READ large NOTIFY setup_done)
  Q_PROPERTY(int font_size READ font_size NOTIFY setup_done)
  Q_PROPERTY(double min_height READ min_height NOTIFY setup_done)
  Q_PROPERTY(QString style_class READ style_class NOTIFY setup_done)
  Q_PROPERTY(QVariantMap frame_style READ frame_style NOTIFY setup_done)
  Q_PROPERTY(double duration READ duration NOTIFY setup_done)

 public:
  static constexpr double FRAME_MARGIN_X = 12.0;
  static constexpr double FRAME_MARGIN_Y = 7.0;
  static inline const QColor FRAME_BACKGROUND = QColor::fromRgbF(0.075, 0.07, 0.055, 0.92);

  explicit FeedbackBubble(QQuickItem* parent = nullptr);

  // Dresses the bubble; called once, right after it is made and added.
  Q_INVOKABLE void setup(const QString& text, const QString& type, const QColor& colour,
                         const QString& target_kind = QStringLiteral("avatar"), const QString& stat_name = {},
                         bool large = false);
  // Runs the whole animation from a screen point to another; an infinite
  // angle hint draws a random burst direction.
  Q_INVOKABLE void play(const QPointF& source_point, const QPointF& target_point, double duration,
                        double angle_hint = std::numeric_limits<double>::infinity());
  // Jumps to the end at once: `arrived` unless emitted, then `finished`.
  Q_INVOKABLE void fast_forward();
  // The speed of the running phases (the flight at most twice its own).
  Q_INVOKABLE void set_playback_speed(double speed);
  // Seeds the bubble's own draws (burst direction and distance, the bow of
  // its flight); the life's generator is never touched.
  void set_motion_seed(std::uint64_t seed) { _rng.seed(seed); }

  QString bubble_type() const { return _bubble_type; }
  QString target_kind() const { return _target_kind; }
  QString stat_name() const { return _stat_name; }
  double playback_speed() const { return _playback_speed; }
  QString text() const { return _text; }
  QColor text_color() const { return _colour; }
  bool large() const { return _large; }
  int font_size() const;
  double min_height() const;
  QString style_class() const;
  QVariantMap frame_style() const;
  // The item duration `play` was given; 0 before.
  double duration() const { return _duration; }
  // The motion's phase, and the path it follows (screen points of the top-left corner).
  FeedbackBubbleMotion::Phase phase() const;
  const FeedbackBubbleMotion::Path& path() const { return _path; }

 Q_SIGNALS:
  void setup_done();
  void arrived(const QString& target_kind, const QString& stat_name);
  void finished();

 private:
  void start_motion(QPointF source, QPointF target, double angle_hint);
  void on_tick(double delta);
  void emit_signals(const std::vector<FeedbackBubbleMotion::Signal>& signals_out);
  void apply_frame();

  QString _bubble_type;
  QString _target_kind = QStringLiteral("avatar");
  QString _stat_name;
  QString _text;
  QColor _colour = Qt::white;
  bool _large = false;
  double _playback_speed = 1.0;
  std::optional<FeedbackBubbleMotion::Timeline> _timeline;
  FeedbackBubbleMotion::Path _path;
  bool _path_ready = false;
  double _duration = 0.0;
  Rng _rng{0x6275626Cu};
};

}  // namespace xianlu
