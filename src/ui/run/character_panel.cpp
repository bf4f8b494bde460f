/*
 * Turns the live game state into the values a character panel shows: name, badges, pill rows,
 * stats and the realm bar, plus short pulses on the avatar, stats and tags. _build() subscribes to
 * the game's signals once; broad changes run the whole refresh(), while tag and possession changes
 * redo just their own row. Pulses run as tweens on the UI clock, and a counter bumped at each
 * start makes delayed steps of an earlier run stop. Positions are not stored for long: anchors()
 * asks for them by signal whenever one is needed.
 */
#include "character_panel.h"

#include <QColor>
#include <QEasingCurve>
#include <QPointer>
#include <QVariant>

#include <algorithm>

#include "core/ui_scale.h"
#include "data/stat_table.h"
#include "kit/ui_style_factory.h"
#include "kit/ui_typography.h"
#include "run_sequence.h"
#include "services/services.h"
#include "services/theme_manager.h"
#include "shell/app_context.h"
#include "shell/ui_clock.h"
#include "state/game_state.h"
#include "ui_rules/run/character_panel_rules.h"

namespace xianlu {

namespace {

using CharacterPillRows::IdentityPillEntry;

// Null while there is no app context, so callers either check it or rely on a caller that has.
GameState* live_state() {
  AppContext* app = AppContext::instance();
  return app ? &app->services().game_state() : nullptr;
}

QColor qcolor(const Rgba& c) { return QColor::fromRgbF(c.r, c.g, c.b, c.a); }

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Without an app context the theme keeps its default values.
CharacterPanelRules::Theme panel_theme() {
  CharacterPanelRules::Theme theme;
  if (AppContext* app = AppContext::instance()) {
    const ThemeManager& tm = app->services().theme_manager();
    theme.ink = tm.is_jiaomo_xuanjing();
    const ThemeColor c = tm.get_color("primary_text");
    theme.primary_text = Rgba{c.r, c.g, c.b, c.a};
  }
  return theme;
}

// A badge frame: the colour at a clamped background opacity, the colour
// lightened as border.
QVariantMap badge_style(const Rgba& colour, double opacity, int border_width) {
  // Opacities of 0.12 and 0.24 pass unchanged; 0.5 would be cut to 0.32 and 0.02 raised to 0.08.
  const Rgba bg = colour.with_alpha(std::clamp(opacity, 0.08, 0.32));
  return UiStyleFactory::pill_style(qcolor(bg), qcolor(colour.lightened(0.15)), border_width);
}

}  // namespace

// One pulse object per stat name, owned by the panel through its parent; pulse_stat() looks them
// up by the same name.
CharacterPanel::CharacterPanel(QObject* parent) : RunCharacterPanel(parent) {
  for (std::string_view id : StatTable::STAT_NAMES)
    _stat_pulses.insert(qs(std::string(id)), QVariant::fromValue(new PanelPulse(this)));
}

// _connections is filled in one go by _build() or stays empty when there was no game state then,
// hence the test for 8. The indexes follow the order of the list there: a new signal needs its
// entry in the list, its disconnect here and a new count.
CharacterPanel::~CharacterPanel() {
  ++_terminal_token;
  GameState* game = live_state();
  if (!game || _connections.size() != 8) return;
  game->character_updated.disconnect(_connections[0]);
  game->stats_changed.disconnect(_connections[1]);
  game->realm_changed.disconnect(_connections[2]);
  game->tag_added.disconnect(_connections[3]);
  game->tag_removed.disconnect(_connections[4]);
  game->sect_affiliation_changed.disconnect(_connections[5]);
  game->possession_added.disconnect(_connections[6]);
  game->skill_practiced.disconnect(_connections[7]);
}

void CharacterPanel::componentComplete() { _build(); }

void CharacterPanel::_build() {
  if (_built) return;
  // Set before the work below, because refresh_font_scale() returns early while _built is false.
  _built = true;
  if (GameState* game = live_state()) {
    // The game state's signals know nothing of this object's lifetime, so the handlers hold a
    // guarded pointer and do nothing once the panel is gone.
    QPointer<CharacterPanel> self = this;
    auto whole = [self] {
      if (self) self->refresh();
    };
    auto tags = [self] {
      // The summary is fetched when the signal fires, so the row is built from the state after the
      // change.
      if (GameState* g = live_state(); self && g) self->_refresh_tags(g->get_character_summary());
    };
    auto possessions = [self] {
      if (self) self->_refresh_possessions();
    };
    // The order matters: the destructor disconnects by index.
    _connections = {
        game->character_updated.connect(whole),
        game->stats_changed.connect([whole](const Json&) { whole(); }),
        game->realm_changed.connect([whole](int, int, const std::string&) { whole(); }),
        game->tag_added.connect([tags](const std::string&) { tags(); }),
        game->tag_removed.connect([tags](const std::string&) { tags(); }),
        game->sect_affiliation_changed.connect([tags](const Json&) { tags(); }),
        game->possession_added.connect([possessions](const Json&) { possessions(); }),
        game->skill_practiced.connect([possessions](const std::string&, std::int64_t) { possessions(); }),
    };
  }
  refresh_font_scale();
}

// The header, stat and bar steps dereference the game state unchecked and count on the test here.
// view_changed goes out after all of them have written their fields, so a reader never sees a new
// name beside old stats; the pill rows send their own signals.
void CharacterPanel::refresh() {
  GameState* game = live_state();
  if (!game) return;
  const Json summary = game->get_character_summary();
  _refresh_header(summary);
  _refresh_tags(summary);
  _refresh_possessions();
  _refresh_stats();
  _refresh_realm_bar();
  Q_EMIT view_changed();
  Q_EMIT refreshed();
}

void CharacterPanel::_refresh_header(const Json& summary) {
  GameState& game = *live_state();
  const CharacterPanelRules::Theme theme = panel_theme();
  _name = qs(CharacterPanelRules::name_text(game));
  // A colour that fails to parse falls back to a default Rgba; the ink theme then replaces either
  // with its accent colour.
  Rgba age = Rgba::parse(CharacterPanelRules::AGE_BADGE_COLOR).value_or(Rgba{});
  if (theme.ink) {
    const ThemeColor a = AppContext::instance()->services().theme_manager().get_color("accent");
    age = Rgba{a.r, a.g, a.b, a.a};
  }
  _age = qs(CharacterPanelRules::age_badge_text(json::get_int(summary, "age")));
  _age_color = qcolor(age);
  _age_style = badge_style(age, 0.12, 2);
  const Rgba realm = CharacterPanelRules::realm_badge_colour(game, theme);
  _realm = qs(CharacterPanelRules::realm_badge_text(game));
  _realm_color = qcolor(realm);
  _realm_style = badge_style(realm, 0.24, 2);
}

std::vector<IdentityPillEntry> CharacterPanel::_identity_tag_entries(const Json& summary) const {
  const GameState* game = live_state();
  return game ? CharacterPillRows::identity_tag_entries(*game, summary) : std::vector<IdentityPillEntry>{};
}

int CharacterPanel::_estimate_pill_width(const QString& text) {
  return CharacterPillRows::estimate_pill_width(text.toStdString());
}

// Both pill rows share the gap and differ in width and limit, which the row builders take from
// this layout.
CharacterPillRows::RowLayout CharacterPanel::row_layout(double row_width, int limit) const {
  CharacterPillRows::RowLayout layout;
  layout.limit = limit;
  layout.row_width = row_width;
  layout.gap = _row_spacing;
  return layout;
}

// The text and overflow_kind sit beside the options map rather than in it; the options carry the
// look and the tooltip.
QVariantList CharacterPanel::pills_of(const std::vector<IdentityPillEntry>& row) {
  QVariantList pills;
  for (const IdentityPillEntry& entry : row) {
    const QVariantMap options{{QStringLiteral("kind"), qs(entry.kind)},
                              {QStringLiteral("rarity"), qs(entry.rarity)},
                              {QStringLiteral("tooltip"), qs(entry.tooltip)},
                              {QStringLiteral("min_height"), CharacterPillRows::PILL_MIN_HEIGHT},
                              {QStringLiteral("font_size"), UiTypography::CHIP},
                              {QStringLiteral("max_width"), CharacterPillRows::PILL_WIDTH_MAX}};
    pills.append(QVariantMap{{QStringLiteral("text"), qs(entry.text)},
                             {QStringLiteral("options"), options},
                             {QStringLiteral("overflow_kind"), qs(entry.overflow_kind)}});
  }
  return pills;
}

// Also called straight from the tag signals, outside refresh(), so it checks the game state itself
// and announces its own row.
void CharacterPanel::_refresh_tags(const Json& summary) {
  GameState* game = live_state();
  if (!game) return;
  _tag_pills = pills_of(CharacterPillRows::tag_row(*game, summary, row_layout(_tags_row_width, _limits.tags)));
  Q_EMIT tag_pills_changed();
}

void CharacterPanel::_refresh_possessions() {
  GameState* game = live_state();
  if (!game) return;
  _possession_pills =
      pills_of(CharacterPillRows::possession_row(*game, row_layout(_possessions_row_width, _limits.possessions)));
  Q_EMIT possession_pills_changed();
}

void CharacterPanel::_refresh_stats() {
  GameState& game = *live_state();
  const CharacterPanelRules::Theme theme = panel_theme();
  QVariantMap views;
  for (std::string_view id : StatTable::STAT_NAMES) {
    const std::string stat(id);
    views.insert(qs(stat), QVariantMap{{QStringLiteral("text"), QString::number(game.get_stat(stat))},
                                       {QStringLiteral("color"), qcolor(CharacterPanelRules::stat_colour(game, stat, theme))},
                                       {QStringLiteral("tooltip"), qs(CharacterPanelRules::stat_tooltip(game, stat))}});
  }
  // The map is filled aside and swapped in whole, keyed by stat name.
  _stat_views = views;
  const CharacterPanelRules::CapBadge cap = CharacterPanelRules::cap_badge(game);
  _cap_visible = cap.visible;
  _cap_tint = cap.tint;
  _cap_number_visible = cap.number_visible;
  // While the number is hidden, _cap_number keeps its last text.
  if (cap.visible && cap.number_visible) _cap_number = QString::number(cap.number);
}

void CharacterPanel::_refresh_realm_bar() {
  GameState& game = *live_state();
  const CharacterPanelRules::RealmBar state = CharacterPanelRules::realm_bar(game);
  _bar_visible = state.visible;
  _bar_value = state.value;
  _bar_tooltip = qs(state.tooltip);
  _bar_terminal_fill = state.terminal_fill;
  _bar_terminal_color = qcolor(state.fill);
  // Runs on every refresh; an unchanged state returns at once there, so a running pulse is not
  // restarted.
  set_terminal_pulse(state.pulse);
}

// Both directions take a new token. If on, off and on give tokens 1, 2 and 3, a delayed step still
// holding 1 stops although the pulse is on again, so two loops never run together. Turning off
// ends with a zero-length tween to 1.0, the resting opacity.
void CharacterPanel::set_terminal_pulse(bool on) {
  if (on == _terminal_pulse) return;
  _terminal_pulse = on;
  const std::uint64_t token = ++_terminal_token;
  Q_EMIT terminal_pulse_changed();
  if (on) pulse_once(token);
  else clock_tween(_bar_pulse, "value", 1.0, 1.0, 0.0);
}

// One cycle: down to the low opacity in the first half, back to 1.0 in the second, then a call to
// itself with the same token. The token is compared before each half, so a stopped pulse ends at
// the next step.
void CharacterPanel::pulse_once(std::uint64_t token) {
  AppContext* app = AppContext::instance();
  if (!app || token != _terminal_token) return;
  using namespace CharacterPanelRules;
  clock_tween(_bar_pulse, "value", 1.0, TERMINAL_PULSE_OPACITY, TERMINAL_PULSE_HALF_SECONDS);
  QPointer<CharacterPanel> self = this;
  app->clock()->after(TERMINAL_PULSE_HALF_SECONDS, this, [self, token] {
    if (!self || token != self->_terminal_token) return;
    clock_tween(self->_bar_pulse, "value", TERMINAL_PULSE_OPACITY, 1.0, TERMINAL_PULSE_HALF_SECONDS);
    AppContext::instance()->clock()->after(TERMINAL_PULSE_HALF_SECONDS, self.data(), [self, token] {
      if (self) self->pulse_once(token);
    });
  });
}

void CharacterPanel::refresh_font_scale() {
  if (!_built) return;
  _name_font = UiTypography::scaled(26);
  _badge_font = UiTypography::scaled(20);
  _stat_font = UiTypography::scaled(UiTypography::STAT_VALUE);
  _icon_min_height = UiScale::ui_scale() > 1.0 ? 40 : 45;
  // A ratio to the unscaled box: if 40 scales to 50, the box is drawn at 1.25.
  _cap_box_scale = UiTypography::scaled(40) / 40.0;
  Q_EMIT font_scale_changed();
}

void CharacterPanel::set_display_item_limits(int tag_limit, int possession_limit) {
  _limits.set_display_item_limits(tag_limit, possession_limit);
  Q_EMIT limits_changed();
  // The new limits affect the pill rows, which are rebuilt now only if the panel is shown.
  if (_shown) refresh();
}

const QHash<QString, QPointF>& CharacterPanel::anchors() {
  // Asked afresh each time: the panel moves with the window and the log.
  _anchors.clear();
  // Receivers answer through set_anchor() during this emit, so they must be connected directly; a
  // queued answer would come after the map is returned. The returned reference is to the member,
  // which the next call clears.
  Q_EMIT anchors_wanted();
  return _anchors;
}

void CharacterPanel::set_anchor(const QString& part, const QPointF& scene_point) { _anchors.insert(part, scene_point); }

QPointF CharacterPanel::get_avatar_anchor_global_position() { return anchors().value(QStringLiteral("avatar")); }

// An unknown stat falls back to the avatar's point, and to (0, 0) when that was not given either.
QPointF CharacterPanel::get_stat_anchor_global_position(const QString& stat_name) {
  const QHash<QString, QPointF>& at = anchors();
  return at.value(stat_name, at.value(QStringLiteral("avatar")));
}

QPointF CharacterPanel::get_tags_anchor_global_position() { return anchors().value(QStringLiteral("tags")); }

void CharacterPanel::pulse(PanelPulse* pulse, double peak) {
  AppContext* app = AppContext::instance();
  if (!pulse || !app) return;
  // A second pulse during the rise raises the generation, say from 1 to 2, so the first one's
  // waiting fall sees 1, stops, and does not cut into the new rise.
  const int generation = ++pulse->generation;
  clock_tween(pulse, "value", 1.0, peak, PULSE_UP_SECONDS, QEasingCurve::OutBack);
  QPointer<PanelPulse> guard = pulse;
  app->clock()->after(PULSE_UP_SECONDS, pulse, [guard, peak, generation] {
    if (!guard || guard->generation != generation) return;
    clock_tween(guard, "value", peak, 1.0, PULSE_DOWN_SECONDS, QEasingCurve::OutSine);
  });
}

// Pulses only when the layout has just reported the avatar's anchor.
void CharacterPanel::pulse_avatar() {
  if (anchors().contains(QStringLiteral("avatar"))) pulse(_avatar_pulse, AVATAR_PULSE_PEAK);
}

void CharacterPanel::pulse_stat(const QString& stat_name) {
  // An unknown name yields an empty QVariant and so a null pointer, which leads to the avatar
  // pulse, as does a stat without an anchor.
  auto* stat = _stat_pulses.value(stat_name).value<PanelPulse*>();
  if (stat && anchors().contains(stat_name)) pulse(stat, STAT_PULSE_PEAK);
  else pulse_avatar();
}

void CharacterPanel::pulse_tags() {
  if (anchors().contains(QStringLiteral("tags"))) pulse(_tags_pulse, TAGS_PULSE_PEAK);
}

}  // namespace xianlu
