#pragma once
// The ending screen: one finished life, shown as a fresh settlement (with its
// toasts and the sand claim), as an archived life reopened by another screen,
// or as the life GameState still holds. The mode is fixed when it is built;
// the entry plays on the UI clock and swallows presses for 4.9 s. Not an
// item: the layout owns every item and hands over its size (`room`), which
// the modals follow.

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQmlParserStatus>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <memory>

#include "core/json.h"

namespace xianlu {

class SandClaim;

class EndingScreen : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  // The page's size and whether it shows, as laid out.
  Q_PROPERTY(QSizeF room READ room WRITE set_room NOTIFY room_changed)
  Q_PROPERTY(bool page_visible MEMBER _page_visible NOTIFY room_changed)
  Q_PROPERTY(QString mode READ mode NOTIFY built)
  Q_PROPERTY(bool staged_view READ staged_view NOTIFY built)
  Q_PROPERTY(bool fresh_settlement READ fresh_settlement NOTIFY built)
  Q_PROPERTY(QString ending_title READ ending_title NOTIFY built)
  Q_PROPERTY(QString title_color READ title_color NOTIFY built)
  Q_PROPERTY(QString summary READ summary NOTIFY built)
  Q_PROPERTY(QString body_text READ body_text NOTIFY built)
  Q_PROPERTY(QString restart_caption READ restart_caption NOTIFY built)
  Q_PROPERTY(QUrl background_url READ background_url NOTIFY built)
  Q_PROPERTY(QString background_path READ background_path NOTIFY built)
  Q_PROPERTY(QString tier READ tier NOTIFY built)
  Q_PROPERTY(QVariantList tag_pills READ tag_pills NOTIFY built)
  Q_PROPERTY(QVariantList possession_pills READ possession_pills NOTIFY built)
  Q_PROPERTY(QVariantList dao_mark_pills READ dao_mark_pills NOTIFY built)
  Q_PROPERTY(QVariantList key_tag_pills READ key_tag_pills NOTIFY built)
  Q_PROPERTY(QVariantList key_possession_pills READ key_possession_pills NOTIFY built)
  // The biography's lines; a chronicle row's `chips` are pills ({text, options}) as the log draws them.
  Q_PROPERTY(QVariantList bio_lines READ bio_lines NOTIFY bio_changed)
  Q_PROPERTY(int bio_tab READ bio_tab NOTIFY bio_changed)
  Q_PROPERTY(bool bio_open READ bio_open NOTIFY modals_changed)
  Q_PROPERTY(bool fate_open READ fate_open NOTIFY modals_changed)
  Q_PROPERTY(int bio_modal_width READ bio_modal_width NOTIFY layout_changed)
  Q_PROPERTY(int fate_modal_width READ fate_modal_width NOTIFY layout_changed)
  Q_PROPERTY(int modal_scroll_min_height READ modal_scroll_min_height NOTIFY layout_changed)
  Q_PROPERTY(QString percentile_text READ percentile_text NOTIFY built)
  Q_PROPERTY(QString score_text READ score_text NOTIFY built)
  Q_PROPERTY(QString grade_text READ grade_text NOTIFY built)
  Q_PROPERTY(QString grade_color READ grade_color NOTIFY built)
  Q_PROPERTY(QString comment_text READ comment_text NOTIFY built)
  // The entry sequence.
  Q_PROPERTY(double cover_alpha READ cover_alpha NOTIFY entry_changed)
  Q_PROPERTY(bool cover_active READ cover_active NOTIFY entry_changed)
  Q_PROPERTY(double background_scale READ background_scale NOTIFY entry_changed)
  Q_PROPERTY(double dim_alpha READ dim_alpha NOTIFY entry_changed)
  Q_PROPERTY(QVariantList layer_alpha READ layer_alpha NOTIFY entry_changed)
  // The sand claim.
  Q_PROPERTY(QString sand_text READ sand_text NOTIFY claim_changed)
  Q_PROPERTY(bool claim_link_visible READ claim_link_visible NOTIFY claim_changed)
  Q_PROPERTY(bool popup_visible READ popup_visible NOTIFY claim_changed)
  Q_PROPERTY(bool intro_visible READ intro_visible NOTIFY claim_changed)
  Q_PROPERTY(QString total_text READ total_text NOTIFY claim_changed)
  Q_PROPERTY(int claim_bonus READ claim_bonus NOTIFY claim_changed)
  Q_PROPERTY(bool roll_visible READ roll_visible NOTIFY claim_changed)
  Q_PROPERTY(bool direct_visible READ direct_visible NOTIFY claim_changed)
  Q_PROPERTY(bool double_visible READ double_visible NOTIFY claim_changed)
  Q_PROPERTY(bool claim_buttons_enabled READ claim_buttons_enabled NOTIFY claim_changed)
  Q_PROPERTY(bool rolling READ rolling NOTIFY claim_changed)
  Q_PROPERTY(QUrl first_die_url READ first_die_url NOTIFY claim_changed)
  Q_PROPERTY(QUrl second_die_url READ second_die_url NOTIFY claim_changed)
  Q_PROPERTY(QString error_text READ error_text NOTIFY claim_changed)
  Q_PROPERTY(QString float_text READ float_text NOTIFY claim_changed)
  Q_PROPERTY(QString notice_text READ notice_text NOTIFY claim_changed)
  Q_PROPERTY(QUrl sand_icon_url READ sand_icon_url CONSTANT)
  Q_PROPERTY(QUrl watch_ad_url READ watch_ad_url CONSTANT)
  Q_PROPERTY(QVariantList pending_toasts READ pending_toasts NOTIFY toasts_shown)
  // How the claim moves: the dice's turn (degrees) and bounce, the fades of
  // the bonus line, the notice and the doubled-claim button, the sand flash.
  Q_PROPERTY(double first_die_rotation READ first_die_rotation NOTIFY motion_changed)
  Q_PROPERTY(double second_die_rotation READ second_die_rotation NOTIFY motion_changed)
  Q_PROPERTY(double die_scale READ die_scale NOTIFY motion_changed)
  Q_PROPERTY(double float_alpha READ float_alpha NOTIFY motion_changed)
  Q_PROPERTY(double notice_alpha READ notice_alpha NOTIFY motion_changed)
  Q_PROPERTY(double double_alpha READ double_alpha NOTIFY motion_changed)
  Q_PROPERTY(QColor sand_color READ sand_color NOTIFY motion_changed)

