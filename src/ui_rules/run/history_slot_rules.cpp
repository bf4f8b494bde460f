/*
 * Derives what a life-log row shows from its loosely typed JSON entry and chips. normalize_entry
 * fills an Entry with defaults and closes its text, and separate helpers work out the year line,
 * tone and height. chip_pill_options is the meeting point for chips: it combines chip_colour,
 * chip_width, chip_tooltip and is_repair into one options object. The functions keep no state
 * between calls, and those that take a GameState pointer accept null or pass it on.
 */
#include "ui_rules/run/history_slot_rules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/format.h"
#include "core/text.h"
#include "data/rarity_table.h"
#include "data/stat_table.h"
#include "ui_rules/kit/event_text_highlighter.h"
#include "data/tag_table.h"
#include "state/game_state.h"
#include "endings/late_game_inner_demon.h"
#include "ui_rules/kit/tag_pill_style.h"

namespace xianlu::HistorySlotRules {

namespace {

constexpr std::array<std::u32string_view, 7> CLOSING_MARKS = {U"。", U"！", U"？", U"…", U".", U"!", U"?"};
// A bracket or quotation closed after its own closing mark closes the text too
// ("（……终究无应。）"): another mark after it would read doubled.
constexpr std::u32string_view CLOSING_BRACKETS = U"）」』”’)";

// Unused places in words are empty strings. tone_colour has to skip them, since an empty string is
// found in every text.
struct ToneRule {
  std::array<std::string_view, 4> words;
  std::string_view colour;
};
// Order matters because the first matching rule wins: a text with both "突破" and "失败" gets the
// first rule's colour, not the red of the third.
constexpr std::array<ToneRule, 5> TONE_RULES = {{
    {{"突破", "飞升", "渡劫", ""}, "#F0D58C"},
    {{"获得", "得传", "成功", ""}, "#7BBF7A"},
    {{"受伤", "心魔", "负伤", "失败"}, "#D86A5F"},
    {{"加入", "拜", "入", ""}, "#53C6B8"},
    {{"斩", "击败", "杀", ""}, "#D6B56D"},
}};
constexpr std::string_view TONE_DEFAULT = "#D8D1BF";

constexpr std::uint32_t GOLD = 0xF0D58C, TEAL = 0x53C6B8, GREEN = 0x7BBF7A, RED = 0xD86A5F;

std::string tag_rarity(const Json& chip, const GameState* state) {
  const std::string rarity = json::get_string(chip, "rarity");
  if (!rarity.empty()) return rarity;
  // A tag member that is present wins even when it is empty, and the result is then "white"; the
  // chip's text is used only when the member is absent.
  const std::string tag = json::has(chip, "tag") ? json::get_string(chip, "tag") : json::get_string(chip, "text");
  if (tag.empty()) return "white";
  // With a life at hand its own rarity for the tag is used; the static table serves only when
  // state is null.
  return state ? state->get_tag_rarity(tag) : TagTable::get_tag_rarity(tag);
}

// A delta of 0 counts as no rise for a harmful stat (teal) and as no loss for any other, which
// then gets its gain colour.
Rgba stat_colour(const Json& chip) {
  const std::string stat = json::get_string(chip, "stat");
  const double delta = json::get_real(chip, "delta");
  if (StatTable::is_bad_when_up(stat)) return Rgba::from_rgb(delta > 0 ? RED : TEAL);
  if (delta < 0) return Rgba::from_rgb(RED);
  if (stat == "cultivation" || stat == "lifespan") return Rgba::from_rgb(GOLD);
  if (stat == "fortune") return Rgba::from_rgb(TEAL);
  return Rgba::from_rgb(GREEN);
}

}  // namespace

std::string ensure_closing_mark(std::string_view text) {
  const std::string trimmed = text::trim(text);
  // An empty or all-blank text comes back as it was, which also keeps wide.back() below from
  // reading an empty string.
  if (trimmed.empty()) return std::string(text);
  // The last character that is no blank decides; the blanks stay.
  const std::u32string wide = text::to_u32(trimmed);
  const auto closes = [](char32_t c) {
    for (std::u32string_view mark : CLOSING_MARKS)
      if (c == mark.front()) return true;
    return false;
  };
  if (closes(wide.back())) return std::string(text);
  // Looks behind one closing bracket: "（……终究无应。）" stays as it is, while "（走了）" has no mark inside
  // and becomes "（走了）。".
  if (wide.size() >= 2 && CLOSING_BRACKETS.find(wide.back()) != std::u32string_view::npos && closes(wide[wide.size() - 2]))
    return std::string(text);
  // Outer blanks are dropped only on this path, so that the mark directly follows the last
  // character.
  return trimmed + "。";
}

Entry normalize_entry(const Json& entry) {
  Entry e;
  if (entry.is_object()) {
    e.content = ensure_closing_mark(json::get_string(entry, "content"));
    // Anything but an array is ignored, so chips remains an array whatever the entry holds.
    if (const Json* chips = json::find(entry, "chips"); chips && chips->is_array()) e.chips = *chips;
    e.age = json::get_int(entry, "age", -1);
    e.hide_year = json::get_bool(entry, "hide_year");
  } else {
    // Null becomes empty text, which gets no closing mark. Other values are shown as their JSON
    // text, so the number 12 reads "12。".
    e.content = ensure_closing_mark(entry.is_string() ? entry.get<std::string>() : (entry.is_null() ? "" : entry.dump()));
  }
  return e;
}

std::string year_line(const Entry& entry, bool show_year) {
  // Age 0 gives no line, and neither does the -1 that stands for a missing age.
  if (!show_year || entry.hide_year || entry.age <= 0) return "";
  return tfmt(YEAR_LINE, entry.age);
}

std::string tone_colour(std::string_view text) {
  for (const ToneRule& rule : TONE_RULES)
    for (std::string_view word : rule.words)
      if (!word.empty() && text::contains(text, word)) return std::string(rule.colour);
  return std::string(TONE_DEFAULT);
}

std::string tone_on_paper(std::string_view colour) {
  const auto tone = Rgba::parse(colour);
  if (!tone) return std::string(colour);
  // The ink is dereferenced without a check, so PAPER_INK must stay a value that Rgba::parse
  // accepts.
  return tone->mixed(*Rgba::parse(PAPER_INK), PAPER_INK_MIX).to_hex();
}

std::string highlight_on_paper(std::string_view markup) {
  std::string out(markup);
  const std::string from(EventTextHighlighter::OPEN_TAG);
  const std::string to = "[color=" + std::string(PAPER_HIGHLIGHT) + "]";
  // The search resumes after the inserted tag, so the loop ends even if both tags were ever the
  // same.
  for (std::size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size()))
    out.replace(at, from.size(), to);
  return out;
}

