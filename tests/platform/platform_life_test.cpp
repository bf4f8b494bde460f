// End to end on a fresh data folder: the desktop program's services wait for
// consent, sign the mock account in once it is given, hand a seeded life's
// choices to analytics until consent is revoked, and print the report.

#include <gtest/gtest.h>

#include <string>

#include "character/character_generator.h"
#include "core/random.h"
#include "flow/game_flow_controller.h"
#include "platform/diagnostics_builder.h"
#include "platform/platform_fakes.h"
#include "platform/taptap_service.h"
#include "services/services.h"
#include "state/game_state.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"

namespace xianlu {
namespace {

// Whether the flow settles a card without an answer (as the terminal game reads it).
bool card_settles_by_itself(const Json& card) {
  // These kinds settle without an answer even when the card carries choices, so the kind is
  // checked first.
  const std::string kind = json::get_string(card, "_v19_kind");
  if (kind == "opening" || kind == "assist_ceremony" || kind == "breakthrough_roll") return true;
  // Missing, malformed and empty choices all count as settling. The caller relies on this: it
  // draws an index below the size of the list, which must then be at least 1.
  const Json* choices = json::find(card, "choices");
  return json::get_bool(card, "silent") || !choices || !choices->is_array() || choices->empty();
}

TEST(PlatformLife, ConsentGatesSignInAndTheAnalyticsOfASeededLife) {
  test::TempDir data;
  test::ManualClock clock;
  // The services keep using the folder and the clock by pointer or path, so both are declared
  // earlier and outlive them.
  Services services(ServicesConfig{data.path(), test::repo_root(), false, nullptr, &clock});
  TapTapService& tap = services.taptap_service();
  ASSERT_EQ(tap.get_auth_state(), "PRIVACY_REQUIRED");
  EXPECT_FALSE(std::filesystem::exists(data / TapTapService::PRIVACY_CONSENT_PATH));
  // The recorders are attached after construction, so the first PRIVACY_REQUIRED is not among
  // their entries and the list starts empty.
  test::AuthRecorder auth(tap);
  test::EventRecorder events(tap);

  // Waiting past the launch timer changes nothing without consent.
  clock.now += 30;
  services.process_frame();
  EXPECT_EQ(tap.get_auth_state(), "PRIVACY_REQUIRED");
  EXPECT_TRUE(auth.states.empty());

  const Json granted = tap.set_privacy_consent_granted(true);
  EXPECT_EQ(granted["code"], "desktop_mock_ready");
  EXPECT_EQ(auth.states, (std::vector<std::string>{"INITIALIZING", "READY"}));
  EXPECT_EQ(tap.get_account(), TapTapService::MOCK_ACCOUNT());
  EXPECT_EQ(events.count("privacy_agreed"), 1);
  EXPECT_EQ(events.count("taptap_auth_ready"), 1);
  EXPECT_TRUE(std::filesystem::exists(data / TapTapService::PRIVACY_CONSENT_PATH));

  // Seeded before the character is generated. The picks come from chooser instead, so making them
  // draws nothing from the global generator.
  seed_global_rng(20261231);
  GameState& state = services.game_state();
  GameFlowController flow(state);
  flow.initialize_lazy();
  state.start_new_game(CharacterGenerator().generate());
  flow.begin_run_only();
  Rng chooser(77);
  std::size_t choices_at_revoke = 0;
  // -1 means consent has not been revoked yet. It lets the revocation run once and shows
  // afterwards whether it ran at all.
  int tracked_at_revoke = -1;
  // The bound keeps a life that never ends from hanging the test.
  for (int turn = 0; turn < 5000; ++turn) {
    clock.now += 0.5;
    services.process_frame();
    const Json next = flow.advance_event_result();
    if (json::get_string(next, "status") != "event_ready") break;
    const Json& card = next.at("event");
    const std::string kind = json::get_string(card, "_v19_kind");
    if (json::get_bool(card, "silent") && kind != "ending_epilogue" && kind != "tribulation_roll")
      flow.roll_silent_year();
    std::int64_t choice = 0;
    if (!card_settles_by_itself(card)) choice = chooser.below(static_cast<std::uint32_t>(card.at("choices").size()));
    Json selected = flow.select_choice(choice);
    // An empty result is treated as a choice that was not taken, and the first choice is tried
    // instead.
    if (selected.empty() && choice != 0) flow.select_choice(0);
    // Compares with >= and stores the real size, so the check still holds if a turn logs more than
    // one choice and skips past twelve.
    if (tracked_at_revoke < 0 && state.get_run_choice_log().size() >= 12) {
      // Every choice so far reached analytics; from here on none may.
      choices_at_revoke = state.get_run_choice_log().size();
      tracked_at_revoke = events.count("choice_made");
      EXPECT_EQ(tracked_at_revoke, static_cast<int>(choices_at_revoke));
      EXPECT_EQ(tap.set_privacy_consent_granted(false)["code"], "privacy_consent_revoked");
      EXPECT_EQ(tap.get_auth_state(), "PRIVACY_REQUIRED");
    }
  }
  // A life still running when the loop stops is ended here, because the ending type and the
  // archive below need a finished run.
  if (state.is_game_active()) state.force_run_cap_ending();
  flow.mark_game_ended();
  ASSERT_GE(tracked_at_revoke, 0) << "the life reached twelve choices";
  // Guards the next check: with no further choices, an unchanged analytics count would prove
  // nothing.
  EXPECT_GT(state.get_run_choice_log().size(), choices_at_revoke) << "the life went on after the revocation";
  EXPECT_EQ(events.count("choice_made"), tracked_at_revoke) << "nothing is tracked without consent";
  EXPECT_FALSE(json::get_string(state.get_last_ending(), "type").empty());

  // Must come before the report is built, which is expected to count this run as archived.
  ASSERT_TRUE(services.save_manager().archive_completed_run(state.get_character(), state.get_last_ending(),
                                                            state.get_run_event_count(), flow.get_played_event_ids()));
  const std::string report = DiagnosticsBuilder::build_diagnostics_text();
  EXPECT_TRUE(report.starts_with("—— Qorvath · 问题诊断 ——\n"));
  ASSERT_EQ(services.save_manager().archive_store().get_archived_endings().size(), 1u);
  EXPECT_NE(report.find("归档 1 局"), std::string::npos);
  EXPECT_NE(report.find("TapTap：未登录"), std::string::npos) << "revoking let the account go";
  EXPECT_NE(report.find("—— 排行榜 ——"), std::string::npos);
  // The report gives the present account state and also the log history, so the signed-out line
  // and the earlier READY appear together.
  EXPECT_NE(report.find("TapTapDiag auth state=READY"), std::string::npos) << "the log tail holds the sign-in";
  std::printf("%s\n", report.c_str());
}

}  // namespace
}  // namespace xianlu
