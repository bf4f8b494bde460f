// The quiet-year card and its two line pools.

#include "event/scheduler/event_scheduler.h"
#include "state/game_state.h"
#include "numeric/numeric_model.h"

namespace xianlu {

const std::array<std::vector<std::string_view>, 6>& EventScheduler::FALLBACK_POOLS() {
  static const std::array<std::vector<std::string_view>, 6> pools = {{
      // Mortal years at home and in the village.
      {
          "年景风调雨顺，田里的稻子黄了又割，你跟着家人早出晚归，日子平平淡淡地过去了。",
          "村口的老槐树又添了新的年轮。你帮邻家修了院墙，换来一篮鸡蛋，再无别的事可记。",
          "入冬后大雪封山，一家人围着火塘剥豆子、说闲话，一冬便这样熬了过去。",
          "镇上赶集，你挑了两担柴去卖，换回一包粗盐和半匹青布，回家时天已擦黑。",
          "夏夜蛙声如潮，你躺在晒谷场上数星星，数着数着便睡着了。此间无病无灾。",
          "族里办了一场喜酒，你帮着烧水劈柴，忙了三天，吃了一肚子油水，此外并无新事。",
          "春耕秋收，灶上炊烟不断。偶有游方郎中路过村子，你也只是远远看了一眼。",
          "河水涨了又落，你在渡口帮人撑了几回船，挣下几枚铜钱，藏进了床底的瓦罐。",
          "这段日子你学会了编竹篓，手艺粗糙，却也卖得出去。村里的日子，一年像一年。",
      },
      // A beginner's chores and small temptations.
      {
          "每日吐纳、打坐、劈柴、挑水，灵气在经脉里缓缓游走，进境细微得几乎觉察不到。",
          "坊市里有人兜售来路不明的丹药，说一粒抵得三月苦修。你摸了摸干瘪的钱袋，终究没有买。",
          "你把一本入门心法翻得起了毛边，逐字揣摩，夜里点着油灯，一坐便到鸡鸣。",
          "同门约你去后山寻一株据说成了精的老参，你推说要守炉火，独自把功课一日日做完了。",
          "山中无甲子，你守着一方蒲团，灵气聚了又散，散了又聚，日子就这样一页页翻了过去。",
      },
      // The first abode and the spirit fields.
      {
          "你在山腰开了一座小小的洞府，布下两道粗浅的禁制，总算有了一处能安心闭关的所在。",
          "洞府外的三亩灵田这几季收成不错，灵谷颗颗饱满，你留下种子，余下的拿去坊市换了灵石。",
          "一场秋雨冲垮了灵田的田埂，你花了半月重新垒好，又引来山泉浇灌，忙碌却也踏实。",
          "你在洞府门前栽下一株灵竹，每日以灵气浇灌，竹影摇曳之间，岁月悄然过去。",
          "闭关数月，出关时灵田里的杂草已长过膝头。你一边除草，一边回味这段时日的所得。",
      },
      // A golden-core cultivator at leisure: juniors, the furnace, visitors.
      {
          "几个晚辈登门求教，你随口点拨两句，他们便如获至宝。望着他们离去的背影，你想起了当年的自己。",
          "丹炉里的火一烧便是经年，你守在炉边，看炉火由赤转青，心也跟着静了下来。",
          "一位远道而来的同道携酒来访，你们对坐松下，从日暮谈到天明，说的尽是各自的旧事。",
          "你难得闲下来，在洞府外垂钓了一整个春天，鱼没钓到几尾，金丹却愈发圆融。",
          "山下的小宗门送来拜帖，请你去坐镇一场论道。你去了，只说了几句，便又回山闭关。",
      },
      // The nascent soul's calm and its reach.
      {
          "元婴在丹田中静静盘坐，你的神识随它舒展开去，百里山河的风吹草动尽收心底。",
          "你闭目静坐，不觉经年，身外之事如水过石，元婴却在这份安宁里又凝实了几分。",
          "一念之间，你的神识已越过千山，看见远方城郭的灯火，又悄然收回，不惊动任何人。",
          "有晚辈在百里之外遇险，你隔空弹出一缕灵光替其解了围，此后便再未过问。",
      },
      // The stillness after the last realm.
      {
          "{realm_name}之境再无可登的台阶，你独坐云巅，一坐数载，山风来去，不留一丝痕迹。",
          "天地间的灵气如潮汐涨落，你只是静静看着，不取也不拒，岁月仿佛在身侧停了下来。",
          "你偶尔睁眼，看见山下的村落换了几茬人烟，便又合上双目，心中无喜亦无悲。",
          "万籁俱寂，你与这一方天地同呼同吸，一年与一瞬，在你眼中已没有分别。",
      },
  }};
  return pools;
}

const std::array<std::vector<std::string_view>, 6>& EventScheduler::FALLBACK_POOLS_XUAN() {
  // The ledger of borrowed fortune a xuanlinggen keeps, one set per stage of life.
  static const std::array<std::vector<std::string_view>, 6> pools = {{
      {
          "你翻开那本只有自己看得见的账簿，上面又多了一笔：这段日子的平安，也是借来的。",
          "村里人都说你运气好，只有你知道，每一分好运都记在账上，迟早要还。",
          "夜深人静时，你在心里默默核算欠下的福缘，数目不大，却一笔也抹不掉。",
      },
      {
          "炼气的进境顺得出奇，你却不敢欢喜，只在账簿上添了一行小字：欠天三分。",
          "你把近来借到的机缘逐条记下，又划去几条已经还清的，账面仍是赤字。",
          "打坐时你常觉有一道目光落在身后，那是账簿另一头的债主，正耐心等着。",
      },
      {
          "洞府里清静，你有了大把时间对账。筑基之后，借的福缘越多，利息也越重。",
          "灵田丰收，你先取了三成灵谷供在石台上，权当还了一笔旧债。",
          "账簿又厚了一寸。你合上它时想，这一身修为，究竟有几成是自己的。",
      },
      {
          "金丹既成，你翻到账簿的第一页，当年欠下的第一笔至今未还，墨迹却一点没淡。",
          "你替几位晚辈化解了劫数，账上便添了几笔回还，赤字终于少了一些。",
          "炉火静静燃着，你一笔笔核对这些年的往来，才发觉借与还早已缠成一团。",
      },
      {
          "元婴睁眼时也在看那本账，神识所及，每一笔借来的福缘都清清楚楚。",
          "你分出一缕神识去偿还旧债，身上轻了几分，心中却更加清明。",
          "账簿翻到了最后几页。你知道，到了这一步，欠下的终要以别的方式偿清。",
      },
      {
          "{realm_name}之境，你终于把那本账簿摊在天地面前，借与还，一笔笔对给它看。",
          "最后几笔旧债，你不急着还了，只是静静看着它们，像看一段走过的路。",
          "账簿上的字迹一行行淡去，你分不清是债已还清，还是天地不再计较。",
      },
  }};
  return pools;
}

Json EventScheduler::_present_fallback(EventState& state) {
  // 1. The count runs on across realms, so lines come in order and wrap.
  const std::int64_t shown = json::get_int(state.mortal_state, "fallback_shown", 0);
  state.mortal_state["fallback_shown"] = shown + 1;
  // 2.
  int realm = _game.get_realm_index();
  if (realm < 0 || realm > 5) realm = 0;
  const auto& pools = _game.get_talent_id() == "xuanlinggen" ? FALLBACK_POOLS_XUAN() : FALLBACK_POOLS();
  const std::vector<std::string_view>& lines = pools[static_cast<std::size_t>(realm)];
  const std::int64_t size = static_cast<std::int64_t>(lines.size());
  const std::int64_t index = ((shown % size) + size) % size;
  // 3.
  Json event = Json{{"id", FALLBACK_EVENT_ID}, {"mode", "silent"}, {"text", std::string(lines[index])}};
  // 4. An old mortal's quiet years pass three at a time.
  if (realm == 0 && _game.get_age() >= NumericModel::get_late_life_stage_age()) event["advance_override"] = 3;
  // 5.
  current_kind = "silent";
  Json result = _build_presentation(event, "silent", true, state);
  result["_v19_fallback"] = true;
  return result;
}

}  // namespace xianlu
