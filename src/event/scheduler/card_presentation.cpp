// The card builder, the years of a silent card, the combat scale and the
// preview chips, with the two small presenters that live beside the builder.

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <optional>

#include "core/format.h"
#include "core/text.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/realm_lookup.h"
#include "event/scheduler/text_pipeline.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

std::string_view mode_of(const Json& event) { return json::get_text(event, "mode", "silent"); }

// A text read in place; "" when it is missing or not a text.
const std::string& text_of(const Json* v) {
  static const std::string none;
  return v && v->is_string() ? v->get_ref<const std::string&>() : none;
}
// A text without a token resolves to itself; anything not a text resolves to "".
bool needs_resolving(const Json& v) {
  return !v.is_string() || v.get_ref<const std::string&>().find('{') != std::string::npos;
}

// Builds a stat chip's text: "寿元 +3", "战力 -12".
// Spelled out: a chip on nearly every silent card, where a format pass costs more than the text.
std::string stat_chip_text(const std::string& display, std::int64_t delta) {
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, delta);
  std::string out;
  out.reserve(display.size() + 2 + static_cast<std::size_t>(written.ptr - digits));
  out += display;
  out += delta > 0 ? " +" : " ";
  out.append(digits, written.ptr);
  return out;
}

// A new chip at the end of the list, with room for its keys: each key is new
// to it, so they are placed directly, without a null first.
Json::object_t& new_chip(Json& chips, std::size_t keys) {
  Json::object_t& chip = chips.emplace_back(Json::value_t::object).get_ref<Json::object_t&>();
  chip.reserve(keys);
  return chip;
}

// The chips of a silent card's effects. The combat scale is asked for only
// when a combat stat moves, and once: most cards never need it.
template <typename Scale>
Json preview_chips(const GameState& game, const Json& effects, Scale combat_scale) {
  Json chips(Json::value_t::array);
  if (!effects.is_array()) return chips;
  for (const Json& effect : effects) {
    if (!effect.is_object()) continue;
    const std::string_view type = json::get_text(effect, "type");
    if (type == "stat_delta") {
      const std::string_view stat = json::get_text(effect, "stat");
      std::int64_t delta = json::get_int(effect, "delta");
      if (delta == 0) continue;
      if (stat == "mortal_heart" && (game.has_tag("斩断尘缘") || game.has_tag(EventScheduler::RETIREE_TAG))) continue;
      if (stat == "combat_power")
        if (const double scale = combat_scale(); scale != 1.0)
          delta = round_half_away(static_cast<double>(delta) * scale);
      if (stat == "inner_demon") {
        if (game.is_demon_path_active()) continue;
        if (delta > 0 && game.has_tag("寒渊凝魄")) {
          delta = round_half_away(0.8 * static_cast<double>(delta));
          if (delta == 0) continue;
        }
      }
      // A loss never shows more than the stat holds.
      if (delta < 0) delta = std::max(delta, -game.get_stat(stat));
      if (delta == 0) continue;
      Json::object_t& chip = new_chip(chips, 4);
      chip.emplace("kind", "stat");
      chip.emplace("text", stat_chip_text(GameState::get_stat_display_name(stat), delta));
      chip.emplace("stat", std::string(stat));
      chip.emplace("delta", delta);
    } else if (type == "tag_add") {
      const std::string_view tag = json::get_text(effect, "tag");
      if (tag.empty()) continue;
      Json::object_t& chip = new_chip(chips, 3);
      chip.emplace("kind", "tag_added");
      chip.emplace("text", std::string(tag));
      chip.emplace("tag", std::string(tag));
    } else if (type == "tag_remove") {
      const std::string_view tag = json::get_text(effect, "tag");
      if (tag.empty() || !game.has_tag(tag)) continue;
      const std::string held(tag);
      Json::object_t& chip = new_chip(chips, 4);
      chip.emplace("kind", "tag_removed");
      chip.emplace("text", GameState::format_removed_tag_text(held));
      chip.emplace("tag", held);
      chip.emplace("rarity", game.get_tag_rarity(held));
    } else if (type == "possession_gain") {
      const std::string name = text::trim(json::get_string(effect, "name"));
      if (name.empty()) continue;
      // An item named like a tag just added is that tag's keepsake: one chip is enough.
      const bool echoes_tag = std::any_of(chips.begin(), chips.end(), [&](const Json& chip) {
        return json::get_text(chip, "kind") == "tag_added" && json::get_text(chip, "text") == name;
      });
      if (echoes_tag) continue;
      Json::object_t& chip = new_chip(chips, 3);
      chip.emplace("kind", "item");
      chip.emplace("text", tfmt("获：%s", name));
      chip.emplace("rarity", json::get_string(effect, "rarity", "white"));
    } else if (type == "possession_remove") {
      const std::string name = text::trim(json::get_string(effect, "name"));
      if (name.empty()) continue;
      Json::object_t& chip = new_chip(chips, 3);
      chip.emplace("kind", "item_lost");
      chip.emplace("text", tfmt("失:%s", name));
      chip.emplace("rarity", game.get_possession_rarity_by_name(name));
    }
  }
  return chips;
}