 public:
  explicit EndingScreen(QObject* parent = nullptr);
  QSizeF room() const { return _room; }
  void set_room(QSizeF room);
  ~EndingScreen() override;

  QString mode() const;
  bool staged_view() const { return _is_staged_view; }
  bool fresh_settlement() const { return _is_fresh_settlement; }
  QString ending_title() const { return _title; }
  QString title_color() const { return _title_color; }
  QString summary() const { return _summary; }
  QString body_text() const { return _body; }
  QString restart_caption() const { return _is_staged_view ? QStringLiteral("返回") : QStringLiteral("再来一世"); }
  QUrl background_url() const;
  QString background_path() const { return _background; }
  QString tier() const { return QString::fromStdString(_fulfillment_tier); }
  QVariantList tag_pills() const { return _tag_pills; }
  QVariantList possession_pills() const { return _possession_pills; }
  QVariantList dao_mark_pills() const { return _dao_mark_pills; }
  QVariantList key_tag_pills() const { return _key_tag_pills; }
  QVariantList key_possession_pills() const { return _key_possession_pills; }
  QVariantList bio_lines() const { return _bio_lines; }
  int bio_tab() const { return _bio_tab; }
  bool bio_open() const { return _bio_open; }
  bool fate_open() const { return _fate_open; }
  int bio_modal_width() const;
  int fate_modal_width() const;
  int modal_scroll_min_height() const;
  QString percentile_text() const { return _percentile; }
  QString score_text() const { return _score; }
  QString grade_text() const { return _grade; }
  QString grade_color() const { return _grade_color; }
  QString comment_text() const { return _comment; }
  double cover_alpha() const;
  bool cover_active() const { return _cover_active; }
  double background_scale() const;
  double dim_alpha() const;
  QVariantList layer_alpha() const;
  QString sand_text() const;
  bool claim_link_visible() const;
  bool popup_visible() const { return _popup_visible; }
  bool intro_visible() const { return _intro_visible; }
  QString total_text() const;
  int claim_bonus() const;
  bool roll_visible() const;
  bool direct_visible() const;
  bool double_visible() const;
  bool claim_buttons_enabled() const;
  bool rolling() const;
  QUrl first_die_url() const;
  QUrl second_die_url() const;
  QString error_text() const { return _error; }
  QString float_text() const { return _float; }
  QString notice_text() const { return _notice; }
  QUrl sand_icon_url() const;
  QUrl watch_ad_url() const;
  QVariantList pending_toasts() const { return _shown_toasts; }
  double first_die_rotation() const;
  double second_die_rotation() const;
  double die_scale() const;
  double float_alpha() const;
  double notice_alpha() const;
  double double_alpha() const;
  QColor sand_color() const;

