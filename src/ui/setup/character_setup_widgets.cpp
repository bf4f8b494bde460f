#include "setup/character_setup_widgets.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMetaObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTimer>

#include "core/content.h"
#include "core/log.h"
#include "data/origin_definitions.h"
#include "meta/meta_progression_definitions.h"
#include "setup/setup_silhouette_provider.h"
#include "shell/app_context.h"

namespace xianlu {

using namespace SetupWidgetRules;

namespace {
const QUrl CELL_LAYOUT(QStringLiteral("qrc:/Xianlu/scenes/ui/SetupIconCell.qml"));
const QUrl BAR_LAYOUT(QStringLiteral("qrc:/Xianlu/scenes/ui/SetupInfoBar.qml"));

QString q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

CharacterSetupWidgets::CharacterSetupWidgets(QQuickItem* owner_item, SetupWidgetOwner& owner)
    : QObject(owner_item), _owner_item(owner_item), _owner(owner) {}

CharacterSetupWidgets::~CharacterSetupWidgets() = default;

QQuickItem* CharacterSetupWidgets::create(const QUrl& layout, QQuickItem* parent) {
  QQmlEngine* engine = qmlEngine(_owner_item);
  if (!engine) return nullptr;
  SetupSilhouetteProvider::install(*engine);
  QQmlComponent component(engine, layout);
  QObject* obj = component.beginCreate(engine->rootContext());
  auto* item = qobject_cast<QQuickItem*>(obj);
  if (!item) {
    log_line("CharacterSetupWidgets: " + component.errorString().toStdString());
    delete obj;
    return nullptr;
  }
  item->setParentItem(parent ? parent : _owner_item.data());
  item->setParent(parent ? static_cast<QObject*>(parent) : _owner_item.data());
  component.completeCreate();
  return item;
}

QUrl CharacterSetupWidgets::load_icon_texture(const std::string& icon_path) {
  const QString path = q(icon_path).trimmed();
  if (path.isEmpty()) return {};
  const QString file = q(ContentDir::resolve(icon_path).string());
  if (!QFileInfo::exists(file) || QImageReader::imageFormat(file).isEmpty()) return {};
  return QUrl::fromLocalFile(file);
}

QQuickItem* CharacterSetupWidgets::make_icon_cell(QQuickItem* parent, const CellLook& look) {
  QQuickItem* cell = create(CELL_LAYOUT, parent);
  if (!cell) return nullptr;
  cell->setProperty("name_text", q(look.name));
  cell->setProperty("name_color", q(look.name_color.empty() ? COLOR_BODY : look.name_color));
  cell->setProperty("state_text", q(look.state_text));
  cell->setProperty("locked", look.locked);
  cell->setProperty("content_key", q(look.content_key));
  cell->setProperty("selectable", look.selectable);
  const QUrl icon = look.random_icon ? AppContext::instance()->asset_url("assets/ui/icons/ui_icon_action_random_flat.png")
                                     : load_icon_texture(look.icon_path);
  cell->setProperty("icon_source", icon);
  // A locked cell shows its icon as a black silhouette.
  if (look.locked && !icon.isEmpty())
    cell->setProperty("silhouette_source",
                      QUrl(QStringLiteral("image://%1/%2").arg(QLatin1String(SetupSilhouetteProvider::ID),
                                                               q(look.icon_path).trimmed())));
  if (look.show_sand) set_cell_sand_cost(cell, look.cost);
  return cell;
}

void CharacterSetupWidgets::set_cell_sand_cost(QQuickItem* cell, std::int64_t cost) {
  if (!cell) return;
  cell->setProperty("sand_visible", true);
  cell->setProperty("state_text", QString::number(cost));
}

QQuickItem* CharacterSetupWidgets::make_origin_cell(QQuickItem* parent, const QString& origin_name, bool selectable) {
  return make_icon_cell(parent, origin_cell(_owner, origin_name.toStdString(), selectable));
}

QQuickItem* CharacterSetupWidgets::make_talent_cell(QQuickItem* parent, const QString& talent_name) {
  return make_icon_cell(parent, talent_cell(_owner, talent_name.toStdString()));
}

QQuickItem* CharacterSetupWidgets::make_possession_cell(QQuickItem* parent, const QString& possession_id) {
  return make_icon_cell(parent, possession_cell(_owner, possession_id.toStdString()));
}

QQuickItem* CharacterSetupWidgets::make_random_cell(QQuickItem* parent, const QString& label) {
  return make_icon_cell(parent, random_cell(label.toStdString()));
}

QQuickItem* CharacterSetupWidgets::make_info_bar(QQuickItem* parent) {
  QQuickItem* bar = create(BAR_LAYOUT, parent);
  if (bar)
    connect(bar, &QObject::destroyed, this, [this, bar] {
      _actions.remove(bar);
      _marks.remove(bar);
    });
  return bar;
}

void CharacterSetupWidgets::fill_info_bar(QQuickItem* bar, const InfoBarLook& look) {
  if (!bar) return;
  bar->setProperty("name_text", q(look.name).trimmed());
  bar->setProperty("name_color", q(look.name_color.empty() ? COLOR_BODY : look.name_color));
  bar->setProperty("name_size", look.name_size);
  bar->setProperty("meta_label", q(look.meta).trimmed());
  bar->setProperty("meta_text", q(look.meta_text).trimmed());
  bar->setProperty("body_text", q(look.body).trimmed());
  bar->setProperty("detail_text", q(look.detail).trimmed());
  bar->setProperty("limit_text", q(look.limit).trimmed());
}

void CharacterSetupWidgets::drop_action(QQuickItem* bar) { wire(_actions, bar, nullptr, nullptr); }

void CharacterSetupWidgets::wire(QHash<QQuickItem*, QPointer<QObject>>& table, QQuickItem* bar, const char* signal,
                                 std::function<void()> run) {
  auto it = table.find(bar);
  if (it != table.end()) {
    delete it->data();
    table.erase(it);
  }
  if (!signal || !run) return;
  auto* relay = new FunctionRelay(bar, std::move(run));
  connect(bar, signal, relay, SLOT(run()));
  table.insert(bar, relay);
}

void CharacterSetupWidgets::set_action(QQuickItem* bar, const ActionLook& look, std::function<void()> press) {
  drop_action(bar);
  const bool shown = look.mode != ActionMode::hidden;
  bar->setProperty("action_visible", shown);
  if (!shown) return;
  bar->setProperty("action_caption", q(look.caption));
  bar->setProperty("action_cost_row", look.cost_row);
  bar->setProperty("action_enable_label", q(look.enable_label));
  bar->setProperty("action_cost_text", q(look.cost_text));
  bar->setProperty("action_enabled", look.enabled);
  bar->setProperty("action_tooltip", q(look.tooltip));
  if (look.enabled) wire(_actions, bar, SIGNAL(action_pressed()), std::move(press));
}

void CharacterSetupWidgets::show_origin_info(QQuickItem* bar, const QString& origin_name, bool selectable) {
  if (!bar) return;
  const std::string name = origin_name.toStdString();
  const InfoBarLook look = origin_info(_owner, name, selectable);
  fill_info_bar(bar, look);
  bar->setProperty("marks_visible", look.marks_visible);
  bar->setProperty("marks_label", q(look.marks_label));
  const std::string id = OriginDefinitions::get_origin_id(name);
  wire(_marks, bar, look.marks_visible ? SIGNAL(marks_pressed()) : nullptr,
       [this, id] { _owner._show_origin_marks(id); });
  if (look.action.mode == ActionMode::early_unlock) {
    const auto cost = look.action.cost;
    set_action(bar, look.action, [this, id, cost] { _owner._on_early_unlock_pressed("origin", id, cost); });
  } else if (look.action.mode == ActionMode::hidden) {
    set_action(bar, look.action, nullptr);
  } else {
    configure_meta_action(bar, "origin", q(id), [this, name] { _owner._on_origin_selected(name, false); },
                          [this, name] { _owner._on_origin_selected(name, true); });
  }
}

void CharacterSetupWidgets::show_talent_info(QQuickItem* bar, const QString& talent_name) {
  if (!bar) return;
  const std::string name = talent_name.toStdString();
  const InfoBarLook look = talent_info(_owner, name);
  fill_info_bar(bar, look);
  if (look.action.mode == ActionMode::early_unlock) {
    const auto cost = look.action.cost;
    const std::string id = MetaProgressionDefinitions::normalize_content_id("talent", name);
    set_action(bar, look.action, [this, id, cost] { _owner._on_early_unlock_pressed("talent", id, cost); });
  } else if (look.action.mode == ActionMode::hidden) {
    set_action(bar, look.action, nullptr);
  } else {
    configure_meta_action(bar, "talent", talent_name, [this, name] { _owner._on_talent_selected(name, false); },
                          [this, name] { _owner._on_talent_selected(name, true); });
  }
}

void CharacterSetupWidgets::show_possession_info(QQuickItem* bar, const QString& possession_id) {
  if (!bar) return;
  const std::string id = possession_id.toStdString();
  const InfoBarLook look = possession_info(_owner, id);
  fill_info_bar(bar, look);
  if (look.action.mode == ActionMode::early_unlock) {
    const auto cost = look.action.cost;
    set_action(bar, look.action, [this, id, cost] { _owner._on_early_unlock_pressed("possession", id, cost); });
  } else if (look.action.mode == ActionMode::hidden || look.action.mode == ActionMode::in_other_slot) {
    set_action(bar, look.action, nullptr);
  } else {
    configure_meta_action(bar, "possession", possession_id,
                          [this, id] { _owner._on_possession_selected(id, false); },
                          [this, id] { _owner._on_possession_selected(id, true); });
  }
}

void CharacterSetupWidgets::show_random_info(QQuickItem* bar, const QString& title, const QString& blurb,
                                             std::function<void()> roll) {
  if (!bar) return;
  const InfoBarLook look = random_info(title.toStdString(), blurb.toStdString());
  fill_info_bar(bar, look);
  bar->setProperty("marks_visible", false);
  set_action(bar, look.action, std::move(roll));
}

void CharacterSetupWidgets::configure_meta_action(QQuickItem* bar, const QString& category, const QString& id,
                                                  std::function<void()> select, std::function<void()> enable) {
  if (!bar) return;
  const ActionLook look = meta_action(_owner, category.toStdString(), id.toStdString());
  std::function<void()> press;
  if (look.mode == ActionMode::select) {
    press = std::move(select);
  } else if (look.mode == ActionMode::pay || look.mode == ActionMode::free_pick) {
    const auto cost = look.cost;
    press = [this, enable = std::move(enable), cost] { _owner._on_paid_content_pressed(enable, cost); };
  }
  set_action(bar, look, std::move(press));
}

void CharacterSetupWidgets::prepare_selector_scroll_area(QQuickItem* scroll_area, QQuickItem* grid) {
  if (scroll_area) {
    scroll_area->setProperty("flickableDirection", 2);  // vertical only
    scroll_area->setProperty("clip", true);
  }
  // The grid lets pointer input through so a drag reaches the area.
  if (grid) grid->setAcceptedMouseButtons(Qt::NoButton);
}

void CharacterSetupWidgets::reset_scroll_container(QQuickItem* scroll_area) {
  if (!scroll_area) return;
  scroll_area->setProperty("contentX", 0);
  scroll_area->setProperty("contentY", 0);
  QPointer<QQuickItem> area(scroll_area);
  QTimer::singleShot(0, scroll_area, [area] {
    if (!area) return;
    area->setProperty("contentX", 0);
    area->setProperty("contentY", 0);
  });
}

}  // namespace xianlu
