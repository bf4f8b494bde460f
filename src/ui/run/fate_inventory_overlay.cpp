#include "fate_inventory_overlay.h"

#include <QQuickWindow>

#include "kit/tag_pill.h"
#include "kit/ui_node_utils.h"
#include "kit/ui_typography.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "shell/input_dispatcher.h"
#include "state/game_state.h"
#include "ui_rules/run/fate_inventory_rules.h"
#include "kit/design_viewport.h"

namespace xianlu {

namespace {

using FateInventoryRules::Pill;

void add_pills(QQuickItem* flow, const std::vector<Pill>& pills) {
  for (const Pill& p : pills) {
    QVariantMap options{{QStringLiteral("kind"), QString::fromStdString(p.kind)},
                        {QStringLiteral("tooltip"), QString::fromStdString(p.tooltip)},
                        {QStringLiteral("min_height"), 32},
                        {QStringLiteral("font_size"), UiTypography::CHIP},
                        {QStringLiteral("max_width"), FateInventoryRules::PILL_MAX_WIDTH}};
    if (p.kind == "empty")
      options.insert(QStringLiteral("color"), QString::fromLatin1(FateInventoryRules::EMPTY_COLOR.data()));
    else
      options.insert(QStringLiteral("rarity"), QString::fromStdString(p.rarity));
    UiNodeUtils::add_tag_pill(flow, QString::fromStdString(p.text), options);
  }
}

}  // namespace

FateInventoryOverlay::FateInventoryOverlay(QQuickItem* parent) : RunOverlay(parent) {}

FateInventoryOverlay::~FateInventoryOverlay() {
  if (AppContext* app = AppContext::instance()) app->input()->close_modal(this);
}

void FateInventoryOverlay::componentComplete() {
  RunOverlay::componentComplete();
  setVisible(false);
}

void FateInventoryOverlay::open() {
  QSizeF size = DesignViewport::room_of(this);
  if (size.isEmpty() && parentItem()) size = parentItem()->size();
  if (size.width() > 0) {
    if (parentItem()) setPosition(parentItem()->mapFromScene(QPointF(0, 0)));
    setSize(size);
    _panel_width = FateInventoryRules::panel_width(size.width());
    _scroll_min_height = FateInventoryRules::scroll_min_height(size.height());
    Q_EMIT layout_changed();
  }
  _rebuild_tags();
  _rebuild_possessions();
  Q_EMIT scroll_reset();
  const bool was_shown = isVisible();
  setVisible(true);
  if (AppContext* app = AppContext::instance()) app->input()->open_modal(this);
  if (!was_shown) Q_EMIT shown_changed();
}

void FateInventoryOverlay::close() {
  const bool was_shown = isVisible();
  setVisible(false);
  if (AppContext* app = AppContext::instance()) app->input()->close_modal(this);
  if (was_shown) Q_EMIT shown_changed();
}

bool FateInventoryOverlay::close_if_open() {
  if (!isVisible()) return false;
  close();
  return true;
}

void FateInventoryOverlay::handle_back(const QString&) { close_if_open(); }

void FateInventoryOverlay::_on_backdrop_pressed() { close_if_open(); }

void FateInventoryOverlay::_rebuild_tags() {
  QQuickItem* flow = _tags_flow;
  AppContext* app = AppContext::instance();
  if (!flow || !app) return;
  UiNodeUtils::clear_children(flow);
  add_pills(flow, FateInventoryRules::tag_pills(app->services().game_state()));
}

void FateInventoryOverlay::_rebuild_possessions() {
  QQuickItem* flow = _possessions_flow;
  AppContext* app = AppContext::instance();
  if (!flow || !app) return;
  UiNodeUtils::clear_children(flow);
  const std::vector<Pill> pills = FateInventoryRules::possession_pills(app->services().game_state());
  _possessions_visible = !pills.empty();
  Q_EMIT layout_changed();
  add_pills(flow, pills);
}

}  // namespace xianlu
