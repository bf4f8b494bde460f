/*
 * Keeps the bubbles in flight as rows and moves them along their timelines. A bubble enters
 * through add, waits until start_waiting builds its path from the measured size and the room, and
 * is then stepped by advance or jumped by fast_forward. Both of these gather the signals the
 * timelines return and hand them to settle, which drops finished rows before it tells any
 * listener. The view reads a row through data and writes back nothing but the size.
 */
#include "feedback_bubble.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/ui_style_factory.h"
#include "kit/ui_typography.h"

namespace xianlu {

namespace {
using namespace FeedbackBubbleMotion;

QColor qcolor(const Rgba& c) { return QColor::fromRgbF(c.r, c.g, c.b, c.a); }
QString q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

FeedbackBubbleList::FeedbackBubbleList(QObject* parent) : QAbstractListModel(parent) {}

void FeedbackBubbleList::add(const Spawn& spawn) {
  const int row = count();
  beginInsertRows({}, row, row);
  Bubble b{spawn, qcolor(spawn.item.color), Rng(spawn.seed), {}, std::nullopt, {}, {}, false};
  // An item without a target kind counts as an avatar item, so the row data and the arrived signal
  // both carry a usable kind.
  if (b.spawn.item.target_kind.empty()) b.spawn.item.target_kind = "avatar";
  // The timeline gets its duration and speed here but does not start: path_ready is still false,
  // so advance passes the row by until start_waiting has run.
  b.timeline.emplace(spawn.duration);
  b.timeline->set_playback_speed(spawn.speed);
  _bubbles.push_back(std::move(b));
  endInsertRows();
  Q_EMIT count_changed();
}

// Negative sides are held as 0, so (-5, 20) becomes (0, 20). A row out of range or a side that is
// not finite changes nothing.
void FeedbackBubbleList::set_bubble_size(int row, double width, double height) {
  if (row < 0 || row >= count() || !std::isfinite(width) || !std::isfinite(height)) return;
  const QSizeF size(std::max(0.0, width), std::max(0.0, height));
  QSizeF& held = _bubbles[static_cast<std::size_t>(row)].size;
  // An equal size sends no dataChanged, so a delegate that writes its size back in answer to one
  // does not start another round.
  if (held == size) return;
  held = size;
  const QModelIndex at = index(row);
  Q_EMIT dataChanged(at, at, {SizeRole});
}

void FeedbackBubbleList::start_waiting(QSizeF room) {
  constexpr double two_pi = 2.0 * std::numbers::pi;
  for (std::size_t i = 0; i < _bubbles.size(); ++i) {
    Bubble& b = _bubbles[i];
    // A path is built once. A bubble already under way keeps its path even if a later call brings
    // another room.
    if (b.path_ready || !b.timeline || b.timeline->finished()) continue;
    Rng& rng = b.rng;
    // A hint that is not finite gives no direction, so one is drawn from the full circle. The
    // draws come from the bubble's own generator, so seed and order together fix the path; moving
    // a draw gives the same seed another flight.
    const double hint = std::isfinite(b.spawn.angle_hint) ? b.spawn.angle_hint : rng.real_range(0.0, two_pi);
    const double angle = burst_angle(hint, rng.real_range(-BURST_TURN_JITTER, BURST_TURN_JITTER));
    const Point burst = burst_offset(angle, rng.real_range(BURST_RADIUS_MIN, BURST_RADIUS_MAX));
    // Braces evaluate left to right, so dx is drawn before dy.
    const Point control{rng.real_range(CONTROL_DX_MIN, CONTROL_DX_MAX),
                        rng.real_range(CONTROL_DY_MIN, CONTROL_DY_MAX)};
    b.path = make_path({b.spawn.source.x(), b.spawn.source.y()}, {b.spawn.target.x(), b.spawn.target.y()},
                       {b.size.width(), b.size.height()}, {room.width(), room.height()}, burst, control);
    b.path_ready = true;
    b.timeline->start();
    // The frame is taken at once, so the row has a position before the first advance.
    b.frame = b.timeline->frame(b.path);
    changed(i);
  }
}

void FeedbackBubbleList::advance(double delta) {
  // Signals are kept with their row instead of being emitted in the loop: a listener that adds a
  // bubble could reallocate _bubbles while b still refers into it.
  std::vector<std::pair<std::size_t, std::vector<Signal>>> said;
  for (std::size_t i = 0; i < _bubbles.size(); ++i) {
    Bubble& b = _bubbles[i];
    if (!b.path_ready || !b.timeline) continue;
    std::vector<Signal> out = b.timeline->advance(delta);
    b.frame = b.timeline->frame(b.path);
    changed(i);
    if (!out.empty()) said.emplace_back(i, std::move(out));
  }
  settle(std::move(said));
}

void FeedbackBubbleList::fast_forward() {
  std::vector<std::pair<std::size_t, std::vector<Signal>>> said;
  for (std::size_t i = 0; i < _bubbles.size(); ++i) {
    Bubble& b = _bubbles[i];
    // Bubbles still waiting for a path are jumped too; they only have no frame to refresh.
    std::vector<Signal> out = b.timeline->fast_forward();
    if (b.path_ready) b.frame = b.timeline->frame(b.path);
    if (!out.empty()) said.emplace_back(i, std::move(out));
  }
  settle(std::move(said));
}

// Zero, negative and non-finite speeds are ignored. The new speed reaches the rows present now; a
// bubble added later takes its speed from its Spawn.
void FeedbackBubbleList::set_playback_speed(double speed) {
  if (!std::isfinite(speed) || speed <= 0.0) return;
  for (Bubble& b : _bubbles) {
    b.spawn.speed = speed;
    b.timeline->set_playback_speed(speed);
  }
}

void FeedbackBubbleList::settle(std::vector<std::pair<std::size_t, std::vector<Signal>>> said) {
  if (said.empty()) return;
  // Rows go before anyone hears of it, so a listener that starts a new
  // playback finds the list in order.
  struct Told {
    // The names are copied because the rows they come from may be erased before the signals go
    // out.
    QString target_kind, stat_name;
    std::vector<Signal> signals_out;
  };
  std::vector<Told> told;
  for (const auto& [row, out] : said) {
    const Bubble& b = _bubbles[row];
    told.push_back({q(b.spawn.item.target_kind), q(b.spawn.item.stat_name), out});
  }
  bool removed = false;
  // Rows go from the last to the first, so the indices still to come stay right: with 1 and 3
  // finished, 3 is erased first and 1 still names its own bubble. This relies on said being in
  // rising row order, as both callers build it.
  for (auto it = said.rbegin(); it != said.rend(); ++it) {
    // A bubble that has arrived but not finished keeps its row.
    if (!_bubbles[it->first].timeline->finished()) continue;
    const int row = static_cast<int>(it->first);
    beginRemoveRows({}, row, row);
    _bubbles.erase(_bubbles.begin() + row);
    endRemoveRows();
    removed = true;
  }
  if (removed) Q_EMIT count_changed();
  // This walks the local copies and touches no row, so a listener may change the list from inside
  // its slot.
  for (const Told& t : told)
    for (Signal s : t.signals_out) {
      if (s == Signal::Arrived) Q_EMIT arrived(t.target_kind, t.stat_name);
      else Q_EMIT finished();
    }
}

// Start and end are among the roles because start_waiting, which builds the path, reports through
// here as well. The size is announced by set_bubble_size alone.
void FeedbackBubbleList::changed(std::size_t row) {
  const QModelIndex at = index(static_cast<int>(row));
  Q_EMIT dataChanged(at, at, {PhaseRole, AtRole, ScaleRole, OpacityRole, StartRole, EndRole});
}

FeedbackBubbleList::View FeedbackBubbleList::view(int row) const {
  // Unlike data, which answers a bad index with an empty value, at() throws when the row is out of
  // range.
  const Bubble& b = _bubbles.at(static_cast<std::size_t>(row));
  return {q(b.spawn.item.text),
          q(b.spawn.item.type),
          b.colour,
          q(b.spawn.item.target_kind),
          q(b.spawn.item.stat_name),
          b.spawn.item.large,
          b.spawn.duration,
          b.timeline->playback_speed(),
          b.size,
          b.timeline->phase(),
          b.path};
}

int FeedbackBubbleList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant FeedbackBubbleList::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const Bubble& b = _bubbles[static_cast<std::size_t>(index.row())];
  const FeedbackLayerPlan::FeedbackItem& item = b.spawn.item;
  switch (role) {
    case TextRole: return q(item.text);
    case KindRole: return q(item.type);
    case TextColorRole: return b.colour;
    case TargetKindRole: return q(item.target_kind);
    case StatNameRole: return q(item.stat_name);
    case LargeRole: return item.large;
    case FontSizeRole: return font_size(item.large);
    case MinHeightRole: return item.large ? MIN_HEIGHT_LARGE : MIN_HEIGHT;
    case FrameStyleRole: return frame_style(b.colour);
    case StartRole: return QPointF(b.path.start.x, b.path.start.y);
    case EndRole: return QPointF(b.path.end.x, b.path.end.y);
    case PhaseRole: return static_cast<int>(b.timeline->phase());
    case AtRole: return QPointF(b.frame.position.x, b.frame.position.y);
    case ScaleRole: return b.frame.scale;
    case OpacityRole: return b.frame.opacity;
    case SizeRole: return b.size;
    default: return {};
  }
}

bool FeedbackBubbleList::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != SizeRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return false;
  if (!value.canConvert<QSizeF>()) return false;
  const QSizeF size = value.toSizeF();
  // Going through set_bubble_size applies the clamping to the view's writes too, and sends the
  // dataChanged that a model owes after a write.
  set_bubble_size(index.row(), size.width(), size.height());
  return true;
}