std::string decorate_for_ground(std::string_view text, const GameState* state, bool paper) {
  const std::string markup = EventTextHighlighter::decorate(text, state);
  return paper ? highlight_on_paper(markup) : markup;
}

int compact_max_lines(bool large) { return COMPACT_MAX_LINES + (large ? 1 : 0); }

double compact_height(int lines, int text_size, int max_lines) {
  // The inner max keeps the upper bound at 1 or more, because std::clamp is undefined when its
  // bounds cross. At size 20 with a limit of 4, three lines need 60 + 16 + 6 = 82; a single line
  // needs 26 and is raised to 36.
  const int v = std::clamp(lines, 1, std::max(1, max_lines));
  return std::max<double>(COMPACT_SINGLE_LINE_MIN_HEIGHT,
                          text_size * v + COMPACT_LINE_SPACING * (v - 1) + COMPACT_TEXT_VERTICAL_PADDING);
}

Rgba rarity_chip_colour(std::string_view rarity) {
  const std::string id = RarityTable::normalize_rarity(rarity.empty() ? "white" : rarity);
  // An id that is not in the colour table falls back to grey 0xB0B0B0, which is lightened like the
  // others.
  return Rgba::from_rgb(RarityTable::table_get(RarityTable::RARITY_COLORS, id, std::uint32_t{0xB0B0B0}))
      .lightened(RARITY_LIGHTEN);
}