// The card's members in the order the builder sets them. A card copies the
// row of keys for its form and fills the values in by place: the keys are
// written once per process, not once per card.
enum CardMember : std::size_t { ID, EVENT_MODE, SILENT, DESCRIPTION, SHOW_CHIPS, KIND, STAGE };
// Room for every key the rows after the builder set, so the record never regrows.
constexpr std::size_t CARD_ROOM = 16;

struct CardForm {
  Json::object_t keys;
  std::size_t title = 0, choices = 0, button = 0, chips = 0;  // places; 0 where the form has none
};

CardForm make_card_form(bool choice, bool titled) {
  CardForm form;
  for (const char* key :
       {"id", "event_mode", "silent", "description_template", "show_result_chips", "_v19_kind", "stage"})
    form.keys.emplace(key, Json());
  const auto place = [&](const char* key) {
    form.keys.emplace(key, Json());
    return form.keys.size() - 1;
  };
  if (titled) form.title = place("title");
  if (!choice) form.button = place("continue_button_text");
  form.choices = place("choices");
  if (!choice) form.chips = place("preview_chips");
  return form;
}

// The forms by place: choice, then title.
constexpr std::size_t form_place(bool choice, bool titled) { return (choice ? 2 : 0) + (titled ? 1 : 0); }

const std::array<CardForm, 4>& card_forms() {
  static const std::array<CardForm, 4> forms = {make_card_form(false, false), make_card_form(false, true),
                                                make_card_form(true, false), make_card_form(true, true)};
  return forms;
}

// A member's new text, written into the text a spent card left there. The
// next card of a form most often has the same mode, kind and stage: told by
// the object index's inlined compare, which calls nothing.
void put_card_text(Json& member, std::string_view text) {
  std::string* held = member.get_ptr<std::string*>();
  if (!held)
    member = Json(text);
  else if (!indexed_map_detail::same_key(*held, text))
    held->assign(text);
}

// A member emptied to a list, keeping the room a spent card's list had.
Json::array_t& put_card_list(Json& member) {
  if (Json::array_t* held = member.get_ptr<Json::array_t*>()) {
    held->clear();
    return *held;
  }
  member = Json(Json::value_t::array);
  return member.get_ref<Json::array_t&>();
}

}  // namespace

bool EventScheduler::sect_truth(const EventState& state) {
  return json::get_bool(state.qi_state, "sect_joined");
}

bool EventScheduler::is_chain_active(const EventState& state) {
  return json::get_bool(state.fate_state, "chain_active") &&
         !json::get_text(state.fate_state, "chain_stage").empty();
}

double EventScheduler::combat_scale_for_event(const Json& event) const {
  const std::string_view kind = json::get_text(event, "_v19_kind");
  // Most records carry no kind of their own.
  if (!kind.empty() && std::find(MECH_INJECT_KINDS.begin(), MECH_INJECT_KINDS.end(), kind) != MECH_INJECT_KINDS.end()) {
    const int realm = std::clamp(_game.get_realm_index(), 0, 5);
    return NumericModel::get_combat_scale_for_stage(MECH_REALM_STAGES[static_cast<std::size_t>(realm)]);
  }
  return NumericModel::get_combat_scale_for_stage(json::get_text(event, "stage"));
}

Json EventScheduler::build_preview_chips(const Json& effects, double combat_scale) const {
  return preview_chips(_game, effects, [combat_scale] { return combat_scale; });
}

Json EventScheduler::_build_presentation(const Json& event, std::string_view mode, bool show_result_chips,
                                         EventState& state) {
  // 1.-2. The text pipeline's result is what the settlement resolves against.
  _hold_current(event, state);
  return _present_current(mode, show_result_chips, state);
}

Json EventScheduler::_build_presentation(const Json& kept, std::uint32_t& note, std::string_view mode,
                                         bool show_result_chips, EventState& state) {
  _hold_current(kept, state, &note);
  return _present_current(mode, show_result_chips, state);
}

Json EventScheduler::_build_presentation(Json&& event, std::string_view mode, bool show_result_chips,
                                         EventState& state) {
  current_event = text_pipeline()._resolve_event_placeholders(std::move(event), state);
  return _present_current(mode, show_result_chips, state);
}

