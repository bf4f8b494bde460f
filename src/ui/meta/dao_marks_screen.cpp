/*
 * Reads the player's Dao-mark progress from the save, places the orbs and drives the timed fades.
 * `componentComplete` fills the texts, computes the layout and then starts the entry animation,
 * which the UI clock carries on. Opening an axis or the gallery goes through `open_list` and
 * `fill_rows`, whose card callbacks lead to the ending screen or the art viewer. Orbs, cards and
 * art pages all read the same `_lit` map, so it must be loaded before they are built.
 * `_modal_open` records whether this screen is registered as a modal with the input dispatcher.
 */
#include "meta/dao_marks_screen.h"

#include "dao_marks/dao_mark_definitions.h"
#include "meta/dao_mark_node_row_factory.h"
#include "platform/leaderboard_service.h"
#include "run/dao_mark_art_viewer.h"
#include "platform/taptap_service.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "shell/input_dispatcher.h"
#include "shell/screen_router.h"
#include "shell/ui_clock.h"
#include "store/save_manager.h"
#include "title/start_screen.h"
#include "ui_rules/meta/dao_mark_epic_rules.h"
#include "ui_rules/meta/dao_mark_node_row_rules.h"
#include "ui_rules/meta/same_tier_rank.h"

namespace xianlu {

namespace Rules = DaoMarksScreenRules;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

DaoMarksScreen::DaoMarksScreen(QObject* parent) : QObject(parent) {}

// Sizes that arrive while the layout is still being built are only stored; `componentComplete`
// does the first layout with the latest one.
void DaoMarksScreen::set_room(QSizeF room) {
  if (room == _room) return;
  _room = room;
  Q_EMIT room_changed();
  if (_complete) apply_layout();
}

// The dispatcher was given `this`, so an open modal has to be withdrawn before the object goes.
DaoMarksScreen::~DaoMarksScreen() {
  if (_modal_open)
    if (AppContext* ctx = AppContext::instance()) ctx->input()->close_modal(this);
}

void DaoMarksScreen::componentComplete() {
  _complete = true;
  AppContext* ctx = AppContext::instance();
  if (!ctx) return;
  Services& services = ctx->services();
  // Created before `_refresh`, which hands it the tier and would skip a null rank.
  _rank = std::make_unique<SameTierRank>(services.leaderboard_service(), services.taptap_service());
  _rank->changed = [this] { Q_EMIT rank_changed(); };
  _board_link = services.taptap_service().is_native_bridge_available();
  _refresh();
  // `_refresh` has already published the orbs, but with an empty `_return_rect`; this places them
  // by the real one.
  apply_layout();
  connect(ctx->input(), &InputDispatcher::unhandled_back, this, &DaoMarksScreen::_on_back_key);

  UiClock* clock = ctx->clock();
  _entry_started = clock->now();
  // Applies the first frame at once, without waiting for a tick.
  update_entry(0);
  connect(clock, &UiClock::ticked, this, [this](double now, double delta) { on_tick(now, delta); });
}

void DaoMarksScreen::_on_back_key() {
  // A screen on its way out, or not yet shown, takes no key.
  if (!_page_shown) return;
  // The epic-art viewer takes no key: its back button is the way out.
  if (_art_viewer && _art_viewer->is_shown()) return;
  on_return_pressed();
}

// Both fades use the time since their start stamp, not a sum of deltas, so a skipped tick causes
// no drift. A negative track opacity is the rules' sign that the track has run out.
void DaoMarksScreen::on_tick(double now, double) {
  if (!_entry_done) update_entry(now - _entry_started);
  if (_track_started >= 0) {
    const double opacity = Rules::unlock_track_opacity(now - _track_started);
    if (opacity < 0) {
      dismiss_track();
    } else {
      _track_opacity = opacity;
      Q_EMIT track_changed();
    }
  }
}

// --- refresh

void DaoMarksScreen::_refresh() {
  AppContext* ctx = AppContext::instance();
  if (!ctx) return;
  SaveManager& saves = ctx->services().save_manager();
  // The lit map comes first, because the gallery text and the orbs further down are computed from
  // it.
  _lit = Rules::lit_map(saves.profile_store().get_dao_mark_profile());
  _meta = saves.profile_store().get_meta_progression_profile();
  // A negative stored value counts as 0.
  _lit_count = std::max<std::int64_t>(0, json::get_int(_meta, "dao_progress"));
  const std::int64_t points = json::get_int(_meta, "dao_points_available");
  // These points come from the user profile and are what the leaderboard opens with. The tier
  // block uses `dao_points_available` from the meta profile instead; the two are separate values.
  _profile_points =
      json::get_int(json::object_ref(saves.profile_store().get_user_profile(), "dao_marks"), "total_points", 0);

  _sand_text = QString::number(json::get_int(_meta, "reincarnation_sand"));
  _counter_tooltip = q(Rules::counter_tooltip(_meta));

  const Rules::NextUnlock next = Rules::next_unlock(_meta);
  _unlock_visible = next.visible;
  _unlock_title = q(next.title);
  _unlock_progress = q(next.progress);
  // With no next unlock to show, a track still open would have no block to belong to.
  if (!next.visible) dismiss_track();

  const Rules::TierBlock tier = Rules::tier_block(_lit_count, points);
  _tier = tier.tier;
  _tier_icon = q(tier.icon);
  _tier_label = q(tier.label);
  _tier_color = QColor(QRgb(tier.color));
  _progress_label = q(tier.progress);
  if (_rank) _rank->refresh(_tier);

  _gallery_text = q(Rules::gallery_link_text(DaoMarkArtPages::build_items(_lit)));
  publish_orbs();
  Q_EMIT refreshed();
}

QString DaoMarksScreen::rank_label() const { return _rank ? q(_rank->label()) : QStringLiteral("--"); }

// --- orbs

void DaoMarksScreen::publish_orbs() {
  // The opacity used when `_orb_alpha` has no value for an orb: 0 before the first entry frame, 1
  // once `finish_entry` has cleared the list.
  const double done = _entry_done ? 1.0 : 0.0;
  QList<QVariantMap> records;
  std::size_t i = 0;
  for (std::string_view axis : DaoMarkDefinitions::AXIS_ORDER) {
    const std::string a(axis);
    // The centre depends on the top of the return button, so `_return_rect` must be current. The
    // row holds the top-left corner: with a centre at x 200 and an orb 100 wide, `orb_x` would be
    // 150.
    const Rules::Point c = Rules::orb_center(axis, width(), height(), _return_rect.top());
    records.push_back({{"axis", q(a)},
                       {"label", q(DaoMarkDefinitions::get_axis_label(axis))},
                       {"lit", static_cast<int>(Rules::lit_count_on_axis(_lit, axis))},
                       {"total", static_cast<int>(Rules::catalogue_count_on_axis(axis))},
                       {"axis_color", DaoMarkNodeRowFactory::get_axis_color(q(a))},
                       {"logo", q(Rules::axis_logo_path(axis))},
                       {"orb_x", c.x - Rules::ORB_WIDTH / 2},
                       {"orb_y", c.y - Rules::ORB_HEIGHT / 2},
                       {"alpha", i < _orb_alpha.size() ? _orb_alpha[i] : done}});
    ++i;
  }
  _orbs.set_records(std::move(records));
}

// Sets `_return_rect` before publishing, since the orb centres are computed from it.
void DaoMarksScreen::apply_layout() {
  const Rules::Layout l = Rules::responsive_layout(width(), height());
  _return_rect = QRectF(l.return_button.x, l.return_button.y, l.return_button.w, l.return_button.h);
  _detail_width = l.detail_width;
  _list_width = l.list_width;
  _list_height = l.list_height;
  publish_orbs();
  Q_EMIT layout_changed();
}

// --- entry animation

void DaoMarksScreen::update_entry(double t) {
  // `t` is seconds or whatever unit the UI clock counts in, measured from `_entry_started`; the
  // last frame is handed to `finish_entry`, which sets the end values exactly.
  const Rules::EntryFrame f = Rules::entry_frame(t);
  if (f.done) {
    finish_entry();
    return;
  }
  _veil_alpha = f.veil;
  _counter_alpha = f.counter;
  _tier_alpha = f.tier;
  _unlock_alpha = f.unlock;
  _veil_blocking = true;
  _orb_alpha.assign(f.orbs.begin(), f.orbs.end());
  publish_orbs();
  Q_EMIT entry_changed();
}

// The guard makes `entry_animation_finished` fire once at most. `_entry_done` is set and
// `_orb_alpha` cleared before publishing, so that every orb falls back to full opacity.
void DaoMarksScreen::finish_entry() {
  if (_entry_done) return;
  _entry_done = true;
  _veil_alpha = 0;
  _counter_alpha = _tier_alpha = _unlock_alpha = 1;
  _veil_blocking = false;
  _orb_alpha.clear();
  publish_orbs();
  Q_EMIT entry_changed();
  Q_EMIT entry_animation_finished();
}

// --- the unlock track

void DaoMarksScreen::toggle_unlock_track() {
  if (track_visible()) {
    dismiss_track();
    return;
  }
  AppContext* ctx = AppContext::instance();
  if (!ctx) return;
  // Read afresh from the store, not from `_meta`, so the track can be newer than the last
  // `_refresh`. No track to show means nothing opens.
  const std::optional<Rules::UnlockTrack> track =
      Rules::unlock_track(ctx->services().save_manager().profile_store().get_meta_progression_profile());
  if (!track) return;
  _track_header = q(track->header);
  _track_lines.clear();
  for (const std::string& line : track->lines) _track_lines.push_back(q(line));
  // This stamp is also the visible flag: `track_visible` tests for a value of 0 or more, and -1
  // means closed. Opacity starts at 0 and the following ticks raise it.
  _track_started = ctx->clock()->now();
  _track_opacity = 0;
  ctx->play_sfx(QStringLiteral("panel_open"));
  Q_EMIT track_changed();
}

// Harmless on a closed track, which lets `_refresh` call it freely without a needless signal.
void DaoMarksScreen::dismiss_track() {
  if (_track_started < 0) return;
  _track_started = -1;
  _track_opacity = 0;
  Q_EMIT track_changed();
}

QPointF DaoMarksScreen::place_track(const QRectF& block, double tooltip_width, double tooltip_height) const {
  const Rules::Point p = Rules::unlock_track_position(Rules::Rect{block.x(), block.y(), block.width(), block.height()},
                                                      tooltip_width, tooltip_height, width());
  return QPointF(p.x, p.y);
}

// --- the detail overlay

void DaoMarksScreen::open_axis(const QString& axis) { open_list(Rules::axis_list(axis.toStdString(), _lit)); }

// Built from the same page items as the gallery link's text and the art viewer's pages.
void DaoMarksScreen::open_gallery() { open_list(Rules::gallery_list(DaoMarkArtPages::build_items(_lit))); }

// The filter goes back to all marks before `fill_rows` reads it, so a choice made in one list
// never carries over to the next. The rows are ready before the overlay turns visible.
void DaoMarksScreen::open_list(const Rules::MarkList& list) {
  _detail_title = q(list.title);
  _detail_title_color = QColor(q(list.title_color));
  _detail_subtitle = q(list.subtitle);
  _detail_subtitle_color = QColor(q(list.subtitle_color));
  _list_marks = list.marks;
  _filter = Rules::POINT_FILTER_ALL;
  _filter_visible = list.filter_visible;
  fill_rows();
  _detail_visible = true;
  Q_EMIT detail_changed();
  if (AppContext* ctx = AppContext::instance()) {
    // Opening a second list over the first must not register the modal twice, as `_hide_detail`
    // closes it just once.
    if (!_modal_open) ctx->input()->open_modal(this);
    _modal_open = true;
    ctx->play_sfx(QStringLiteral("panel_open"));
  }
}

QVariantList DaoMarksScreen::filter_pills() const {
  QVariantList out;
  if (!_filter_visible) return out;
  // Built from the unfiltered marks, so choosing a pill does not change which pills are offered.
  for (const Rules::FilterPill& pill : Rules::filter_pills(_list_marks))
    out.push_back(QVariantMap{{"points", pill.points},
                              {"text", q(pill.text)},
                              {"tooltip", q(pill.tooltip)},
                              {"active", pill.points == _filter}});
  return out;
}

void DaoMarksScreen::select_filter(int points) {
  if (points == _filter) return;
  _filter = points;
  fill_rows();
  Q_EMIT detail_changed();
}

QString DaoMarksScreen::empty_hint() const { return QString::fromUtf8(Rules::EMPTY_LIST_HINT); }

void DaoMarksScreen::fill_rows() {
  AppContext* ctx = AppContext::instance();
  if (!ctx) return;
  SaveManager& saves = ctx->services().save_manager();
  // `_list_marks` keeps the full list; filtering makes a separate one, so another filter can be
  // chosen without reopening.
  const Json shown = Rules::filtered_marks(_list_marks, _filter);
  std::vector<DaoMarkRowModel::Row> rows;
  for (const Json& node : shown) {
    const std::string id = json::get_string(node, "id");
    const bool lit = _lit.contains(id);
    DaoMarkNodeRowRules::RowOptions options;
    options.unlocked = lit;
    options.description = DaoMarkNodeRowRules::build_description(node, lit);
    options.show_source = true;
    // Unlit marks keep the default source; the archived runs are searched for lit ones only.
    if (lit) options.source = DaoMarkNodeRowRules::archived_run_source(saves, id);
    options.show_art = lit && DaoMarkEpicRules::has_epic_art(id);
    std::function<void()> on_art;
    // The id is captured by value, since the callback outlives this loop. Capturing `this` is fine
    // because the screen owns the rows.
    if (options.show_art) on_art = [this, id] { open_art(q(id)); };
    DaoMarkRowModel::Row row = DaoMarkRowModel::make(
        node, json::get_string(node, "axis"), options, [this](const Json& entry) { open_source(entry); },
        std::move(on_art));
    // An id of "a1" gives the card name "MarkCard_a1".
    row.name = QStringLiteral("MarkCard_") + q(id);
    rows.push_back(std::move(row));
  }
  _rows.set_rows(std::move(rows));
  _list_empty = shown.empty();
  // Sent for a new list and for a new filter alike, since either can leave the old scroll position
  // past the end.
  Q_EMIT detail_scroll_reset();
}

// The modal is released before the visibility check, so it is let go even if the overlay is
// already hidden. A repeated call does nothing.
void DaoMarksScreen::_hide_detail() {
  if (_modal_open)
    if (AppContext* ctx = AppContext::instance()) ctx->input()->close_modal(this);
  _modal_open = false;
  if (!_detail_visible) return;
  _detail_visible = false;
  Q_EMIT detail_changed();
}

// Whichever action arrives, the answer is to close the overlay.
void DaoMarksScreen::handle_back(const QString&) { _hide_detail(); }

void DaoMarksScreen::open_source(const Json& entry) {
  AppContext* ctx = AppContext::instance();
  if (!ctx) return;
  SaveManager& saves = ctx->services().save_manager();
  // Both the return scene and the entry are staged before the scene change, so they are in place
  // when the ending screen starts.
  saves.set_staged_ending_return_scene(Rules::SCENE_PATH);
  saves.stage_ending_entry_for_view(entry);
  ctx->router()->change_scene(QStringLiteral("scenes/ending_screen"));
}

// --- the art viewer and the leaderboard

void DaoMarksScreen::open_art(const QString& node_id) {
  if (!_art_viewer) return;
  // The pages are rebuilt from the current `_lit`, and the index is looked up in that same list so
  // that the two agree.
  const Json pages = DaoMarkArtPages::build_items(_lit);
  _art_viewer->open(pages, Rules::page_index_of(pages, node_id.toStdString()));
}

void DaoMarksScreen::open_board() {
  // Without the native bridge the board never opens, even when called directly.
  if (!_board_link || _board_open) return;
  _board_open = true;
  Q_EMIT board_changed();
}

void DaoMarksScreen::close_board() {
  if (!_board_open) return;
  _board_open = false;
  Q_EMIT board_changed();
}

void DaoMarksScreen::on_return_pressed() {
  // Marked before the scene change, so the start screen can find it on arrival.
  StartScreen::mark_return_entry();
  if (AppContext* ctx = AppContext::instance()) ctx->router()->change_scene(q(Rules::RETURN_SCENE));
}

DetailPanelStyle DaoMarksScreen::panel_style() { return DaoMarkNodeRowFactory::make_detail_panel_style(); }

}  // namespace xianlu
