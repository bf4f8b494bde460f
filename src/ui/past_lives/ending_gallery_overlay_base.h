#pragma once
// The ending-art gallery over the past-lives screen: one tile per ending type
// of the taxonomy, the category pills, the faction layer behind it, the links
// to the life and to the art viewer, and the thumbnails filled a few a frame
// within the budget, nearest to the visible area first, through a memory
// cache emptied whole when full, into the tiles' `thumb` role. Hidden, not
// freed, when closed; it takes no key. Not an item: the past-lives screen
// makes it and its layout shows the gallery over it as `model`, and the art
// viewer while `art_open`.

#include <QColor>
#include <QImage>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "core/json.h"
#include "kit/record_list_model.h"
#include "ui_rules/past_lives/ending_gallery_rules.h"

namespace xianlu {

class EndingGalleryOverlayBase : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the past-lives screen")
  Q_PROPERTY(bool shown READ shown NOTIFY shown_changed)
  Q_PROPERTY(QString title READ title NOTIFY grid_changed)
  Q_PROPERTY(QString category READ category NOTIFY grid_changed)
  Q_PROPERTY(QVariantList pills READ pills NOTIFY grid_changed)
  // The grid's tiles: index, type, unlocked, title, art_enabled, life_enabled, life_tooltip, thumb (a QImage,
  // null until filled).
  Q_PROPERTY(xianlu::RecordListModel* tile_model READ tile_model CONSTANT)
  Q_PROPERTY(bool empty_hint_visible READ empty_hint_visible NOTIFY grid_changed)
  Q_PROPERTY(int tile_width READ tile_width NOTIFY grid_changed)
  Q_PROPERTY(int tile_height READ tile_height NOTIFY grid_changed)
  Q_PROPERTY(QUrl faction_background_url READ faction_background_url NOTIFY faction_changed)
  Q_PROPERTY(QColor glow_tint READ glow_tint NOTIFY faction_changed)
  Q_PROPERTY(QColor beam_tint READ beam_tint NOTIFY faction_changed)
  Q_PROPERTY(int pending_jobs READ pending_jobs NOTIFY jobs_changed)
  Q_PROPERTY(int cache_size READ cache_size NOTIFY jobs_changed)
  // What the layout shows of the grid, which puts the visible tiles' thumbnails first: the scroll's offset
  // and height, the grid's columns and the step from one row of tiles to the next.
  Q_PROPERTY(double view_top READ view_top WRITE set_view_top NOTIFY view_changed)
  Q_PROPERTY(double view_height MEMBER _view_height NOTIFY view_changed)
  Q_PROPERTY(int grid_columns MEMBER _grid_columns NOTIFY view_changed)
  Q_PROPERTY(double row_pitch MEMBER _row_pitch NOTIFY view_changed)
  Q_PROPERTY(QString GOLD READ gold CONSTANT)
  // The page's width, which sizes the tiles at the next grid build (720 while it is 0).
  Q_PROPERTY(double page_width MEMBER _page_width NOTIFY view_changed)
  // The art viewer over the gallery, with the pages of the tile it opened.
  Q_PROPERTY(bool art_open READ art_open NOTIFY art_changed)
  Q_PROPERTY(QVariantList art_pages READ art_pages NOTIFY art_changed)

 public:
  explicit EndingGalleryOverlayBase(QObject* parent = nullptr);
  bool shown() const { return _shown; }
  bool art_open() const { return _art_open; }
  QVariantList art_pages() const { return _art_pages; }

  QString title() const { return _title; }
  QString category() const { return _category; }
  QVariantList pills() const { return _pills; }
  QVariantList tiles() const { return _tiles; }
  RecordListModel* tile_model() { return &_tile_model; }
  bool empty_hint_visible() const { return _unlocked.empty(); }
  int tile_width() const { return _metrics.width; }
  int tile_height() const { return _metrics.height; }
  QUrl faction_background_url() const { return _faction_url; }
  QColor glow_tint() const { return _glow; }
  QColor beam_tint() const { return _beam; }
  int pending_jobs() const { return static_cast<int>(_jobs.size()); }
  int cache_size() const { return static_cast<int>(_cache.size()); }
  static QString gold() { return QString::fromLatin1(EndingGalleryRules::GOLD); }
  double view_top() const { return _view_top; }
  // A scroll wakes the thumbnail work when jobs are pending.
  void set_view_top(double top);

  Q_INVOKABLE void open();
  Q_INVOKABLE void close();
  Q_INVOKABLE void select_category(const QString& id);
  Q_INVOKABLE void open_life(int tile_index);
  // Opens the viewer over the gallery on the tile's art; false for a tile without art.
  Q_INVOKABLE bool open_art(int tile_index);
  // The viewer has closed: the layout removes it.
  Q_INVOKABLE void close_art();
  // One frame of thumbnail work (the clock's tick calls it); the number filled.
  Q_INVOKABLE int process_thumbnail_frame();
  // The texture for a path at the current thumbnail size, through the memory cache.
  QImage texture_for(const QString& path);

 Q_SIGNALS:
  void grid_changed();
  void faction_changed();
  void jobs_changed();
  void view_changed();
  void shown_changed();
  void art_changed();
  void scroll_to_top();
  // The ambience layer takes this faction ("" hides it).
  void fx_faction_applied(const QString& faction);

 private:
  struct Job {
    int tile = 0;
    QString path;
  };
  void refresh_faction();
  void build_grid();
  void set_title_and_pills();
  void sort_jobs();

  QString _category = QStringLiteral("all");
  QString _title;
  QVariantList _pills;
  QVariantList _tiles;
  RecordListModel _tile_model{
      {"index", "type", "unlocked", "title", "art_enabled", "life_enabled", "life_tooltip", "thumb"}};
  std::vector<EndingGalleryRules::Tile> _tile_specs;
  Json _archive = Json::array();
  EndingGalleryRules::TypeSet _unlocked;
  EndingGalleryRules::TileMetrics _metrics;
  std::vector<Job> _jobs;
  EndingGalleryRules::ThumbMemoryCache<QImage> _cache;
  QUrl _faction_url;
  QColor _glow = QColor::fromRgbF(1, 1, 1);
  QColor _beam = QColor::fromRgbF(1, 1, 1);
  QVariantList _art_pages;
  bool _art_open = false;
  double _page_width = 0;
  double _view_top = 0, _view_height = 0, _row_pitch = 0;
  int _grid_columns = 1;
  bool _shown = false;
  bool _working = false;
};

}  // namespace xianlu
