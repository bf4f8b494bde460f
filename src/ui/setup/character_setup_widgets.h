#pragma once
// What the setup screen's selectors show: a SetupCellModel of cells per
// selector (the layout `scenes/ui/SetupIconCell` draws each) and a
// SetupInfoView for the info bar under it (`scenes/ui/SetupInfoBar`), both
// filled by CharacterSetupWidgets from SetupWidgetRules with the answers of
// its owner. The bar's presses run what the owner wired. It keeps no game state.

#include <QAbstractListModel>
#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

#include "ui_rules/setup/setup_widget_owner.h"
#include "ui_rules/setup/setup_widget_rules.h"

namespace xianlu {

class SetupCellModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the setup screen owns its selectors' cells")

 public:
  struct Cell {
    QString name_text, state_text, content_key;
    QColor name_color;
    bool locked = false, selectable = true, sand_visible = false;
    QUrl icon_source, silhouette_source;
  };
  enum Role {
    NameTextRole = Qt::UserRole + 1,
    NameColorRole,
    StateTextRole,
    SandVisibleRole,
    LockedRole,
    ContentKeyRole,
    SelectableRole,
    IconSourceRole,
    SilhouetteSourceRole,
    CheckedRole,
  };

  explicit SetupCellModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  void set_cells(std::vector<Cell> cells);
  const std::vector<Cell>& cells() const { return _cells; }
  // The pressed cell (the only checked one); -1 checks none.
  void set_checked(int row);
  int checked() const { return _checked; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  std::vector<Cell> _cells;
  int _checked = -1;
};

// The info bar's texts and its action and marks buttons.
class SetupInfoView : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the setup screen owns its selectors' info bars")
  Q_PROPERTY(QString name_text MEMBER name_text NOTIFY changed)
  Q_PROPERTY(QColor name_color MEMBER name_color NOTIFY changed)
  Q_PROPERTY(int name_size MEMBER name_size NOTIFY changed)
  Q_PROPERTY(QString meta_label MEMBER meta_label NOTIFY changed)
  Q_PROPERTY(QString meta_text MEMBER meta_text NOTIFY changed)
  Q_PROPERTY(QString body_text MEMBER body_text NOTIFY changed)
  Q_PROPERTY(QString detail_text MEMBER detail_text NOTIFY changed)
  Q_PROPERTY(QString limit_text MEMBER limit_text NOTIFY changed)
  Q_PROPERTY(bool marks_visible MEMBER marks_visible NOTIFY changed)
  Q_PROPERTY(QString marks_label MEMBER marks_label NOTIFY changed)
  Q_PROPERTY(bool action_visible MEMBER action_visible NOTIFY changed)
  Q_PROPERTY(QString action_caption MEMBER action_caption NOTIFY changed)
  Q_PROPERTY(bool action_cost_row MEMBER action_cost_row NOTIFY changed)
  Q_PROPERTY(QString action_enable_label MEMBER action_enable_label NOTIFY changed)
  Q_PROPERTY(QString action_cost_text MEMBER action_cost_text NOTIFY changed)
  Q_PROPERTY(bool action_enabled MEMBER action_enabled NOTIFY changed)
  Q_PROPERTY(QString action_tooltip MEMBER action_tooltip NOTIFY changed)

 public:
  explicit SetupInfoView(QObject* parent = nullptr) : QObject(parent) {}

  void fill(const SetupWidgetRules::InfoBarLook& look);
  // The action's look, and what a press runs (only while it is enabled).
  void set_action(const SetupWidgetRules::ActionLook& look, std::function<void()> press);
  void set_marks(bool visible, const QString& label, std::function<void()> press);

  Q_INVOKABLE void press_action();
  Q_INVOKABLE void press_marks();

  QString name_text;
  QColor name_color = QColor(QString::fromLatin1(SetupWidgetRules::COLOR_BODY));
  int name_size = SetupWidgetRules::INFO_BAR_NAME_FONT_SIZE;
  QString meta_label, meta_text, body_text, detail_text, limit_text;
  bool marks_visible = false;
  QString marks_label;
  bool action_visible = false;
  QString action_caption;
  bool action_cost_row = false;
  QString action_enable_label = QStringLiteral("启用");
  QString action_cost_text;
  bool action_enabled = true;
  QString action_tooltip;

 Q_SIGNALS:
  void changed();

 private:
  std::function<void()> _action, _marks;
};

class CharacterSetupWidgets {
 public:
  static constexpr int CELL_ICON_SIZE = 96;
  static constexpr int INFO_BAR_HEIGHT = 320;

  explicit CharacterSetupWidgets(SetupWidgetOwner& owner) : _owner(owner) {}

  // Cells.
  static SetupCellModel::Cell icon_cell(const SetupWidgetRules::CellLook& look);
  SetupCellModel::Cell origin_cell(const QString& origin_name, bool selectable = true) const;
  SetupCellModel::Cell talent_cell(const QString& talent_name) const;
  SetupCellModel::Cell possession_cell(const QString& possession_id) const;
  static SetupCellModel::Cell random_cell(const QString& label);

  // The info bar of a pressed cell.
  void show_origin_info(SetupInfoView& bar, const QString& origin_name, bool selectable = true);
  void show_talent_info(SetupInfoView& bar, const QString& talent_name);
  void show_possession_info(SetupInfoView& bar, const QString& possession_id);
  void show_random_info(SetupInfoView& bar, const QString& title, const QString& blurb, std::function<void()> roll);
  // Sets an unlocked item's action (select, enabled already, pay, free pick).
  void configure_meta_action(SetupInfoView& bar, const QString& category, const QString& id,
                             std::function<void()> select, std::function<void()> enable);

  // A file URL of a definition's icon; empty when the path names no image.
  static QUrl load_icon_texture(const std::string& icon_path);

 private:
  SetupWidgetOwner& _owner;
};

}  // namespace xianlu
