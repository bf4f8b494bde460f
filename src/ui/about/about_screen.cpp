/*
 * Answers the about page's presses and its back key by changing a few fields and emitting the
 * signal that makes the bindings read them again. The app context is looked up anew for each
 * action; without it claims and redeem codes do nothing, while copying still works but its caption
 * is not timed back. One string names the open redeem popup, and both kinds of code pass through
 * the same submit and result steps, so that string decides which redemption runs.
 */
#include "about/about_screen.h"

#include <QClipboard>
#include <QGuiApplication>

#include "about/changelog_popup.h"
#include "data/test_channel.h"
#include "economy/redeem_codes.h"
#include "economy/sand_economy.h"
#include "platform/diagnostics_builder.h"
#include "platform/taptap_service.h"
#include "progression/meta_progression_definitions.h"
#include "progression/redeem_code_table.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "shell/input_dispatcher.h"
#include "shell/screen_router.h"
#include "shell/ui_clock.h"
#include "store/save_manager.h"
#include "ui_rules/title/title_screen_model.h"

namespace xianlu {

namespace {
// Null when there is no app context; callers test it before use.
SaveManager* saves() {
  AppContext* ctx = AppContext::instance();
  return ctx ? &ctx->services().save_manager() : nullptr;
}
QColor to_qcolor(const Rgba& c) { return QColor::fromRgbF(c.r, c.g, c.b, c.a); }
// The grant popup is a support tool of the test channel only.
bool grant_enabled() { return TestChannel::active() && RedeemCodeTable::cs_grant_table().REDEEM_ENABLED; }
}  // namespace

AboutScreen::AboutScreen(QObject* parent) : QObject(parent) {}

AboutScreen::~AboutScreen() {
  // A pending caption callback writes to a flag of this object, so both timers are cancelled
  // before the flags go away.
  if (AppContext* ctx = AppContext::instance()) {
    ctx->clock()->cancel(_qq_token);
    ctx->clock()->cancel(_diag_token);
  }
}

// Runs once QML has set the initial properties. The back key connection names this object as
// receiver, so Qt drops it when the screen is destroyed.
void AboutScreen::componentComplete() {
  if (ChangelogPopupItem::has_unseen_update()) {
    _changelog_dot = true;
    Q_EMIT changelog_dot_changed();
  }
  _refresh_claim_state();
  if (AppContext* ctx = AppContext::instance())
    connect(ctx->input(), &InputDispatcher::unhandled_back, this, &AboutScreen::_on_back_key);
}

void AboutScreen::_on_back_key() {
  // A screen on its way out, or not yet shown, takes no key.
  if (!_page || !_page->window() || !_page->isVisible()) return;
  // One press undoes one layer: the redeem popup first, then the update log, and the page itself
  // only when neither is open.
  if (!_popup.isEmpty()) {
    _on_redeem_close_pressed();
  } else if (_changelog_open) {
    _on_changelog_closed();
  } else {
    _on_return_pressed();
  }
}

QString AboutScreen::claim_label() const {
  return QString::fromUtf8(_claimed ? AboutRules::CLAIM_DONE_LABEL : AboutRules::CLAIM_OPEN_LABEL);
}

int AboutScreen::claim_amount() const { return static_cast<int>(MetaProgressionDefinitions::ABOUT_PAGE_SAND_REWARD); }

QString AboutScreen::version_text() const {
  return QString::fromStdString(AboutRules::version_line(DiagnosticsBuilder::display_version()));
}

// Without a save manager the claim reads as not yet made.
void AboutScreen::_refresh_claim_state() {
  SaveManager* s = saves();
  _claimed = s && s->sand().has_claimed_about_sand();
  Q_EMIT claim_changed();
}

void AboutScreen::_on_claim_sand_pressed() {
  SaveManager* s = saves();
  if (!s) return;
  const Json result = s->sand().claim_about_sand();
  _refresh_claim_state();
  // Read after the claim, so the feedback is given the balance as the claim left it.
  const std::int64_t balance = json::get_int(s->profile_store().get_meta_progression_profile(), "reincarnation_sand");
  // When the rules give no line, the feedback of an earlier press stays as it was.
  if (const std::optional<AboutRules::Feedback> line = AboutRules::claim_feedback(result, balance)) {
    _claim_feedback_shown = true;
    _claim_feedback_text = QString::fromStdString(line->text);
    _claim_feedback_color = to_qcolor(line->colour());
    _claim_feedback_gold = line->gold;
    Q_EMIT claim_changed();
  }
}

// The timer's callback keeps a reference to `copied`, so pass only a member of this object, never
// a local. Each caption has its own flag and token, which lets the two run side by side.
void AboutScreen::copy_with_feedback(const QString& text, bool& copied, std::uint64_t& token) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
  copied = true;
  Q_EMIT captions_changed();
  AppContext* ctx = AppContext::instance();
  if (!ctx) return;
  // A repeated press restarts the wait. With a delay of 1.4 s, a second press at 1.0 s keeps the
  // caption until 2.4 s; the first timer, left running, would end it at 1.4 s.
  ctx->clock()->cancel(token);
  token = ctx->clock()->after(AboutRules::QQ_COPY_FEEDBACK_SECONDS, this, [this, &copied] {
    copied = false;
    Q_EMIT captions_changed();
  });
}

