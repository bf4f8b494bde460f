/*
 * Turns the character's tags and possessions into pill records for two list models and shows them
 * as a modal. `open` does the work in one pass: it sizes the panel, rebuilds both lists from the
 * game state, resets the scroll, then marks the overlay shown and registers it with the input
 * dispatcher. Back input and backdrop presses go through `close_if_open`, so they do nothing while
 * it is hidden.
 */
#include "fate_inventory_overlay.h"

#include "kit/ui_typography.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "shell/input_dispatcher.h"
#include "state/game_state.h"
#include "ui_rules/run/fate_inventory_rules.h"

namespace xianlu {

namespace {

using FateInventoryRules::Pill;

QList<QVariantMap> pill_records(const std::vector<Pill>& pills) {
  QList<QVariantMap> out;
  for (const Pill& p : pills) {
    QVariantMap options{{QStringLiteral("kind"), QString::fromStdString(p.kind)},
                        {QStringLiteral("tooltip"), QString::fromStdString(p.tooltip)},
                        {QStringLiteral("min_height"), 32},
                        {QStringLiteral("font_size"), UiTypography::CHIP},
                        {QStringLiteral("max_width"), FateInventoryRules::PILL_MAX_WIDTH}};
    // A record carries either a fixed `color`, for the "empty" kind, or a `rarity`, never both.
    if (p.kind == "empty")
      options.insert(QStringLiteral("color"), QString::fromLatin1(FateInventoryRules::EMPTY_COLOR.data()));
    else
      options.insert(QStringLiteral("rarity"), QString::fromStdString(p.rarity));
    out.push_back({{QStringLiteral("text"), QString::fromStdString(p.text)}, {QStringLiteral("options"), options}});
  }
  return out;
}

}  // namespace

FateInventoryOverlay::FateInventoryOverlay(QObject* parent) : RunOverlay(parent) {}

FateInventoryOverlay::~FateInventoryOverlay() {
  // The dispatcher was handed this pointer in `open`, so it is withdrawn before the object goes.
  if (AppContext* app = AppContext::instance()) app->input()->close_modal(this);
}

void FateInventoryOverlay::open() {
  const QSizeF size = _room;
  // Before the layout has given a width, the earlier sizes stay, at first 640 and 280 from the
  // header.
  if (size.width() > 0) {
    _panel_width = FateInventoryRules::panel_width(size.width());
    _scroll_min_height = FateInventoryRules::scroll_min_height(size.height());
    Q_EMIT layout_changed();
  }
  _rebuild_tags();
  _rebuild_possessions();
  Q_EMIT scroll_reset();
  set_shown(true);
  if (AppContext* app = AppContext::instance()) app->input()->open_modal(this);
}

void FateInventoryOverlay::close() {
  set_shown(false);
  if (AppContext* app = AppContext::instance()) app->input()->close_modal(this);
}

bool FateInventoryOverlay::close_if_open() {
  if (!is_shown()) return false;
  close();
  return true;
}

void FateInventoryOverlay::handle_back(const QString&) { close_if_open(); }

void FateInventoryOverlay::_on_backdrop_pressed() { close_if_open(); }

void FateInventoryOverlay::_rebuild_tags() {
  AppContext* app = AppContext::instance();
  // Without an application context the previous records stay in the model.
  if (!app) return;
  _tag_pills.set_records(pill_records(FateInventoryRules::tag_pills(app->services().game_state())));
}

void FateInventoryOverlay::_rebuild_possessions() {
  AppContext* app = AppContext::instance();
  if (!app) return;
  const std::vector<Pill> pills = FateInventoryRules::possession_pills(app->services().game_state());
  // No pills turns the flag false. The signal is emitted here as well because `open` skips its own
  // when the room has no width.
  _possessions_visible = !pills.empty();
  Q_EMIT layout_changed();
  _possession_pills.set_records(pill_records(pills));
}

}  // namespace xianlu
