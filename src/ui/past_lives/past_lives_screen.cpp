/*
 * Drives the past-lives screen: archived endings become drifting stars, a statistics text, a
 * sortable list and a faction background. refresh_all reads the archive and fills these except the
 * list, which fill_list builds when it is opened, sorted or changed by a deletion. on_tick
 * advances the drift, the background fade and the entry animation, and the getters compute their
 * values from those timers. A star, a list row or the random button each lead to open_entry, which
 * stages the life in the save manager and changes scene.
 */
#include "past_lives/past_lives_screen.h"

#include <cmath>

#include "core/random.h"
#include "kit/json_variant.h"
#include "past_lives/ending_gallery_overlay_base.h"
#include "progression/faction_background_picker.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "shell/input_dispatcher.h"
#include "shell/screen_router.h"
#include "shell/ui_clock.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"
#include "ui_rules/kit/bbcode_text.h"
#include "ui_rules/past_lives/past_lives_rules.h"
#include "ui_rules/title/title_screen_model.h"

namespace xianlu {

namespace Rules = PastLivesRules;

namespace {

SaveManager* saves() {
  AppContext* ctx = AppContext::instance();
  return ctx ? &ctx->services().save_manager() : nullptr;
}

// Falls back to an empty array when there is no app context or the stored value is not an array,
// so callers can loop over the result without checking it.
Json archive() {
  SaveManager* s = saves();
  if (!s) return Json::array();
  Json all = s->archive_store().get_archived_endings();
  return all.is_array() ? all : Json::array();
}

// Eases from 0 to 1: a quarter of the way gives about 0.15, halfway gives 0.5. The clamp holds the
// value at 0 before a fade starts and at 1 after it ends, which faded relies on.
double sine_in_out(double u) {
  u = std::clamp(u, 0.0, 1.0);
  return 0.5 - 0.5 * std::cos(M_PI * u);
}

QColor rgb(const std::array<double, 3>& c) { return QColor::fromRgbF(c[0], c[1], c[2]); }

}  // namespace

PastLivesScreen::PastLivesScreen(QObject* parent) : QObject(parent) {}

void PastLivesScreen::set_page_width(double width) {
  if (width == _page_width) return;
  _page_width = width;
  Q_EMIT page_changed();
  // While QML is still creating the object, sizes are only stored; componentComplete then does the
  // first layout.
  if (!_creating) on_page_resized();
}

void PastLivesScreen::set_page_height(double height) {
  if (height == _page_height) return;
  _page_height = height;
  Q_EMIT page_changed();
  if (!_creating) on_page_resized();
}

QString PastLivesScreen::gold() { return QString::fromLatin1(Rules::GOLD); }
QString PastLivesScreen::warm_white() { return QString::fromLatin1(Rules::WARM_WHITE); }

QString PastLivesScreen::random_tooltip() const {
  return QString::fromUtf8(_random_enabled ? Rules::RANDOM_TOOLTIP.data() : Rules::RANDOM_EMPTY_TOOLTIP.data());
}

// Each "[center]...[/center]" line becomes one centred line of Qt markup.
QString PastLivesScreen::stats_markup() const {
  QStringList lines;
  // The tags are stripped before conversion, since the centring itself is left to whoever shows
  // the text.
  for (QString line : _stats.split(QLatin1Char('\n'))) {
    line.remove(QStringLiteral("[center]")).remove(QStringLiteral("[/center]"));
    lines << QString::fromStdString(BBCodeText::to_qt_markup(line.toStdString()));
  }
  return lines.join(QStringLiteral("<br>"));
}

void PastLivesScreen::componentComplete() {
  _creating = false;
  AppContext* ctx = AppContext::instance();
  if (ctx) connect(ctx->clock(), &UiClock::ticked, this, [this](double, double delta) { on_tick(delta); });
  // Runs before _built is set, so the first background appears without a fade, and before
  // start_entry, which counts the stars made here.
  refresh_all();
  _built = true;
  if (ctx) connect(ctx->input(), &InputDispatcher::unhandled_back, this, &PastLivesScreen::_on_back_key);
  start_entry();
}

// Queues the work to the event loop instead of doing it now. Normally the stars keep their
// normalised places and only their positions are recomputed; a new scatter is drawn only if the
// last one was made for the reference width.
void PastLivesScreen::on_page_resized() {
  // A width and a height change of one resize lay the stars out once.
  if (_relayout_queued) return;
  _relayout_queued = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        _relayout_queued = false;
        // Built before it had a size: lay the stars out once for the real screen.
        if (!_laid_out_on_screen && on_screen() && page_width() > 0)
          lay_out_stars();
        else
          _position_stars(-1, -1);
      },
      Qt::QueuedConnection);
}

