#pragma once
// CharacterSetupSession: the state and rules of the character setup screen
// without Qt. It holds the candidate being set up, the possession slots and
// the paid picks waiting to be charged, the profile's unlocks and the name
// and gender lock, and runs the enter flow that charges, starts and saves a
// life. The screen (src/ui/setup/) shows what it holds and hands it the
// player's presses; what needs a clock or a window comes back through the
// hooks below.
//
// One object over several topics, one source file each:
//   character_setup_session.cpp   candidate, values, enter button, enter flow
//   character_setup_slots.cpp     possession slots, pending uses, feedback
//   character_setup_unlocks.cpp   profile unlocks, feature buttons, early unlock
//   character_setup_identity.cpp  the name editor and the identity lock
//   character_setup_dice.cpp      the dice, random marks, selector choices
//   character_setup_sand.cpp      sand by ads and the insufficient-sand dialog
//   character_setup_marks.cpp     the origin Dao-marks overlay
//   character_setup_yize.cpp      the inheritance layers panel

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/json.h"
#include "data/identity_lock.h"
#include "progression/meta_progression_definitions.h"
#include "ui_rules/setup/setup_widget_owner.h"

namespace xianlu {

class Services;

class CharacterSetupSession : public SetupWidgetOwner {
 public:
  static constexpr const char* ENTER_TEXT = "踏入仙途";
  static constexpr double SETUP_FEEDBACK_SECONDS = 1.2;
  static constexpr int NAME_MAX_CHARS = 8;
  static constexpr double DICE_ANIMATION_SECONDS = 0.45;

  // One row button per selection feature, in table order.
  struct FeatureRow {
    const char* feature_id;
    const char* row;      // layout node
    const char* tooltip;
  };
  static const std::vector<FeatureRow> FEATURE_ROWS;

  // What the screen is asked to do; unset hooks do nothing.
  struct Hooks {
    // A setup feedback message to show on the enter button for 1.2 s.
    std::function<void(const std::string&)> feedback;
    // The insufficient-sand dialog opened for this cost.
    std::function<void(std::int64_t)> insufficient_sand;
    // A short toast over the sand button.
    std::function<void(const std::string&)> toast;
    // The balance or the watch button's state changed.
    std::function<void()> sand_changed;
    // The insufficient-sand dialog opened, closed or changed its hint.
    std::function<void()> insufficient_changed;
    // The origin Dao-marks overlay for this origin.
    std::function<void(const std::string&)> show_origin_marks;
    // A selector's choice was taken: hide it and refresh ("origin", "talent", "possession").
    std::function<void(const std::string&)> selection_done;
    // Switch the window to this screen path.
    std::function<void(const std::string&)> change_scene;
    // The early-unlock confirmation: category, id, cost.
    std::function<void(const std::string&, const std::string&, std::int64_t)> early_unlock_confirm;
    // Starts the life from a start request; GameState's own when unset.
    std::function<Json(const Json&)> start_life;
  };

  explicit CharacterSetupSession(Services& services);
  ~CharacterSetupSession() override;

  Hooks hooks;

  // The screen's build order (without the window's own steps): profile
  // unlocks, the identity lock, the first candidate.
  void build();

  // --- candidate and values --------------------------------------------
  void _randomize_candidate();
  void _apply_origin_to_candidate(const std::string& origin);
  void _apply_talent_to_candidate(const std::string& talent);
  // The background the screen shows ("" until an origin with a picture of its own).
  void _update_origin_background_preview();
  const std::string& background_path() const { return _background_path; }
  const Json& candidate() const { return _candidate; }
  Json& candidate_ref() { return _candidate; }
  std::string get_candidate_origin_id() const;

  struct Values {
    std::string name, origin, talent, age, realm;
    bool female = false;
    std::string gender_tooltip;
    bool possession_row_visible = false, possession_second_row_visible = false;
    std::string possession[2];
    std::string possession_icon[2];  // icon path; "" hides the icon
  };
  // What the value rows show (`_refresh_values`).
  Values _refresh_values();
  // The two possession rows of `values`, after the slot upkeep.
  void _refresh_possession_detail(Values& values);

  struct EnterButton {
    std::string text;          // "" while the cost row shows
    bool cost_row_visible = false;
    std::string cost_text;
  };
  std::int64_t pending_total() const;
  // The enter button without feedback (`_refresh_enter_button`).
  EnterButton _refresh_enter_button() const;

  Json build_start_request_for_current_selection(const Json& seed) const;
  // The enter flow; true when the life started and the run screen was asked for.
  bool _on_enter_cultivation();
  bool enter_enabled() const { return _enter_enabled; }
  // The title's path; the caller marks the title's return entry first.
  std::string _on_return_title();
  // "world:<unix seconds>:<microseconds since start>:<name>".
  std::string world_seed_text() const;