// Lost items and removed tags keep their rarity colour here; the loss is shown by the border that
// chip_pill_options adds. An unknown kind is green.
Rgba chip_colour(const Json& chip, const GameState* state) {
  const std::string kind = json::get_string(chip, "kind");
  if (kind == "assist") return Rgba::from_rgb(GOLD);
  if (kind == "item" || kind == "item_lost") return rarity_chip_colour(json::get_string(chip, "rarity", "white"));
  if (kind == "cultivation_gain") return Rgba::from_rgb(TEAL);
  if (kind == "tag_added" || kind == "tag_upgraded" || kind == "tag_removed")
    return rarity_chip_colour(tag_rarity(chip, state));
  if (kind == "stat") return stat_colour(chip);
  return Rgba::from_rgb(GREEN);
}

bool is_repair(const Json& chip) {
  std::string tag = json::get_string(chip, "tag");
  const std::string text = json::get_string(chip, "text");
  if (tag.empty()) tag = text;
  // Either sign is enough: the tag, or the text standing in for an empty one, is a known injury,
  // or the text starts with "修复".
  return std::find(GameState::INJURY_TAGS.begin(), GameState::INJURY_TAGS.end(), tag) != GameState::INJURY_TAGS.end() ||
         text::starts_with(text, "修复");
}

// Without a tag there is no tooltip; the chip's text is not used in its place. A null state passes
// empty objects for the modifiers and the ledger.
std::string chip_tooltip(const Json& chip, const GameState* state) {
  const std::string own = json::get_string(chip, "tooltip");
  if (!own.empty()) return own;
  const std::string tag = json::get_string(chip, "tag");
  if (tag.empty()) return "";
  std::string tip = LateGameDefinitions::tag_tooltip_text(tag, state ? state->get_tag_applied_modifiers(tag) : Json::object());
  const std::string note = LateGameDefinitions::origin_tag_tooltip_note(
      tag, state ? state->ledgers().get_royal_seal_ledger() : Json::object());
  if (!note.empty()) tip += "\n" + note;
  return tip;
}

int chip_width(std::string_view text, const TextMeasurer& measure) {
  double measured = measure ? measure(text, CHIP_FONT_SIZE) : 0.0;
  // Used when there is no measurer or it reports nothing. Four characters give 80 + 26 = 106, one
  // gives 46 and is raised to 58, and eleven give 246 and are cut to 236.
  if (measured <= 0.0) measured = static_cast<double>(text::length(text)) * CHIP_WIDTH_PER_CHAR;
  return std::clamp(CHIP_WIDTH_PADDING + static_cast<int>(std::ceil(measured)), CHIP_MIN_WIDTH, CHIP_MAX_WIDTH);
}

Json chip_pill_options(const Json& chip, const GameState* state, const TextMeasurer& measure) {
  const std::string text = json::get_string(chip, "text");
  if (text.empty()) return Json::object();
  const std::string kind = json::get_string(chip, "kind");
  Json options{{"kind", kind},
               {"color", chip_colour(chip, state).to_hex()},
               {"min_height", CHIP_MIN_HEIGHT},
               {"min_width", chip_width(text, measure)},
               {"max_width", CHIP_MAX_WIDTH},
               {"font_size", CHIP_FONT_SIZE},
               {"bg_alpha", CHIP_BG_ALPHA},
               {"tooltip", chip_tooltip(chip, state)}};
  if (kind == "item_lost" || kind == "tag_removed") {
    // Only a removed tag can count as a repair, so a lost item has the negative border whatever
    // its name. Chips of other kinds carry no border members at all.
    const bool repair = kind == "tag_removed" && is_repair(chip);
    options["border_color"] = std::string(repair ? TagPillStyle::POSITIVE_COLOR : TagPillStyle::NEGATIVE_COLOR);
    options["border_width"] = LOSS_BORDER_WIDTH;
  }
  return options;
}

}  // namespace xianlu::HistorySlotRules
