/*
 * Gives QML tests a singleton that seeds the random generators and reads or nudges the services
 * behind the running app. Apart from seeding, the methods look the services up afresh through
 * AppContext and keep nothing, so they follow whichever context is current. Registering touches no
 * service and can come before the context exists, while a call from a test needs one.
 */
#include "run_probe.h"

#include <QQmlEngine>

#include "core/random.h"
#include "core/text_variant.h"
#include "kit/json_variant.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "state/game_state.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"

namespace xianlu::test {

namespace {
Services& services() { return AppContext::instance()->services(); }
}  // namespace

// Two generators are reseeded from the same value, so wording repeats along with events. A
// negative value wraps: -1 becomes the largest 64-bit seed.
void RunProbe::seed(int value) {
  seed_global_rng(static_cast<std::uint64_t>(value));
  TextVariantRng::reseed(static_cast<std::uint64_t>(value));
}

int RunProbe::archive_count() {
  const Json a = services().save_manager().archive_store().get_archived_endings();
  return a.is_array() ? static_cast<int>(a.size()) : 0;
}

QString RunProbe::first_archive_id() {
  const Json a = services().save_manager().archive_store().get_archived_endings();
  // The emptiness check guards a[0]; without an archived life the id is an empty string.
  if (!a.is_array() || a.empty()) return {};
  return QString::fromStdString(json::get_string(a[0], "id"));
}

QVariant RunProbe::take_staged_entry() { return to_variant(services().save_manager().consume_staged_ending_entry()); }
bool RunProbe::has_run_save() { return services().save_manager().has_save(); }
bool RunProbe::game_active() { return services().game_state().is_game_active(); }
int RunProbe::history_count() {
  const Json h = services().game_state().get_history_snapshot();
  return h.is_array() ? static_cast<int>(h.size()) : 0;
}

void RunProbe::add_tag(const QString& tag) { services().game_state().add_tag(tag.toStdString()); }

void RunProbe::drop_run_save() { services().save_manager().run_store().delete_save(); }

void register_run_probe() {
  // The callback makes one probe per QML engine, and the engine owns it.
  qmlRegisterSingletonType<RunProbe>("XianluTest", 1, 0, "RunProbe",
                                     [](QQmlEngine*, QJSEngine*) -> QObject* { return new RunProbe; });
}

}  // namespace xianlu::test
