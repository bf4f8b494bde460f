#include "fate_inventory_overlay.h"

#include "kit/tag_pill.h"
#include "kit/ui_node_utils.h"
#include "kit/ui_typography.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "shell/input_dispatcher.h"
#include "state/game_state.h"
#include "ui_rules/run/fate_inventory_rules.h"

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

FateInventoryOverlay::FateInventoryOverlay(QObject* parent) : RunOverlay(parent) {}

FateInventoryOverlay::~FateInventoryOverlay() {
  if (AppContext* app = AppContext::instance()) app->input()->close_modal(this);
}

void FateInventoryOverlay::open() {
  const QSizeF size = _room;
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
