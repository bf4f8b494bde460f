/*
 * Drives the ending gallery: it reads the archive and unlocked types, builds category pills and
 * tiles, and fills thumbnails a few at a time on UI clock ticks. Building the grid queues a job
 * for each unlocked tile that has art; the tick handler works through that queue, nearest the view
 * first, within a time budget. The _working flag says whether ticks have anything to do, and
 * closing empties the queue. Tiles lead on to an archived life or to an art viewer, and both are
 * looked up by tile index in _tile_specs.
 */
#include "past_lives/ending_gallery_overlay_base.h"

#include <QElapsedTimer>

#include <algorithm>

#include "endings/ending_art_resolver.h"
#include "kit/json_variant.h"
#include "past_lives/gallery_thumbnails.h"
#include "progression/faction_background_picker.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "shell/screen_router.h"
#include "shell/ui_clock.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"
#include "ui_rules/past_lives/past_lives_rules.h"

namespace xianlu {

namespace G = EndingGalleryRules;

namespace {
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

// One connection serves the object's whole life; _working reduces an idle tick to a single test.
EndingGalleryOverlayBase::EndingGalleryOverlayBase(QObject* parent) : QObject(parent) {
  if (AppContext* ctx = AppContext::instance())
    connect(ctx->clock(), &UiClock::ticked, this, [this](double, double) {
      if (_working) process_thumbnail_frame();
    });
}

void EndingGalleryOverlayBase::open() {
  _shown = true;
  Q_EMIT shown_changed();
  AppContext* ctx = AppContext::instance();
  SaveManager* save = ctx ? &ctx->services().save_manager() : nullptr;
  _archive = save ? save->archive_store().get_archived_endings() : Json::array();
  // Anything but an array is replaced by an empty one, so the rules below can rely on the type.
  if (!_archive.is_array()) _archive = Json::array();
  refresh_faction();
  _unlocked.clear();
  for (const std::string& t : EndingArtResolver::unlocked_types()) _unlocked.insert(t);
  // The previous category is passed in and may be replaced. The archive and the unlocked set must
  // be fresh by now, since this choice, the pills and the grid all depend on them.
  _category = QString::fromStdString(G::category_on_open(_category.toStdString(), _archive, _unlocked));
  set_title_and_pills();
  build_grid();
  Q_EMIT scroll_to_top();
  _working = !_jobs.empty();
}

void EndingGalleryOverlayBase::set_view_top(double top) {
  if (top == _view_top) return;
  _view_top = top;
  Q_EMIT view_changed();
  // Scrolling queues nothing new; it only makes sure waiting jobs go on, and the next frame sorts
  // them by the new view.
  if (_shown && !_jobs.empty()) _working = true;
}

// Tiles and cached thumbnails stay. The dropped jobs are queued again when open() rebuilds the
// grid.
void EndingGalleryOverlayBase::close() {
  _shown = false;
  Q_EMIT shown_changed();
  _jobs.clear();
  _working = false;
  Q_EMIT jobs_changed();
}

void EndingGalleryOverlayBase::refresh_faction() {
  const std::string faction = FactionBackgroundPicker::pick_faction(_archive);
  const std::string_view texture = FactionBackgroundPicker::background_texture(faction);
  AppContext* ctx = AppContext::instance();
  _faction_url = texture.empty() || !ctx ? QUrl() : ctx->asset_url(qs(texture));
  if (const FactionBackgroundPicker::ShaderTint* t = FactionBackgroundPicker::shader_tint(faction)) {
    _glow = QColor::fromRgbF(t->glow[0], t->glow[1], t->glow[2]);
    _beam = QColor::fromRgbF(t->beam[0], t->beam[1], t->beam[2]);
  }
  // A faction without a background texture is announced as an empty string.
  Q_EMIT fx_faction_applied(texture.empty() ? QString() : QString::fromStdString(faction));
  Q_EMIT faction_changed();
}

// Emits nothing itself; both callers run build_grid next, which sends grid_changed.
void EndingGalleryOverlayBase::set_title_and_pills() {
  const std::string current = _category.toStdString();
  _title = QString::fromStdString(G::title_text(current, _archive, _unlocked));
  QVariantList pills;
  for (const std::string& id : G::visible_pills(_archive, _unlocked))
    pills << QVariantMap{{QStringLiteral("id"), QString::fromStdString(id)},
                         {QStringLiteral("text"), QString::fromStdString(G::pill_text(id))},
                         {QStringLiteral("selected"), id == current}};
  _pills = pills;
}

void EndingGalleryOverlayBase::build_grid() {
  // 720 stands in until a positive page width is known.
  const double w = _page_width > 0 ? _page_width : 720;
  _metrics = G::tile_metrics(w);
  // Jobs hold tile indexes, so those of the old grid must go before the specs are replaced;
  // otherwise a thumbnail could land on the wrong tile.
  _jobs.clear();
  _tile_specs = G::build_grid(_category.toStdString(), _archive, _unlocked);
  QVariantList tiles;
  QList<QVariantMap> records;
  for (std::size_t i = 0; i < _tile_specs.size(); ++i) {
    const G::Tile& t = _tile_specs[i];
    tiles << QVariantMap{{QStringLiteral("index"), static_cast<int>(i)},
                         {QStringLiteral("type"), QString::fromStdString(t.type)},
                         {QStringLiteral("unlocked"), t.unlocked},
                         {QStringLiteral("title"), QString::fromStdString(t.title)},
                         {QStringLiteral("art_enabled"), !t.art.empty()},
                         {QStringLiteral("life_enabled"), t.latest_index >= 0},
                         {QStringLiteral("life_tooltip"),
                          qs(t.latest_index >= 0 ? G::LIFE_TOOLTIP : G::LIFE_GONE_TOOLTIP)},
                         {QStringLiteral("thumb"), QImage()}};
    // Only the first picture of an ending becomes its thumbnail. Tiles that are locked or have no
    // art get no job and keep the null image.
    if (t.unlocked && !t.art.empty()) _jobs.push_back({static_cast<int>(i), QString::fromStdString(t.art.front())});
  }
  for (const QVariant& t : tiles) records << t.toMap();
  _tiles = tiles;
  // Every tile is made anew, its thumbnail filled again from the cache or the disk.
  _tile_model.set_records(std::move(records), true);
  _working = _shown && !_jobs.empty();
  Q_EMIT grid_changed();
  Q_EMIT jobs_changed();
}

void EndingGalleryOverlayBase::select_category(const QString& id) {
  if (id == _category) return;
  _category = id;
  set_title_and_pills();
  build_grid();
  Q_EMIT scroll_to_top();
  _working = !_jobs.empty();
}

void EndingGalleryOverlayBase::sort_jobs() {
  if (_jobs.size() < 2) return;
  // In the grid's own frame: a tile's top from its row, the view from the scroll.
  const double top = _view_top, bottom = _view_top + _view_height;
  // Keeps the division below from dividing by zero while no column count is set.
  const int columns = std::max(1, _grid_columns);
  // The integer division gives the row: with 3 columns, tile 7 is in row 2, so at a pitch of 200
  // its top is 400. The stable sort keeps grid order among jobs with equal keys.
  auto key = [&](const Job& j) { return G::job_key(false, (j.tile / columns) * _row_pitch, top, bottom); };
  std::stable_sort(_jobs.begin(), _jobs.end(), [&](const Job& a, const Job& b) { return key(a) < key(b); });
}

int EndingGalleryOverlayBase::process_thumbnail_frame() {
  if (!_shown || _jobs.empty()) {
    _working = false;
    return 0;
  }
  // Sorted again each frame, because the view may have moved since the last one.
  sort_jobs();
  QElapsedTimer timer;
  timer.start();
  const int filled = G::run_frame_budget(
      [this] { return !_jobs.empty(); },
      [this] {
        // The job leaves the queue before its picture is made, so a picture that fails is not
        // retried in this grid and its tile keeps the null image.
        Job job = _jobs.front();
        _jobs.erase(_jobs.begin());
        const QImage texture = texture_for(job.path);
        if (!texture.isNull()) _tile_model.set_field(job.tile, "thumb", texture);
        return true;
      },
      [&timer] { return static_cast<std::int64_t>(timer.nsecsElapsed() / 1000); });
  if (_jobs.empty()) _working = false;
  Q_EMIT jobs_changed();
  return filled;
}

QImage EndingGalleryOverlayBase::texture_for(const QString& path) {
  if (path.isEmpty()) return {};
  // The size is part of the key, so after a change of tile size a thumbnail made for the old one
  // is not reused.
  const std::string key = G::cache_key(path.toStdString(), _metrics.width, _metrics.height);
  if (const QImage* hit = _cache.find(key); hit && !hit->isNull()) return *hit;
  QImage made = thumbnail_for(path, {_metrics.width, _metrics.height});
  // A failed picture is not cached, so the next grid build tries the disk again.
  if (!made.isNull()) _cache.store(key, made);
  return made;
}

void EndingGalleryOverlayBase::open_life(int tile_index) {
  if (tile_index < 0 || static_cast<std::size_t>(tile_index) >= _tile_specs.size()) return;
  const G::Tile& t = _tile_specs[static_cast<std::size_t>(tile_index)];
  // Read anew from the resolver instead of the copy in _archive; when no entry is found the press
  // does nothing.
  const Json latest = EndingArtResolver::latest_entry_for_type(t.type);
  if (!latest.is_object() || latest.empty()) return;
  AppContext* ctx = AppContext::instance();
  if (!ctx) return;
  SaveManager& save = ctx->services().save_manager();
  // Staging comes before the scene change, so the ending screen opens on this life and knows where
  // to return.
  save.set_staged_ending_return_scene(PastLivesRules::SELF_SCENE_PATH);
  save.stage_ending_entry_for_view(latest);
  ctx->router()->change_scene(QString::fromLatin1(PastLivesRules::ENDING_SCREEN_PATH));
}

bool EndingGalleryOverlayBase::open_art(int tile_index) {
  if (tile_index < 0 || static_cast<std::size_t>(tile_index) >= _tile_specs.size()) return false;
  const G::Tile& t = _tile_specs[static_cast<std::size_t>(tile_index)];
  if (t.art.empty()) return false;
  QVariantList pages;
  for (const std::string& path : t.art)
    pages << QVariantMap{{QStringLiteral("path"), QString::fromStdString(path)},
                         {QStringLiteral("unlocked"), true},
                         {QStringLiteral("hint"), QString()}};
  // A viewer already open is made anew on the new pages.
  if (_art_open) close_art();
  _art_pages = pages;
  _art_open = true;
  Q_EMIT art_changed();
  return true;
}

void EndingGalleryOverlayBase::close_art() {
  // With no viewer open nothing is emitted, so repeated calls are harmless.
  if (!_art_open) return;
  _art_open = false;
  _art_pages.clear();
  Q_EMIT art_changed();
}

}  // namespace xianlu
