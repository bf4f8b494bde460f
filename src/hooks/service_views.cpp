/*
 * Keeps three process-wide view pointers that one setter replaces together; nothing here owns
 * them, so whoever registers a view must replace it before destroying it.
 */
#include "hooks/service_views.h"

namespace xianlu {

namespace {
ContentListView* g_content = nullptr;
ProfileAccessView* g_profile = nullptr;
UserFilesView* g_files = nullptr;
}  // namespace

ContentListView* current_content_lists() { return g_content; }
ProfileAccessView* current_profile_access() { return g_profile; }
UserFilesView* current_user_files() { return g_files; }

void set_current_service_views(ContentListView* content, ProfileAccessView* profile, UserFilesView* files) {
  g_content = content;
  g_profile = profile;
  g_files = files;
}

}  // namespace xianlu