void PastLivesScreen::_on_back_key() {
  // A screen on its way out, or not yet shown, takes no key.
  if (!on_screen() || !_page_visible) return;
  // The gallery and its viewer take no key: their back buttons are the way out.
  if (_gallery && _gallery->shown()) return;
  // The innermost layer closes first, one for each key press: the delete question, then the list,
  // then the screen itself.
  if (delete_confirm_visible()) {
    _on_delete_cancelled();
  } else if (_list_visible) {
    _on_close_list_pressed();
  } else {
    _on_return_pressed();
  }
}

void PastLivesScreen::refresh_all() {
  _refresh_stats();
  _rebuild_stars();
  Q_EMIT list_changed();  // the sort buttons recolour from sort_mode
  SaveManager* s = saves();
  _random_enabled = s && s->archive_store().has_archived_endings();
  Q_EMIT random_changed();
}

void PastLivesScreen::_refresh_stats() {
  SaveManager* s = saves();
  const Json profile = s ? s->profile_store().get_user_profile() : Json::object();
  const Json lifetime = s ? s->profile_store().get_lifetime_stats() : Json::object();
  _stats = QString::fromStdString(
      Rules::stats_text(archive(), json::object_ref(profile, "fulfillment_counts"), lifetime));
  Q_EMIT stats_changed();
}

// Each star keeps its own copy of the entry, so a press opens that life without searching the
// archive again. The background is chosen from the same lives that became stars.
void PastLivesScreen::_rebuild_stars() {
  _stars.clear();
  const Json lives = StarField::star_lives(archive());
  Rng& rng = global_rng();
  for (const Json& e : lives) {
    StarState st;
    st.entry = e;
    st.look = StarField::look(e);
    st.drift = StarField::random_drift(rng);
    _stars.push_back(std::move(st));
  }
  lay_out_stars();
  apply_faction_background(lives);
}

// Draws a new random scatter, so the stars move to new places. Off screen or without a width it
// uses the reference width and records that, which lets the first real resize scatter them once
// more.
void PastLivesScreen::lay_out_stars() {
  std::vector<int> realms;
  for (const StarState& st : _stars) realms.push_back(st.look.realm);
  double top = -1, bottom = -1;
  measure_band(top, bottom);
  const bool shown = on_screen() && page_width() > 0;
  const double w = shown ? page_width() : StarField::REF_WIDTH;
  const StarField::Layout layout = StarField::make_layout(realms, global_rng(), StarField::frame_for(w, top, bottom));
  // The layout was made from the realms in star order, so entry i belongs to star i.
  for (std::size_t i = 0; i < _stars.size(); ++i) _stars[i].norm = layout.norm[i];
  _laid_out_on_screen = shown;
  _position_stars(top, bottom);
}

// Recomputes the resting positions from the stored normalised ones, without a new random draw. A
// negative edge asks for the band to be measured here; lay_out_stars passes in the one it has
// already measured.
void PastLivesScreen::_position_stars(double band_top, double band_bottom) {
  if (band_top < 0 || band_bottom < 0) measure_band(band_top, band_bottom);
  _band_top = band_top;
  _band_bottom = band_bottom;
  const double w = page_width() > 0 && on_screen() ? page_width() : StarField::REF_WIDTH;
  for (StarState& st : _stars) st.base = StarField::resting_position(st.norm, st.look.realm, w, band_top, band_bottom);
  publish_stars();
}

// A negative edge means the layout has not reported it yet, and then both reference values are
// used together. With a gap of 28, edges at 200 and 700 give a band from 228 to 672.
void PastLivesScreen::measure_band(double& band_top, double& band_bottom) const {
  // From the layout: 28 below the statistics, 28 above the review button.
  if (_band_top_edge >= 0 && _band_bottom_edge >= 0 && on_screen()) {
    band_top = _band_top_edge + StarField::STAR_BAND_GAP;
    band_bottom = _band_bottom_edge - StarField::STAR_BAND_GAP;
  } else {
    band_top = StarField::REF_BAND_TOP;
    band_bottom = StarField::REF_BAND_BOTTOM;
  }
}

