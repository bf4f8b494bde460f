#pragma once
// What the floors below the composition root take from the long-lived
// services: the generated content lists, the profile as a life and the
// ending screens read and write it, and the per-user folder's files. The
// services implement them; GameState is handed its own by its owner, and the
// free functions below ask the ones registered by the services running now
// (null when none are alive, as when a module is tested on its own).

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/json.h"
#include "core/text_id_set.h"

namespace xianlu {

class ContentListView {
 public:
  virtual ~ContentListView() = default;
  // The items of that rarity in file order; one of them at random.
  virtual Json get_by_rarity(std::string_view type, std::string_view rarity) = 0;
  virtual Json get_random_by_rarity(std::string_view type, std::string_view rarity) = 0;
  // One item of the type at random ({} when there is none).
  virtual Json get_random(std::string_view type) = 0;
  // A random name record, of any gender or of the one given.
  virtual Json get_random_name() = 0;
  virtual Json get_random_name_by_gender(std::string_view gender) = 0;
  virtual std::string get_random_name_string_by_gender(std::string_view gender) = 0;
  virtual std::string get_random_skill_string() = 0;
};

class ProfileAccessView {
 public:
  virtual ~ProfileAccessView() = default;
  // The stored profile read-only, and a copy to change and save.
  virtual std::shared_ptr<const Json> get_user_profile_view() = 0;
  virtual Json get_user_profile() = 0;
  virtual bool save_user_profile(const Json& profile) = 0;
  virtual bool add_meta_counter(std::string_view name, std::int64_t amount) = 0;
  virtual bool set_yize_stacks(std::string_view target, std::optional<std::int64_t> stacks) = 0;
  virtual bool mark_first_whisper_shown(std::string_view id) = 0;
  virtual bool is_first_whisper_shown(std::string_view id) = 0;
  // The set of a view's recent-run ids already made, its first `newest` the
  // latest life's (ProfileStore::take_recent_run_ids); false: read the list.
  virtual bool take_recent_run_ids(const std::shared_ptr<const Json>& profile, TextIdSet& ids, std::size_t& newest) {
    (void)profile, (void)ids, (void)newest;
    return false;
  }
  virtual Json get_lifetime_stats() = 0;
  // The finished lives, newest first.
  virtual Json get_archived_endings() = 0;
};

class UserFilesView {
 public:
  virtual ~UserFilesView() = default;
  virtual std::filesystem::path data_dir() const = 0;
  // The progress files' writer and the recovery of a write cut short.
  virtual bool atomic_write_text(const std::filesystem::path& path, std::string_view text) = 0;
  virtual void recover_orphaned_tmp(const std::filesystem::path& target) = 0;
};

// The views of the services running now.
ContentListView* current_content_lists();
ProfileAccessView* current_profile_access();
UserFilesView* current_user_files();
// Services register theirs as they become the running ones.
void set_current_service_views(ContentListView* content, ProfileAccessView* profile, UserFilesView* files);

// The profile keys of the breakthrough stacks that later lives inherit.
namespace yize_keys {
inline constexpr std::array<std::string_view, 5> TARGETS = {"qi", "foundation", "golden_core", "nascent_soul",
                                                            "spirit_transformation"};
inline constexpr const char* GIFT_DONE = "yize_gift_done";
inline constexpr const char* SEEN_FINGERPRINT = "yize_seen_fingerprint";
inline constexpr const char* CONSUME_ENABLED = "yize_consume_enabled";
}  // namespace yize_keys

}  // namespace xianlu