void AboutScreen::_on_qq_group_pressed() {
  copy_with_feedback(QString::fromStdString(AboutRules::qq_group_number()), _qq_copied, _qq_token);
}

void AboutScreen::_on_diagnostics_copy_pressed() {
  copy_with_feedback(QString::fromStdString(DiagnosticsBuilder::build_diagnostics_text()), _diag_copied,
                     _diag_token);
}

void AboutScreen::_on_changelog_pressed() {
  // Marking comes before the test for an open log, so each press records the news as read, and the
  // dot's signal goes out only if the dot was lit.
  ChangelogPopupItem::mark_read();
  if (_changelog_dot) {
    _changelog_dot = false;
    Q_EMIT changelog_dot_changed();
  }
  if (_changelog_open) return;
  _changelog_open = true;
  Q_EMIT changelog_open_changed();
}

void AboutScreen::_on_changelog_closed() {
  if (!_changelog_open) return;
  _changelog_open = false;
  Q_EMIT changelog_open_changed();
}

void AboutScreen::_on_return_pressed() {
  TitleScreenModel::mark_return_entry();  // the title skips its entry animation
  if (AppContext* ctx = AppContext::instance()) ctx->router()->change_scene(return_scene_path());
}

void AboutScreen::_on_redeem_code_pressed() {
  // An open popup is never replaced by this button; opening one also drops the result of the last
  // code.
  if (!_popup.isEmpty()) return;
  _popup = QStringLiteral("sand");
  _result_shown = false;
  _result_text.clear();
  Q_EMIT redeem_changed();
}

void AboutScreen::_on_version_tapped() {
  // The counter is told of every tap, along with whether the grant is enabled and whether a popup
  // is open, and its answer alone decides if the popup opens.
  if (!_taps.tap(grant_enabled(), !_popup.isEmpty())) return;
  _popup = QStringLiteral("grant");
  _result_shown = false;
  _result_text.clear();
  Q_EMIT redeem_changed();
}

// The popup stays open under its result, so another code can be entered and its result takes the
// place of this one.
void AboutScreen::show_result(const AboutRules::Feedback& f) {
  _result_shown = true;
  _result_text = QString::fromStdString(f.text);
  _result_color = to_qcolor(f.colour());
  _result_gold = f.gold;
  Q_EMIT redeem_changed();
}

void AboutScreen::_on_redeem_submitted(const QString& code) {
  SaveManager* s = saves();
  // A submit that arrives after the popup has closed is dropped, since no kind of code is named
  // any more.
  if (!s || _popup.isEmpty()) return;
  if (_popup == QStringLiteral("sand")) {
    show_result(AboutRules::sand_redeem_feedback(s->redeem_codes().redeem_sand_promo_code(code.toStdString())));
    return;
  }
  if (!TestChannel::active()) {
    AppContext* ctx = AppContext::instance();
    const Json account = ctx ? ctx->services().taptap_service().get_account() : Json::object();
    // A missing context yields an empty object, so it ends in the same login message as an account
    // that is empty or not an object.
    if (!account.is_object() || account.empty()) {
      show_result(AboutRules::Feedback{AboutRules::LOGIN_FIRST_TEXT, false});
      return;
    }
  }
  show_result(AboutRules::grant_redeem_feedback(s->redeem_codes().redeem_cs_dao_grant(code.toStdString())));
}

void AboutScreen::_on_redeem_close_pressed() {
  _popup.clear();
  _result_shown = false;
  Q_EMIT redeem_changed();
}

}  // namespace xianlu
