#pragma once
// The texts of the title screen's consent overlay and about entry: the
// privacy policy summary and the list of outside SDKs, as the policy popup
// shows them. The maker's contact line is a build setting.

#include <string>

namespace xianlu::PrivacyTexts {

// The caption and tooltip of the about entry.
inline constexpr const char* ABOUT_ENTRY_TEXT = "关于仙路";
inline constexpr const char* POLICY_TITLE = "隐私政策";
inline constexpr const char* SDK_LIST_TITLE = "第三方 SDK 清单";

// The summary: a heading, then ten numbered sections.
std::string PRIVACY_POLICY_TEXT();
std::string THIRD_PARTY_SDK_LIST();
// How to reach the maker (XIANLU_PRIVACY_CONTACT).
std::string contact_line();

}  // namespace xianlu::PrivacyTexts