  Q_INVOKABLE void open_bio();
  Q_INVOKABLE void open_fate();
  Q_INVOKABLE void close_modals();
  Q_INVOKABLE void set_bio_tab(int tab);
  Q_INVOKABLE void open_claim(const QString& source = QStringLiteral("manual"));
  Q_INVOKABLE void roll_dice();
  Q_INVOKABLE void claim_direct();
  Q_INVOKABLE void claim_double();
  // The bottom button; ignored under the cover and while the popup is open.
  Q_INVOKABLE void leave();
  // Back and cancel close the topmost modal; they never leave the screen.
  Q_INVOKABLE void handle_back(const QString& action);
  // The Dao-mark grid's width that lines up with most tag rows, -1 to keep
  // its own; `boxes` are the tag pills' {x, y, width}.
  Q_INVOKABLE double fit_dao_grid(const QVariantList& boxes, double flow_width, double grid_min_width) const;
  // The shown entry's tooltips and the claim, for tests.
  SandClaim* claim() const { return _claim.get(); }

 Q_SIGNALS:
  void built();
  void bio_changed();
  void modals_changed();
  void layout_changed();
  void entry_changed();
  void claim_changed();
  // The fresh settlement's end-of-life marks are due: the toasts for the
  // toast layer's `show_marks`, the unplayed epic marks for the reveal
  // layer's `play_queue`; `toasts_shown` follows with both in `pending_toasts`.
  void toast_marks_due(const QVariantList& marks);
  void epic_marks_due(const QVariantList& marks);
  void toasts_shown();
  void motion_changed();
  // The fate modal has been laid out: time to fit the Dao-mark grid.
  void fit_grid_requested();
  void room_changed();

 protected:
  void classBegin() override {}
  void componentComplete() override;

 private:
  double width() const { return _room.width(); }
  double height() const { return _room.height(); }
  bool isVisible() const { return _page_visible; }
  QSizeF _room;
  bool _page_visible = false;
  void build();
  void render_bio_tab();
  void modals_moved();
  void render_card(const Json& entry);
  void show_toasts();
  void show_error(const QString& text);
  void show_notice(const QString& text);
  void after_claim_step(const std::string& error, const std::string& notice);

  bool _is_staged_view = false;
  bool _is_fresh_settlement = false;
  Json _character = Json::object();
  Json _ending = Json::object();
  Json _dao_marks = Json::array();
  Json _fresh_settlement_toasts = Json::array();
  std::string _fulfillment_tier;
  std::vector<std::string> _tier_highlight_axes;
  std::string _narrative;
  Json _narrative_blocks = Json::array();
  Json _chronicle_rows = Json::array();
  std::string _chronicle_subtitle;
  QString _title, _title_color, _summary, _body, _background;
  QVariantList _tag_pills, _possession_pills, _dao_mark_pills, _key_tag_pills, _key_possession_pills;
  QVariantList _bio_lines;
  QVariantList _shown_toasts;
  int _bio_tab = 0;
  bool _bio_open = false;
  bool _fate_open = false;
  QString _percentile, _score, _grade, _grade_color, _comment;
  double _entry_started = -1.0;
  double _now = 0.0;
  bool _cover_active = true;
  std::unique_ptr<SandClaim> _claim;
  bool _popup_visible = false;
  bool _intro_visible = false;
  QString _error, _float, _notice;
  std::uint64_t _error_token = 0, _float_token = 0, _notice_token = 0, _ad_token = 0;
  std::uint64_t _toast_token = 0, _auto_token = 0, _roll_token = 0;
  std::uint64_t _granted_conn = 0, _result_conn = 0;
  int _flicker[2] = {1, 1};
  bool _flickering = false;
  bool _leaving = false;
  // When each motion began on the UI clock; -1 while it has not.
  double _roll_at = -1.0, _settled_at = -1.0, _rolled_at = -1.0, _float_at = -1.0, _notice_at = -1.0,
         _finished_at = -1.0;
};

}  // namespace xianlu
