/*
 * Turns failed writes and set-aside files into player sentences and queues them until take()
 * empties the queue. A failed write is queued only if its target is not already marked as failing,
 * and write_worked() lifts that mark. One mutex guards both the queue and the marks, so calls may
 * come from different threads.
 */
#include "store/player_notices.h"

#include <algorithm>
#include <cerrno>
#include <mutex>

#include "core/format.h"

namespace xianlu::PlayerNotices {
namespace {

struct Held {
  std::mutex mutex;
  std::vector<std::string> told;
  std::vector<std::string> failing;  // the targets whose last write failed
};

Held& held() {
  static Held h;
  return h;
}

// Takes the lock itself: a caller already holding the mutex, which is not recursive, would
// deadlock.
void tell(std::string text) {
  Held& h = held();
  std::lock_guard lock(h.mutex);
  h.told.push_back(std::move(text));
}

std::string write_failure_sentence(const std::string& kind, const char* cause) {
  if (kind == "run_save") return tfmt("这一世的进度没能存下（%s）。此时关闭游戏，这一世将无法接续。", cause);
  if (kind == "profile")
    return tfmt("轮回进度没能存下（%s）。此时关闭游戏，新得的轮回沙、道痕和改过的设置都会丢失。", cause);
  if (kind == "ending_archive") return tfmt("这一世的结局没能记入前世档案（%s）。", cause);
  return tfmt("有一份存档没能存下（%s）。", cause);
}

std::string set_aside_sentence(const std::string& kind, const std::string& backup, bool other_version) {
  if (kind == "profile")
    return other_version ? tfmt("存档出自更新版本的游戏，本版只读得懂其中一部分：原文件已另存为 %s。", backup)
                         : tfmt("存档已损坏，读不出来：原文件已另存为 %s，轮回进度从头记起。", backup);
  if (kind == "ending_archive")
    return other_version ? tfmt("前世档案与本版游戏不符，读不了：原文件已另存为 %s，前世名录从头记起。", backup)
                         : tfmt("前世档案已损坏，读不出来：原文件已另存为 %s，前世名录从头记起。", backup);
  // The same sentence whatever `other_version` says.
  if (kind == "run_save") return tfmt("上次未完的一世与本版游戏不符，无法接续：存档已另存为 %s。", backup);
  return tfmt("有一份存档读不出来，已另存为 %s。", backup);
}

}  // namespace

void write_failed(const std::filesystem::path& target, const std::string& kind, const char* cause) {
  Held& h = held();
  {
    // This scope releases the lock before tell() takes it again.
    std::lock_guard lock(h.mutex);
    // Matched by path text, so two spellings of one path count as two targets. Fail, fail, work,
    // fail queues two sentences.
    if (std::find(h.failing.begin(), h.failing.end(), target.string()) != h.failing.end()) return;
    h.failing.push_back(target.string());
  }
  tell(write_failure_sentence(kind, cause));
}

void write_worked(const std::filesystem::path& target) {
  Held& h = held();
  std::lock_guard lock(h.mutex);
  // The empty check spares the usual successful write the making of a path string.
  if (!h.failing.empty()) std::erase(h.failing, target.string());
}

void set_aside(const std::string& kind, const std::string& backup, bool other_version) {
  tell(set_aside_sentence(kind, backup, other_version));
}

const char* open_failure_cause(int open_errno) {
  switch (open_errno) {
    case EACCES:
    case EPERM:
    case EROFS: return "存档文件夹不允许写入";
    case ENOSPC:
    case EDQUOT: return "存储空间已满";
    default: return "存档文件夹无法写入";
  }
}

std::vector<std::string> take() {
  Held& h = held();
  std::lock_guard lock(h.mutex);
  std::vector<std::string> out;
  // Only the sentences go; the failing marks stay, so a file still failing is not told again after
  // a take.
  out.swap(h.told);
  return out;
}

}  // namespace xianlu::PlayerNotices
