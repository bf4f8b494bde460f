#include "history_slot.h"

#include <QQuickWindow>
#include <QTimer>

#include <algorithm>

#include "kit/json_variant.h"
#include "kit/text_measure.h"
#include "kit/tag_pill.h"
#include "kit/ui_node_utils.h"
#include "core/ui_scale.h"
#include "kit/ui_typography.h"
#include "services/services.h"
#include "services/theme_manager.h"
#include "shell/app_context.h"
#include "ui_rules/event_text_highlighter.h"
#include "ui_rules/history_slot_rules.h"

namespace xianlu {

bool HistorySlot::on_paper() {
  AppContext* app = AppContext::instance();
  return app && app->services().theme_manager().is_jiaomo_xuanjing();
}

namespace {

using namespace HistorySlotRules;

const GameState* live_state() {
  AppContext* app = AppContext::instance();
  return app ? &app->services().game_state() : nullptr;
}

TextMeasurer chip_measurer() { return font_measurer(TagPill::tag_font_family()); }

}  // namespace

HistorySlot::HistorySlot(QQuickItem* parent) : QQuickItem(parent) {}

QQuickItem* HistorySlot::named(const char* name) const { return findChild<QQuickItem*>(QLatin1String(name)); }
QQuickItem* HistorySlot::get_plain_label() const { return named("ContentLabel"); }
QQuickItem* HistorySlot::get_rich_label() const { return named("ContentRich"); }
QQuickItem* HistorySlot::get_chips_flow() const { return named("ChipsFlow"); }
QQuickItem* HistorySlot::shown_label() const { return _expanded ? get_rich_label() : get_plain_label(); }

int HistorySlot::text_size() const { return UiTypography::scaled(UiTypography::READING_BODY); }
int HistorySlot::compact_max_lines() const { return HistorySlotRules::compact_max_lines(UiScale::is_large()); }

void HistorySlot::setup(const QVariant& entry, bool animate, bool expanded, bool show_year) {
  _expanded = expanded;
  _animate = animate;
  const Entry e = normalize_entry(to_json(entry));
  _content = QString::fromStdString(e.content);
  _chips = e.chips;
  _prestaged.clear();

  QQuickItem* year = named("YearLabel");
  const QString year_text = QString::fromStdString(year_line(e, show_year));
  if (year) {
    year->setProperty("bbcode_text", year_text);
    year->setVisible(!year_text.isEmpty());
  }
  QQuickItem* plain = get_plain_label();
  QQuickItem* rich = get_rich_label();
  Q_EMIT setup_done();
  if (!plain || !rich) return;

  const bool paper = HistorySlot::on_paper();
  const std::string colour = tone_colour(e.content);
  const QColor tone(QString::fromStdString(paper ? tone_on_paper(colour) : colour));
  if (_expanded) {
    plain->setVisible(false);
    rich->setVisible(!_content.isEmpty());
    rich->setProperty("bbcode_text", QString::fromStdString(decorate_for_ground(e.content, live_state(), paper)));
    rich->setProperty("default_color", tone);
  } else {
    rich->setVisible(false);
    plain->setVisible(!_content.isEmpty());
    plain->setProperty("full_text", _content);
    plain->setProperty("color", tone);
    if (_content.isEmpty()) plain->setProperty("fit_height", 0);
  }
  apply_text_size();

  QQuickItem* flow = get_chips_flow();
  if (flow) {
    UiNodeUtils::clear_children(flow);
    flow->setVisible(!_chips.empty());
  }
  if (_animate) {
    if (QQuickItem* label = shown_label()) label->setProperty("visible_characters", 0);
    _height_locked = false;
    Q_EMIT height_locked_changed();
    prestage_chips();
    _measure_pending = true;
    if (isVisible() && window()) measure_height();
  } else {
    for (const Json& chip : _chips)
      if (chip.is_object()) add_chip_to_flow(flow, chip);
    compact_fit();
  }
}

void HistorySlot::apply_text_size() {
  if (QQuickItem* rich = get_rich_label()) rich->setProperty("font_pixel_size", text_size());
  if (QQuickItem* plain = get_plain_label()) {
    plain->setProperty("font_size", text_size());
    plain->setProperty("max_lines", compact_max_lines());
  }
  Q_EMIT font_changed();
}

TagPill* HistorySlot::add_chip(const QVariantMap& chip) {
  QQuickItem* flow = get_chips_flow();
  if (!flow) return nullptr;
  flow->setVisible(true);
  return add_chip_to_flow(flow, to_json(QVariant(chip)));
}

QVariantList HistorySlot::prestage_chips() {
  QVariantList out;
  if (_prestaged.isEmpty()) {
    for (const Json& chip : _chips) {
      if (!chip.is_object()) continue;
      if (TagPill* pill = add_chip_to_flow(get_chips_flow(), chip)) {
        pill->setOpacity(0.0);
        _prestaged.push_back(pill);
      }
    }
  }
  for (const QPointer<TagPill>& pill : _prestaged)
    if (pill) out.push_back(QVariant::fromValue<QObject*>(pill.data()));
  return out;
}

TagPill* HistorySlot::add_chip_to_flow(QQuickItem* flow, const Json& chip) {
  if (!flow) return nullptr;
  const Json options = chip_pill_options(chip, live_state(), chip_measurer());
  if (options.empty()) return nullptr;
  return UiNodeUtils::add_tag_pill(flow, QString::fromStdString(json::get_string(chip, "text")),
                                   to_variant(options).toMap());
}

TagPill* HistorySlot::add_chip_to_flow(QQuickItem* flow, const QVariantMap& chip) {
  return add_chip_to_flow(flow, to_json(QVariant(chip)));
}

void HistorySlot::compact_fit() {
  if (_expanded || _height_locked) return;
  QQuickItem* plain = get_plain_label();
  if (!plain) return;
  if (!plain->isVisible()) {
    plain->setProperty("fit_height", 0);
    return;
  }
  const int lines = plain->property("line_count").toInt();
  const double h = compact_height(lines, text_size(), compact_max_lines());
  if (std::abs(plain->property("fit_height").toDouble() - h) > 0.5) plain->setProperty("fit_height", h);
}

void HistorySlot::after_frames(int frames, std::function<void()> then) {
  if (frames <= 0) {
    then();
    return;
  }
  QPointer<HistorySlot> self = this;
  QTimer::singleShot(0, this, [self, frames, then = std::move(then)]() mutable {
    if (self) self->after_frames(frames - 1, std::move(then));
  });
}

void HistorySlot::measure_height() {
  if (_height_locked || !_measure_pending) return;
  _measure_pending = false;
  QQuickItem* label = shown_label();
  if (!label) return;
  label->setProperty("visible_characters", -1);
  after_frames(2, [this] {
    QQuickItem* label = shown_label();
    if (label && window()) {
      if (_expanded) {
        label->setProperty("fit_height",
                           std::max<double>(label->property("content_height").toDouble(), EXPANDED_TEXT_MIN_HEIGHT));
      } else {
        label->setProperty("fit_height",
                           compact_height(label->property("line_count").toInt(), text_size(), compact_max_lines()));
      }
      label->setProperty("visible_characters", 0);
    }
    _height_locked = true;
    Q_EMIT height_locked_changed();
  });
}

void HistorySlot::refresh_font_scale() {
  QQuickItem* label = shown_label();
  if (!window() || !label || !label->isVisible()) return;
  const QVariant shown = label->property("visible_characters");
  apply_text_size();
  after_frames(2, [this, shown] {
    QQuickItem* label = shown_label();
    if (!window() || !label) return;
    if (_expanded)
      label->setProperty("fit_height",
                         std::max<double>(label->property("content_height").toDouble(), EXPANDED_TEXT_MIN_HEIGHT));
    else
      compact_fit();
    label->setProperty("visible_characters", shown);
  });
}

void HistorySlot::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  if (change == ItemSceneChange && value.window && _measure_pending) {
    QPointer<HistorySlot> self = this;
    QTimer::singleShot(0, this, [self] {
      if (self) self->measure_height();
    });
  }
}

}  // namespace xianlu
