#pragma once
// The past-lives screen: the lifetime statistics, the star field of the best
// lives drifting on the UI clock, the faction background with its tints and
// the ambient layer, the list overlay with its two orders, opening and
// deleting (after one confirmation), a random life, the gallery and the
// entry animation. Everything it shows comes from the save facade. Not an
// item: the layout owns every item (the gallery too, shown once `gallery` is
// made) and tells it, as numbers, the page's size and where the star band's
// edges stand. A back key closes the delete question or the list, else leaves
// as the return button does; over the gallery it does nothing.

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QPointer>
#include <QQmlParserStatus>
#include <QUrl>
#include <QVariantList>

#include <vector>

#include "core/json.h"
#include "kit/record_list_model.h"
#include "past_lives/ending_gallery_overlay_base.h"
#include "ui_rules/past_lives/star_field_layout.h"

namespace xianlu {

class PastLivesScreen : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  // The page as the layout shows it: its size (a change places the stars again), whether it is in a window,
  // and whether it is visible.
  Q_PROPERTY(double page_width READ page_width WRITE set_page_width NOTIFY page_changed)
  Q_PROPERTY(double page_height READ page_height WRITE set_page_height NOTIFY page_changed)
  Q_PROPERTY(bool on_display MEMBER _on_display NOTIFY page_changed)
  Q_PROPERTY(bool page_visible MEMBER _page_visible NOTIFY page_changed)
  Q_PROPERTY(QString stats_bbcode READ stats_bbcode NOTIFY stats_changed)
  Q_PROPERTY(QString stats_markup READ stats_markup NOTIFY stats_changed)
  Q_PROPERTY(QVariantList stars READ stars NOTIFY stars_changed)
  Q_PROPERTY(double drift_t READ drift_t NOTIFY drift_changed)
  Q_PROPERTY(QVariantList star_frames READ star_frames NOTIFY drift_changed)
  Q_PROPERTY(QString faction READ faction NOTIFY faction_changed)
  Q_PROPERTY(QUrl background_url READ background_url NOTIFY faction_changed)
  Q_PROPERTY(double background_alpha READ background_alpha NOTIFY faction_changed)
  Q_PROPERTY(QColor glow_tint READ glow_tint NOTIFY faction_changed)
  Q_PROPERTY(QColor beam_tint READ beam_tint NOTIFY faction_changed)
  Q_PROPERTY(bool random_enabled READ random_enabled NOTIFY random_changed)
  Q_PROPERTY(QString random_tooltip READ random_tooltip NOTIFY random_changed)
  Q_PROPERTY(bool list_visible READ list_visible NOTIFY list_changed)
  Q_PROPERTY(QString sort_mode READ sort_mode NOTIFY list_changed)
  // The list's rows: `id` and `text` each.
  Q_PROPERTY(xianlu::RecordListModel* list_model READ list_model CONSTANT)
  Q_PROPERTY(int list_fill_count READ list_fill_count NOTIFY list_changed)
  Q_PROPERTY(QString pending_delete_text READ pending_delete_text NOTIFY delete_changed)
  Q_PROPERTY(bool delete_confirm_visible READ delete_confirm_visible NOTIFY delete_changed)
  Q_PROPERTY(double entry_veil_alpha READ entry_veil_alpha NOTIFY entry_changed)
  Q_PROPERTY(bool entry_finished READ entry_finished NOTIFY entry_changed)
  Q_PROPERTY(double title_alpha READ title_alpha NOTIFY entry_changed)
  Q_PROPERTY(double stats_alpha READ stats_alpha NOTIFY entry_changed)
  Q_PROPERTY(double bar_alpha READ bar_alpha NOTIFY entry_changed)
  Q_PROPERTY(QVariantList star_alphas READ star_alphas NOTIFY entry_changed)
  Q_PROPERTY(QString GOLD READ gold CONSTANT)
  Q_PROPERTY(QString WARM_WHITE READ warm_white CONSTANT)
  // The star band lies between the foot of the statistics and the top of the review button, in the page's
  // frame (-1 while the layout has not said).
  Q_PROPERTY(double band_top_edge MEMBER _band_top_edge NOTIFY band_edges_changed)
  Q_PROPERTY(double band_bottom_edge MEMBER _band_bottom_edge NOTIFY band_edges_changed)
  // The gallery, null until its button is first pressed; then kept while the screen lives.
  Q_PROPERTY(xianlu::EndingGalleryOverlayBase* gallery READ gallery NOTIFY gallery_changed)

 public:
  explicit PastLivesScreen(QObject* parent = nullptr);

  double page_width() const { return _page_width; }
  double page_height() const { return _page_height; }
  void set_page_width(double width);
  void set_page_height(double height);

