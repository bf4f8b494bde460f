/*
 * Drives a paged art viewer: the paging object holds the pages and the current index, and
 * show_page turns the current one into the record, art and canvas state the layout shows. Opening,
 * replacing the pages and stepping all pass through show_page. The UI clock then moves two things
 * while the viewer is shown, the canvas timeline and the art's fade-in. Closing stops both and
 * drops the art, and the next opening starts them from zero.
 */
#include "run/dao_mark_art_viewer.h"

#include "core/content.h"
#include "kit/json_variant.h"
#include "kit/text_measure.h"
#include "kit/ui_fonts.h"
#include "run/effect_canvas_item.h"
#include "shell/app_context.h"
#include "shell/ui_clock.h"
#include "ui_rules/kit/cjk_text_wrap.h"
#include "ui_rules/run/dao_mark_epic_reveal.h"

namespace xianlu {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

DaoMarkArtViewerBase::DaoMarkArtViewerBase(QObject* parent) : QObject(parent) {
  _canvas.configure(DaoMarkEpicReveal::CANVAS_PROFILE(), "normal", false);
  // An empty paging must exist before show_page runs, since that dereferences it unchecked.
  _paging = std::make_unique<DaoMarkArtViewerPaging>(Json::array(), 0);
  // Without an app context no ticks arrive, so neither the canvas nor the fade moves.
  if (AppContext* ctx = AppContext::instance())
    connect(ctx->clock(), &UiClock::ticked, this, [this](double, double delta) { on_tick(delta); });
  show_page();
}

DaoMarkArtViewerBase::~DaoMarkArtViewerBase() = default;

void DaoMarkArtViewerBase::open(const Json& pages, std::int64_t start) {
  // Each opening starts the breathing and the art's fade from the beginning.
  _canvas_clock = 0.0;
  // With the path forgotten, show_art cannot take its early return, so even the art shown last
  // fades in again.
  _loaded_path.clear();
  _art_url.clear();
  // The page is ready before `shown` turns true, so the layout does not appear with the previous
  // one.
  set_pages(pages, start);
  if (!_shown) {
    _shown = true;
    Q_EMIT shown_changed();
  }
  if (AppContext* ctx = AppContext::instance()) ctx->play_sfx(QStringLiteral("panel_open"));
}

void DaoMarkArtViewerBase::set_pages(const QVariantList& pages, int start_index) {
  set_pages(to_json(pages), start_index);
}

void DaoMarkArtViewerBase::set_pages(const Json& pages, std::int64_t start_index) {
  // Anything but an array counts as no pages. The old paging is destroyed here, so a pointer taken
  // from paging() must not be kept across this call.
  _paging = std::make_unique<DaoMarkArtViewerPaging>(pages.is_array() ? pages : Json::array(), start_index);
  show_page();
}

QVariantList DaoMarkArtViewerBase::build_items(const QVariantMap& lit_marks) {
  return to_variant(DaoMarkArtPages::build_items(to_json(lit_marks))).toList();
}
QString DaoMarkArtViewerBase::source_text(const QVariantMap& lit_entry) {
  return q(DaoMarkArtPages::source_text(to_json(lit_entry)));
}
int DaoMarkArtViewerBase::count_lit_pages(const QVariantList& pages) {
  return static_cast<int>(DaoMarkArtPages::count_lit_pages(to_json(pages)));
}
QString DaoMarkArtViewerBase::pager_text(int index, int total) { return q(DaoMarkArtPages::pager_text(index, total)); }

void DaoMarkArtViewerBase::show_page() {
  const DaoMarkArtViewerPaging& p = *_paging;
  QVariantMap m;
  if (p.empty()) {
    m["title"] = q(std::string(DaoMarkArtPages::EMPTY_TITLE));
    m["line"] = q(std::string(DaoMarkArtPages::EMPTY_LINE));
    m["subline"] = QString();
    m["source"] = QString();
    m["lit"] = true;  // the empty state's title is gold
  } else {
    const Json& page = p.page();
    const std::string line = json::get_string(page, "line");
    // Until the layout has handed over a width, the line is wrapped as if it were 720 wide.
    const double w = _width > 0 ? _width : 720;
    const QString family = UiFonts::family_for(q(std::string(DaoMarkEpicReveal::DINGLIE_FONT)));
    m["title"] = q(p.title());
    m["line"] = line.empty() ? QString()
                             : q(CJKTextWrap::wrap_balanced(line, DaoMarkEpicRules::wrap_width(static_cast<int>(w)),
                                                            font_measurer(family), LINE_FONT_SIZE));
    m["subline"] = q(json::get_string(page, "subline"));
    // Only a lit page names its source; a locked one leaves the field empty.
    m["source"] = p.lit() ? q(json::get_string(page, "source")) : QString();
    m["lit"] = p.lit();
  }
  m["pager"] = q(p.pager());
  m["previous_enabled"] = p.previous_enabled();
  m["next_enabled"] = p.next_enabled();
  _page = m;
  // A locked page passes an empty path, which clears the art of the page before it.
  show_art(p.lit() ? p.art_path() : "");
  _canvas.set_active(p.lit());
  // Handed over at once, because on_tick feeds the painter only while the canvas is active and
  // would never pass on that it was switched off.
  if (_canvas_item) _canvas_item->show_canvas(_canvas);
  Q_EMIT page_changed();
}

void DaoMarkArtViewerBase::show_art(const std::string& path) {
  // The same art already on show keeps its opacity, so setting the pages again does not restart
  // the fade.
  if (!path.empty() && path == _loaded_path && !_art_url.isEmpty()) return;
  _loaded_path.clear();
  _art_url.clear();
  _art_opacity = 0.0;
  // The path is remembered only when the file exists; otherwise the url stays empty and on_tick
  // leaves the fade alone.
  if (!path.empty() && ContentDir::exists(path) && AppContext::instance()) {
    _loaded_path = path;
    _art_url = AppContext::instance()->asset_url(q(path)).toString();
    _art_age = 0.0;
  }
  Q_EMIT art_changed();
}

void DaoMarkArtViewerBase::step(int delta) {
  // A step the paging refuses neither rebuilds the page nor plays a sound.
  if (!_paging->step(delta)) return;
  show_page();
  if (AppContext* ctx = AppContext::instance()) ctx->play_sfx(QStringLiteral("touch_feedback"));
}

void DaoMarkArtViewerBase::previous_page() { step(-1); }
void DaoMarkArtViewerBase::next_page() { step(+1); }

void DaoMarkArtViewerBase::on_tick(double delta) {
  if (!_shown) return;
  // Runs on over locked pages too, so paging does not restart the breathing.
  _canvas_clock += delta;
  _canvas.set_timeline_time(_canvas_clock);
  if (!_art_url.isEmpty() && _art_opacity < 1.0) {
    _art_age += delta;
    // With a fade of 2 seconds, 0.5 seconds of ticks give an opacity of 0.25; once it reaches 1.0
    // the signals stop.
    _art_opacity = std::min(1.0, _art_age / ART_FADE_SECONDS);
    Q_EMIT art_changed();
  }
  if (_canvas.active())
    if (_canvas_item) _canvas_item->show_canvas(_canvas);
}

void DaoMarkArtViewerBase::close() {
  // A second close returns here, which keeps `closed` to one per opening.
  if (!_shown) return;
  _shown = false;
  _canvas.set_active(false);
  // The last chance to tell the painter, as on_tick does nothing once the viewer is hidden.
  if (_canvas_item) _canvas_item->show_canvas(_canvas);
  _loaded_path.clear();
  _art_url.clear();
  Q_EMIT art_changed();
  Q_EMIT shown_changed();
  Q_EMIT closed();
}

}  // namespace xianlu