Qt::ItemFlags FeedbackBubbleList::flags(const QModelIndex& index) const {
  const Qt::ItemFlags base = QAbstractListModel::flags(index);
  return index.isValid() ? base | Qt::ItemIsEditable : base;
}

QHash<int, QByteArray> FeedbackBubbleList::roleNames() const {
  // A QML Item has scale and opacity properties of its own; the prefixed role names keep the
  // bubble's values apart from them.
  return {{TextRole, "text"},          {KindRole, "kind"},           {TextColorRole, "text_color"},
          {TargetKindRole, "target_kind"}, {StatNameRole, "stat_name"}, {LargeRole, "large"},
          {FontSizeRole, "font_size"}, {MinHeightRole, "min_height"}, {FrameStyleRole, "frame_style"},
          {StartRole, "start"},        {EndRole, "end"},             {PhaseRole, "phase"},
          {AtRole, "at"},              {ScaleRole, "bubble_scale"},  {OpacityRole, "bubble_opacity"},
          {SizeRole, "laid_size"}};
}

QString FeedbackBubbleList::style_class(const QString& kind) {
  return QString::fromLatin1(FeedbackBubbleMotion::style_class(kind.toStdString()).data());
}

int FeedbackBubbleList::font_size(bool large) {
  return UiTypography::scaled(large ? UiTypography::BODY : UiTypography::CHIP);
}

QVariantMap FeedbackBubbleList::frame_style(const QColor& colour) {
  // The shared bordered style comes first and the bubble's margins are written over it; in the
  // other order the call would replace them.
  QVariantMap style = UiStyleFactory::bordered_flat(FRAME_BACKGROUND, colour, 2);
  style["content_margin_left"] = FRAME_MARGIN_X;
  style["content_margin_right"] = FRAME_MARGIN_X;
  style["content_margin_top"] = FRAME_MARGIN_Y;
  style["content_margin_bottom"] = FRAME_MARGIN_Y;
  return style;
}

}  // namespace xianlu