  QString stats_bbcode() const { return _stats; }
  QString stats_markup() const;
  QVariantList stars() const { return _star_list; }
  double drift_t() const { return _drift_t; }
  // Per star at the drift clock: {dx, dy, scale, opacity} of StarField::drift_at.
  QVariantList star_frames() const;
  QString faction() const { return _faction; }
  QUrl background_url() const { return _background_url; }
  double background_alpha() const { return _background_alpha; }
  QColor glow_tint() const { return _glow; }
  QColor beam_tint() const { return _beam; }
  bool random_enabled() const { return _random_enabled; }
  QString random_tooltip() const;
  bool list_visible() const { return _list_visible; }
  QString sort_mode() const { return _sort; }
  QVariantList list_rows() const { return _rows; }
  RecordListModel* list_model() { return &_list_model; }
  int list_fill_count() const { return _fills; }
  QString pending_delete_text() const { return _pending_delete_text; }
  bool delete_confirm_visible() const { return !_pending_delete_id.isEmpty(); }
  double entry_veil_alpha() const;
  bool entry_finished() const { return _entry_finished; }
  double title_alpha() const;
  double stats_alpha() const;
  double bar_alpha() const;
  QVariantList star_alphas() const;
  static QString gold();
  static QString warm_white();

  Q_INVOKABLE void refresh_all();
  Q_INVOKABLE void _refresh_stats();
  Q_INVOKABLE void _rebuild_stars();
  // Re-places the stars for the current size and the band between `band_top` and `band_bottom`.
  Q_INVOKABLE void _position_stars(double band_top, double band_bottom);
  Q_INVOKABLE void _on_review_pressed();
  Q_INVOKABLE void _on_close_list_pressed();
  Q_INVOKABLE void _on_sort_pressed(const QString& mode);
  Q_INVOKABLE void _on_row_pressed(int index);
  Q_INVOKABLE void _on_delete_pressed(const QString& id);
  Q_INVOKABLE void _on_delete_confirmed();
  Q_INVOKABLE void _on_delete_cancelled();
  Q_INVOKABLE void _on_star_pressed(int index);
  Q_INVOKABLE void _on_random_life_pressed();
  Q_INVOKABLE void _on_gallery_pressed();
  Q_INVOKABLE void _on_return_pressed();
  // Deletes the life by id at once (the confirmation has been given).
  Q_INVOKABLE void _delete_entry(const QString& id);
  // Opens one archived life on the ending screen; false for an empty record.
  Q_INVOKABLE bool open_entry(const QVariantMap& entry);
  xianlu::EndingGalleryOverlayBase* gallery() const { return _gallery; }
  // A back key with no modal open.
  void _on_back_key();

 Q_SIGNALS:
  void entry_animation_finished();
  void stats_changed();
  void stars_changed();
  void drift_changed();
  void faction_changed();
  void random_changed();
  void list_changed();
  void list_scroll_to_top();
  void delete_changed();
  void entry_changed();
  void band_edges_changed();
  void page_changed();
  void gallery_changed();
  // The ambience layer takes this faction ("" hides it).
  void fx_faction_applied(const QString& faction);

 protected:
  void classBegin() override { _creating = true; }
  void componentComplete() override;

 private:
  struct StarState {
    Json entry;
    StarField::Look look;
    StarField::Point norm;
    StarField::Point base;
    StarField::Drift drift;
  };
  bool on_screen() const { return _on_display; }
  void on_page_resized();
  // The band between the statistics and the review button (the reference one off screen).
  void measure_band(double& band_top, double& band_bottom) const;
  void lay_out_stars();
  void fill_list();
  void apply_faction_background(const Json& star_lives);
  void publish_stars();
  void on_tick(double delta);
  void start_entry();
  double faded(double delay, double duration) const;

  QString _stats;
  std::vector<StarState> _stars;
  QVariantList _star_list;
  double _band_top = StarField::REF_BAND_TOP;
  double _band_bottom = StarField::REF_BAND_BOTTOM;
  double _drift_t = 0;
  QString _faction;
  QString _background_path;
  QUrl _background_url;
  double _background_alpha = 0;
  double _background_fade_t = -1;  // seconds into the fade, -1 when none runs
  QColor _glow = QColor::fromRgbF(1, 1, 1);
  QColor _beam = QColor::fromRgbF(1, 1, 1);
  bool _random_enabled = false;
  bool _list_visible = false;
  QString _sort = QStringLiteral("recent");
  QVariantList _rows;
  RecordListModel _list_model{{"id", "text"}};
  int _fills = 0;
  QString _pending_delete_id;
  QString _pending_delete_text;
  bool _entry_running = false;
  bool _entry_finished = false;
  double _entry_t = 0;
  bool _built = false;
  bool _laid_out_on_screen = false;
  std::size_t _entry_star_count = 0;  // stars made after the entry show at once
  QPointer<EndingGalleryOverlayBase> _gallery;
  double _band_top_edge = -1, _band_bottom_edge = -1;
  double _page_width = 0, _page_height = 0;
  bool _on_display = false;
  bool _page_visible = false;
  bool _relayout_queued = false;
  bool _creating = false;  // the layout's first values are no resize
};

}  // namespace xianlu
