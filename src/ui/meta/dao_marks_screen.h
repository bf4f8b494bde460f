#pragma once
// The Dao marks screen (`scenes/dao_marks_screen`): five orbs, the sand
// counter, the tier block with the same-tier rank and the gallery link, the
// next unlock and its track, and the detail overlay listing one axis's marks
// (or the epic marks) as mark cards. Its rules are DaoMarksScreenRules and
// SameTierRank; this view-model keeps the lit map, places the orbs and runs the
// entry animation and the track's fades on the UI clock. It changes nothing
// but the staging for the ending screen. Not an item: the layout owns its
// items and hands over its size (`room`), which places the orbs. A back
// key closes the detail list (the board its panel), else leaves as the return
// button does, but not from under the epic-art viewer.

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QQmlParserStatus>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <vector>

#include "core/json.h"
#include "kit/record_list_model.h"
#include "meta/dao_mark_node_row_factory.h"
#include "meta/dao_mark_row_model.h"
#include "run/dao_mark_art_viewer.h"
#include "ui_rules/meta/dao_marks_screen_rules.h"

namespace xianlu {

class SameTierRank;

class DaoMarksScreen : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  // The page's size and whether it shows in a window, as laid out.
  Q_PROPERTY(QSizeF room READ room WRITE set_room NOTIFY room_changed)
  Q_PROPERTY(bool page_shown MEMBER _page_shown NOTIFY room_changed)
  // The framed panel every Dao-mark list shares.
  Q_PROPERTY(xianlu::DetailPanelStyle panel_style READ panel_style CONSTANT)
  // The five orbs, one row each in the axes' order, placed and faded in here;
  // and the cards of the detail list.
  Q_PROPERTY(xianlu::RecordListModel* orbs READ orb_list CONSTANT)
  Q_PROPERTY(xianlu::DaoMarkRowModel* rows READ rows CONSTANT)
  // The epic-art viewer the layout declares; `open_art` opens it.
  Q_PROPERTY(xianlu::DaoMarkArtViewerBase* art_viewer READ art_viewer WRITE set_art_viewer NOTIFY art_viewer_changed)
  Q_PROPERTY(QString sand_text READ sand_text NOTIFY refreshed)
  Q_PROPERTY(QString counter_tooltip READ counter_tooltip NOTIFY refreshed)
  Q_PROPERTY(QString tier_icon READ tier_icon NOTIFY refreshed)
  Q_PROPERTY(QString tier_label READ tier_label NOTIFY refreshed)
  Q_PROPERTY(QColor tier_color READ tier_color NOTIFY refreshed)
  Q_PROPERTY(QString progress_label READ progress_label NOTIFY refreshed)
  Q_PROPERTY(QString rank_label READ rank_label NOTIFY rank_changed)
  Q_PROPERTY(bool board_link_visible READ board_link_visible NOTIFY refreshed)
  // The leaderboard overlay: open or not, and what it opens with.
  Q_PROPERTY(bool board_open READ board_open NOTIFY board_changed)
  Q_PROPERTY(int board_tier READ board_tier NOTIFY refreshed)
  // Whole counts, as QML numbers.
  Q_PROPERTY(double board_progress READ board_progress NOTIFY refreshed)
  Q_PROPERTY(double board_points READ board_points NOTIFY refreshed)
  Q_PROPERTY(QString gallery_text READ gallery_text NOTIFY refreshed)
  Q_PROPERTY(bool unlock_visible READ unlock_visible NOTIFY refreshed)
  Q_PROPERTY(QString unlock_title READ unlock_title NOTIFY refreshed)
  Q_PROPERTY(QString unlock_progress READ unlock_progress NOTIFY refreshed)
  // The entry animation.
  Q_PROPERTY(double veil_alpha READ veil_alpha NOTIFY entry_changed)
  Q_PROPERTY(bool veil_blocking READ veil_blocking NOTIFY entry_changed)
  Q_PROPERTY(double counter_alpha READ counter_alpha NOTIFY entry_changed)
  Q_PROPERTY(double tier_alpha READ tier_alpha NOTIFY entry_changed)
  Q_PROPERTY(double unlock_alpha READ unlock_alpha NOTIFY entry_changed)
  // The responsive layout.
  Q_PROPERTY(QRectF return_rect READ return_rect NOTIFY layout_changed)
  Q_PROPERTY(double detail_width READ detail_width NOTIFY layout_changed)
  Q_PROPERTY(double list_width READ list_width NOTIFY layout_changed)
  Q_PROPERTY(double list_height READ list_height NOTIFY layout_changed)
  // The detail overlay.
  Q_PROPERTY(bool detail_visible READ detail_visible NOTIFY detail_changed)
  Q_PROPERTY(QString detail_title READ detail_title NOTIFY detail_changed)
  Q_PROPERTY(QColor detail_title_color READ detail_title_color NOTIFY detail_changed)
  Q_PROPERTY(QString detail_subtitle READ detail_subtitle NOTIFY detail_changed)
  Q_PROPERTY(QColor detail_subtitle_color READ detail_subtitle_color NOTIFY detail_changed)
  Q_PROPERTY(bool filter_visible READ filter_visible NOTIFY detail_changed)
  Q_PROPERTY(QVariantList filter_pills READ filter_pills NOTIFY detail_changed)
  Q_PROPERTY(int point_filter READ point_filter NOTIFY detail_changed)
  Q_PROPERTY(bool list_empty READ list_empty NOTIFY detail_changed)
  Q_PROPERTY(QString empty_hint READ empty_hint CONSTANT)
  // The unlock-track tooltip.
  Q_PROPERTY(bool track_visible READ track_visible NOTIFY track_changed)
  Q_PROPERTY(double track_opacity READ track_opacity NOTIFY track_changed)
  Q_PROPERTY(QString track_header READ track_header NOTIFY track_changed)
  Q_PROPERTY(QStringList track_lines READ track_lines NOTIFY track_changed)

