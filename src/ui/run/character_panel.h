#pragma once
// CharacterPanel: the view-model of the living character above the life log
// (scenes/ui/CharacterPanel.qml, which holds it as `model`): name, age and
// realm badges, the tag and possession pill rows, one card per stat and the
// realm bar. It follows the run state's signals and shows what the rules say
// as properties its layout binds to, the pills of the two rows among them
// (which its layout makes), and gives the feedback bubbles their anchor
// points and pulses. Not an item: the layout hands back the rows' widths and,
// when asked, where its parts stand.

#include <QColor>
#include <QHash>
#include <QPointF>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <vector>

#include "core/json.h"
#include "run/run_layers.h"
#include "ui_rules/run/character_pill_rows.h"

namespace xianlu {

// A value a pulse eases on the UI clock; the layout binds a part's scale or
// opacity to it.
class PanelPulse : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(double value READ value WRITE set_value NOTIFY value_changed)

 public:
  explicit PanelPulse(QObject* parent = nullptr) : QObject(parent) {}
  double value() const { return _value; }
  void set_value(double value) {
    if (value == _value) return;
    _value = value;
    Q_EMIT value_changed();
  }
  // A newer pulse cancels the way back of an older one.
  int generation = 0;

 Q_SIGNALS:
  void value_changed();

 private:
  double _value = 1.0;
};