void PastLivesScreen::publish_stars() {
  QVariantList list;
  for (std::size_t i = 0; i < _stars.size(); ++i) {
    const StarState& st = _stars[i];
    list << QVariantMap{{QStringLiteral("index"), static_cast<int>(i)},
                        {QStringLiteral("name"), QString::fromStdString(st.look.name)},
                        {QStringLiteral("realm_label"), QString::fromStdString(st.look.realm_label)},
                        {QStringLiteral("realm"), st.look.realm},
                        {QStringLiteral("titled"), st.look.titled},
                        {QStringLiteral("color"), QString::fromStdString(st.look.color)},
                        {QStringLiteral("label_color"), QString::fromStdString(st.look.label_color)},
                        {QStringLiteral("dust_color"), QString::fromStdString(st.look.dust_color)},
                        {QStringLiteral("glow"), st.look.glow},
                        {QStringLiteral("particles"), st.look.particles},
                        {QStringLiteral("base_x"), st.base.x},
                        {QStringLiteral("base_y"), st.base.y}};
  }
  _star_list = list;
  Q_EMIT stars_changed();
  // star_frames has one item per star in the same order, so it must be read again whenever the
  // list of stars is replaced.
  Q_EMIT drift_changed();
}

// Offsets from the resting positions, kept out of the star list so that a tick does not rebuild
// the names, colours and other fixed values.
QVariantList PastLivesScreen::star_frames() const {
  QVariantList out;
  for (const StarState& st : _stars) {
    const StarField::DriftFrame f = StarField::drift_at(st.drift, _drift_t);
    out << QVariantMap{{QStringLiteral("dx"), f.dx},
                       {QStringLiteral("dy"), f.dy},
                       {QStringLiteral("scale"), f.glow_scale},
                       {QStringLiteral("opacity"), f.glow_opacity}};
  }
  return out;
}

void PastLivesScreen::apply_faction_background(const Json& star_lives) {
  const std::string faction = FactionBackgroundPicker::pick_faction(star_lives);
  const std::string_view texture = FactionBackgroundPicker::background_texture(faction);
  // A faction without a tint leaves the previous glow and beam colours in place.
  if (const FactionBackgroundPicker::ShaderTint* tint = FactionBackgroundPicker::shader_tint(faction)) {
    _glow = rgb(tint->glow);
    _beam = rgb(tint->beam);
  }
  _faction = QString::fromStdString(faction);
  // The signal carries the faction only if it has a background picture; otherwise an empty name
  // goes out.
  Q_EMIT fx_faction_applied(texture.empty() ? QString() : _faction);
  const QString path = QString::fromUtf8(texture.data(), static_cast<qsizetype>(texture.size()));
  AppContext* ctx = AppContext::instance();
  if (path.isEmpty()) {
    _background_alpha = 0;
    // A negative fade time means that no fade is running; on_tick tests for this.
    _background_fade_t = -1;
  } else if (!(path == _background_path && _background_alpha >= 1.0)) {
    // Reached for a different picture, or for the same one not yet fully shown. The same picture
    // at full alpha is left alone, so a refresh after a deletion does not make it fade in again.
    _background_url = ctx ? ctx->asset_url(path) : QUrl();
    // Off screen (and at the screen's build) the background shows at once.
    if (on_screen() && _built) {
      _background_alpha = 0;
      _background_fade_t = 0;
    } else {
      _background_alpha = 1;
      _background_fade_t = -1;
    }
  }
  // Stored last, because the test above compares the new path with the previous one.
  _background_path = path;
  Q_EMIT faction_changed();
}

void PastLivesScreen::start_entry() {
  // The count is fixed at the start, since it sets both which stars fade in and how long the whole
  // entry lasts.
  _entry_star_count = _stars.size();
  _entry_t = 0;
  _entry_running = true;
  _entry_finished = false;
  Q_EMIT entry_changed();
}

