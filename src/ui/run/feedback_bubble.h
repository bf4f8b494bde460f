#pragma once
// FeedbackBubbleList: the feedback layer's bubbles as an item model, one row
// per bubble in flight. Each bubble bursts out of the chosen option, hangs
// there breathing, then flies along a curve to its target on the character
// panel, shrinking and fading at the end; its row says where it is now, and
// the layout's Repeater draws it. A bubble reports `arrived`, then
// `finished`, and its row goes.

#include <QAbstractListModel>
#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/random.h"
#include "ui_rules/run/feedback_bubble_motion.h"
#include "ui_rules/run/feedback_layer_plan.h"

namespace xianlu {

class FeedbackBubbleList : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the feedback layer makes its own bubbles")
  Q_PROPERTY(int count READ count NOTIFY count_changed)

 public:
  static constexpr double FRAME_MARGIN_X = 12.0;
  static constexpr double FRAME_MARGIN_Y = 7.0;
  static inline const QColor FRAME_BACKGROUND = QColor::fromRgbF(0.075, 0.07, 0.055, 0.92);

  enum Role {
    TextRole = Qt::UserRole + 1,
    KindRole,
    TextColorRole,
    TargetKindRole,
    StatNameRole,
    LargeRole,
    FontSizeRole,
    MinHeightRole,
    FrameStyleRole,
    StartRole,
    EndRole,
    PhaseRole,
    AtRole,
    ScaleRole,
    OpacityRole,
    // The bubble's size as laid out, which its delegate writes back.
    SizeRole,
  };

  // One bubble as the layer hands it over.
  struct Spawn {
    FeedbackLayerPlan::FeedbackItem item;
    QPointF source;  // scene points the bubble leaves and ends at
    QPointF target;
    double duration = 0.0;
    double angle_hint = FeedbackBubbleMotion::NO_ANGLE_HINT;
    double speed = 1.0;
    std::uint64_t seed = 0;
  };
  // What a bubble is while it flies, for the tests.
  struct View {
    QString text;
    QString kind;
    QColor colour;
    QString target_kind;
    QString stat_name;
    bool large = false;
    double duration = 0.0;
    double speed = 1.0;
    QSizeF size;
    FeedbackBubbleMotion::Phase phase = FeedbackBubbleMotion::Phase::Waiting;
    FeedbackBubbleMotion::Path path;
  };

  explicit FeedbackBubbleList(QObject* parent = nullptr);

  // Adds a bubble; its motion starts on `start_waiting`, once it has its size.
  void add(const Spawn& spawn);
  // The laid-out size of the bubble of a row, which its path keeps clear of the edges.
  void set_bubble_size(int row, double width, double height);
  // Starts every bubble added since the last call, inside `room`.
  void start_waiting(QSizeF room);
  // Advances every started bubble by `delta` seconds of wall time.
  void advance(double delta);
  // Jumps every bubble to its end: `arrived` unless said, then `finished`.
  void fast_forward();
  // The speed of the running phases (the flight at most twice its own).
  void set_playback_speed(double speed);

  int count() const { return static_cast<int>(_bubbles.size()); }
  View view(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // Only the size is written, by the bubble's delegate.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QHash<int, QByteArray> roleNames() const override;

  static QString style_class(const QString& kind);
  static int font_size(bool large);
  static QVariantMap frame_style(const QColor& colour);

 Q_SIGNALS:
  void count_changed();
  void arrived(const QString& target_kind, const QString& stat_name);
  void finished();

 private:
  struct Bubble {
    Spawn spawn;
    QColor colour;
    Rng rng;
    QSizeF size;
    std::optional<FeedbackBubbleMotion::Timeline> timeline;
    FeedbackBubbleMotion::Path path;
    FeedbackBubbleMotion::Frame frame;
    bool path_ready = false;
  };
  // Says what the timelines emitted and drops the rows that finished.
  void settle(std::vector<std::pair<std::size_t, std::vector<FeedbackBubbleMotion::Signal>>> said);
  void changed(std::size_t row);

  std::vector<Bubble> _bubbles;
};

}  // namespace xianlu
