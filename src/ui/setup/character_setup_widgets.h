#pragma once
// CharacterSetupWidgets: makes the selector cells and info bars of the setup
// screen as items of the layouts `scenes/ui/SetupIconCell` and
// `scenes/ui/SetupInfoBar`, fills them from SetupWidgetRules with the
// answers of its owner, and wires their actions back to the owner by name.
// It keeps no game state.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>

#include <functional>

#include "ui_rules/setup_widget_owner.h"
#include "ui_rules/setup_widget_rules.h"

class QQmlComponent;

namespace xianlu {

// Runs one function when the signal it is connected to fires; deleting it
// drops the connection.
class FunctionRelay : public QObject {
  Q_OBJECT
 public:
  FunctionRelay(QObject* parent, std::function<void()> run) : QObject(parent), _run(std::move(run)) {}
 public Q_SLOTS:
  void run() {
    if (_run) _run();
  }

 private:
  std::function<void()> _run;
};

class CharacterSetupWidgets : public QObject {
  Q_OBJECT

 public:
  static constexpr int CELL_ICON_SIZE = 96;
  static constexpr int INFO_BAR_HEIGHT = 320;

  // `owner_item` parents what is made; `owner` answers the rules.
  CharacterSetupWidgets(QQuickItem* owner_item, SetupWidgetOwner& owner);
  ~CharacterSetupWidgets() override;

  // Cells, parented to `parent` (the selector's grid).
  QQuickItem* make_icon_cell(QQuickItem* parent, const SetupWidgetRules::CellLook& look);
  QQuickItem* make_origin_cell(QQuickItem* parent, const QString& origin_name, bool selectable = true);
  QQuickItem* make_talent_cell(QQuickItem* parent, const QString& talent_name);
  QQuickItem* make_possession_cell(QQuickItem* parent, const QString& possession_id);
  QQuickItem* make_random_cell(QQuickItem* parent, const QString& label);
  static void set_cell_sand_cost(QQuickItem* cell, std::int64_t cost);

  // Info bars.
  QQuickItem* make_info_bar(QQuickItem* parent);
  void show_origin_info(QQuickItem* bar, const QString& origin_name, bool selectable = true);
  void show_talent_info(QQuickItem* bar, const QString& talent_name);
  void show_possession_info(QQuickItem* bar, const QString& possession_id);
  void show_random_info(QQuickItem* bar, const QString& title, const QString& blurb, std::function<void()> roll);
  // Sets an unlocked item's action (select, enabled already, pay, free pick).
  void configure_meta_action(QQuickItem* bar, const QString& category, const QString& id,
                             std::function<void()> select, std::function<void()> enable);

  // The selector's scroll area scrolls vertically only, from the top.
  static void prepare_selector_scroll_area(QQuickItem* scroll_area, QQuickItem* grid);
  static void reset_scroll_container(QQuickItem* scroll_area);
  // A file URL of a definition's icon; empty when the path names no image.
  static QUrl load_icon_texture(const std::string& icon_path);

 private:
  QQuickItem* create(const QUrl& layout, QQuickItem* parent);
  void fill_info_bar(QQuickItem* bar, const SetupWidgetRules::InfoBarLook& look);
  void set_action(QQuickItem* bar, const SetupWidgetRules::ActionLook& look, std::function<void()> press);
  // Drops the bar's earlier action before a new one is wired.
  void drop_action(QQuickItem* bar);

  QPointer<QQuickItem> _owner_item;
  SetupWidgetOwner& _owner;
  // The relay wired to each bar's action and marks button.
  QHash<QQuickItem*, QPointer<QObject>> _actions;
  QHash<QQuickItem*, QPointer<QObject>> _marks;
  void wire(QHash<QQuickItem*, QPointer<QObject>>& table, QQuickItem* bar, const char* signal,
            std::function<void()> run);
};

}  // namespace xianlu