// Progress of one entry fade that starts after delay seconds. With a delay of 1 and a duration of
// 2, the value is 0 until second 1, 0.5 at second 2 and 1 from second 3.
double PastLivesScreen::faded(double delay, double duration) const {
  if (_entry_finished) return 1;
  return sine_in_out((_entry_t - delay) / duration);
}

double PastLivesScreen::entry_veil_alpha() const {
  return _entry_finished ? 0 : 1 - faded(0, Rules::ENTRY_BLACK_FADE);
}
double PastLivesScreen::title_alpha() const { return faded(0, Rules::ENTRY_TITLE_FADE); }
double PastLivesScreen::stats_alpha() const { return faded(Rules::ENTRY_STATS_DELAY, Rules::ENTRY_TITLE_FADE); }
double PastLivesScreen::bar_alpha() const { return faded(Rules::ENTRY_BAR_DELAY, Rules::ENTRY_TITLE_FADE); }

// Stars at or past the counted number are fully visible at once; _delete_entry sets the count to 0
// to get this for its rebuilt stars.
QVariantList PastLivesScreen::star_alphas() const {
  QVariantList out;
  for (std::size_t i = 0; i < _stars.size(); ++i)
    out << (i < _entry_star_count && !_entry_finished ? faded(Rules::star_fade_delay(i), Rules::ENTRY_STAR_FADE) : 1.0);
  return out;
}

// The three timers are independent, and each emits its own signal only while it has something to
// change. A tick of zero or negative length is ignored.
void PastLivesScreen::on_tick(double delta) {
  if (delta <= 0) return;
  if (!_stars.empty()) {
    _drift_t += delta;
    Q_EMIT drift_changed();
  }
  if (_background_fade_t >= 0) {
    _background_fade_t += delta;
    _background_alpha = sine_in_out(_background_fade_t / Rules::FACTION_BG_FADE);
    if (_background_fade_t >= Rules::FACTION_BG_FADE) {
      // Ends on exactly 1, the value apply_faction_background needs to recognise a picture that is
      // fully shown.
      _background_alpha = 1;
      _background_fade_t = -1;
    }
    Q_EMIT faction_changed();
  }
  // Checked before the timer advances, so an entry cut short this way cannot also reach the branch
  // that emits entry_animation_finished.
  if (_entry_running && !on_screen()) {
    // Not on display: everything shows at once, without the signal.
    _entry_running = false;
    _entry_finished = true;
    Q_EMIT entry_changed();
  }
  if (_entry_running) {
    _entry_t += delta;
    if (_entry_t >= Rules::entry_total_seconds(_entry_star_count)) {
      _entry_running = false;
      _entry_finished = true;
      Q_EMIT entry_changed();
      Q_EMIT entry_animation_finished();
    } else {
      Q_EMIT entry_changed();
    }
  }
}

// Builds two lists in the same order: the model gets only the id and text to show, while _rows
// also carries the whole entry that _on_row_pressed opens. An entry without an id gets an empty
// one.
void PastLivesScreen::fill_list() {
  QVariantList rows;
  QList<QVariantMap> shown;
  const Json sorted = Rules::sorted_entries(archive(), _sort.toStdString());
  for (const Json& e : sorted) {
    const Json* id = json::find(e, "id");
    const QVariantMap row{{QStringLiteral("id"), QString::fromStdString(id ? json::loose_text(*id) : std::string())},
                          {QStringLiteral("text"), QString::fromStdString(Rules::list_row_text(e))}};
    shown << row;
    QVariantMap with_entry = row;
    with_entry.insert(QStringLiteral("entry"), to_variant(e));
    rows << with_entry;
  }
  _rows = rows;
  _list_model.set_records(std::move(shown));
  ++_fills;
  Q_EMIT list_changed();
}

void PastLivesScreen::_on_review_pressed() {
  fill_list();
  _list_visible = true;
  Q_EMIT list_changed();
  Q_EMIT list_scroll_to_top();
  if (AppContext* ctx = AppContext::instance()) ctx->play_sfx(QStringLiteral("panel_open"));
}

void PastLivesScreen::_on_close_list_pressed() {
  _list_visible = false;
  Q_EMIT list_changed();
}