 public:
  explicit DaoMarksScreen(QObject* parent = nullptr);
  QSizeF room() const { return _room; }
  void set_room(QSizeF room);
  DaoMarkArtViewerBase* art_viewer() const { return _art_viewer; }
  void set_art_viewer(DaoMarkArtViewerBase* viewer) {
    if (_art_viewer == viewer) return;
    _art_viewer = viewer;
    Q_EMIT art_viewer_changed();
  }
  static DetailPanelStyle panel_style();
  ~DaoMarksScreen() override;

  // Called by name (the developer console too).
  Q_INVOKABLE void _hide_detail();
  Q_INVOKABLE void _refresh();

  Q_INVOKABLE void open_axis(const QString& axis);
  Q_INVOKABLE void open_gallery();
  Q_INVOKABLE void select_filter(int points);
  Q_INVOKABLE void toggle_unlock_track();
  Q_INVOKABLE void open_board();
  // The board took itself away ("关闭", its veil, a back key).
  Q_INVOKABLE void close_board();
  Q_INVOKABLE void open_art(const QString& node_id);
  Q_INVOKABLE void on_return_pressed();
  // Back keys close the detail overlay while it is open.
  Q_INVOKABLE void handle_back(const QString& action);
  // A back key with no modal open.
  void _on_back_key();
  // Where the track sits: above the block, or below it near the top edge.
  Q_INVOKABLE QPointF place_track(const QRectF& block, double tooltip_width, double tooltip_height) const;

