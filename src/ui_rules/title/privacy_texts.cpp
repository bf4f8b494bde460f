/*
 * Supplies the two Chinese legal texts as fresh strings, with the contact wording fixed at build
 * time. That wording passes through contact_line into the closing section of the policy summary,
 * while the SDK list is returned as written, with no formatting step.
 */
#include "ui_rules/title/privacy_texts.h"

#include "core/format.h"

#ifndef XIANLU_PRIVACY_CONTACT
// Used only when the build sets no contact. A build that sets one must supply a quoted string,
// without a closing full stop, because the summary adds "。" after it.
#define XIANLU_PRIVACY_CONTACT "请通过 TapTap 商店页「开发者信息」中的联系方式与我们联系"
#endif

namespace xianlu::PrivacyTexts {

std::string contact_line() { return XIANLU_PRIVACY_CONTACT; }

std::string PRIVACY_POLICY_TEXT() {
  // The text is a format string with one placeholder, the %s in section ten. Adjacent literals
  // join with nothing between them, so each line must carry its own \n.
  static const char* const TEMPLATE =
      "《仙路》隐私政策摘要\n"
      "\n"
      "一、我们收集的个人信息及用途\n"
      "1. TapTap 账号登录：经你同意后，我们通过 TapTap SDK 获取你的昵称、头像与平台账号标识，用于登录、实名认证与防沉迷校验、云存档、排行榜及社区功能。\n"
      "2. 游戏服务与数据统计：设备型号、系统版本、设备标识符、游戏进度与行为数据、网络状态，用于保障游戏运行、排查故障与改进体验。\n"
      "3. 广告服务：你主动观看激励视频时，广告 SDK 会收集设备信息、广告标识符与 IP 地址，用于投放广告与发放奖励。\n"
      "4. TapTap 社区、成就、排行榜与好友：排行榜会公开展示你的昵称、头像与成绩；成就与好友关系由 TapTap 平台保存。\n"
      "5. 安全保障：为防范作弊与账号盗用，我们可能记录必要的设备与登录信息。\n"
      "\n"
      "二、信息的存储地点与期限\n"
      "本机存档保存在你的设备上；云存档与平台数据存储于中华人民共和国境内的服务器，仅在实现上述目的所必需的期限内保存，期满后删除或匿名化处理。\n"
      "\n"
      "三、Cookie 及同类技术\n"
      "本游戏自身不使用 Cookie；所接入的 SDK 可能按其自身政策使用同类技术。\n"
      "\n"
      "四、信息的共享与转让\n"
      "除 TapTap SDK 与广告 SDK 为提供服务所必需的处理外，我们不会与其他任何第三方共享你的个人信息，也不会转让你的个人信息。\n"
      "\n"
      "五、第三方 SDK 服务\n"
      "各 SDK 收集的信息与用途，请点击「第三方 SDK 清单」查看。\n"
      "\n"
      "六、信息安全保护\n"
      "我们采取加密传输、访问控制等合理措施保护你的信息；如发生安全事件，我们将依法及时告知并处置。\n"
      "\n"
      "七、你的权利\n"
      "你可以查阅、更正、删除你的个人信息，撤回已作出的同意，或申请注销账号；本机数据可在设置中「删除存档数据」一键清除。\n"
      "\n"
      "八、未成年人保护\n"
      "未满十四周岁的未成年人，须在监护人同意并指导下使用本游戏；我们遵守国家防沉迷规定。\n"
      "\n"
      "九、政策的更新\n"
      "本政策更新时，我们会在游戏内显著提示，并在必要时重新征得你的同意。\n"
      "\n"
      "十、联系我们\n"
      "%s。完整版隐私政策请见 TapTap 商店页。";
  return tfmt(TEMPLATE, contact_line());
}

std::string THIRD_PARTY_SDK_LIST() {
  // Section five of the policy summary refers to this list by its title, so the heading has to
  // keep the same wording there.
  return "第三方 SDK 清单\n"
         "\n"
         "1. TapTap SDK\n"
         "用途：账号登录、实名认证与防沉迷、云存档、排行榜、成就与数据统计。\n"
         "收集的信息：TapTap 账号标识、昵称、头像、设备型号、系统版本、设备标识符、网络状态与游戏行为数据。\n"
         "隐私政策：https://www.taptap.cn/doc/privacy\n"
         "\n"
         "2. TapADN 广告 SDK\n"
         "提供方：TapTap 广告联盟。\n"
         "用途：激励视频广告的投放、展示与奖励发放。\n"
         "收集的信息：设备型号、系统版本、设备标识符与广告标识符、IP 地址、网络状态与广告互动数据。\n"
         "隐私政策：https://www.taptap.cn/doc/ad-privacy\n"
         "\n"
         "广告 SDK 的可选权限与个性化广告，以本游戏接入时的配置为准。\n"
         "如需接入新的广告网络或启用新的权限，我们会先更新本清单。";
}

}  // namespace xianlu::PrivacyTexts
