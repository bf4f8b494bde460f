#pragma once
// CharacterPanel: the living character above the life log: name, age and
// realm badges, the tag and possession pill rows, one card per stat and the
// realm bar. It follows the run state's signals, and gives the feedback
// bubbles their anchor points and pulses.

#include <QHash>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <vector>

#include "core/json.h"
#include "run/run_layers.h"
#include "ui_rules/character_pill_rows.h"

namespace xianlu {

class CharacterPanel : public RunCharacterPanel {
  Q_OBJECT
  QML_NAMED_ELEMENT(CharacterPanelBase)
  Q_PROPERTY(int tag_limit READ tag_limit NOTIFY limits_changed)
  Q_PROPERTY(int possession_limit READ possession_limit NOTIFY limits_changed)
  Q_PROPERTY(bool terminal_pulse_running READ terminal_pulse_running NOTIFY terminal_pulse_changed)

 public:
  static constexpr double AVATAR_PULSE_PEAK = 1.04;
  static constexpr double STAT_PULSE_PEAK = 1.08;
  static constexpr double TAGS_PULSE_PEAK = 1.04;
  static constexpr double PULSE_UP_SECONDS = 0.1;
  static constexpr double PULSE_DOWN_SECONDS = 0.18;

  explicit CharacterPanel(QQuickItem* parent = nullptr);
  ~CharacterPanel() override;

  // Rebuilds header, both rows, the stat cards and the realm bar.
  Q_INVOKABLE void refresh() override;
  // Re-applies the font-scaled sizes; nothing before the panel is built.
  Q_INVOKABLE void refresh_font_scale() override;
  // How many pills each row shows (0: as many as fit two lines); negative counts as 0.
  Q_INVOKABLE void set_display_item_limits(int tag_limit = 0, int possession_limit = 0) override;

  // Screen points the feedback bubbles fly to; the zero point for a missing node.
  Q_INVOKABLE QPointF get_avatar_anchor_global_position() const override;
  Q_INVOKABLE QPointF get_stat_anchor_global_position(const QString& stat_name) const override;
  Q_INVOKABLE QPointF get_tags_anchor_global_position() const override;
  // The short scale pulses of a reached part.
  Q_INVOKABLE void pulse_avatar();
  Q_INVOKABLE void pulse_stat(const QString& stat_name);
  Q_INVOKABLE void pulse_tags();

  // The width estimate the two-line fit measures an entry's text by.
  Q_INVOKABLE static int _estimate_pill_width(const QString& text);

  int tag_limit() const { return _limits.tags; }
  int possession_limit() const { return _limits.possessions; }
  bool terminal_pulse_running() const { return _terminal_pulse; }
  bool is_built() const { return _built; }

 Q_SIGNALS:
  void limits_changed();
  void terminal_pulse_changed();
  void refreshed();

 protected:
  void componentComplete() override;

 private:
  QQuickItem* named(const QString& name) const;
  void _build();
  void _refresh_header(const Json& summary);
  void _refresh_tags(const Json& summary);
  void _refresh_possessions();
  void _refresh_stats();
  void _refresh_realm_bar();
  std::vector<CharacterPillRows::IdentityPillEntry> _identity_tag_entries(const Json& summary) const;
  CharacterPillRows::RowLayout row_layout(QQuickItem* flow, int limit) const;
  void fill_row(QQuickItem* flow, const std::vector<CharacterPillRows::IdentityPillEntry>& row);
  void set_terminal_pulse(bool on);
  void pulse_once(std::uint64_t token);
  void pulse_node(QQuickItem* node, double peak);
  QPointF centre_of(QQuickItem* node) const;

  CharacterPillRows::DisplayLimits _limits;
  QHash<QString, QPointer<QQuickItem>> _stat_cards;
  QHash<QString, QPointer<QQuickItem>> _stat_labels;
  bool _built = false;
  bool _terminal_pulse = false;
  std::uint64_t _terminal_token = 0;
  std::vector<std::uint64_t> _connections;
};

}  // namespace xianlu