// The current mode and unknown modes are ignored, so neither refills the list nor moves its
// scroll.
void PastLivesScreen::_on_sort_pressed(const QString& mode) {
  if (mode == _sort) return;
  if (mode != QLatin1String(Rules::SORT_RECENT) && mode != QLatin1String(Rules::SORT_REALM)) return;
  _sort = mode;
  fill_list();
  Q_EMIT list_scroll_to_top();
}

void PastLivesScreen::_on_row_pressed(int index) {
  if (index < 0 || index >= _rows.size()) return;
  open_entry(_rows[index].toMap().value(QStringLiteral("entry")).toMap());
}

// Deletes nothing yet: it notes the id and text of the matching row for the question, and
// _on_delete_confirmed does the work. An id that is not in the list changes nothing.
void PastLivesScreen::_on_delete_pressed(const QString& id) {
  for (const QVariant& row : _rows) {
    const QVariantMap m = row.toMap();
    if (m.value(QStringLiteral("id")).toString() != id) continue;
    _pending_delete_id = id;
    _pending_delete_text = m.value(QStringLiteral("text")).toString();
    Q_EMIT delete_changed();
    return;
  }
}

void PastLivesScreen::_on_delete_confirmed() {
  // The id is copied first because the pending fields are cleared, and the question with them,
  // before the deletion rebuilds the page.
  const QString id = _pending_delete_id;
  _pending_delete_id.clear();
  _pending_delete_text.clear();
  Q_EMIT delete_changed();
  if (!id.isEmpty()) _delete_entry(id);
}

void PastLivesScreen::_on_delete_cancelled() {
  _pending_delete_id.clear();
  _pending_delete_text.clear();
  Q_EMIT delete_changed();
}

void PastLivesScreen::_delete_entry(const QString& id) {
  if (SaveManager* s = saves()) {
    // The store deletes by archive position, and the list is sorted differently, so the position
    // is looked up from the id in the archive as it is now. A negative result deletes nothing.
    const std::int64_t index = Rules::delete_index(s->archive_store().get_archived_endings(), id.toStdString());
    if (index >= 0) s->archive_store().delete_archived_ending(index);
  }
  // The list keeps its order and scroll; the stars are scattered anew and show at once.
  fill_list();
  // Must come before the stars are rebuilt, since publishing them lets the layout read their
  // alphas.
  _entry_star_count = 0;
  _rebuild_stars();
  _refresh_stats();
  Q_EMIT entry_changed();
}

// Returns false for an empty entry or without an app context, before anything is staged. Otherwise
// the return scene and the entry are left in the save manager before the scene changes, and the
// router's answer is passed back.
bool PastLivesScreen::open_entry(const QVariantMap& entry) {
  if (entry.isEmpty()) return false;
  AppContext* ctx = AppContext::instance();
  if (!ctx) return false;
  SaveManager& save = ctx->services().save_manager();
  save.set_staged_ending_return_scene(Rules::SELF_SCENE_PATH);
  save.stage_ending_entry_for_view(to_json(entry));
  return ctx->router()->change_scene(QString::fromLatin1(Rules::ENDING_SCREEN_PATH));
}

void PastLivesScreen::_on_star_pressed(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= _stars.size()) return;
  open_entry(to_variant(_stars[static_cast<std::size_t>(index)].entry).toMap());
}

void PastLivesScreen::_on_random_life_pressed() {
  // A private generator seeded at random: the draw leaves the process-wide one alone.
  Rng rng;
  rng.randomize();
  // Reads the archive at the time of the press; an empty draw opens nothing.
  const Json picked = Rules::random_entry(archive(), rng);
  if (picked.empty()) return;
  open_entry(to_variant(picked).toMap());
}

void PastLivesScreen::_on_gallery_pressed() {
  if (!_gallery) {
    // The layout shows the gallery once it is made, before it opens.
    _gallery = new EndingGalleryOverlayBase(this);
    Q_EMIT gallery_changed();
  }
  _gallery->open();
  if (AppContext* ctx = AppContext::instance()) ctx->play_sfx(QStringLiteral("panel_open"));
}

void PastLivesScreen::_on_return_pressed() {
  TitleScreenModel::mark_return_entry();  // the title skips its entry animation
  if (AppContext* ctx = AppContext::instance()) ctx->router()->change_scene(QString::fromLatin1(Rules::START_SCREEN_PATH));
}

}  // namespace xianlu
