#pragma once
// The cloud save's pieces of screen, without the screen: the settings row's
// line, the panel's lines, its two-tap restore and its notices, and the words
// of a life in progress. The screens draw what these say.

#include <cstdint>
#include <string>

#include "core/json.h"

namespace xianlu {

class CloudSaveService;

class CloudRowRules {
 public:
  static std::string text(const CloudSaveService& cloud);
};

class CloudPanelRules {
 public:
  static constexpr double RESTORE_CONFIRM_SECONDS = 6.0;
  static constexpr double NOTICE_SECONDS = 2.5;
  static constexpr const char* RESTORE_TEXT = "从云端恢复";
  static constexpr const char* RESTORE_NONE_TEXT = "云端暂无可恢复";
  static constexpr const char* RESTORE_CONFIRM_TEXT = "确认恢复？本机将被覆盖";

  // "%s%d岁" with the realm of a run save's character, or "%d岁" when it
  // has none or one outside the realm list.
  static std::string realm_age_text(const Json& run_save, std::int64_t age);

  // The restore button: two taps within the window.
  class RestoreButton {
   public:
    // True when this tap is the confirming one: restore now.
    bool tap(double now, bool has_cloud_archive);
    bool usable(double now, bool has_cloud_archive) const;
    std::string text(double now, bool has_cloud_archive) const;
    bool confirming(double now) const { return _since >= 0 && now - _since < RESTORE_CONFIRM_SECONDS; }

   private:
    double _since = -1.0;
  };

  // One notice line at a time.
  class Notice {
   public:
    void show(std::string text, double now) {
      _text = std::move(text);
      _since = now;
    }
    // The line on show, empty once its time ran out.
    std::string text(double now) const { return _since >= 0 && now - _since < NOTICE_SECONDS ? _text : ""; }

   private:
    std::string _text;
    double _since = -1.0;
  };

  // The answer of upload_now or restore_from_cloud as a notice.
  static std::string upload_notice(const Json& answer);
  static std::string restore_notice(const Json& answer);

  // The panel's text lines, read afresh from the service and the local stores.
  struct Lines {
    bool enabled = false;
    std::string state_line;       // "同步状态 · …"
    std::string local_line;       // "道痕点 … · 轮回沙 … · 前世 … 段"
    std::string local_secondary;  // "末游 …" and "局中 …"
    std::string cloud_line;
    std::string cloud_secondary;
    bool conflict = false;
  };
  static Lines lines(CloudSaveService& cloud);

  // One side of the conflict dialog: its time, counts and life in progress.
  struct Column {
    std::string time, lives_and_points, sand, run;
  };
  // The local side from get_local_summary and the local run save; the cloud
  // side from the conflict's metadata (`ts`, `ec`, `dmp`, `sand`, `ra`,
  // `age`, and the realm `rl` with the demon flag `dm` where the pack has
  // them; a pack without them shows the age alone).
  static Column local_column(const Json& summary, const Json& run_save);
  static Column cloud_column(const Json& extra);
};

}  // namespace xianlu
