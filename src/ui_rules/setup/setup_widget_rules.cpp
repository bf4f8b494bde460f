/*
 * Turns item definitions and the owner's answers into plain look values for the setup widgets:
 * cells, info bars and the action on their button. Origins, talents and possessions follow one
 * path: the definition is read, the owner is asked whether the item is unlocked, and either the
 * locked look or the full one is filled in. In an unlocked bar the button normally comes from
 * meta_action; in a locked one it comes from early_unlock_action. Nothing is stored here and the
 * owner is only read, so looks must be built again after a selection, a purchase or an unlock.
 */
#include "ui_rules/setup/setup_widget_rules.h"

#include "core/format.h"
#include "core/json.h"
#include "core/text.h"
#include "data/origin_definitions.h"
#include "data/possession_definitions.h"
#include "data/rarity_table.h"
#include "data/talent_definitions.h"
#include "progression/meta_progression_definitions.h"

namespace xianlu::SetupWidgetRules {

using MPD = MetaProgressionDefinitions;

namespace {
// Only the first visible tag is considered. If it is missing or blank the definition's name is
// used, and after that the name passed in, so an unknown talent still shows some text.
std::string visible_tag_or_name(const std::string& talent_name) {
  const auto tags = TalentDefinitions::get_visible_tags(talent_name);
  if (!tags.empty() && !text::trim(tags.front()).empty()) return tags.front();
  const std::string name = json::get_string(TalentDefinitions::get_definition(talent_name), "name");
  return name.empty() ? talent_name : name;
}

// The shared part of every item cell: locked line, or the sand badge.
void fill_lock_state(CellLook& cell, const SetupWidgetOwner& owner, const std::string& category,
                     const std::string& id, const std::string& rarity) {
  // Returns before the rarity colour and the price are set, so a locked cell shows its threshold
  // line in their place.
  if (!owner._is_meta_content_unlocked(category, id)) {
    cell.locked = true;
    cell.name_color = COLOR_NAME_LOCKED;
    cell.state_text = locked_state_line(MPD::get_content_threshold(category, id));
    return;
  }
  cell.name_color = rarity_color(rarity);
  // Set for every unlocked item, even when the cost is 0.
  cell.show_sand = true;
  cell.cost = owner._meta_content_enable_cost(category, id);
}

std::string joined(const Json& list, const char* sep) { return text::join(json::string_list(list), sep); }

// The label rows of a locked item's bar.
void fill_locked_bar(InfoBarLook& bar, const std::string& category, const std::string& id) {
  // Sets only the lock-related fields; the name and body that the caller filled in before stay
  // visible on a locked item.
  bar.name_color = COLOR_NAME_LOCKED;
  bar.meta = "未解锁";
  bar.meta_text = unlock_hint(MPD::get_content_threshold(category, id));
  bar.action = early_unlock_action(category, id);
}
}  // namespace

// A threshold at or above NO_THRESHOLD means that no progress figure can be promised, so none is
// shown. A threshold of 12 gives 道痕12解锁.
std::string locked_state_line(std::int64_t threshold) {
  return threshold >= NO_THRESHOLD ? "未解锁" : tfmt("道痕%d解锁", threshold);
}

// The longer wording for the info bar, with the same cut at NO_THRESHOLD as the cell line.
std::string unlock_hint(std::int64_t threshold) {
  return threshold >= NO_THRESHOLD ? "暂未解锁" : tfmt("道痕进度达到 %d 解锁", threshold);
}

// Writes a fixed ff followed by six hex digits. The zero padding matters: 0x00ff00 has to become
// #ff00ff00, and without it the leading zeros would vanish and shorten the string. A rarity with
// no entry in the table gets the body colour.
std::string rarity_color(const std::string& rarity) {
  const std::string norm = RarityTable::normalize_rarity(rarity);
  for (const auto& [id, rgb] : RarityTable::RARITY_COLORS)
    if (id == norm) return tfmt("#ff%06x", rgb);
  return COLOR_BODY;
}

// An origin that is not selectable is shown as in production without asking the owner, so its
// unlock state plays no part. The content key stays the name passed in, while the lock check uses
// the id looked up from it.
CellLook origin_cell(const SetupWidgetOwner& owner, const std::string& origin_name, bool selectable) {
  const Json def = OriginDefinitions::get_definition(origin_name);
  CellLook cell;
  cell.name = json::get_string(def, "name", origin_name);
  cell.content_key = origin_name;
  cell.icon_path = text::trim(json::get_string(def, "icon_path"));
  cell.selectable = selectable;
  if (!selectable) {
    cell.locked = true;
    cell.name_color = COLOR_NAME_LOCKED;
    cell.state_text = "制作中";
    return cell;
  }
  fill_lock_state(cell, owner, MPD::CATEGORY_ORIGIN, OriginDefinitions::get_origin_id(origin_name),
                  json::get_string(def, "rarity"));
  return cell;
}

// Shows the visible tag as the name, whereas talent_info shows the definition's name, so the cell
// and the bar can differ for one talent.
CellLook talent_cell(const SetupWidgetOwner& owner, const std::string& talent_name) {
  const Json def = TalentDefinitions::get_definition(talent_name);
  CellLook cell;
  cell.name = visible_tag_or_name(talent_name);
  cell.content_key = talent_name;
  cell.icon_path = text::trim(json::get_string(def, "icon_path"));
  fill_lock_state(cell, owner, MPD::CATEGORY_TALENT, TalentDefinitions::get_talent_id(talent_name),
                  json::get_string(def, "rarity"));
  return cell;
}

// The content key keeps the id as given and the lock check uses the normalised one. A definition
// without a rarity is treated as white.
CellLook possession_cell(const SetupWidgetOwner& owner, const std::string& possession_id) {
  const Json def = PossessionDefinitions::get_definition(possession_id);
  CellLook cell;
  cell.name = json::get_string(def, "name", "无根灵草");
  cell.content_key = possession_id;
  cell.icon_path = text::trim(json::get_string(def, "icon_path"));
  fill_lock_state(cell, owner, MPD::CATEGORY_POSSESSION, PossessionDefinitions::normalize_id(possession_id),
                  json::get_string(def, "rarity", "white"));
  return cell;
}

// The content key is a marker rather than an item id, so code that handles cells has to test for
// it before looking up a definition. The owner is not asked because a random pick ignores unlocks.
CellLook random_cell(const std::string& label) {
  CellLook cell;
  cell.name = label;
  cell.name_color = COLOR_META_GOLD;
  cell.state_text = "无视解锁";
  cell.content_key = "__random__";
  cell.random_icon = true;
  return cell;
}

// Checks run from the strongest block down: not selectable, then locked, then the full bar. Name
// and flavour text are set first, so all three outcomes show them. Stats and marks are filled in
// only for an unlocked origin.
InfoBarLook origin_info(const SetupWidgetOwner& owner, const std::string& origin_name, bool selectable) {
  const Json def = OriginDefinitions::get_definition(origin_name);
  const std::string id = OriginDefinitions::get_origin_id(origin_name);
  InfoBarLook bar;
  bar.name = json::get_string(def, "name", origin_name);
  bar.name_size = ORIGIN_NAME_FONT_SIZE;
  bar.body = OriginDefinitions::get_setup_flavor(origin_name);
  if (!selectable) {
    bar.name_color = COLOR_NAME_LOCKED;
    bar.meta = "制作中";
    bar.meta_text = "尚未制作完成，后续版本开放";
    return bar;
  }
  if (!owner._is_meta_content_unlocked(MPD::CATEGORY_ORIGIN, id)) {
    fill_locked_bar(bar, MPD::CATEGORY_ORIGIN, id);
    return bar;
  }
  bar.name_color = rarity_color(json::get_string(def, "rarity"));
  bar.meta_text = joined(json::array_ref(def, "positioning_tags"), " · ");
  bar.detail = OriginDefinitions::format_stat_modifiers(json::get_object(def, "initial_stat_modifiers"));
  const auto [lit, total] = owner._origin_marks_counts(id);
  bar.marks_visible = true;
  // The lit count is used twice, since each lit mark is shown as one percent: 3 of 8 reads 3/8 ·
  // 破境+3%.
  bar.marks_label = tfmt("%d/%d · 破境+%d%%", lit, total, lit);
  bar.action = meta_action(owner, MPD::CATEGORY_ORIGIN, id);
  return bar;
}

// A locked talent still shows its name and short description; rank, type, tendencies and stats are
// added only once it is unlocked.
InfoBarLook talent_info(const SetupWidgetOwner& owner, const std::string& talent_name) {
  const Json def = TalentDefinitions::get_definition(talent_name);
  const std::string id = TalentDefinitions::get_talent_id(talent_name);
  InfoBarLook bar;
  bar.name = json::get_string(def, "name", talent_name);
  bar.body = json::get_string(def, "short_description");
  if (!owner._is_meta_content_unlocked(MPD::CATEGORY_TALENT, id)) {
    fill_locked_bar(bar, MPD::CATEGORY_TALENT, id);
    return bar;
  }
  bar.name_color = rarity_color(json::get_string(def, "rarity"));
  bar.meta = tfmt("%s · %s · %s", TalentDefinitions::get_rank_label(json::get_string(def, "rank")),
                  TalentDefinitions::get_type_label(json::get_string(def, "type")),
                  owner._is_meta_content_owned(MPD::CATEGORY_TALENT, id) ? "已拥有" : "已解锁");
  bar.meta_text = text::join(TalentDefinitions::get_route_tendencies(id), " · ");
  bar.detail = OriginDefinitions::format_stat_modifiers(json::get_object(def, "initial_stat_modifiers"));
  bar.action = meta_action(owner, MPD::CATEGORY_TALENT, id);
  return bar;
}

// The summary is visible while the item is locked, the effect and limit texts only afterwards.
// Queries to the owner use the normalised id.
InfoBarLook possession_info(const SetupWidgetOwner& owner, const std::string& possession_id) {
  const Json def = PossessionDefinitions::get_definition(possession_id);
  const std::string id = PossessionDefinitions::normalize_id(possession_id);
  InfoBarLook bar;
  bar.name = json::get_string(def, "name", "无根灵草");
  bar.body = json::get_string(def, "summary");
  if (!owner._is_meta_content_unlocked(MPD::CATEGORY_POSSESSION, id)) {
    fill_locked_bar(bar, MPD::CATEGORY_POSSESSION, id);
    return bar;
  }
  const std::string rarity = json::get_string(def, "rarity", "white");
  // Starts as the raw rarity, so one without a display name is shown as it is.
  std::string rarity_name = rarity;
  for (const auto& [rid, label] : RarityTable::RARITY_DISPLAY_NAMES)
    if (rid == rarity) rarity_name = std::string(label);
  bar.name_color = rarity_color(rarity);
  bar.meta = tfmt("%s · %s", rarity_name,
                  owner._is_meta_content_owned(MPD::CATEGORY_POSSESSION, id) ? "已拥有" : "已解锁");
  bar.detail = json::get_string(def, "effect_text");
  bar.limit = json::get_string(def, "limit_text");
  // Asked before ownership: a free possession in the other slot is refused too.
  if (owner._possession_selected_in_other_slot(id, owner._selected_possession_slot_value())) {
    bar.action.mode = ActionMode::in_other_slot;
    bar.action.caption = "已在另一槽";
    bar.action.enabled = false;
  } else {
    bar.action = meta_action(owner, MPD::CATEGORY_POSSESSION, id);
  }
  return bar;
}

// Takes no owner because a random pick depends on neither unlocks nor sand: the button is enabled
// in every case and carries no price.
InfoBarLook random_info(const std::string& title, const std::string& blurb) {
  InfoBarLook bar;
  bar.name = title;
  bar.name_color = COLOR_META_GOLD;
  bar.meta = "无视解锁";
  bar.meta_text = blurb;
  bar.action.mode = ActionMode::random;
  bar.action.caption = "选择";
  bar.action.enabled = true;
  bar.action.tooltip = "踏入仙途时掷定，进游戏后才知道";
  return bar;
}

// Chooses the button of an unlocked item, and the order of the tests is the rule. Ownership comes
// first, so a free item stays selectable even when it is already chosen. The active check comes
// before the price, so a paid item already in the setup is not offered for payment again. An item
// costing 30 that is neither owned nor chosen gets the pay button with 30 on it; a cost of 0 or
// less gives the free pick.
ActionLook meta_action(const SetupWidgetOwner& owner, const std::string& category, const std::string& id) {
  ActionLook a;
  const std::int64_t cost = owner._meta_content_enable_cost(category, id);
  if (owner._is_meta_content_owned(category, id)) {
    // These lists are positional: mode, caption, cost row, enable label, cost text, enabled,
    // tooltip, cost. Reordering the fields of ActionLook would silently mix up the strings or the
    // flags.
    a = {ActionMode::select, "选择", false, "启用", "", true, "解锁即可永久可用", 0};
  } else if (owner._is_content_active_selection(category, id)) {
    a = {ActionMode::already_enabled, "已启用", false, "启用", "", false, "本局已启用", 0};
  } else if (cost > 0) {
    a = {ActionMode::pay, "", true, "启用", std::to_string(cost), true, "开始修行时统一扣除轮回沙", cost};
  } else {
    a = {ActionMode::free_pick, "可随机", false, "启用", "", true, "免费可用，随机开局亦可抽中", 0};
  }
  return a;
}

// Offers to buy the unlock ahead of progress. It asks neither the balance nor the owner, so the
// button is enabled even when sand is short; early_unlock_dialog does the comparison.
ActionLook early_unlock_action(const std::string& category, const std::string& id) {
  ActionLook a;
  const std::int64_t cost = MPD::get_content_early_unlock_cost(category, id);
  // Without a positive price there is nothing to sell, and the untouched default action is
  // returned.
  if (cost <= 0) return a;
  a.mode = ActionMode::early_unlock;
  a.cost_row = true;
  a.enable_label = "提前解锁";
  a.cost_text = std::to_string(cost);
  a.enabled = true;
  a.cost = cost;
  // Names both prices, because buying the unlock does not cover enabling the item at each start.
  a.tooltip = tfmt("花 %d 轮回沙立即解锁；每次开局启用仍需 %d 轮回沙", cost, MPD::get_content_enable_cost(category, id));
  return a;
}

}  // namespace xianlu::SetupWidgetRules
