/*
 * Feeds a QML viewer with one picture page at a time. ViewerState decides the page, texts, chrome
 * and wanted picture, while this class resolves the file, runs the fade and emits the signals.
 * Opening, stepping and replacing the pages all end in show_page.
 */
#include "past_lives/ending_art_viewer_base.h"

#include <cmath>

#include "core/content.h"
#include "kit/json_variant.h"
#include "shell/app_context.h"
#include "shell/ui_clock.h"

namespace xianlu {

namespace V = EndingArtViewerRules;

EndingArtViewerBase::EndingArtViewerBase(QObject* parent) : QObject(parent) {}

EndingArtViewerBase::~EndingArtViewerBase() = default;

void EndingArtViewerBase::set_pages(const QVariantList& pages) {
  _pages = pages;
  // Before completion the list is only stored, as start_index may not be set yet. Later a new list
  // rebuilds the state and starts again from _start_index.
  if (_complete) {
    rebuild_state();
    show_page();
  }
}

void EndingArtViewerBase::rebuild_state() {
  _state = std::make_unique<V::ViewerState>(V::pages_from(to_json(QVariant(_pages))), _start_index);
}

void EndingArtViewerBase::componentComplete() {
  _complete = true;
  rebuild_state();
  if (AppContext* ctx = AppContext::instance()) {
    connect(ctx->clock(), &UiClock::ticked, this, [this](double, double delta) {
      // A negative _fade_t means no fade is running. With a 2 s fade, 0.5 s elapsed gives opacity
      // 0.25; min caps a tick that overshoots the end at 1.
      if (_fade_t < 0 || delta <= 0) return;
      _fade_t += delta;
      _art_opacity = std::min(1.0, _fade_t / V::ART_FADE_SECONDS);
      if (_fade_t >= V::ART_FADE_SECONDS) _fade_t = -1;
      Q_EMIT art_changed();
    });
    ctx->play_sfx(QStringLiteral("panel_open"));
  }
  show_page();
}

QString EndingArtViewerBase::lock_title() const { return _state ? QString::fromStdString(_state->lock_title()) : QString(); }
QString EndingArtViewerBase::hint() const { return _state ? QString::fromStdString(_state->hint()) : QString(); }
QString EndingArtViewerBase::pager() const { return _state ? QString::fromStdString(_state->pager()) : QString(); }

// Emits nothing, so the caller must emit art_changed afterwards.
void EndingArtViewerBase::release_art() {
  _fade_t = -1;
  _art_url = QUrl();
  _art_opacity = 1;
  if (_state) _state->release_art();
}

void EndingArtViewerBase::show_page() {
  if (!_state) return;
  const std::string path = _state->wanted_art();
  const std::filesystem::path file = path.empty() ? std::filesystem::path() : ContentDir::resolve(path);
  const bool exists = !file.empty() && std::filesystem::is_regular_file(file);
  // A picture already shown for the same path is not dropped, which avoids a blank moment between
  // pages sharing it.
  if (path.empty() || path != _state->shown_path()) release_art();
  if (_state->apply_art(path, exists)) {
    _art_url = QUrl::fromLocalFile(QString::fromStdString(file.string()));
    _art_opacity = 0;
    _fade_t = 0;
    ++_fades;
  }
  Q_EMIT page_changed();
  Q_EMIT art_changed();
}

void EndingArtViewerBase::_on_backdrop_pressed() {
  AppContext* ctx = AppContext::instance();
  if (!_state || !ctx) return;
  const auto now_ms = static_cast<std::int64_t>(std::llround(ctx->clock()->now() * 1000));
  // A refused toggle gives neither signal nor sound. The clock's seconds are passed as whole
  // milliseconds, 12.345 becoming 12345.
  if (!_state->toggle_chrome(now_ms)) return;
  Q_EMIT chrome_changed();
  ctx->play_sfx(QStringLiteral("touch_feedback"));
}

void EndingArtViewerBase::step(int delta) {
  if (!_state || !_state->step(delta)) return;
  show_page();
  if (AppContext* ctx = AppContext::instance()) ctx->play_sfx(QStringLiteral("touch_feedback"));
}

void EndingArtViewerBase::_on_previous_pressed() { step(-1); }
void EndingArtViewerBase::_on_next_pressed() { step(1); }

void EndingArtViewerBase::close() {
  release_art();
  Q_EMIT art_changed();
  Q_EMIT closed();
}

}  // namespace xianlu
