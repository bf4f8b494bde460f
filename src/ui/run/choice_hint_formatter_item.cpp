/*
 * Bridges QML's variant maps and the JSON records the rules work on: arguments are converted on
 * the way in, results on the way out. Nothing is kept between calls, so the same arguments are
 * converted or the same file read anew each time.
 */
#include "choice_hint_formatter_item.h"

#include "core/content.h"
#include "kit/json_variant.h"
#include "event/choice_hint_formatter.h"

namespace xianlu {

namespace {
Json record(const QVariantMap& map) { return to_json(QVariant(map)); }
}  // namespace

QVariantMap ChoiceHintFormatterItem::format_choice_parts(const QVariantMap& option, const QVariantMap& character,
                                                         const QVariantMap& card) {
  const auto parts = ChoiceHintFormatter::format_choice_parts(record(option), record(character), record(card));
  // The keys are what QML reads the parts by; the level is cast to a plain int so that a variant
  // can carry it.
  return {{QStringLiteral("text"), QString::fromStdString(parts.text)},
          {QStringLiteral("hint"), QString::fromStdString(parts.hint)},
          {QStringLiteral("danger_level"), static_cast<int>(parts.danger_level)}};
}

int ChoiceHintFormatterItem::choice_danger_level(const QVariantMap& option, const QVariantMap& character,
                                                 const QVariantMap& card) {
  return static_cast<int>(ChoiceHintFormatter::choice_danger_level(record(option), record(character), record(card)));
}

QVariant RunContent::read_json(const QString& content_path) {
  const JsonRead read = ContentDir::read_json(content_path.toStdString());
  // A failed read gives an invalid QVariant, not an empty map or list.
  return read.ok() ? to_variant(read.value) : QVariant();
}

QVariantMap RunContent::event_by_id(const QString& content_path, const QString& id) {
  const JsonRead read = ContentDir::read_json(content_path.toStdString());
  const std::string wanted = id.toStdString();
  // Scans in file order and stops at the first match, so a later event with the same id is never
  // returned.
  for (const Json& e : json::array_ref(read.value, "events"))
    if (json::get_string(e, "id") == wanted) return to_variant(e).toMap();
  return {};
}

}  // namespace xianlu
