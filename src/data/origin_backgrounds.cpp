/*
 * Picks one image path by trying candidates from the most specific to the least and returning the
 * first whose file exists. An empty string inside the helpers means "try the next rule", so an
 * absent image never ends the search. The last step, DEFAULT_BACKGROUND, is returned without an
 * existence check, so the result is never empty.
 */
#include "data/origin_backgrounds.h"

#include "core/content.h"
#include "core/hash.h"
#include "core/lookup.h"
#include "core/text.h"

namespace xianlu::OriginBackgrounds {

namespace {

std::string available_background(std::string_view path) {
  return !path.empty() && ContentDir::exists(path) ? std::string(path) : "";
}

bool bg_holds_tag(const std::vector<std::string>& tags, std::string_view tag) { return listed(tags, std::string(tag)); }

std::string sect_background(std::string_view sect_name, std::string_view tier, const std::vector<std::string>& tags,
                            std::string_view origin_id) {
  // Tested before the name-based flavor: a 魔门弟子 of a sect with 剑 in its name gets the sword image
  // only when the demonic one is absent.
  if (bg_holds_tag(tags, "魔门弟子"))
    if (std::string p = available_background(SECT_DEMONIC_BACKGROUND); !p.empty()) return p;
  const std::string flavor = get_sect_flavor_class(sect_name);
  const char* by_flavor = flavor == "temple"   ? SECT_TEMPLE_BACKGROUND
                          : flavor == "sword"  ? SECT_SWORD_BACKGROUND
                          : flavor == "taoist" ? SECT_TAOIST_BACKGROUND
                          : flavor == "hermit" ? SECT_HERMIT_BACKGROUND
                                               : "";
  if (std::string p = available_background(by_flavor); !p.empty()) return p;
  if (tier == "orange") {
    // The hash depends on the origin id alone, so one origin keeps the same of the two images on
    // every call.
    const std::uint32_t i = stable_hash("sect_orange|" + std::string(origin_id)) % 2;
    if (std::string p = available_background(SECT_ORANGE_BACKGROUNDS[i]); !p.empty()) return p;
  }
  if (tier == "purple") {
    const std::uint32_t i = stable_hash("sect_purple|" + std::string(origin_id)) % 2;
    if (std::string p = available_background(SECT_PURPLE_BACKGROUNDS[i]); !p.empty()) return p;
  }
  if (tier == "blue") return available_background(SECT_BLUE_BACKGROUND);
  return "";
}

}  // namespace

std::string get_background_path(std::string_view origin_id) {
  // An unlisted id such as "tomb_guardian" goes straight to the default.
  if (listed(BY_ORIGIN_IDS, origin_id)) {
    const std::string path = "assets/ui/backgrounds/bg_origin_" + std::string(origin_id) + ".jpg";
    if (ContentDir::exists(path)) return path;
  }
  return DEFAULT_BACKGROUND;
}

std::string get_run_background_path(std::string_view origin_id, const std::vector<std::string>& tags, int realm_index,
                                    std::string_view sect_tier, std::string_view sect_name) {
  if (realm_index == 5 && bg_holds_tag(tags, "魔道中人"))
    if (std::string p = available_background(TIANMO_BACKGROUND); !p.empty()) return p;
  for (const auto& [tag, path] : QUALITY_BACKGROUNDS)
    if (bg_holds_tag(tags, tag))
      if (std::string p = available_background(path); !p.empty()) return p;
  // Sect images need realm 1 or 2 and the sect's own name among the tags.
  if ((realm_index == 1 || realm_index == 2) && !sect_name.empty() && bg_holds_tag(tags, sect_name))
    if (std::string p = sect_background(sect_name, sect_tier, tags, origin_id); !p.empty()) return p;
  return get_background_path(origin_id);
}

std::string get_sect_flavor_class(std::string_view sect_name) {
  // Order settles names that match twice: one with both 剑 and 山 is "sword".
  if (text::contains(sect_name, "寺")) return "temple";
  if (text::contains(sect_name, "剑")) return "sword";
  if (text::contains(sect_name, "观")) return "taoist";
  for (std::string_view h : {"谷", "坞", "山", "海"})
    if (text::contains(sect_name, h)) return "hermit";
  return "";
}

}  // namespace xianlu::OriginBackgrounds