  // --- possession slots and pending uses --------------------------------
  void _ensure_selected_possession_slot_count();
  void _apply_possession_to_candidate(const std::string& possession_id, int slot = 0);
  void _apply_possessions_to_candidate(const std::vector<std::string>& ids);
  bool _possession_selected_in_other_slot(const std::string& id, int slot) const override;
  void _set_pending_single_run_use(const std::string& category, const std::string& content_id, int slot = -1);
  void _clear_pending_single_run_use(const std::string& category, int slot = -1);
  std::string _pending_content_id(const std::string& category) const;
  void _reapply_pending_identity(const std::string& category);
  Json _pending_single_run_request_array() const;
  static bool is_full_random_loadout(const std::map<std::string, bool>& random_slots, std::int64_t slot_count);
  bool _is_full_random_loadout() const;
  void _show_setup_feedback(const std::string& text);
  static std::string _default_possession_for_slot(int slot);
  static std::string pending_key(const std::string& category, int slot);
  std::int64_t possession_slot_count() const;
  // The random marks (set by the dice and the random cells).
  void _set_random_slot(const std::string& category, int slot, bool on);
  bool _is_random_slot(const std::string& category, int slot = 0) const;

  const std::vector<std::string>& selected_possession_ids() const { return _selected_possession_ids; }
  const std::string& selected_possession_id() const { return _selected_possession_id; }
  const Json& pending_single_run_uses() const { return _pending_single_run_uses; }
  int _selected_possession_slot = 0;
  int _selected_possession_slot_value() const override { return _selected_possession_slot; }

  // --- profile unlocks ---------------------------------------------------
  void _apply_user_profile_unlocks();
  bool _is_meta_content_unlocked(const std::string& category, const std::string& id) const override;
  bool _is_meta_content_owned(const std::string& category, const std::string& id) const override;
  std::int64_t _meta_content_enable_cost(const std::string& category, const std::string& id) const override;
  bool _is_content_active_selection(const std::string& category, const std::string& id) const override;
  std::pair<int, int> _origin_marks_counts(const std::string& origin_id) const override;
  Json _generation_options() const;
  void _sync_identity_tags();
  static std::string _normalize_gender(const std::string& gender);

  struct InlineBlock {
    std::string dao_points, sand, tooltip;
  };
  InlineBlock _refresh_dao_mark_points_inline() const;
  // The next-step line of the inline tooltip.
  std::string next_step_line() const;

  struct FeatureButton {
    std::string feature_id, label, tooltip;
    bool visible = false;
  };
  std::vector<FeatureButton> _refresh_feature_enable_ui() const;
  // A row button: the feature's selector opens (the selectors are the
  // screen's); answers the slot the possession selector would edit, or -1.
  int _on_feature_enable_pressed(const std::string& feature_id);
  bool feature_unlocked(const std::string& feature_id) const;

  void _on_early_unlock_pressed(const std::string& category, const std::string& id, std::int64_t cost) override;
  struct EarlyUnlockDialog {
    std::string title, question, note;
    bool confirm_enabled = false;
  };
  EarlyUnlockDialog early_unlock_dialog(const std::string& category, const std::string& id,
                                        std::int64_t cost) const;
  // The purchase; answers the result record of the save facade.
  Json _confirm_early_unlock(const std::string& category, const std::string& id, std::int64_t cost);

  std::int64_t sand_balance() const;
  std::int64_t dao_progress() const { return _dao_progress; }
  const Json& meta_progression() const { return _meta_progression; }

  // --- dice, random marks and selector choices ---------------------------
  // The dice button at clock time `now`; false while the dice still spin.
  bool _on_reroll(double now);
  void _dice_roll_full_loadout();
  // False when ignored (no candidate, unknown category).
  bool _on_random_selected(const std::string& category, int slot = 0);
  void _randomize_all_slots();
  // Rolls every random slot over the whole catalogue, free of charge.
  void _resolve_random_selections();
  void _on_origin_selected(const std::string& origin_name, bool single_run) override;
  void _on_talent_selected(const std::string& talent_name, bool single_run) override;
  void _on_possession_selected(const std::string& possession_id, bool single_run) override;
  void _on_paid_content_pressed(const std::function<void()>& enable, std::int64_t cost) override;
  // A selector's entries after its random cell: origin and talent names by
  // rarity, possession ids by unlock threshold then rarity.
  static std::vector<std::string> selector_entries(const std::string& category, const std::string& origin_id = "");

