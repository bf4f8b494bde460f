/*
 * Opens the ending screen by staging the life in the save manager first and then switching scenes,
 * since the router call carries only the scene path.
 */
#include "ending/ending_staging.h"

#include "kit/json_variant.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "shell/screen_router.h"
#include "store/save_manager.h"

namespace xianlu {

bool EndingStaging::open_entry(const QVariantMap& entry, const QString& return_scene) {
  AppContext* ctx = AppContext::instance();
  if (!ctx) return false;
  SaveManager& save = ctx->services().save_manager();
  save.stage_ending_entry_for_view(to_json(entry));
  // With an empty path, this call sets no return scene.
  if (!return_scene.isEmpty()) save.set_staged_ending_return_scene(return_scene.toStdString());
  return ctx->router()->change_scene(QStringLiteral("scenes/ending_screen"));
}

}  // namespace xianlu