Json EventScheduler::_present_current(std::string_view mode, bool show_result_chips, EventState& state) {
  const Json& shown = current_event;

  // 3. The flavour clock counts every card built here. Found by its literal
  // key's hash; the member is made only for the life's first card.
  const Json* count = json::find(state.qi_state, "presented_count");
  Json& presented = count ? const_cast<Json&>(*count) : state.qi_state["presented_count"];
  presented = json::to_int(presented) + 1;

  auto resolve = [&](const std::string& s) {
    return text_pipeline()._resolve_identity_placeholders(s, state.qi_state, state.fd_state);
  };

  // 4. The card's keys for its form; each value set in its place, in the
  // storage a spent card of the same form left.
  const bool choice_mode = indexed_map_detail::same_key(mode, "choice");
  const Json* title = json::find(shown, "title");
  const std::size_t place = form_place(choice_mode, title != nullptr);
  const std::array<CardForm, 4>& forms = card_forms();
  const CardForm& form = forms[place];
  Json spent = std::move(_spent_presentation);  // leaves null behind
  if (Json* given = spent.is_object() ? const_cast<Json*>(json::find(spent, "event")) : nullptr) {
    // Filed under its own form; one that fits none is let go with the answer.
    // No card fits two forms; the one handed out last is most often the one back.
    for (std::size_t i = 0; i < _spare_cards.size(); ++i) {
      const std::size_t p = (_shown_form + i) % _spare_cards.size();
      if (json::keep_form_keys(*given, forms[p].keys)) {
        _spare_cards[p] = std::move(*given);
        break;
      }
    }
  }
  _shown_form = place;
  Json card = std::move(_spare_cards[place]);
  if (!card.is_object()) {
    card = Json(Json::value_t::object);
    card.get_ref<Json::object_t&>() = form.keys.copy_with_room(CARD_ROOM - form.keys.size());
  }
  Json::object_t& members = card.get_ref<Json::object_t&>();
  const auto at = [&](std::size_t place) -> Json& {
    return std::next(members.begin(), static_cast<std::ptrdiff_t>(place))->second;
  };
  put_card_text(at(ID), json::get_text(shown, "id"));
  put_card_text(at(EVENT_MODE), mode);
  at(SILENT) = !choice_mode && indexed_map_detail::same_key(mode, "silent");
  // Unread texts stay empty: resolving them only reads the life, so nothing is lost.
  if (options_unread)
    put_card_text(at(DESCRIPTION), {});
  else
    at(DESCRIPTION) = resolve(text_of(json::find(shown, "text")));
  at(SHOW_CHIPS) = show_result_chips;
  put_card_text(at(KIND), mode_of(shown));
  put_card_text(at(STAGE), json::get_text(shown, "stage"));
  if (title) {
    if (options_unread)
      put_card_text(at(form.title), {});
    else
      at(form.title) = resolve(text_of(title));
  }

  if (choice_mode) {
    // 5. The options as the settlement will see them. Resolving an option's
    // text only reads the life, so an unread option is left empty with nothing
    // lost: the card keeps its count.
    const Json& given = json::array_ref(shown, "choices");
    Json::array_t& options = put_card_list(at(form.choices));
    if (options_unread) {
      options.resize(given.size());
    } else {
      options.reserve(given.size());
      for (const Json& choice : given) {
        Json& copy = options.emplace_back(choice);
        if (Json::object_t* option = copy.get_ptr<Json::object_t*>())
          if (const auto text = option->find("text"); text != option->end() && needs_resolving(text->second))
            text->second = resolve(text_of(&text->second));
      }
    }
  } else {
    // 6. A silent card: its years are fixed now or drawn when the screen asks.
    std::string fixed_button;
    std::string_view button = "度过 … 年";
    if (const Json* fixed = json::find(shown, "advance_override")) {
      pending_rolled_years = json::to_int(*fixed);
      if (pending_rolled_years > 0)
        button = fixed_button = "度过 " + std::to_string(pending_rolled_years) + " 年";
      else
        button = "当夜即毕";
    } else {
      pending_rolled_years = 0;
    }
    put_card_text(at(form.button), button);
    // Its one option, an empty place where it goes unread.
    Json& only = put_card_list(at(form.choices)).emplace_back();
    if (!options_unread) {
      only = Json(Json::value_t::object);
      only.get_ref<Json::object_t&>().emplace("text", std::string(button));
    }
    if (options_unread)
      put_card_list(at(form.chips));
    else
      at(form.chips) = preview_chips(_game, json::array_ref(shown, "effects"),
                                     [this, &shown, scale = std::optional<double>()]() mutable {
                                       if (!scale) scale = combat_scale_for_event(shown);
                                       return *scale;
                                     });
  }
  // 7.
  return event_ready_answer(std::move(card), std::move(spent));
}

std::int64_t EventScheduler::roll_silent_display_year() {
  if (pending_rolled_years > 0) return pending_rolled_years;
  if (json::has(current_event, "advance_override")) {
    pending_rolled_years = std::max<std::int64_t>(0, json::get_int(current_event, "advance_override"));
    return pending_rolled_years;
  }
  std::int64_t years = NumericModel::roll_advance_years(_game.get_realm_index());
  const std::int64_t min_advance = std::max<std::int64_t>(0, json::get_int(current_event, "min_advance"));
  years = std::max(years, min_advance);
  pending_rolled_years = years;
  return years;
}

Json EventScheduler::_present_origin_beat(const Json& event, EventState& state) {
  const std::string mode(mode_of(event));
  current_kind = mode;
  state.played_ids.add(json::get_text(event, "id"));
  state.mortal_state["mortal_events_shown"] = json::get_int(state.mortal_state, "mortal_events_shown") + 1;
  return _build_presentation(event, mode, true, state);
}

}  // namespace xianlu