  // --- sand by ads and the insufficient-sand dialog -----------------------
  struct FakeAdState {
    bool enabled = true;
    double opacity = 1.0;
    std::string tooltip;
    std::string reward;  // "" leaves the label as it is
  };
  struct InsufficientDialog {
    bool open = false;
    std::int64_t cost = 0;
    std::string hint, watch_label;
    bool watch_enabled = true;
  };
  // Whether a watch grants at once without an ad (the shipped build does).
  bool ad_no_play = MetaProgressionDefinitions::SAND_AD_NO_PLAY_MODE;
  void connect_sand_ad_signals();
  void disconnect_sand_ad_signals();
  FakeAdState _refresh_fake_ad_state();
  void _on_fake_ad_pressed();
  void _on_insufficient_ad_pressed();
  void _on_sand_ad_granted(const Json& payload);
  void _on_sand_ad_failed(const Json& payload);
  static std::string _rewarded_ad_error_message(const std::string& code);
  void _report_ad_error(const std::string& message);
  void _show_insufficient_sand_dialog(std::function<void()> follow_up, std::int64_t cost);
  void _update_insufficient_sand_hint(const std::string& message = "");
  void _finish_pending_insufficient_selection();
  void _close_insufficient_sand_dialog();
  const InsufficientDialog& insufficient_dialog() const { return _insufficient; }
  bool rewarded_ad_request_pending() const { return _rewarded_ad_request_pending; }

  // --- origin Dao-marks overlay ------------------------------------------
  struct OriginMarks {
    struct Card {
      Json node = Json::object();
      std::string axis, description;
      bool lit = false;
      Json source = Json::object();
    };
    std::string origin_id, title, progress;
    std::vector<Card> cards;
  };
  struct MarksLayout {
    double scroll_width = 0, scroll_height = 0;
  };
  void _show_origin_marks(const std::string& origin_id) override;
  OriginMarks _fill_origin_marks_list(const std::string& origin_id);
  static MarksLayout _apply_origin_marks_layout(double viewport_w, double viewport_h);
  void _on_origin_marks_source_pressed(const Json& entry);

  // --- inheritance layers panel ------------------------------------------
  struct Rgb {
    double r = 0, g = 0, b = 0;
  };
  struct YizeTier {
    Rgb color;
    const char* text;
  };
  // Indexed by the shown layer count, 0 to 6.
  static const std::vector<YizeTier> YIZE_TIER_VISUALS;
  struct YizeRow {
    std::string target, name, value_text, tier_text, link_text, link_cost;
    Rgb color;
    bool full = false, link_active = false;
  };
  struct YizePanel {
    bool enabled = true;
    std::string switch_text;
    std::vector<YizeRow> rows;
  };
  static YizeRow _build_yize_realm_row(const std::string& target, std::int64_t stacks, bool enabled);
  YizePanel _build_yize_panel();
  void _toggle_yize_seal();
  // One layer for 15 sand; false when refused or not allowed (sealed, full).
  bool _cycle_yize_rental(const std::string& target);

  // --- name editor and identity lock ---------------------------------------
  void _on_randomize_name();
  // The editor's opening state: the name (trimmed, cut to 8) and gender.
  std::string _show_name_editor();
  void _set_editor_gender(const std::string& gender);
  const std::string& editing_gender() const { return _editing_gender; }
  // False (editor stays open) for a blank name.
  bool _confirm_name_editor(const std::string& text);
  void _sync_identity_lock_values();
  // "name" or "gender".
  void _on_toggle_identity_lock(const std::string& which);
  std::string lock_name_label() const;
  std::string lock_gender_label() const;
  struct LockButtons {
    std::string name_label, gender_label;
    bool name_pressed = false, gender_pressed = false;
  };
  LockButtons _refresh_identity_lock_buttons() const;
  const IdentityLockState& identity_lock() const { return _identity_lock; }

 private:
  Services& _services;
  Json _candidate = Json::object();
  IdentityLockState _identity_lock;
  Json _meta_progression = Json::object();
  std::int64_t _dao_progress = 0;
  std::vector<std::string> _meta_latched_keys;
  std::vector<std::string> _selected_possession_ids{"none"};
  std::string _selected_possession_id = "none";
  Json _pending_single_run_uses = Json::object();  // key -> {category, content_id, slot}
  std::map<std::string, bool> _random_slots{
      {"origin", false}, {"talent", false}, {"possession_0", false}, {"possession_1", false}};
  bool _origin_selection_unlocked = false;
  bool _talent_selection_unlocked = false;
  bool _possession_selection_unlocked = false;
  bool _second_possession_slot_unlocked = false;
  std::string _editing_gender = "male";
  double _dice_ready_at = -1.0;
  bool _rewarded_ad_request_pending = false;
  InsufficientDialog _insufficient;
  std::function<void()> _insufficient_follow_up;
  std::uint64_t _sand_granted_id = 0, _sand_result_id = 0;
  void _notify_ad_state();
  void _track_random_result(const std::string& category, const std::string& item, int slot);
  std::string _background_path;
  bool _enter_enabled = true;
};

}  // namespace xianlu
