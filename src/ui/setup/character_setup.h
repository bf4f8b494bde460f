#pragma once
// The character setup screen (`scenes/character_setup`): shows the candidate
// of its CharacterSetupSession as value rows, the sand block, the row
// buttons, the name editor and the early-unlock confirmation, and hands the
// player's presses to the session. Its layout binds to the properties below;
// every rule lives in the session. Not an item: the layout owns every item,
// hands its page over as `page` (the click sounds, the refund notice, the
// back key) and its size as `room` (the origin marks' scroll box).
//
// Topical files: character_setup.cpp (build, values, enter button, enter and
// return), character_setup_editor.cpp (name editor and lock buttons),
// character_setup_unlock.cpp (row buttons, inline block, early unlock),
// character_setup_choices.cpp (dice, selectors, sand by ads and the
// insufficient-sand dialog).

#include <QObject>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QSizeF>
#include <QStringList>
#include <QHash>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "meta/dao_mark_row_model.h"
#include "setup/character_setup_widgets.h"
#include "title/refund_notice_popup.h"
#include "ui_rules/setup/character_setup_session.h"

namespace xianlu {


class CharacterSetup : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QQuickItem* page MEMBER _page NOTIFY page_changed)
  // A refund notice the title did not show, laid over the screen.
  Q_PROPERTY(xianlu::RefundNoticePopup* refund_notice READ refund_notice CONSTANT)
  Q_PROPERTY(QSizeF room READ room WRITE set_room NOTIFY room_changed)
  // Value rows.
  Q_PROPERTY(QString name_value READ name_value NOTIFY values_changed)
  Q_PROPERTY(bool gender_female READ gender_female NOTIFY values_changed)
  Q_PROPERTY(QString gender_tooltip READ gender_tooltip NOTIFY values_changed)
  Q_PROPERTY(QString origin_value READ origin_value NOTIFY values_changed)
  Q_PROPERTY(QString talent_value READ talent_value NOTIFY values_changed)
  Q_PROPERTY(QString age_value READ age_value NOTIFY values_changed)
  Q_PROPERTY(QString realm_value READ realm_value NOTIFY values_changed)
  Q_PROPERTY(QStringList possession_values READ possession_values NOTIFY values_changed)
  Q_PROPERTY(QVariantList possession_icons READ possession_icons NOTIFY values_changed)
  Q_PROPERTY(bool possession_row_visible READ possession_row_visible NOTIFY values_changed)
  Q_PROPERTY(bool possession_second_row_visible READ possession_second_row_visible NOTIFY values_changed)
  Q_PROPERTY(QUrl background_url READ background_url NOTIFY values_changed)
  // Enter button.
  Q_PROPERTY(QString enter_text READ enter_text NOTIFY enter_changed)
  Q_PROPERTY(bool cost_row_visible READ cost_row_visible NOTIFY enter_changed)
  Q_PROPERTY(QString cost_text READ cost_text NOTIFY enter_changed)
  Q_PROPERTY(bool enter_enabled READ enter_enabled NOTIFY enter_changed)
  // Sand block and row buttons.
  Q_PROPERTY(QString sand_text READ sand_text NOTIFY profile_changed)
  Q_PROPERTY(QString dao_points_text READ dao_points_text NOTIFY profile_changed)
  Q_PROPERTY(QString inline_tooltip READ inline_tooltip NOTIFY profile_changed)
  Q_PROPERTY(QString dice_tooltip READ dice_tooltip NOTIFY profile_changed)
  Q_PROPERTY(QVariantList feature_buttons READ feature_buttons NOTIFY profile_changed)
  // Name editor.
  Q_PROPERTY(bool editor_visible READ editor_visible NOTIFY editor_changed)
  Q_PROPERTY(QString editor_name READ editor_name NOTIFY editor_changed)
  // The longest name a life keeps; the field takes no more.
  Q_PROPERTY(int name_max_chars READ name_max_chars CONSTANT)
  Q_PROPERTY(QString editor_gender READ editor_gender NOTIFY editor_changed)
  Q_PROPERTY(QString lock_name_label READ lock_name_label NOTIFY editor_changed)
  Q_PROPERTY(QString lock_gender_label READ lock_gender_label NOTIFY editor_changed)
  Q_PROPERTY(bool name_locked READ name_locked NOTIFY editor_changed)
  Q_PROPERTY(bool gender_locked READ gender_locked NOTIFY editor_changed)
  // Early-unlock confirmation.
  Q_PROPERTY(bool unlock_dialog_visible READ unlock_dialog_visible NOTIFY unlock_dialog_changed)
  Q_PROPERTY(QString unlock_question READ unlock_question NOTIFY unlock_dialog_changed)
  Q_PROPERTY(QString unlock_note READ unlock_note NOTIFY unlock_dialog_changed)
  Q_PROPERTY(bool unlock_confirm_enabled READ unlock_confirm_enabled NOTIFY unlock_dialog_changed)
  // Dice, watch button, toast and the insufficient-sand dialog.
  Q_PROPERTY(bool dice_enabled READ dice_enabled NOTIFY dice_changed)
  Q_PROPERTY(int dice_rolls READ dice_rolls NOTIFY dice_changed)
  Q_PROPERTY(bool ad_enabled READ ad_enabled NOTIFY ad_changed)
  Q_PROPERTY(double ad_opacity READ ad_opacity NOTIFY ad_changed)
  Q_PROPERTY(QString ad_tooltip READ ad_tooltip NOTIFY ad_changed)
  Q_PROPERTY(QString ad_reward READ ad_reward NOTIFY ad_changed)
  Q_PROPERTY(QString toast_text READ toast_text NOTIFY toast_changed)
  Q_PROPERTY(int toast_serial READ toast_serial NOTIFY toast_changed)
  Q_PROPERTY(bool insufficient_visible READ insufficient_visible NOTIFY insufficient_changed)
  Q_PROPERTY(QString insufficient_hint READ insufficient_hint NOTIFY insufficient_changed)
  Q_PROPERTY(QString insufficient_watch_label READ insufficient_watch_label NOTIFY insufficient_changed)
  Q_PROPERTY(bool insufficient_watch_enabled READ insufficient_watch_enabled NOTIFY insufficient_changed)
  Q_PROPERTY(QString open_selector READ open_selector NOTIFY selector_changed)
  // Each selector's cells and the info bar of its pressed cell.
  Q_PROPERTY(xianlu::SetupCellModel* origin_cells READ origin_cells CONSTANT)
  Q_PROPERTY(xianlu::SetupCellModel* talent_cells READ talent_cells CONSTANT)
  Q_PROPERTY(xianlu::SetupCellModel* possession_cells READ possession_cells CONSTANT)
  Q_PROPERTY(xianlu::SetupInfoView* origin_info READ origin_info CONSTANT)
  Q_PROPERTY(xianlu::SetupInfoView* talent_info READ talent_info CONSTANT)
  Q_PROPERTY(xianlu::SetupInfoView* possession_info READ possession_info CONSTANT)
  // The inheritance layers panel.
  Q_PROPERTY(bool yize_visible READ yize_visible NOTIFY yize_changed)
  Q_PROPERTY(bool yize_unseen READ yize_unseen NOTIFY yize_changed)
  Q_PROPERTY(QString yize_switch_text READ yize_switch_text NOTIFY yize_changed)
  Q_PROPERTY(QVariantList yize_rows READ yize_rows NOTIFY yize_changed)
  // The origin Dao-marks overlay.
  Q_PROPERTY(bool marks_visible READ marks_visible NOTIFY marks_changed)
  Q_PROPERTY(QString marks_title READ marks_title NOTIFY marks_changed)
  Q_PROPERTY(QString marks_progress READ marks_progress NOTIFY marks_changed)
  Q_PROPERTY(double marks_scroll_width READ marks_scroll_width NOTIFY marks_changed)
  Q_PROPERTY(double marks_scroll_height READ marks_scroll_height NOTIFY marks_changed)
  // The origin's mark cards.
  Q_PROPERTY(xianlu::DaoMarkRowModel* origin_mark_rows READ origin_mark_rows CONSTANT)
  // The fade-in of SetupLayout.
  Q_PROPERTY(double layout_opacity READ layout_opacity NOTIFY layout_opacity_changed)

 public:
  RefundNoticePopup* refund_notice() const { return _refund_notice; }
  static constexpr double FADE_IN_SECONDS = 0.35;

  explicit CharacterSetup(QObject* parent = nullptr);
  ~CharacterSetup() override;

  CharacterSetupSession& session() { return *_session; }
  CharacterSetupWidgets& widgets() { return *_widgets; }
  SetupCellModel* origin_cells() { return &_origin_cells; }
  SetupCellModel* talent_cells() { return &_talent_cells; }
  SetupCellModel* possession_cells() { return &_possession_cells; }
  SetupInfoView* origin_info() { return &_origin_info; }
  SetupInfoView* talent_info() { return &_talent_info; }
  SetupInfoView* possession_info() { return &_possession_info; }
  // A press on a selector's cell: it is checked and its info bar shows.
  Q_INVOKABLE void press_cell(const QString& category, int row);

  QString name_value() const { return _name; }
  bool gender_female() const { return _values.female; }
  QString gender_tooltip() const { return QString::fromStdString(_values.gender_tooltip); }
  QString origin_value() const { return QString::fromStdString(_values.origin); }
  QString talent_value() const { return QString::fromStdString(_values.talent); }
  QString age_value() const { return QString::fromStdString(_values.age); }
  QString realm_value() const { return QString::fromStdString(_values.realm); }
  QStringList possession_values() const;
  QVariantList possession_icons() const;
  bool possession_row_visible() const { return _values.possession_row_visible; }
  bool possession_second_row_visible() const { return _values.possession_second_row_visible; }
  QUrl background_url() const;
  QString enter_text() const { return _enter_text; }
  bool cost_row_visible() const { return _cost_row_visible; }
  QString cost_text() const { return _cost_text; }
  bool enter_enabled() const { return _session->enter_enabled(); }
  QString sand_text() const { return QString::fromStdString(_inline.sand); }
  QString dao_points_text() const { return QString::fromStdString(_inline.dao_points); }
  QString inline_tooltip() const { return QString::fromStdString(_inline.tooltip); }
  QString dice_tooltip() const { return QStringLiteral("重掷命数"); }
  QVariantList feature_buttons() const;
  bool editor_visible() const { return _editor_visible; }
  QString editor_name() const { return _editor_name; }
  static int name_max_chars() { return CharacterSetupSession::NAME_MAX_CHARS; }
  QString editor_gender() const { return QString::fromStdString(_session->editing_gender()); }
  QString lock_name_label() const {
    return QString::fromStdString(_session->_refresh_identity_lock_buttons().name_label);
  }
  QString lock_gender_label() const {
    return QString::fromStdString(_session->_refresh_identity_lock_buttons().gender_label);
  }
  bool name_locked() const { return _session->_refresh_identity_lock_buttons().name_pressed; }
  bool gender_locked() const { return _session->_refresh_identity_lock_buttons().gender_pressed; }
  bool unlock_dialog_visible() const { return _unlock.visible; }
  QString unlock_question() const { return _unlock.question; }
  QString unlock_note() const { return _unlock.note; }
  bool unlock_confirm_enabled() const { return _unlock.confirm_enabled; }
  double layout_opacity() const { return _layout_opacity; }
  bool dice_enabled() const { return _dice_enabled; }
  int dice_rolls() const { return _dice_rolls; }
  bool ad_enabled() const { return _ad.enabled; }
  double ad_opacity() const { return _ad.opacity; }
  QString ad_tooltip() const { return QString::fromStdString(_ad.tooltip); }
  QString ad_reward() const { return _ad_reward; }
  QString toast_text() const { return _toast_text; }
  int toast_serial() const { return _toast_serial; }
  bool insufficient_visible() const { return _session->insufficient_dialog().open; }
  QString insufficient_hint() const { return QString::fromStdString(_session->insufficient_dialog().hint); }
  QString insufficient_watch_label() const {
    return QString::fromStdString(_session->insufficient_dialog().watch_label);
  }
  bool insufficient_watch_enabled() const { return _session->insufficient_dialog().watch_enabled; }
  QString open_selector() const { return _open_selector; }
  bool marks_visible() const { return _marks_visible; }
  QString marks_title() const { return QString::fromStdString(_marks.title); }
  QString marks_progress() const { return QString::fromStdString(_marks.progress); }
  double marks_scroll_width() const { return _marks_layout.scroll_width; }
  double marks_scroll_height() const { return _marks_layout.scroll_height; }
  bool yize_visible() const { return _yize_visible; }
  bool yize_unseen() const { return _yize_unseen; }
  QString yize_switch_text() const { return QString::fromStdString(_yize.switch_text); }
  QVariantList yize_rows() const;
  Q_INVOKABLE void _open_yize_panel();
  Q_INVOKABLE void _close_yize_panel();
  Q_INVOKABLE void toggle_yize_seal();
  Q_INVOKABLE void add_yize_layer(const QString& target);
  Q_INVOKABLE void show_origin_marks(const QString& origin_id);
  Q_INVOKABLE void _hide_origin_marks();
  static constexpr double TOAST_SECONDS = 0.12 + 1.5 + 0.35;

  // Dice and random marks.
  Q_INVOKABLE void reroll();
  Q_INVOKABLE void randomize_all();
  Q_INVOKABLE void random_selected(const QString& category, int slot);
  // Selectors: "origin", "talent" or "possession" (with its slot).
  Q_INVOKABLE void show_selector(const QString& category, int slot = 0);
  Q_INVOKABLE void hide_selectors();
  // The watch button and the insufficient-sand dialog.
  Q_INVOKABLE void watch_ad();
  Q_INVOKABLE void insufficient_watch();
  Q_INVOKABLE void close_insufficient();

  // The enter button and the return button.
  Q_INVOKABLE void enter();
  Q_INVOKABLE void return_title();
  // Name row and editor.
  Q_INVOKABLE void randomize_name();
  Q_INVOKABLE void show_name_editor();
  Q_INVOKABLE void set_editor_gender(const QString& gender);
  Q_INVOKABLE bool confirm_name_editor(const QString& text);
  Q_INVOKABLE void hide_name_editor();
  Q_INVOKABLE void toggle_identity_lock(const QString& which);
  // Row buttons and the early unlock.
  Q_INVOKABLE void feature_enable_pressed(const QString& feature_id);
  Q_INVOKABLE void early_unlock_pressed(const QString& category, const QString& id, int cost);
  Q_INVOKABLE void confirm_early_unlock();
  Q_INVOKABLE void cancel_early_unlock();
  // Re-reads the profile; the developer console calls it by this name.
  Q_INVOKABLE void _apply_user_profile_unlocks();
  // The back keys close the open overlay.
  Q_INVOKABLE void handle_back(const QString& action);

  DaoMarkRowModel* origin_mark_rows() { return &_origin_mark_rows; }
  QSizeF room() const { return _room; }
  void set_room(QSizeF room);

 Q_SIGNALS:
  void values_changed();
  void enter_changed();
  void profile_changed();
  void editor_changed();
  void unlock_dialog_changed();
  void layout_opacity_changed();
  void dice_changed();
  void ad_changed();
  void toast_changed();
  void insufficient_changed();
  void selector_changed();
  // A selector's cards go back to their top (now and once more after the layout pass).
  void selector_scroll_reset(const QString& category);
  void marks_changed();
  // The origin's marks go back to their top (now and once more after the layout pass).
  void marks_scroll_reset();
  void yize_changed();
  // The insufficient-sand dialog for this cost (its dialog is the sand screen's).
  void insufficient_sand_requested(int cost);
  // A row button asks for a selector: "origin", "talent" or "possession" and its slot.
  void selector_requested(const QString& category, int slot);
  // The editor opened with `editor_name` in its field.
  void editor_opened();
  // Asks the name field for the keyboard focus.
  void name_focus_requested();
  void page_changed();
  void room_changed();

 protected:
  void classBegin() override {}
  void componentComplete() override;

 private:
  // A back key with no overlay open leaves as "返回标题" does.
  void on_unhandled_back();
  void refresh_values();
  void refresh_enter_button();
  void refresh_profile();
  void show_feedback(const std::string& text);
  void switch_scene(const QString& path);
  void on_tick(double now);
  void wire_choice_hooks();
  void refresh_ad_state();
  void _show_ad_cap_toast(const std::string& text);
  void build_selector(const QString& category);
  SetupCellModel* cells_of(const QString& category);
  SetupInfoView* info_of(const QString& category);
  void release_modal();
  void _rerender_info_bar_after_unlock();
  void apply_origin_marks_layout();
  void _play_dice_animation();

  std::unique_ptr<CharacterSetupSession> _session;
  std::unique_ptr<CharacterSetupWidgets> _widgets;
  CharacterSetupSession::Values _values;
  CharacterSetupSession::InlineBlock _inline;
  QString _name;
  QString _enter_text;
  bool _cost_row_visible = false;
  QString _cost_text;
  bool _feedback_active = false;
  bool _editor_visible = false;
  QString _editor_name;
  struct UnlockDialog {
    bool visible = false;
    QString question, note;
    bool confirm_enabled = false;
    std::string category, id;
    std::int64_t cost = 0;
  } _unlock;
  double _layout_opacity = 0.0;
  double _built_at = -1.0;
  QMetaObject::Connection _tick;
  bool _dice_enabled = true;
  int _dice_rolls = 0;
  CharacterSetupSession::FakeAdState _ad;
  QString _ad_reward = QStringLiteral("15");
  QString _toast_text;
  int _toast_serial = 0;
  QString _open_selector;
  SetupCellModel _origin_cells, _talent_cells, _possession_cells;
  SetupInfoView _origin_info, _talent_info, _possession_info;
  bool _marks_visible = false;
  bool _yize_visible = false;
  bool _yize_unseen = false;
  CharacterSetupSession::YizePanel _yize;
  CharacterSetupSession::OriginMarks _marks;
  DaoMarkRowModel _origin_mark_rows;
  CharacterSetupSession::MarksLayout _marks_layout{524, 580};
  QSizeF _room;
  QPointer<QQuickItem> _page;
  RefundNoticePopup* _refund_notice = new RefundNoticePopup(this);
};

}  // namespace xianlu
