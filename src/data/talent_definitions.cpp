/*
 * Turns the built-in talent rows into one constant JSON table and answers questions about a talent
 * from it. Lookups by talent pass their reference through get_talent_id, so callers may give an
 * id, a display name, a visible tag or a legacy name, and an unknown reference ends in an empty
 * result or a default. A second group of functions works on the talent root, the small record that
 * roll_talent_root draws, and derives its display text, base tag and skill traits. The tables are
 * built on first use and not changed afterwards; rolling advances the global random generator.
 */
#include "data/talent_definitions.h"

#include <algorithm>

#include "core/lookup.h"
#include "core/random.h"
#include "core/text.h"
#include "data/rarity_table.h"

namespace xianlu {

namespace {

using Strings = std::vector<std::string>;

// Source form of one talent before build_row turns it into JSON. The rows use designated
// initializers, so fields must be set in the order declared here, and a field left out starts
// empty.
struct TalentRow {
  std::string id, name, rank, type;
  std::vector<std::pair<std::string, int>> modifiers;
  std::string visible_tag;
  Strings content_tags;
  Strings route_tendencies, core_advantages, core_costs, immortal_fate_bias, breakthrough_bias;
  std::string short_description, demon_axis, ascension_bias;
  Strings biography_lines;  // the first is biography_line
};

// Nine rows, one for each talent. A new row also needs its id in ALL_TALENT_IDS: get_talent_id
// checks and scans that list, not this table, so an unlisted row is not found by id, name or
// visible tag. Names and visible tags must differ between rows, because the first match in that
// list wins.
const std::vector<TalentRow>& talent_rows() {
  static const std::vector<TalentRow> rows = {
      {
          .id = "zalinggen", .name = "朴讷迟悟·杂灵根", .rank = "white", .type = "spirit_root",
          .modifiers = {{"fortune", 1}},
          .visible_tag = "杂灵根",
          .content_tags = {"aptitude_low_counterpath", "aptitude_spirit_root_mixed", "aptitude_changed_path_bias",
                           "demon_breakthrough_obsession"},
          .route_tendencies = {"旁门", "苦修", "五行调和", "散修自证"},
          .core_advantages = {"转修余地", "旁门改修", "五气归炉潜力"},
          .core_costs = {"宗门评价低", "早期修行慢", "突破焦虑"},
          .immortal_fate_bias = {"破庙试炼", "旁门高人", "残卷改修"},
          .breakthrough_bias = {"低境界受阻", "完成调和后反弹"},
          .short_description = "五行驳杂，吐纳常事倍功半；唯有另辟旁门、调和五气，方能转过命来。",
          .demon_axis = "同门一日千里而自己原地踏步，焦虑渐渐化作破境的执念。",
          .ascension_bias = "五气归炉之日，方知驳杂原是包罗万象。",
          .biography_lines = {"其人身负杂灵根，修行之路比旁人多绕了许多弯。",
                              "其人灵根驳杂，吐纳十年不及旁人一年，却始终没有放下。",
                              "其人生来五行杂糅，被宗门看轻，只得在旁门里另寻出路。"},
      },
      {
          .id = "zhuolinggen", .name = "凡骨岐脉·浊灵根", .rank = "white", .type = "body",
          .modifiers = {{"fortune", 1}, {"lifespan", 6}},
          .visible_tag = "浊灵根",
          .content_tags = {"aptitude_low_counterpath", "aptitude_body_tempering", "aptitude_defy_limit",
                           "demon_low_aptitude_inferiority"},
          .route_tendencies = {"苦修", "炼体", "散修", "逆命"},
          .core_advantages = {"寿元略厚", "淬体专属历练", "凡骨生光逆袭线"},
          .core_costs = {"修行极慢", "常被轻视", "低资质心魔"},
          .immortal_fate_bias = {"生死大劫", "苦修传承", "晚年顿悟"},
          .breakthrough_bias = {"逆命有成后强反弹", "强行突破需代价"},
          .short_description = "凡骨浊脉，灵气难存，修行极慢；以苦修淬体，方能逼出凡骨里的光。",
          .demon_axis = "被轻视得久了，自卑与不甘便在心底结成了硬块。",
          .ascension_bias = "凡骨生光之时，一身浊脉便是逆天而行的明证。",
          .biography_lines = {"其人生就一副凡骨浊脉，只能靠苦修一寸寸磨出道行。",
                              "其人经脉浑浊，灵气入体十存其一，却练出了一身铁打的筋骨。",
                              "其人资质被断为下下之选，偏偏比谁都熬得住。"},
      },
      {
          .id = "shuanglinggen", .name = "两仪相济·双灵根", .rank = "green", .type = "spirit_root",
          .modifiers = {},
          .visible_tag = "双灵根",
          .content_tags = {"aptitude_spirit_root_dual", "aptitude_element_cycle", "aptitude_stable_baseline"},
          .route_tendencies = {"调和", "稳修", "试炼问两气", "阵法"},
          .core_advantages = {"两气同栖", "功法两系通修", "调和后反超"},
          .core_costs = {"相生易纵", "相克前期弱", "两气相争"},
          .immortal_fate_bias = {"两气共鸣", "调和传承", "既济之机"},
          .breakthrough_bias = {"两气相济则顺", "失衡则受阻"},
          .short_description = "两系灵气同栖一身，相生则顺、相克则争，调和之后可后来居上。每一世所得两行各不相同。",
          .demon_axis = "两气相争时，心也随之撕扯，不知该偏向哪一方。",
          .ascension_bias = "两仪归一，相生相克尽化圆融。",
          .biography_lines = {"其人身具双灵根，两股灵气在体内时而相济，时而相争。",
                              "其人两行灵气并存，少年时常为调和二气彻夜难眠。",
                              "其人生有双灵根，学什么都比旁人多一条路，也多一分乱。"},
      },
      {
          .id = "danlinggen", .name = "灵心慧性·单灵根", .rank = "blue", .type = "mind",
          .modifiers = {{"fortune", 4}},
          .visible_tag = "单灵根",
          .content_tags = {"aptitude_spirit_root_pure", "aptitude_mind_stability", "aptitude_late_bloom"},
          .route_tendencies = {"专精", "稳修", "一线到底", "正脉传承"},
          .core_advantages = {"纯一者速", "功法契合深", "破境有红利"},
          .core_costs = {"早期不亮眼", "道途偏一线", "资源系于一系"},
          .immortal_fate_bias = {"本系传承", "纯一之证", "迟来顿悟"},
          .breakthrough_bias = {"每破一境五行回馈", "越专越稳"},
          .short_description = "一系纯灵，心性澄明，起步不显却越修越稳，破境时本行另有回馈。每一世所得何行各不相同。",
          .demon_axis = "一线到底的人最怕道途断绝，执于一系而不肯回头。",
          .ascension_bias = "纯一之道走到尽头，一滴水也能照见大海。",
          .biography_lines = {"其人身具单灵根，心性澄明，修行一线到底。",
                              "其人灵根纯一，起步平平，越往后走越是稳当。",
                              "其人只得一行灵气，便把这一行修到了旁人难及的深处。"},
      },
      {
          .id = "yilinggen", .name = "五行异变·异灵根", .rank = "purple", .type = "mutant",
          .modifiers = {{"fortune", 5}},
          .visible_tag = "异灵根",
          .content_tags = {"aptitude_spirit_root_mutant", "aptitude_element_cycle", "aptitude_fortune_encounter"},
          .route_tendencies = {"驭异", "游历", "自证其道", "独行"},
          .core_advantages = {"异气自成一道", "异象骇人", "功法随异气定向"},
          .core_costs = {"异气有反噬", "觊觎者众", "被视为异类"},
          .immortal_fate_bias = {"异象引路", "同源者", "本源之谜"},
          .breakthrough_bias = {"异气共济则破", "反噬则险"},
          .short_description = "五行之外生出异气，骇人也噬己；驭得住它，便能自成一道。每一世所生异气各不相同。",
          .demon_axis = "异气反噬之苦与被视作异类之痛，最易叫人生出恨意。",
          .ascension_bias = "异象终归本源，自证之道无人能够复刻。",
          .biography_lines = {"其人生有异灵根，体内异气翻涌，常引来旁人侧目。",
                              "其人灵根异变，少年时一场异象惊动了半座城。",
                              "其人身怀五行之外的异气，一路独行，自证其道。"},
      },
      {
          .id = "jianlinggen", .name = "剑道奇才·剑灵根", .rank = "orange", .type = "comprehension",
          .modifiers = {{"fortune", 6}},
          .visible_tag = "剑灵根",
          .content_tags = {"aptitude_type_sword", "aptitude_comprehension_method", "aptitude_comprehension_sword",
                           "demon_dao_comprehension_block"},
          .route_tendencies = {"剑修", "战斗", "悟法", "杀伐道"},
          .core_advantages = {"剑意敏锐", "战力超绝", "残卷悟法快"},
          .core_costs = {"道途偏科", "杀伐牵引", "知见障"},
          .immortal_fate_bias = {"剑修传承", "古卷残篇", "梦中剑鸣"},
          .breakthrough_bias = {"剑、战、雷、杀类破境"},
          .short_description = "天生剑心，剑意敏锐而战力超绝；只是杀伐牵引道途，须破知见之障。",
          .demon_axis = "剑意太利，知见成障，杀伐之心一旦放出便难收回。",
          .ascension_bias = "剑心通明之时，一剑可断因果。",
          .biography_lines = {"其人天生剑灵根，七岁折枝为剑，便能削断飞叶。",
                              "其人剑心早成，看一眼残谱便能悟出三分剑意。",
                              "其人生来与剑相亲，夜里常梦见古剑长鸣。"},
      },
      {
          .id = "tianlinggen", .name = "真元不二·天灵根", .rank = "red", .type = "spirit_root",
          .modifiers = {{"fortune", 8}},
          .visible_tag = "天灵根",
          .content_tags = {"aptitude_genius_pressure", "aptitude_orthodox_path", "aptitude_contested_by_sect",
                           "demon_genius_pride"},
          .route_tendencies = {"宗门", "正统功法", "快速突破", "天才试炼"},
          .core_advantages = {"修行起步快", "宗门重视", "正统功法契合"},
          .core_costs = {"容易被争抢", "同辈嫉妒", "天才心魔"},
          .immortal_fate_bias = {"宗门试灵", "名师收徒", "正统传承"},
          .breakthrough_bias = {"前中期破境", "功法契合"},
          .short_description = "真元纯正，修行起步极快，诸宗争抢；盛名之下，天才心魔最难过。",
          .demon_axis = "天才之名容不得一次败绩，骄傲便是最深的心魔。",
          .ascension_bias = "正统大道一路坦途，尽头处仍须独自叩问天门。",
          .biography_lines = {"其人身具天灵根，测灵之日灵光冲霄，引得数宗争抢。",
                              "其人真元纯正，修行一日千里，自幼便活在众人的目光里。",
                              "其人天资卓绝，少年时便被名师收入门下。"},
      },
      {
          .id = "xuanlinggen", .name = "通灵之体·玄灵根", .rank = "red", .type = "fortune",
          .modifiers = {},
          .visible_tag = "玄灵根",
          .content_tags = {"aptitude_mystic_ledger", "aptitude_spirit_bond", "aptitude_karma_tangled",
                           "demon_fortune_greed"},
          .route_tendencies = {"历劫", "问玄", "逆中藏顺", "客卿玄机"},
          .core_advantages = {"九玄护身", "死门有底牌", "成败皆是修行"},
          .core_costs = {"机缘归零", "修行如凡骨", "破境平平"},
          .immortal_fate_bias = {"玄机指引", "绝处逢生", "古观残签"},
          .breakthrough_bias = {"门败有玄机兜底，同门可两度", "根基积累偏慢"},
          .short_description = "通灵之体，机缘归零，修行如凡骨；却有九玄护身，死门前总留一线玄机。",
          .demon_axis = "看惯了绝处逢生，便会贪恋下一次玄机。",
          .ascension_bias = "九玄账簿清算之日，成败皆已是修行。",
          .biography_lines = {"其人生为通灵之体，修行平平，却屡屡在死门前被玄机拉回。",
                              "其人身负玄灵根，命里机缘寥寥，偏能逢凶化吉。",
                              "其人通灵而不显，宗门只当寻常弟子，直到那本账簿翻开。"},
      },
      {
          .id = "xulinggen", .name = "先天道体·墟灵根", .rank = "pink", .type = "fate",
          .modifiers = {{"fortune", 12}},
          .visible_tag = "墟灵根",
          .content_tags = {"aptitude_fate_burden", "aptitude_heaven_mark", "aptitude_void_guest",
                           "demon_fate_burden"},
          .route_tendencies = {"游历", "观道", "去留之问", "供奉闲居"},
          .core_advantages = {"机缘顶格", "破境无虞", "游客视野"},
          .core_costs = {"归期将至", "动了凡心", "被当祥瑞供奉"},
          .immortal_fate_bias = {"太墟潮声", "同乡来客", "未看尽的风景"},
          .breakthrough_bias = {"兴尽遂返必成", "再游则迟"},
          .short_description = "先天道体自太墟而来，机缘顶格、破境无虞；只是归期将至，去留只在一念。",
          .demon_axis = "动了凡心的过客，最怕的是舍不得离开。",
          .ascension_bias = "太墟潮声再起之时，去与留皆是圆满。",
          .biography_lines = {"其人生为先天道体，像是来这人间走一遭的客人。",
                              "其人身具墟灵根，万事顺遂，却总听见远处的潮声。",
                              "其人自太墟而来，看什么都新鲜，唯独不知归期几何。"},
      },
  };
  return rows;
}

Json strings_json(const Strings& items) {
  Json out = Json::array();
  for (const auto& s : items) out.push_back(s);
  return out;
}

// The rank is stored under both rank and rarity: get_rarity reads the second, while the label,
// content-tag and table-rank code reads the first, so both must stay equal. Modifiers become an
// object keyed by stat; the row of zhuolinggen gives {"fortune": 1, "lifespan": 6}, and a row
// without modifiers gives {}.
Json build_row(const TalentRow& s) {
  Json mods = Json::object();
  for (const auto& [stat, value] : s.modifiers) mods[stat] = value;
  Json row = Json::object();
  row["id"] = s.id;
  row["name"] = s.name;
  // The id is part of the icon's file name: zalinggen gives ui_talent_zalinggen.png, so a renamed
  // id needs a renamed image.
  row["icon_path"] = "assets/ui/icons/talents/ui_talent_" + s.id + ".png";
  row["rank"] = s.rank;
  row["rarity"] = s.rank;
  row["type"] = s.type;
  row["short_description"] = s.short_description;
  row["initial_stat_modifiers"] = std::move(mods);
  row["visible_tags"] = strings_json({s.visible_tag});
  row["content_tags"] = strings_json(s.content_tags);
  row["core_advantages"] = strings_json(s.core_advantages);
  row["core_costs"] = strings_json(s.core_costs);
  row["route_tendencies"] = strings_json(s.route_tendencies);
  row["immortal_fate_bias"] = strings_json(s.immortal_fate_bias);
  row["breakthrough_bias"] = strings_json(s.breakthrough_bias);
  row["demon_axis"] = s.demon_axis;
  row["ascension_bias"] = s.ascension_bias;
  row["biography_line"] = s.biography_lines.empty() ? "" : s.biography_lines.front();
  row["biography_line_variants"] = strings_json(s.biography_lines);
  return row;
}

bool is_talent_id(std::string_view text) {
  const auto& ids = TalentDefinitions::ALL_TALENT_IDS;
  return std::find(ids.begin(), ids.end(), text) != ids.end();
}

// Resolves any accepted form of reference and returns null when it names no talent. The pointer
// leads into the static table of DEFINITIONS, so it stays valid after the call and must not be
// freed.
const Json* talent_row_of(std::string_view reference) {
  std::string id = TalentDefinitions::get_talent_id(reference);
  if (id.empty()) return nullptr;
  return json::find(TalentDefinitions::DEFINITIONS(), id);
}

// Every item of a list as text (a number is written out).
Strings as_texts(const Json& list) {
  Strings out;
  if (!list.is_array()) return out;
  // Strings are taken as they are, because dump() would add quotes; other values use their JSON
  // form, so 3 becomes "3" and null becomes "null".
  for (const auto& item : list) out.push_back(item.is_string() ? item.get<std::string>() : item.dump());
  return out;
}

Strings talent_list_field(std::string_view reference, std::string_view key) {
  const Json* row = talent_row_of(reference);
  return row ? as_texts(json::array_ref(*row, key)) : Strings{};
}

// The element list of the first of "dual", "single", "mutant" the root holds.
Strings root_elements(const Json& root) {
  // The first key present decides, even when its value is empty or no list: {"dual": [], "single":
  // ["火"]} gives an empty result, since single is not reached.
  for (const char* key : {"dual", "single", "mutant"}) {
    const Json* v = json::find(root, key);
    if (v) return as_texts(v->is_array() ? *v : json::empty_array());
  }
  return {};
}

// An unknown rank gets position 0, the same as the first entry of RARITIES, so compare_ranks
// treats the two as equal.
int ladder_position(std::string_view rank) {
  const auto& order = RarityTable::RARITIES;
  auto it = std::find(order.begin(), order.end(), rank);
  return it == order.end() ? 0 : static_cast<int>(it - order.begin());
}

Json element_list(std::initializer_list<std::string_view> items) {
  Json out = Json::array();
  for (auto s : items) out.push_back(std::string(s));
  return out;
}

}  // namespace

std::vector<std::string> TalentDefinitions::ROOT_ELEMENT_TAGS(std::string_view kind) {
  Strings out;
  if (kind == "single")
    for (auto t : ELEMENT_TAGS) out.emplace_back(t);
  else if (kind == "mutant")
    for (auto t : MUTANT_ELEMENT_TAGS) out.emplace_back(t);
  else if (kind == "dual")
    for (auto t : DUAL_LADDER_TAGS) out.emplace_back(t);
  return out;
}

// Each element holds four lines in the order of the realms they name, 筑基, 结丹, 元婴 and 化神, so index
// 0 belongs to the first. Keep that order and the count of four when editing, as the lines carry
// no other key.
const std::vector<std::pair<std::string, std::vector<std::string>>>& TalentDefinitions::SINGLE_DIVIDEND_NOTES() {
  static const std::vector<std::pair<std::string, std::vector<std::string>>> notes = {
      {"金",
       {"筑基之后，你的灵气里多了一丝锋芒。", "结丹之时，你听见丹田里有金石相击之声。",
        "元婴初成，你举手投足间锋锐自生。", "化神之际，你体内金气铮然长鸣，无坚不摧。"}},
      {"木",
       {"筑基之后，你身上的旧伤好得比往常快些。", "结丹之时，你觉得体内生机如春草般萌发。",
        "元婴初成，你的气血如林木抽枝，日日新长。", "化神之际，你周身生机绵绵，枯木亦可逢春。"}},
      {"水",
       {"筑基之后，你的心绪比往日平静了几分。", "结丹之时，你心如止水，杂念难起波澜。",
        "元婴初成，心魔来扰，你的心湖却不起涟漪。", "化神之际，你心境澄澈如深潭，心魔无处落脚。"}},
      {"火",
       {"筑基之后，你体内的灵火烧得更稳了。", "结丹之时，你的丹火驯服如臂使指，修为精进。",
        "元婴初成，你的真火温养经脉，修行一日千里。", "化神之际，你胸中炎火不再躁动，只余纯粹的推力。"}},
      {"土",
       {"筑基之后，你觉得脚下的地更实了。", "结丹之时，你的根基厚重如山，稳稳托住丹元。",
        "元婴初成，你心神安定，如大地承载万物。", "化神之际，你立身如岳，一身气运沉稳厚积。"}},
  };
  return notes;
}

std::vector<std::string> TalentDefinitions::single_dividend_notes(std::string_view element) {
  for (const auto& [e, lines] : SINGLE_DIVIDEND_NOTES())
    if (e == element) return lines;
  return {};
}

// Built on the first call and constant afterwards, which is why other functions may hand out
// references and pointers into it. The initializer must not call anything that reads DEFINITIONS
// again, get_talent_id for example: entering a static's initializer recursively is undefined
// behaviour.
const Json& TalentDefinitions::DEFINITIONS() {
  static const Json table = [] {
    Json t = Json::object();
    for (const auto& row : talent_rows()) t[row.id] = build_row(row);
    return t;
  }();
  return table;
}

// Tries an exact id first, then the display name, the first visible tag and last the legacy table.
// "剑灵根" is no id and differs from the full name "剑道奇才·剑灵根", so the tag pass finds it and returns
// jianlinggen. Comparisons are exact apart from outer whitespace, and "" means unknown, which the
// other functions test for.
std::string TalentDefinitions::get_talent_id(std::string_view reference) {
  std::string ref = text::trim(reference);
  if (ref.empty()) return "";
  if (is_talent_id(ref)) return ref;
  // Names are checked for every talent before the tags of any, so a text that is one talent's name
  // cannot be taken by another talent's tag.
  for (auto id : ALL_TALENT_IDS) {
    const Json& row = json::object_ref(DEFINITIONS(), id);
    if (json::get_string(row, "name") == ref) return std::string(id);
  }
  for (auto id : ALL_TALENT_IDS) {
    const Json& tags = json::array_ref(json::object_ref(DEFINITIONS(), id), "visible_tags");
    if (!tags.empty() && json::to_string(tags[0]) == ref) return std::string(id);
  }
  return pair_text(LEGACY_TO_ID, ref);
}

bool TalentDefinitions::is_known_talent(std::string_view reference) { return !get_talent_id(reference).empty(); }

const Json& TalentDefinitions::get_definition(std::string_view reference) {
  const Json* row = talent_row_of(reference);
  return row ? *row : json::empty_object();
}

std::string TalentDefinitions::get_rarity(std::string_view reference) {
  const Json* row = talent_row_of(reference);
  return row ? json::get_string(*row, "rarity", "white") : "white";
}

std::vector<std::string> TalentDefinitions::get_all_talent_names() {
  Strings out;
  for (auto id : ALL_TALENT_IDS) out.push_back(json::get_string(json::object_ref(DEFINITIONS(), id), "name"));
  return out;
}

// Builds the talent part of a character record. An unknown or empty reference is not refused but
// replaced by TALENT_DANLINGGEN, so the caller gets a filled record in either case. Labels and
// content tags are worked out here and stored with the data, so later edits to the tables do not
// reach a record made earlier.
Json TalentDefinitions::build_character_talent_data(std::string_view reference) {
  std::string id = get_talent_id(reference);
  if (id.empty()) id = TALENT_DANLINGGEN;
  const Json& row = json::object_ref(DEFINITIONS(), id);
  std::string rank = json::get_string(row, "rank", "white");
  std::string type = json::get_string(row, "type", "mind");
  const Json& tags = json::array_ref(row, "visible_tags");
  // The first visible tag serves as the short name, "单灵根" for example; the full name stands in
  // when there is none.
  std::string tag = tags.empty() ? json::get_string(row, "name") : json::to_string(tags[0]);

  Json profile = Json::object();
  profile["short_description"] = json::get_string(row, "short_description");
  for (const char* key : {"core_advantages", "core_costs", "route_tendencies", "immortal_fate_bias",
                          "breakthrough_bias"})
    profile[key] = strings_json(as_texts(json::array_ref(row, key)));
  profile["demon_axis"] = json::get_string(row, "demon_axis");
  profile["ascension_bias"] = json::get_string(row, "ascension_bias");

  Json data = Json::object();
  data["talent_id"] = id;
  data["talent_tag"] = tag;
  data["talent_rank"] = rank;
  data["talent_rank_label"] = get_rank_label(rank);
  data["talent_type"] = type;
  data["talent_type_label"] = get_type_label(type);
  data["talent_content_tags"] = strings_json(get_content_tags(id));
  data["talent_profile"] = std::move(profile);
  return data;
}

std::string TalentDefinitions::get_rank_label(std::string_view rank) {
  std::string label = pair_text(RANK_LABELS, rank);
  return label.empty() ? std::string(rank) : label;
}

std::string TalentDefinitions::get_type_label(std::string_view type) {
  std::string label = pair_text(TYPE_LABELS, type);
  return label.empty() ? std::string(type) : label;
}

// Returns -1 when a stands earlier in RARITIES than b, 1 when it stands later and 0 when the
// positions are equal. The order of that list decides, not the text of the ranks.
int TalentDefinitions::compare_ranks(std::string_view a, std::string_view b) {
  int pa = ladder_position(a), pb = ladder_position(b);
  return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

std::vector<std::string> TalentDefinitions::get_visible_tags(std::string_view reference) {
  return talent_list_field(reference, "visible_tags");
}

// Joins three sources in a fixed order: the tag of the rank, the tag of the type, then the row's
// own content tags. Duplicates keep their first place. For jianlinggen that means the tag for
// orange, the tag for comprehension and then its four own tags, less any repeats.
std::vector<std::string> TalentDefinitions::get_content_tags(std::string_view reference) {
  const Json* row = talent_row_of(reference);
  if (!row) return {};
  Strings out;
  auto add = [&out](const std::string& tag) {
    if (!tag.empty() && std::find(out.begin(), out.end(), tag) == out.end()) out.push_back(tag);
  };
  add(pair_text(RANK_CONTENT_TAGS, json::get_string(*row, "rank")));
  add(pair_text(TYPE_CONTENT_TAGS, json::get_string(*row, "type")));
  for (const auto& tag : as_texts(json::array_ref(*row, "content_tags"))) add(tag);
  return out;
}

// The result is a copy, so a caller may change it without touching the table. An empty object
// means either an unknown talent or one without modifiers, as with shuanglinggen and xuanlinggen.
Json TalentDefinitions::get_initial_stat_modifiers(std::string_view reference) {
  const Json* row = talent_row_of(reference);
  return row ? json::get_object(*row, "initial_stat_modifiers") : Json::object();
}

std::vector<std::string> TalentDefinitions::get_core_advantages(std::string_view reference) {
  return talent_list_field(reference, "core_advantages");
}

std::vector<std::string> TalentDefinitions::get_core_costs(std::string_view reference) {
  return talent_list_field(reference, "core_costs");
}

std::vector<std::string> TalentDefinitions::get_route_tendencies(std::string_view reference) {
  return talent_list_field(reference, "route_tendencies");
}

std::vector<std::string> TalentDefinitions::get_immortal_fate_bias(std::string_view reference) {
  return talent_list_field(reference, "immortal_fate_bias");
}

// Draws the root of the three talents whose root varies: two elements under dual, or one under
// single or mutant, for instance {"single": ["火"]}. Other talents give {} and draw nothing from
// the global generator, so adding a draw for them would shift later random results. Each call
// rolls anew, so the caller has to keep the record to see the same root again.
Json TalentDefinitions::roll_talent_root(std::string_view reference) {
  std::string id = get_talent_id(reference);
  Rng& rng = global_rng();
  if (id == TALENT_SHUANGLINGGEN) {
    // Picks a whole listed combination rather than two separate elements, so the result is a pair
    // that dual_combo_of can find again in the same order.
    const DualCombo& combo = DUAL_COMBOS[rng.below(DUAL_COMBOS.size())];
    return Json{{"dual", element_list({combo.first, combo.second})}};
  }
  if (id == TALENT_DANLINGGEN) return Json{{"single", element_list({ELEMENTS[rng.below(ELEMENTS.size())]})}};
  if (id == TALENT_YILINGGEN)
    return Json{{"mutant", element_list({MUTANT_ELEMENTS[rng.below(MUTANT_ELEMENTS.size())]})}};
  return Json::object();
}

// Joins the elements without a separator: {"dual": ["水", "木"]} gives "水木灵根" and {"single": ["火"]}
// gives "火灵根". An empty root gives "" and not a bare "灵根".
std::string TalentDefinitions::talent_root_display(const Json& root) {
  Strings elements = root_elements(root);
  if (elements.empty()) return "";
  return text::join(elements, "") + "灵根";
}

// Finds the listed combination behind a dual root and returns its elements, sheng value and base
// tag, or {} for any other root. Both elements must match in the stored order; a reversed pair is
// found only if it is listed that way too.
Json TalentDefinitions::dual_combo_of(const Json& root) {
  const Json* dual = json::non_empty_array(root, "dual");
  if (!dual) return Json::object();
  Strings pair = as_texts(*dual);
  for (const auto& combo : DUAL_COMBOS) {
    if (pair.size() == 2 && pair[0] == combo.first && pair[1] == combo.second) {
      return Json{{"elements", element_list({combo.first, combo.second})},
                  {"sheng", combo.sheng},
                  {"base_tag", std::string(combo.base_tag)}};
    }
  }
  return Json::object();
}

// For a dual root the tag comes from the combination and is empty when the pair is not listed; for
// a single or mutant one it is the first element plus "灵根", so "火" gives "火灵根". An empty list
// counts as absent here, unlike in root_elements, and the next key is tried.
std::string TalentDefinitions::talent_root_base_tag(const Json& root) {
  if (json::non_empty_array(root, "dual")) return json::get_string(dual_combo_of(root), "base_tag");
  for (const char* key : {"single", "mutant"}) {
    if (const Json* list = json::non_empty_array(root, key)) return as_texts(*list).front() + "灵根";
  }
  return "";
}

// The sword talent has the fixed trait sword, whatever the root holds. Other talents get the trait
// of each element in the root, in order; elements without a trait are skipped, and two elements
// that share one yield it once.
std::vector<std::string> TalentDefinitions::talent_root_skill_traits(std::string_view reference, const Json& root) {
  if (get_talent_id(reference) == TALENT_JIANLINGGEN) return {"sword"};
  Strings out;
  for (const auto& element : root_elements(root)) {
    std::string trait = pair_text(ELEMENT_TRAITS, element);
    if (!trait.empty() && std::find(out.begin(), out.end(), trait) == out.end()) out.push_back(trait);
  }
  return out;
}

// The override table is asked before the talent's own rank, so a talent can use the tables of
// another rank than the one it displays. A reference that resolves to no talent is still tried as
// written against the overrides, and otherwise ends as white.
std::string TalentDefinitions::get_table_rank(std::string_view reference) {
  std::string id = get_talent_id(reference);
  if (id.empty()) id = std::string(reference);
  std::string over = pair_text(RANK_TABLE_OVERRIDE, id);
  if (!over.empty()) return over;
  const Json* row = json::find(DEFINITIONS(), id);
  return row ? json::get_string(*row, "rank", "white") : "white";
}

// Works like get_table_rank but with an override table of its own; without an override it returns
// the caller's fallback_rank, not the rank from the talent's row.
std::string TalentDefinitions::get_rate_table_rank(std::string_view reference, std::string_view fallback_rank) {
  std::string id = get_talent_id(reference);
  if (id.empty()) id = std::string(reference);
  std::string over = pair_text(RANK_RATE_TABLE_OVERRIDE, id);
  return over.empty() ? std::string(fallback_rank) : over;
}

}  // namespace xianlu
