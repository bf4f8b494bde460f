/*
 * One object stands behind three view interfaces, so code that knows only those interfaces reaches
 * the lists, the profile and the user's files of a single Services. That Services owns it, hands
 * the same pointer out once per interface, and in its destructor withdraws it from the run state
 * and the current views before the stores go.
 */
#pragma once
// The services' side of the narrow views of hooks/service_views.h: each call
// goes to the content loader, the save facade or the data folder of one
// Services.

#include "hooks/service_views.h"

namespace xianlu {

class Services;

class ServiceViewsImpl final : public ContentListView, public ProfileAccessView, public UserFilesView {
 public:
  // Only binds the reference, so Services can pass `*this` while still under construction.
  explicit ServiceViewsImpl(Services& services) : _services(services) {}

  Json get_by_rarity(std::string_view type, std::string_view rarity) override;
  Json get_random_by_rarity(std::string_view type, std::string_view rarity) override;
  Json get_random(std::string_view type) override;
  Json get_random_name() override;
  Json get_random_name_by_gender(std::string_view gender) override;
  std::string get_random_name_string_by_gender(std::string_view gender) override;
  std::string get_random_skill_string() override;

  std::shared_ptr<const Json> get_user_profile_view() override;
  Json get_user_profile() override;
  bool save_user_profile(const Json& profile) override;
  bool add_meta_counter(std::string_view name, std::int64_t amount) override;
  bool set_yize_stacks(std::string_view target, std::optional<std::int64_t> stacks) override;
  bool mark_first_whisper_shown(std::string_view id) override;
  bool is_first_whisper_shown(std::string_view id) override;
  bool take_recent_run_ids(const std::shared_ptr<const Json>& profile, TextIdSet& ids, std::size_t& newest) override;
  Json get_lifetime_stats() override;
  Json get_archived_endings() override;

  std::filesystem::path data_dir() const override;
  bool atomic_write_text(const std::filesystem::path& path, std::string_view text) override;
  void recover_orphaned_tmp(const std::filesystem::path& target) override;

 private:
  // Not owned, and it must outlive this object; as a reference it cannot be pointed at another
  // Services later.
  Services& _services;
};

}  // namespace xianlu