class CharacterPanel : public xianlu::RunCharacterPanel, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  // Its layout, scenes/ui/CharacterPanel.qml, is the QML type CharacterPanel.
  QML_NAMED_ELEMENT(CharacterPanelBase)
  Q_PROPERTY(int tag_limit READ tag_limit NOTIFY limits_changed)
  Q_PROPERTY(int possession_limit READ possession_limit NOTIFY limits_changed)
  Q_PROPERTY(bool terminal_pulse_running READ terminal_pulse_running NOTIFY terminal_pulse_changed)
  // The header.
  Q_PROPERTY(QString name_text READ name_text NOTIFY view_changed)
  Q_PROPERTY(QString age_text READ age_text NOTIFY view_changed)
  Q_PROPERTY(QColor age_color READ age_color NOTIFY view_changed)
  Q_PROPERTY(QVariantMap age_style READ age_style NOTIFY view_changed)
  Q_PROPERTY(QString realm_text READ realm_text NOTIFY view_changed)
  Q_PROPERTY(QColor realm_color READ realm_color NOTIFY view_changed)
  Q_PROPERTY(QVariantMap realm_style READ realm_style NOTIFY view_changed)
  // The realm bar; its tooltip is the realm badge's too. A flat fill takes
  // the top realm's colour while `bar_terminal_fill` holds.
  Q_PROPERTY(bool bar_visible READ bar_visible NOTIFY view_changed)
  Q_PROPERTY(double bar_value READ bar_value NOTIFY view_changed)
  Q_PROPERTY(QString bar_tooltip READ bar_tooltip NOTIFY view_changed)
  Q_PROPERTY(bool bar_terminal_fill READ bar_terminal_fill NOTIFY view_changed)
  Q_PROPERTY(QColor bar_terminal_color READ bar_terminal_color NOTIFY view_changed)
  // Per stat id: {text, color, tooltip}; empty before the first refresh.
  Q_PROPERTY(QVariantMap stat_views READ stat_views NOTIFY view_changed)
  // The inner demon's cap badge.
  Q_PROPERTY(bool cap_visible READ cap_visible NOTIFY view_changed)
  Q_PROPERTY(double cap_tint READ cap_tint NOTIFY view_changed)
  Q_PROPERTY(bool cap_number_visible READ cap_number_visible NOTIFY view_changed)
  Q_PROPERTY(QString cap_number_text READ cap_number_text NOTIFY view_changed)
  // The font-scaled sizes (see refresh_font_scale).
  Q_PROPERTY(int name_font_size READ name_font_size NOTIFY font_scale_changed)
  Q_PROPERTY(int badge_font_size READ badge_font_size NOTIFY font_scale_changed)
  Q_PROPERTY(int stat_font_size READ stat_font_size NOTIFY font_scale_changed)
  Q_PROPERTY(int icon_min_height READ icon_min_height NOTIFY font_scale_changed)
  Q_PROPERTY(double cap_box_scale READ cap_box_scale NOTIFY font_scale_changed)
  // The pills of the two rows, each {text, options, overflow_kind}: what the
  // row's width holds, the last one summing up the rest ("+2") when it does not.
  Q_PROPERTY(QVariantList tag_pills READ tag_pills NOTIFY tag_pills_changed)
  Q_PROPERTY(QVariantList possession_pills READ possession_pills NOTIFY possession_pills_changed)
  // The header's, the tag row's and each stat card's scale, and the realm
  // bar's opacity, as the pulses ease them.
  Q_PROPERTY(xianlu::PanelPulse* avatar_pulse READ avatar_pulse CONSTANT)
  Q_PROPERTY(xianlu::PanelPulse* tags_pulse READ tags_pulse CONSTANT)
  Q_PROPERTY(xianlu::PanelPulse* bar_pulse READ bar_pulse CONSTANT)
  Q_PROPERTY(QVariantMap stat_pulses READ stat_pulses CONSTANT)
  // What the layout hands back: whether it is visible in a window, and the
  // width and gap the two rows' pills are fitted into.
  Q_PROPERTY(bool shown MEMBER _shown NOTIFY layout_changed)
  Q_PROPERTY(double tags_row_width MEMBER _tags_row_width NOTIFY layout_changed)
  Q_PROPERTY(double possessions_row_width MEMBER _possessions_row_width NOTIFY layout_changed)
  Q_PROPERTY(double row_spacing MEMBER _row_spacing NOTIFY layout_changed)

 public:
  static constexpr double AVATAR_PULSE_PEAK = 1.04;
  static constexpr double STAT_PULSE_PEAK = 1.08;
  static constexpr double TAGS_PULSE_PEAK = 1.04;
  static constexpr double PULSE_UP_SECONDS = 0.1;
  static constexpr double PULSE_DOWN_SECONDS = 0.18;

  explicit CharacterPanel(QObject* parent = nullptr);
  ~CharacterPanel() override;

  // Rebuilds header, both rows, the stat cards and the realm bar.
  Q_INVOKABLE void refresh() override;
  // Re-applies the font-scaled sizes; nothing before the panel is built.
  Q_INVOKABLE void refresh_font_scale() override;
  // How many pills each row shows (0: as many as fit two lines); negative counts as 0.
  Q_INVOKABLE void set_display_item_limits(int tag_limit = 0, int possession_limit = 0) override;

  // Screen points the feedback bubbles fly to, asked of the layout at the
  // time; the zero point for a part it does not show (a stat without a card
  // falls back to the header).
  Q_INVOKABLE QPointF get_avatar_anchor_global_position() override;
  Q_INVOKABLE QPointF get_stat_anchor_global_position(const QString& stat_name) override;
  Q_INVOKABLE QPointF get_tags_anchor_global_position() override;
  // The layout's answer to `anchors_wanted`: the scene point of the centre of
  // "avatar", "tags" or a stat's card.
  Q_INVOKABLE void set_anchor(const QString& part, const QPointF& scene_point);
  // The short scale pulses of a reached part; a stat without a card pulses the header.
  Q_INVOKABLE void pulse_avatar() override;
  Q_INVOKABLE void pulse_stat(const QString& stat_name) override;
  Q_INVOKABLE void pulse_tags() override;

  // A tap on a row's summing-up pill: the inventory of that kind opens.
  Q_INVOKABLE void tap_overflow(const QString& kind) { Q_EMIT inventory_overflow_tapped(kind); }

  // The width estimate the two-line fit measures an entry's text by.
  Q_INVOKABLE static int _estimate_pill_width(const QString& text);

  int tag_limit() const { return _limits.tags; }
  int possession_limit() const { return _limits.possessions; }
  bool terminal_pulse_running() const { return _terminal_pulse; }
  bool is_built() const { return _built; }

  QString name_text() const { return _name; }
  QString age_text() const { return _age; }
  QColor age_color() const { return _age_color; }
  QVariantMap age_style() const { return _age_style; }
  QString realm_text() const { return _realm; }
  QColor realm_color() const { return _realm_color; }
  QVariantMap realm_style() const { return _realm_style; }
  bool bar_visible() const { return _bar_visible; }
  double bar_value() const { return _bar_value; }
  QString bar_tooltip() const { return _bar_tooltip; }
  bool bar_terminal_fill() const { return _bar_terminal_fill; }
  QColor bar_terminal_color() const { return _bar_terminal_color; }
  QVariantMap stat_views() const { return _stat_views; }
  PanelPulse* avatar_pulse() const { return _avatar_pulse; }
  PanelPulse* tags_pulse() const { return _tags_pulse; }
  PanelPulse* bar_pulse() const { return _bar_pulse; }
  QVariantMap stat_pulses() const { return _stat_pulses; }
  QVariantList tag_pills() const { return _tag_pills; }
  QVariantList possession_pills() const { return _possession_pills; }
  bool cap_visible() const { return _cap_visible; }
  double cap_tint() const { return _cap_tint; }
  bool cap_number_visible() const { return _cap_number_visible; }
  QString cap_number_text() const { return _cap_number; }
  int name_font_size() const { return _name_font; }
  int badge_font_size() const { return _badge_font; }
  int stat_font_size() const { return _stat_font; }
  int icon_min_height() const { return _icon_min_height; }
  double cap_box_scale() const { return _cap_box_scale; }

 Q_SIGNALS:
  void limits_changed();
  void terminal_pulse_changed();
  void refreshed();
  void view_changed();
  void font_scale_changed();
  void layout_changed();
  // The layout answers at once through set_anchor.
  void anchors_wanted();
  void tag_pills_changed();
  void possession_pills_changed();

 protected:
  void classBegin() override {}
  void componentComplete() override;

 private:
  void _build();
  void _refresh_header(const Json& summary);
  void _refresh_tags(const Json& summary);
  void _refresh_possessions();
  void _refresh_stats();
  void _refresh_realm_bar();
  std::vector<CharacterPillRows::IdentityPillEntry> _identity_tag_entries(const Json& summary) const;
  CharacterPillRows::RowLayout row_layout(double row_width, int limit) const;
  static QVariantList pills_of(const std::vector<CharacterPillRows::IdentityPillEntry>& row);
  void set_terminal_pulse(bool on);
  void pulse_once(std::uint64_t token);
  void pulse(PanelPulse* pulse, double peak);
  // The layout's present anchors; empty when it shows none.
  const QHash<QString, QPointF>& anchors();

  CharacterPillRows::DisplayLimits _limits;
  QHash<QString, QPointF> _anchors;
  bool _shown = false;
  double _tags_row_width = 0, _possessions_row_width = 0, _row_spacing = 0;
  PanelPulse* _avatar_pulse = new PanelPulse(this);
  PanelPulse* _tags_pulse = new PanelPulse(this);
  PanelPulse* _bar_pulse = new PanelPulse(this);
  QVariantMap _stat_pulses;
  QString _name = QStringLiteral("---"), _age, _realm, _bar_tooltip, _cap_number;
  QColor _age_color = QColor(QStringLiteral("#F1E8D0")), _realm_color = QColor(QStringLiteral("#F1E8D0"));
  QColor _bar_terminal_color;
  QVariantMap _age_style, _realm_style, _stat_views;
  QVariantList _tag_pills, _possession_pills;
  bool _bar_visible = true, _bar_terminal_fill = false, _cap_visible = false, _cap_number_visible = true;
  double _bar_value = 0, _cap_tint = 1.0, _cap_box_scale = 1.0;
  int _name_font = 26, _badge_font = 20, _stat_font = 30, _icon_min_height = 45;
  bool _built = false;
  bool _terminal_pulse = false;
  std::uint64_t _terminal_token = 0;
  std::vector<std::uint64_t> _connections;
};

}  // namespace xianlu
