#include "fate_inventory_overlay.h"

#include <QQuickWindow>

#include "kit/tag_pill.h"
#include "kit/ui_button_metrics.h"
#include "kit/ui_node_utils.h"
#include "kit/ui_typography.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "shell/input_dispatcher.h"
#include "state/game_state.h"
#include "ui_rules/fate_inventory_rules.h"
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

QQuickItem* FateInventoryOverlay::named(const char* name) const {
  return findChild<QQuickItem*>(QLatin1String(name));
}

void FateInventoryOverlay::componentComplete() {
  RunOverlay::componentComplete();
  setVisible(false);
  if (QQuickItem* button = named("InventoryCloseButton")) {
    UiButtonMetrics::apply_choice_compact_button(button, QSizeF(CLOSE_BUTTON_WIDTH, CLOSE_BUTTON_HEIGHT),
                                                 UiTypography::scaled(UiTypography::SECONDARY));
  }
}

void FateInventoryOverlay::open() {
  QSizeF size = DesignViewport::room_of(this);
  if (size.isEmpty() && parentItem()) size = parentItem()->size();
  if (size.width() > 0) {
    if (parentItem()) setPosition(parentItem()->mapFromScene(QPointF(0, 0)));
    setSize(size);
    if (QQuickItem* centre = named("InventoryCenter")) centre->setSize(size);
    if (QQuickItem* panel = named("InventoryPanel"))
      panel->setWidth(FateInventoryRules::panel_width(size.width()));
    if (QQuickItem* scroll = named("InventoryScroll"))
      scroll->setProperty("minimum_height", FateInventoryRules::scroll_min_height(size.height()));
  }
  _rebuild_tags();
  _rebuild_possessions();
  if (QQuickItem* scroll = named("InventoryScroll")) scroll->setProperty("contentY", 0.0);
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
  QQuickItem* flow = named("TagsFlow");
  AppContext* app = AppContext::instance();
  if (!flow || !app) return;
  UiNodeUtils::clear_children(flow);
  add_pills(flow, FateInventoryRules::tag_pills(app->services().game_state()));
}

void FateInventoryOverlay::_rebuild_possessions() {
  QQuickItem* flow = named("PossessionsFlow");
  QQuickItem* section = named("PossessionsSection");
  AppContext* app = AppContext::instance();
  if (!flow || !app) return;
  UiNodeUtils::clear_children(flow);
  const std::vector<Pill> pills = FateInventoryRules::possession_pills(app->services().game_state());
  if (section) section->setVisible(!pills.empty());
  add_pills(flow, pills);
}

}  // namespace xianlu
