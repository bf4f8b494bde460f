/*
 * Answers the narrow views by plain forwarding: list draws go to the content loader, profile calls
 * to the save manager's profile store, archived endings to its archive store, and file work to the
 * save manager itself. The target is looked up through Services on every call and nothing is kept
 * here. Calls therefore work only once Services has built its content loader and save manager,
 * which it does before it creates this object and hands it out.
 */
#include "services/service_views_impl.h"

#include "services/content_loader.h"
#include "services/services.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"

namespace xianlu {

Json ServiceViewsImpl::get_by_rarity(std::string_view type, std::string_view rarity) {
  return _services.content_loader().get_by_rarity(type, rarity);
}
Json ServiceViewsImpl::get_random_by_rarity(std::string_view type, std::string_view rarity) {
  return _services.content_loader().get_random_by_rarity(type, rarity);
}
Json ServiceViewsImpl::get_random(std::string_view type) { return _services.content_loader().get_random(type); }
Json ServiceViewsImpl::get_random_name() { return _services.content_loader().get_random_name(); }
Json ServiceViewsImpl::get_random_name_by_gender(std::string_view gender) {
  return _services.content_loader().get_random_name_by_gender(gender);
}
std::string ServiceViewsImpl::get_random_name_string_by_gender(std::string_view gender) {
  return _services.content_loader().get_random_name_string_by_gender(gender);
}
std::string ServiceViewsImpl::get_random_skill_string() { return _services.content_loader().get_random_skill_string(); }

std::shared_ptr<const Json> ServiceViewsImpl::get_user_profile_view() {
  return _services.save_manager().profile_store().get_user_profile_view();
}
Json ServiceViewsImpl::get_user_profile() { return _services.save_manager().profile_store().get_user_profile(); }
bool ServiceViewsImpl::save_user_profile(const Json& profile) {
  return _services.save_manager().profile_store().save_user_profile(profile);
}
// The amount goes on as given; its sign and range are left to the profile store.
bool ServiceViewsImpl::add_meta_counter(std::string_view name, std::int64_t amount) {
  return _services.save_manager().profile_store().add_meta_counter(name, amount);
}
// An empty optional is passed on as it is, so no count and a count of 0 stay distinct up to the
// store.
bool ServiceViewsImpl::set_yize_stacks(std::string_view target, std::optional<std::int64_t> stacks) {
  return _services.save_manager().profile_store().set_yize_stacks(target, stacks);
}
bool ServiceViewsImpl::mark_first_whisper_shown(std::string_view id) {
  return _services.save_manager().profile_store().mark_first_whisper_shown(id);
}
bool ServiceViewsImpl::is_first_whisper_shown(std::string_view id) {
  return _services.save_manager().profile_store().is_first_whisper_shown(id);
}
// Both `ids` and `newest` are the caller's own variables, passed on by reference, so what the
// store writes there lands directly with the caller.
bool ServiceViewsImpl::take_recent_run_ids(const std::shared_ptr<const Json>& profile, TextIdSet& ids,
                                           std::size_t& newest) {
  return _services.save_manager().profile_store().take_recent_run_ids(profile, ids, newest);
}
Json ServiceViewsImpl::get_lifetime_stats() { return _services.save_manager().profile_store().get_lifetime_stats(); }
// Read from the archive store, not the profile; Services counts finished lives by the size of this
// same list.
Json ServiceViewsImpl::get_archived_endings() {
  return _services.save_manager().archive_store().get_archived_endings();
}

// The folder as configured. Services creates it only when it is not `in_memory`, so a path
// returned here does not prove that the folder exists.
std::filesystem::path ServiceViewsImpl::data_dir() const { return _services.data_dir(); }
bool ServiceViewsImpl::atomic_write_text(const std::filesystem::path& path, std::string_view text) {
  return _services.save_manager().atomic_write_text(path, text);
}
void ServiceViewsImpl::recover_orphaned_tmp(const std::filesystem::path& target) {
  _services.save_manager()._recover_orphaned_tmp(target);
}

}  // namespace xianlu
