/*
 * Keeps the release notes in a static table and decides from its first row alone whether there is
 * unread news or sand to claim. Version strings are compared for equality, not parsed or ordered,
 * so the position in the table decides which release is the newest. The rest is width arithmetic
 * for the bullet list: the text gets what the panel's fixed margins leave, and WrapWidth filters
 * out resizes too small to matter.
 */
#include "ui_rules/about/changelog.h"

#include <cmath>

#include "economy/sand_economy.h"
#include "store/save_manager.h"

namespace xianlu::ChangelogPopup {

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// A new release belongs at the top, and changing the top row's version string makes the notes
// unread again for players who had seen them.
const std::vector<ChangelogEntry>& CHANGELOG() {
  static const std::vector<ChangelogEntry> table = {
      {"V1.10i",
       "道痕新篇",
       "2026-09-27",
       "",
       {{"新内容",
         {"道痕图鉴新增五条隐秘道痕，需在特定出身与机缘中方可点亮。",
          "散修一线新增三段坊市奇遇，可换得稀有丹方。",
          "宗门大比新增观战席，旁观亦有所悟。",
          "新增结局「洞天闭关」，闭关不出者另有归宿。",
          "天骄出身新增一段宿敌支线，胜负皆入传记。",
          "关于页新增一次性轮回沙领取，可存入 100 轮回沙。"}},
        {"体验优化",
         {"事件卡片的长句按标点断行，阅读更顺。",
          "选项提示的增减数值改为金色与赤色区分。",
          "突破结果的提示停留时间略微延长。",
          "传记页的年份行在窄屏上不再挤压。",
          "更新日志的条目在窗口缩放后会重新排版。",
          "设置中的字号切换即时生效，无需重进界面。"}},
        {"问题修复",
         {"修复重开后偶尔丢失上一局道痕进度的问题。",
          "修复寿元将尽时同一张告别卡出现两次的问题。",
          "修复诊断信息中日志尾部可能带出登录凭据的问题。",
          "修复兑换码前后带空格时无法兑换的问题。",
          "修复云存档冲突对话框在横屏下按钮被遮挡的问题。"}}}},
      {"V1.10h",
       "轮回再启",
       "2026-09-27",
       "",
       {{"出身",
         {"新增出身「药童」，起手熟识百草，灵根偏弱。",
          "世家出身的家族供奉改为每十年结算一次。",
          "凡人出身入道后的首次突破略有加成。",
          "宗门弟子出身可在开局选择所属峰脉。",
          "边城出身新增一段护城旧事。"}},
        {"境界",
         {"炼气至筑基的瓶颈提示更为清晰。",
          "筑基失败后的心魔余波改为随年岁渐消。",
          "金丹期新增两张悟道事件。",
          "元婴雷劫的结果说明补充了各项加减。",
          "境界面板新增本局已用寿元一栏。"}},
        {"机缘",
         {"古洞探宝的收获按灵根属性调整。",
          "坊市拍卖新增流拍与压价两种走向。",
          "遇险求援的选项不再一律稳妥，各有代价。",
          "奇遇链的后续事件会按承诺的年份到来。",
          "部分机缘的触发年龄放宽三岁。"}},
        {"人物",
         {"同乡故人的称呼在各事件中保持一致。",
          "师尊与道侣的好感变化在日志中标出。",
          "宿敌的出场频率略有下调。",
          "新增两位游方散修，可结下善缘或恶缘。"}},
        {"道痕",
         {"道痕详情页列出已达成的条件与依据。",
          "道痕点数的合计改为即时刷新。",
          "可达成道痕的提示每局固定五条，不再频繁变动。",
          "部分道痕的条件说明改写得更易理解。",
          "点亮道痕时的音效与闪光略作收敛。"}},
        {"轮回沙",
         {"轮回沙上限为 3000，满额时领取会提示稍后再来。",
          "开局付费选项改为一次扣除，开局失败原数退还。",
          "看广告获取轮回沙每日次数在设置中可查。",
          "兑换码兑换的轮回沙不受每日次数限制。"}},
        {"界面",
         {"标题页的入口在有新内容时显示红点。",
          "关于页可一键复制交流群号与诊断信息。",
          "结局页的评分说明改为分项展示。",
          "往世页可按结局类型筛选。",
          "横屏布局下的边距与按钮尺寸重新调整。"}},
        {"修复",
         {"修复结局归档在存档失败时被误报为成功的问题。",
          "修复极少数情况下事件选项无法点击的问题。",
          "修复字号放大后部分标签被截断的问题。",
          "修复返回键在弹窗打开时直接退出界面的问题。"}}}},
      {"V1.10g",
       "小修",
       "2026-09-26",
       "",
       {{"修复", {"修复部分机型首次启动时字体显示异常的问题。"}}}},
  };
  return table;
}

std::string latest_version(const std::vector<ChangelogEntry>& table) {
  // Calling front() on an empty vector is undefined, hence the test; the callers below take "" to
  // mean there is no release.
  return table.empty() ? std::string() : table.front().version;
}
std::string latest_version() { return latest_version(CHANGELOG()); }

bool has_unseen_update(SaveManager& saves, const std::vector<ChangelogEntry>& table) {
  const std::string latest = latest_version(table);
  // Any difference counts as unread, even when the seen version is the later one, as after going
  // back to an older build.
  return !latest.empty() && latest != saves.get_changelog_seen_version();
}
bool has_unseen_update(SaveManager& saves) { return has_unseen_update(saves, CHANGELOG()); }

bool update_claim_offered(SaveManager& saves, const std::vector<ChangelogEntry>& table) {
  const std::string latest = latest_version(table);
  return !latest.empty() && !saves.sand().has_claimed_update_sand(latest);
}

double item_text_width(double bullet_width) {
  // The fixed parts leave 680 - 68 - 6 - 14 - 8 - 10 = 574, so a bullet 14 wide leaves 560 for the
  // text, and wrap_width then gives 548.
  return PANEL_WIDTH - 2 * PANEL_MARGIN_H - LIST_MARGIN_LEFT - LIST_MARGIN_RIGHT - DOT_SEPARATION - bullet_width -
         SCROLL_GUTTER;
}
double wrap_width(double bullet_width) { return item_text_width(bullet_width) - WRAP_SLACK; }

bool WrapWidth::resized(double label_width) {
  const double target = label_width - WRAP_SLACK;
  // With 548 stored, a label of 561 gives 549 and is ignored, while 562 gives 550 and wraps again.
  // The comparison is with the last accepted width, so several small steps add up until they pass
  // the limit.
  if (target <= 0 || std::abs(target - _width) <= 1.0) return false;
  _width = target;
  return true;
}

}  // namespace xianlu::ChangelogPopup
