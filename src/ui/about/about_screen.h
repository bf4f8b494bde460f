#pragma once
// The about screen's view-model: the one-time sand claim, the copy buttons
// (group number, diagnostics report) with their 1.4 s captions on the UI
// clock, the changelog with its red dot, the sand redeem popup and, behind
// five taps on the version line, the grant popup. Not an item: the layout
// owns every item (the update log too, shown while `changelog_open`) and
// hands its page over as `page`, which the click sounds bind to. Redeem codes
// never leave the save facade.

#include <QColor>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

#include "ui_rules/about/about_rules.h"

namespace xianlu {

class AboutScreen : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(QQuickItem* page MEMBER _page NOTIFY page_changed)
  Q_PROPERTY(QString RETURN_SCENE_PATH READ return_scene_path CONSTANT)
  Q_PROPERTY(int REDEEM_TAP_COUNT READ redeem_tap_count CONSTANT)
  Q_PROPERTY(QString qq_base_caption MEMBER _qq_base NOTIFY captions_changed)
  Q_PROPERTY(QString diagnostics_base_caption MEMBER _diag_base NOTIFY captions_changed)
  Q_PROPERTY(QString qq_caption READ qq_caption NOTIFY captions_changed)
  Q_PROPERTY(QString diagnostics_caption READ diagnostics_caption NOTIFY captions_changed)
  Q_PROPERTY(bool claimed READ claimed NOTIFY claim_changed)
  Q_PROPERTY(QString claim_label READ claim_label NOTIFY claim_changed)
  Q_PROPERTY(int claim_amount READ claim_amount CONSTANT)
  Q_PROPERTY(bool claim_feedback_visible READ claim_feedback_visible NOTIFY claim_changed)
  Q_PROPERTY(QString claim_feedback_text READ claim_feedback_text NOTIFY claim_changed)
  Q_PROPERTY(QColor claim_feedback_color READ claim_feedback_color NOTIFY claim_changed)
  // Whether the line reads as a success (gold) or an error; a theme picks its own pair.
  Q_PROPERTY(bool claim_feedback_gold READ claim_feedback_gold NOTIFY claim_changed)
  Q_PROPERTY(QString version_text READ version_text CONSTANT)
  Q_PROPERTY(QString redeem_popup READ redeem_popup NOTIFY redeem_changed)
  Q_PROPERTY(bool redeem_result_visible READ redeem_result_visible NOTIFY redeem_changed)
  Q_PROPERTY(QString redeem_result_text READ redeem_result_text NOTIFY redeem_changed)
  Q_PROPERTY(QColor redeem_result_color READ redeem_result_color NOTIFY redeem_changed)
  Q_PROPERTY(bool redeem_result_gold READ redeem_result_gold NOTIFY redeem_changed)
  Q_PROPERTY(bool changelog_dot READ changelog_dot NOTIFY changelog_dot_changed)
  Q_PROPERTY(bool changelog_open READ changelog_open NOTIFY changelog_open_changed)

 public:
  explicit AboutScreen(QObject* parent = nullptr);
  ~AboutScreen() override;

  static QString return_scene_path() { return QStringLiteral("scenes/start_screen"); }
  static int redeem_tap_count() { return AboutRules::REDEEM_TAP_COUNT; }
  QString qq_caption() const { return _qq_copied ? QString::fromUtf8(AboutRules::QQ_COPIED_TEXT) : _qq_base; }
  QString diagnostics_caption() const {
    return _diag_copied ? QString::fromUtf8(AboutRules::DIAGNOSTICS_COPIED_TEXT) : _diag_base;
  }
  bool claimed() const { return _claimed; }
  QString claim_label() const;
  int claim_amount() const;
  bool claim_feedback_visible() const { return _claim_feedback_shown; }
  QString claim_feedback_text() const { return _claim_feedback_text; }
  QColor claim_feedback_color() const { return _claim_feedback_color; }
  bool claim_feedback_gold() const { return _claim_feedback_gold; }
  QString version_text() const;
  QString redeem_popup() const { return _popup; }
  bool redeem_result_visible() const { return _result_shown; }
  QString redeem_result_text() const { return _result_text; }
  QColor redeem_result_color() const { return _result_color; }
  bool redeem_result_gold() const { return _result_gold; }
  bool changelog_dot() const { return _changelog_dot; }
  bool changelog_open() const { return _changelog_open; }

  Q_INVOKABLE void _on_return_pressed();
  Q_INVOKABLE void _on_qq_group_pressed();
  Q_INVOKABLE void _on_diagnostics_copy_pressed();
  Q_INVOKABLE void _on_claim_sand_pressed();
  // Opens the update log, its news read at once.
  Q_INVOKABLE void _on_changelog_pressed();
  // Its "知道了", a tap on its veil or a back key.
  Q_INVOKABLE void _on_changelog_closed();
  Q_INVOKABLE void _on_redeem_code_pressed();
  Q_INVOKABLE void _on_version_tapped();
  Q_INVOKABLE void _on_redeem_submitted(const QString& code);
  Q_INVOKABLE void _on_redeem_close_pressed();
  // The claim button's state from the profile.
  Q_INVOKABLE void _refresh_claim_state();
  // A back key (Escape, Backspace, the system back) with no modal open:
  // closes the open popup, else leaves the page as its return button does.
  void _on_back_key();

 Q_SIGNALS:
  void captions_changed();
  void claim_changed();
  void redeem_changed();
  void changelog_dot_changed();
  void changelog_open_changed();
  void page_changed();

 protected:
  void classBegin() override {}
  void componentComplete() override;

 private:
  void copy_with_feedback(const QString& text, bool& copied, std::uint64_t& token);
  void show_result(const AboutRules::Feedback& f);
  QString _qq_base = QStringLiteral("复制群号");
  QString _diag_base = QStringLiteral("复制诊断信息");
  bool _qq_copied = false;
  bool _diag_copied = false;
  std::uint64_t _qq_token = 0;
  std::uint64_t _diag_token = 0;
  bool _claimed = false;
  bool _claim_feedback_shown = false;
  QString _claim_feedback_text;
  QColor _claim_feedback_color;
  bool _claim_feedback_gold = false;
  QString _popup;  // "", "sand" or "grant"
  bool _result_shown = false;
  QString _result_text;
  QColor _result_color;
  bool _result_gold = false;
  AboutRules::VersionTapCounter _taps;
  // The changelog button carries a red dot until the news is read; the layout draws it.
  bool _changelog_dot = false;
  bool _changelog_open = false;
  QPointer<QQuickItem> _page;
};

}  // namespace xianlu