  QString sand_text() const { return _sand_text; }
  QString counter_tooltip() const { return _counter_tooltip; }
  QString tier_icon() const { return _tier_icon; }
  QString tier_label() const { return _tier_label; }
  QColor tier_color() const { return _tier_color; }
  QString progress_label() const { return _progress_label; }
  QString rank_label() const;
  bool board_link_visible() const { return _board_link; }
  bool board_open() const { return _board_open; }
  int board_tier() const { return _tier; }
  double board_progress() const { return static_cast<double>(_lit_count); }
  double board_points() const { return static_cast<double>(_profile_points); }
  QString gallery_text() const { return _gallery_text; }
  bool unlock_visible() const { return _unlock_visible; }
  QString unlock_title() const { return _unlock_title; }
  QString unlock_progress() const { return _unlock_progress; }
  double veil_alpha() const { return _veil_alpha; }
  bool veil_blocking() const { return _veil_blocking; }
  double counter_alpha() const { return _counter_alpha; }
  double tier_alpha() const { return _tier_alpha; }
  double unlock_alpha() const { return _unlock_alpha; }
  QRectF return_rect() const { return _return_rect; }
  double detail_width() const { return _detail_width; }
  double list_width() const { return _list_width; }
  double list_height() const { return _list_height; }
  bool detail_visible() const { return _detail_visible; }
  QString detail_title() const { return _detail_title; }
  QColor detail_title_color() const { return _detail_title_color; }
  QString detail_subtitle() const { return _detail_subtitle; }
  QColor detail_subtitle_color() const { return _detail_subtitle_color; }
  bool filter_visible() const { return _filter_visible; }
  QVariantList filter_pills() const;
  int point_filter() const { return _filter; }
  bool list_empty() const { return _list_empty; }
  QString empty_hint() const;
  bool track_visible() const { return _track_started >= 0; }
  double track_opacity() const { return _track_opacity; }
  QString track_header() const { return _track_header; }
  QStringList track_lines() const { return _track_lines; }
  bool entry_finished() const { return _entry_done; }
  const Json& lit_map() const { return _lit; }
  RecordListModel* orb_list() { return &_orbs; }

 Q_SIGNALS:
  void art_viewer_changed();
  void entry_animation_finished();
  void refreshed();
  void rank_changed();
  void entry_changed();
  void layout_changed();
  void detail_changed();
  void track_changed();
  void room_changed();
  void board_changed();
  // The detail list goes back to its top.
  void detail_scroll_reset();

 protected:
  void classBegin() override {}
  void componentComplete() override;

 public:
  DaoMarkRowModel* rows() { return &_rows; }

 private:
  double width() const { return _room.width(); }
  double height() const { return _room.height(); }
  QSizeF _room;
  bool _page_shown = false;
  bool _complete = false;
  // Fields of an orb's row: what DaoMarkOrb takes, its place and its opacity.
  RecordListModel _orbs{{"axis", "label", "lit", "total", "axis_color", "logo", "orb_x", "orb_y", "alpha"}, this};
  std::vector<double> _orb_alpha;
  DaoMarkRowModel _rows;
  void apply_layout();
  // Tells the orb list what the orbs show now (only the rows that changed).
  void publish_orbs();
  void update_entry(double t);
  void finish_entry();
  void dismiss_track();
  void open_list(const DaoMarksScreenRules::MarkList& list);
  void fill_rows();
  void open_source(const Json& entry);
  void on_tick(double now, double delta);

  Json _lit = Json::object();
  Json _meta = Json::object();
  std::int64_t _lit_count = 0, _profile_points = 0;
  int _tier = 0;
  std::unique_ptr<SameTierRank> _rank;
  QString _sand_text, _counter_tooltip, _tier_icon, _tier_label, _progress_label, _gallery_text;
  QColor _tier_color;
  bool _board_link = false;
  bool _board_open = false;
  bool _unlock_visible = false;
  QString _unlock_title, _unlock_progress;
  // entry
  bool _entry_done = false;
  double _entry_started = 0;
  double _veil_alpha = 1, _counter_alpha = 0, _tier_alpha = 0, _unlock_alpha = 0;
  bool _veil_blocking = true;
  // layout
  QRectF _return_rect;
  double _detail_width = 320, _list_width = 280, _list_height = 310;
  // detail
  bool _detail_visible = false;
  QString _detail_title, _detail_subtitle;
  QColor _detail_title_color, _detail_subtitle_color;
  bool _filter_visible = false;
  int _filter = 0;
  Json _list_marks = Json::array();
  bool _list_empty = false;
  bool _modal_open = false;
  // track
  double _track_started = -1, _track_opacity = 0;
  QString _track_header;
  QStringList _track_lines;
  QPointer<DaoMarkArtViewerBase> _art_viewer;
};

}  // namespace xianlu
