/*
 * Holds a fixed catalogue of reveal cards, each with its texts, tone, icon path and small chips,
 * and serves them by id. The catalogue is built as one JSON object on first use and never changes
 * afterwards. Lookups search it by card id and hand out copies, so a caller may alter its card
 * without touching the stored one.
 */
#include "data/reveal_definitions.h"

namespace xianlu::RevealDefinitions {

namespace {

// Icons are given relative to this directory: "relics/ui_relic_demon_seal.png" becomes
// "assets/ui/icons/relics/ui_relic_demon_seal.png". The subfolder belongs to the argument, as one
// card's icon lies directly in the directory.
constexpr const char* REVEAL_ICON_DIR = "assets/ui/icons/";

// The views are copied into strings, so the card owns its text. The chips key is written even when
// the array is empty, so readers can loop over it without testing for it.
Json reveal_card(std::string_view id, std::string_view kind, std::string_view tone, std::string_view title,
                 std::string_view line, std::string_view icon, Json chips) {
  return Json{{"id", std::string(id)},       {"kind", std::string(kind)},
              {"tone", std::string(tone)},   {"title", std::string(title)},
              {"line", std::string(line)},   {"icon_path", std::string(REVEAL_ICON_DIR) + std::string(icon)},
              {"chips", std::move(chips)}};
}

// The tone belongs to the chip, apart from the card's own tone: the 亮印 card is "warm" but carries
// one "gain" and one "cost" chip.
Json reveal_chip(std::string_view text, std::string_view tone) {
  return Json{{"text", std::string(text)}, {"tone", std::string(tone)}};
}

// A new card needs an add call here with an id of its own. The reference returned stays valid for
// later lookups because the static object is never modified.
const Json& reveal_catalogue() {
  static const Json cards = [] {
    Json c = Json::object();
    auto add = [&c](Json card) {
      // The id is copied out before the card is moved away, and the key therefore always equals
      // the card's own "id" field. Adding the same id twice would silently keep only the later
      // card.
      const std::string id = card["id"];
      c[id] = std::move(card);
    };
    add(reveal_card(DEMON_PATH, "identity", "demonic", "一念成魔", "心魔吞尽道基——从此再无回头之路。",
                    "relics/ui_relic_demon_seal.png",
                    Json::array({reveal_chip("心魔定格", "gain"), reveal_chip("斩尽尘缘", "lost")})));
    add(reveal_card(FIRST_SLAY, "achievement", "iron", "初斩妖邪", "剑锋第一次染上妖血——你亲手斩落了平生第一只妖物。",
                    "relics/ui_relic_peachwood_sword.png", Json::array({reveal_chip("斩妖有功", "gain")})));
    add(reveal_card(HIGH_SLAY, "achievement", "iron", "巨妖授首", "元婴大妖轰然倒地——纵是通天妖物，也终究授首于你。",
                    "relics/ui_relic_peachwood_sword.png", Json::array({reveal_chip("诛妖扬名", "gain")})));
    add(reveal_card(RARE_TAME, "identity", "azure", "灵兽来仪", "荒野深处的灵兽低下头来——它认你为主，从此同行。",
                    "relics/ui_relic_beast_pact.png", Json::array()));
    add(reveal_card(SHENTONG, "identity", "gold", "神通觉醒", "识海深处一点灵光凝成——你的第一门神通就此成形。",
                    "relics/ui_reveal_shentong.png", Json::array({reveal_chip("神通入怀", "gain")})));
    add(reveal_card(DAO_WED, "identity", "warm", "道侣结契", "一根红线缠住两人的手腕——从今往后，这条路有人同走。",
                    "relics/ui_reveal_dao_wed.png", Json::array({reveal_chip("结为道侣", "gain")})));
    add(reveal_card(DAO_FALLEN, "identity", "mourning", "道侣陨落", "握过的那只手先化作了尘——往后的路，只剩你一个人。",
                    "relics/ui_reveal_dao_fallen.png", Json::array({reveal_chip("永失道侣", "lost")})));
    add(reveal_card(DABI_CHAMPION, "achievement", "gold", "大比魁首", "擂台上再无人站着——榜首写下的，是你的名字。",
                    "ui_dao_mark_axis_fame_logo.png", Json::array({reveal_chip("名动一方", "gain")})));
    add(reveal_card(RARE_TREASURE, "achievement", "gold", "绝品入怀", "宝匣自行崩开，一道光落入掌心——它像是一直在等你。",
                    "relics/ui_reveal_rare_treasure.png", Json::array()));
    add(reveal_card(MECH_HANMEN, "mechanism", "gold", "志气账开", "一口不肯咽下的气记上了账——寒门的志气，从此一笔笔攒起。",
                    "origins/ui_origin_hanmen.png", Json::array({reveal_chip("志气入账", "gain")})));
    add(reveal_card(MECH_MEDICINE, "mechanism", "gold", "百草入门",
                    "凡材、灵材、珍材分门入柜——百草的脾性，你开始一味味记下。", "origins/ui_origin_medicine_child.png",
                    Json::array({reveal_chip("灵材入账", "gain")})));
    add(reveal_card(MECH_DAOIST, "mechanism", "gold", "香火初供", "第一炷香火供上了案台——信众的心愿，从此也压在你肩上。",
                    "origins/ui_origin_daoist_disciple.png", Json::array({reveal_chip("香火入账", "gain")})));
    add(reveal_card(MECH_EXILE, "mechanism", "gold", "黑市初探", "黑市的货换到了手——换来的每一样，都在你身上记了一笔污点。",
                    "origins/ui_origin_exile_people.png", Json::array({reveal_chip("污点记档", "cost")})));
    add(reveal_card(MECH_CLAN, "mechanism", "gold", "族账启用", "族中记下了你的这份恩——偏院的名分，要靠它一点点挣回来。",
                    "origins/ui_origin_clan_branch.png", Json::array({reveal_chip("族恩入账", "gain")})));
    add(reveal_card(MECH_ROYAL, "mechanism", "warm", "亮印", "藏了多年的王印见了天光——故国的账翻开了，追兵也闻声而来。",
                    "origins/ui_origin_royal_orphan.png",
                    Json::array({reveal_chip("复国明账", "gain"), reveal_chip("追杀加紧", "cost")})));
    add(reveal_card(MECH_RURAL, "mechanism", "gold", "故土回响", "脚下的土地轻轻应了一声——远方的故乡，仍记得你。",
                    "origins/ui_origin_rural.png", Json::array()));
    add(reveal_card(MECH_TIANJIAO, "mechanism", "gold", "揭榜应战", "天骄榜下第一声战书响起——你揭了榜，便没有退路。",
                    "origins/ui_origin_sect_heaven_chosen.png", Json::array()));
    return c;
  }();
  return cards;
}

}  // namespace

// An unknown id gives an empty object, not an error, so callers can test the result for emptiness.
// No stored card is empty, which keeps that test unambiguous.
Json get_payload(std::string_view reveal_id) {
  const Json* card = json::find(reveal_catalogue(), reveal_id);
  return card ? *card : Json::object();
}

// Tests the pointer only, so it avoids the card copy that get_payload makes.
bool has_id(std::string_view reveal_id) { return json::find(reveal_catalogue(), reveal_id) != nullptr; }

// Gives object-style access to the same catalogue. The namespace qualifier is needed: a bare
// get_payload would find this member first and call itself without end.
Json Catalog::get_payload(const std::string& reveal_id) const { return RevealDefinitions::get_payload(reveal_id); }

}  // namespace xianlu::RevealDefinitions
