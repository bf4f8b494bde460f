/*
 * Carries one claim from the dice roll to the credited sand, then supplies the animation curves as
 * pure functions of time. A roll goes through begin_roll and finish_roll; only then can
 * claim_direct credit the bonus at once, or claim_double request an ad whose outcome comes back
 * through on_ad_granted, on_ad_result or give_up_pending_ad. Both routes end in finish, after
 * which further rolls and claims are ignored. The flags for rolling, rolled, pending and finished
 * gate every step, and an Outcome with handled false means the call changed nothing.
 */
#include "ui_rules/ending/sand_claim.h"

#include <algorithm>
#include <cmath>

#include "core/format.h"
#include "economy/sand_economy.h"
#include "progression/meta_progression_definitions.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"

namespace xianlu {

namespace {

constexpr std::int64_t CAP = MetaProgressionDefinitions::REINCARNATION_SAND_CAP;

std::string cap_refusal() { return tfmt("轮回沙已达 %d 上限，先去花一些再领取。", CAP); }

}  // namespace

// A negative base counts as 0. The final figure starts from the clamped member, which works
// because _base is declared before _final and so is initialised first.
SandClaim::SandClaim(SaveManager& save, Tracker tracker, std::int64_t base, bool offered)
    : _save(save), _track(std::move(tracker)), _base(std::max<std::int64_t>(0, base)), _offered(offered),
      _final(_base) {}

std::string SandClaim::dice_face_texture(std::int64_t face) {
  const std::int64_t f = std::clamp<std::int64_t>(face, 1, 6);
  if (f == 1) return "assets/ui/icons/icon_fate_dice_v5.png";
  return tfmt("assets/ui/icons/icon_fate_dice_face%d.png", f);
}

std::string SandClaim::ad_error_text(const std::string& code) {
  if (code == "privacy_consent_required") return "请先阅读并同意隐私政策。";
  if (code == "rewarded_ad_load_failed" || code == "rewarded_ad_unavailable" || code == "missing_rewarded_space")
    return "广告暂不可用，稍后再试。";
  if (code == "rewarded_ad_request_pending") return "广告正在加载中。";
  if (code == "sand_storage_capped") return "轮回沙已达上限，先去花一些再领取。";
  return "领取失败，请稍后再试。";
}

// With base 12 and dice 3 and 5 this gives "20(+8)"; before the roll it is "12".
std::string SandClaim::total_text() const {
  return _rolled ? tfmt("%d(+%d)", _base + _bonus, _bonus) : std::to_string(_base);
}

SandClaim::Opening SandClaim::open(const std::string& source, bool already_visible) {
  Opening out;
  if (!_offered || _finished || already_visible) return out;
  out.opened = true;
  // The flag must be read before it is marked, so the introduction shows on the first opening
  // only.
  out.intro_shown = !_save.has_sand_claim_intro_done();
  if (out.intro_shown) _save.mark_sand_claim_intro_done();
  _track("ending_sand_claim_opened",
         Json{{"source", source}, {"intro_shown", out.intro_shown}, {"base", _base}, {"bonus_rolled", _rolled}});
  return out;
}

// The results wait in _pending_rolls, so the face getters and the bonus keep their old values
// until finish_roll. Once a roll has settled, no second one can start.
bool SandClaim::begin_roll(std::int64_t first, std::int64_t second) {
  if (!_offered || _rolling || _rolled || _finished) return false;
  _rolling = true;
  _pending_rolls[0] = std::clamp<std::int64_t>(first, 1, 6);
  _pending_rolls[1] = std::clamp<std::int64_t>(second, 1, 6);
  return true;
}

void SandClaim::finish_roll() {
  if (!_rolling) return;
  _rolling = false;
  _rolls[0] = _pending_rolls[0];
  _rolls[1] = _pending_rolls[1];
  _bonus = _rolls[0] + _rolls[1];
  _rolled = true;
  _track("ending_sand_dice_rolled", Json{{"base", _base}, {"bonus", _bonus}, {"dice", Json::array({_rolls[0], _rolls[1]})}});
}

// Takes what was really credited, not what was asked for. The base is already in the archive
// entry, so only the credited part is added there, and only if set_archive_entry was called
// beforehand.
void SandClaim::finish(std::int64_t credited) {
  _finished = true;
  _ad_pending = false;
  _final = _base + credited;
  if (!_entry_id.empty() && credited > 0) _save.archive_store().add_claimed_sand(_entry_id, credited);
}

SandClaim::Outcome SandClaim::claim_direct() {
  Outcome out;
  if (_finished || _rolling || _ad_pending || !_rolled) return out;
  out.handled = true;
  std::int64_t credited = 0;
  if (_bonus > 0) {
    const Json result = _save.sand().grant_reincarnation_sand(_bonus, "ending_dice_bonus");
    // A failed grant returns before finish, so the claim stays open and can be pressed again.
    if (!json::get_bool(result, "ok")) {
      const std::string error = json::get_string(result, "error");
      out.error = error.empty() ? "轮回沙发放失败" : error;
      return out;
    }
    credited = json::get_int(result, "granted");
    if (json::get_bool(result, "capped")) {
      // At the cap nothing was added: the claim stays open for after a spend.
      if (credited <= 0) {
        out.error = cap_refusal();
        return out;
      }
      // A partial credit still ends the claim: with a bonus of 9 and room for 4, the final sand is
      // base + 4.
      out.notice = tfmt("轮回沙已达 %d 上限，本次入账 %d", CAP, credited);
    }
  }
  _track("ending_sand_claimed", Json{{"mode", "direct"},
                                     {"base", _base},
                                     {"bonus", _bonus},
                                     {"bonus_granted", credited},
                                     {"total", _base + _bonus}});
  finish(credited);
  return out;
}

SandClaim::Outcome SandClaim::claim_double() {
  Outcome out;
  if (_finished || _ad_pending || !_rolled || _rolling || !double_offered()) return out;
  out.handled = true;
  if (_save.sand().is_sand_storage_capped()) {
    out.error = cap_refusal();
    return out;
  }
  // Must be set before the request, because an outcome may arrive inside that call and
  // on_ad_result ignores results while nothing is pending.
  _ad_pending = true;
  // Base 10 and bonus 8 ask for 26, which with the 10 already credited makes 36, twice the total
  // of 18.
  const std::int64_t amount = double_amount();
  _track("rewarded_ad_requested", Json{{"placement", SAND_DOUBLE_AD_PLACEMENT},
                                       {"reward_type", "reincarnation_sand"},
                                       {"reward_amount", amount}});
  // In the no-ad build the grant signal lands inside this call and finishes the claim.
  const Json result = _save.sand().request_sand_ad(SAND_DOUBLE_AD_PLACEMENT, amount);
  if (!json::get_bool(result, "ok") && _ad_pending) _ad_pending = false;
  return out;
}

// Does not require a pending ad, so a grant arriving after give_up_pending_ad still finishes an
// open claim. A repeated grant is ignored.
SandClaim::Outcome SandClaim::on_ad_granted(const Json& payload) {
  Outcome out;
  if (json::get_string(payload, "placement") != SAND_DOUBLE_AD_PLACEMENT) return out;
  if (_double_granted || _finished) return out;
  out.handled = true;
  _double_granted = true;
  const std::int64_t credited = json::get_int(payload, "granted", _bonus);
  finish(credited);
  if (json::get_bool(payload, "capped"))
    out.notice = tfmt("轮回沙已达 %d 上限，双倍差额仅入账 %d", CAP, credited);
  else if (MetaProgressionDefinitions::SAND_AD_NO_PLAY_MODE)
    out.notice = "广告通道检修中，双倍轮回沙已照常发放";
  return out;
}

SandClaim::Outcome SandClaim::on_ad_result(const Json& payload) {
  Outcome out;
  if (json::get_string(payload, "placement") != SAND_DOUBLE_AD_PLACEMENT || !_ad_pending) return out;
  out.handled = true;
  _ad_pending = false;
  const std::string code = json::get_string(payload, "code");
  // Closing the ad brings the buttons back without an error line.
  if (code != "rewarded_ad_closed") out.error = ad_error_text(code);
  return out;
}

// Keeps no clock: the caller decides when the wait is over. The roll stays, so either claim can be
// tried again.
SandClaim::Outcome SandClaim::give_up_pending_ad() {
  Outcome out;
  if (!_ad_pending || _finished) return out;
  out.handled = true;
  _ad_pending = false;
  out.error = "广告长时间未响应，请稍后再试。";
  return out;
}

namespace {
double unit(double x) { return std::clamp(x, 0.0, 1.0); }
double quad_in_out(double x) {
  x = unit(x);
  return x < 0.5 ? 2 * x * x : 1 - 2 * (1 - x) * (1 - x);
}
// Eases out past the target and back (the common "back" curve).
double back_out(double x) {
  constexpr double c1 = 1.70158, c3 = c1 + 1.0;
  x = unit(x) - 1.0;
  return 1.0 + c3 * x * x * x + c1 * x * x;
}
}  // namespace

double SandClaimMotion::die_angle(int die, double t) {
  const int i = die == 1 ? 1 : 0;
  const double rest = REST_ANGLE[i];
  if (t < 0) return rest;
  // Before its stagger has passed, the second die gets a negative progress, which is clamped to 0
  // and holds it at rest. The turn is a multiple of 2π, so the die ends looking as it did at rest.
  return rest + 4.0 * M_PI * quad_in_out((t - SPIN_STAGGER * i) / SPIN_SECONDS);
}

double SandClaimMotion::die_scale(double since_settle) {
  if (since_settle < 0) return 1.0;
  // The curve runs from 0 to 1 and briefly exceeds 1, so the scale falls from 1.24 to slightly
  // under 1 before settling there.
  return BOUNCE_SCALE + (1.0 - BOUNCE_SCALE) * back_out(since_settle / BOUNCE_SECONDS);
}

// With 0.15, 1.6 and 0.4, t = 1.95 lies 0.2 into the fade out and gives 0.5. A zero-length in or
// out is never divided by, since the earlier checks skip that phase.
double SandClaimMotion::fade(double t, double in, double hold, double out) {
  if (t < 0 || t >= in + hold + out) return 0.0;
  if (t < in) return unit(t / in);
  if (t < in + hold) return 1.0;
  return 1.0 - unit((t - in - hold) / out);
}

double SandClaimMotion::double_alpha(double since_finish) {
  return since_finish < 0 ? 0.0 : unit(since_finish / DOUBLE_FADE_IN);
}

SandClaimMotion::Tint SandClaimMotion::sand_flash(double since_finish) {
  if (since_finish < 0) return {};
  const double m = unit(since_finish / FLASH_SECONDS);
  // Each channel moves linearly to 1; halfway, at 0.35 s, the tint is 1.225, 1.15, 0.925.
  return {1.45 + (1.0 - 1.45) * m, 1.3 + (1.0 - 1.3) * m, 0.85 + (1.0 - 0.85) * m};
}

}  // namespace xianlu
