/*
 * Checks a command line before a start goes ahead and, for the window, passes control to another
 * program. The checks report on standard error and hand back a result instead of exiting, so the
 * caller decides what ends the process. check_window_start rests on refuse_option and
 * required_content_present: 2 stands for a bad option, 1 for lacking content, and no value means
 * go on. open_window_program belongs last, because once it succeeds no code of this process runs
 * any more.
 */
#include "headless_options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "core/text.h"
#include "services/content_loader.h"
#include "services/services.h"

namespace xianlu::app {

// The help goes to standard output, while refusals go to standard error. refuse_option spells out
// the terminal options a second time, so a new one belongs in both texts.
void print_usage(const char* program, bool has_window) {
  std::printf("用法: %s [选项]\n", program);
  // How the game picks between its window and the terminal.
  if (has_window)
    std::printf(
        "  有显示器时（已设 DISPLAY、WAYLAND_DISPLAY 或 QT_QPA_PLATFORM）开窗口游玩，窗口只取 --content、--data 与 --window；\n"
        "  没有显示器，或带 --tty 时，在终端里游玩，取下列全部选项\n"
        "  --tty             不开窗口，在终端里游玩\n"
        "  --window 形状     有显示时窗口的大小：默认合乎屏幕（横屏 16:10，竖屏 9:16），\n"
        "                    phone 为手机的 9:16，desktop 为 16:10，或 宽x高（如 1024x640）\n");
  std::printf(
      "  --new-life        随机生成一个角色（任意出身与天赋，不同于 --lives/--life 的开局）并打印\n"
      "  --play            在终端里走完这一生（每张卡列出选项，从标准输入读选择）；\n"
      "                    新的一生如设定界面的骰子所掷：出身、天赋与奇物在轮回沙与解锁之内\n"
      "  --auto            由种子代为选择（随 --play）；存档中尚有一世时代答舍弃\n"
      "  --continue        接续上次存档的人生\n"
      "  --lives N         无界面自动模拟 N 局（随机选择），打印结局分布与统计；\n"
      "                    每局以世家旁支出身、随机天赋开局，--origin/--talent/--dice 另定\n"
      "  --life            自动模拟一局（开局同 --lives），先打印角色，再逐卡打印卡面、选择、历史与结局\n"
      "  --origin 出身     人生取此出身（id 或名称；模拟时以逗号分隔多个则轮流取用）\n"
      "  --talent 天赋     人生取此天赋（id 或名称）\n"
      "  --dice            模拟的每局如设定界面的骰子一般开局（出身、天赋、奇物在本批的轮回沙与解锁之内）；\n"
      "                    每四局有一局改按“全部随机”（不问解锁、不花轮回沙，计入全随机开局）\n"
      "  --story-check     以种子逐世自动模拟八种出身（默认 1000 世，--lives 可改，--seed 定首世种子），\n"
      "                    检查年龄、性别、境界、回望之后、重复之卡、承诺的时日与前因，逐条打印\n"
      "  --stock N         叙事检查另列同一出身逾 N 分之一的人生都读到的句子（N 为二到一千）\n"
      "  --carry           每局结束即载入轮回档案，下一局带着前几世的记忆；\n"
      "                    取 --origin/--talent/--dice/--carry 时另打印各境界前世未见之卡、不同出身的共见之卡、\n"
      "                    此前某一世已见之卡的占比与遇者最多的五条线\n"
      "  --seed N          随机种子（非负整数），同一种子生成同一人生\n"
      "  --json            以 JSON 打印角色记录\n"
      "  --verbose         日志行也打印到终端（平时只写入存档目录下的 logs/xianlu.log，上一次的留作 xianlu.prev.log；\n"
      "                    模拟（--lives/--life/--story-check）不写任何文件）\n"
      "  --content 目录    内容目录（含 assets/ 的文件夹）\n"
      "  --data 目录       存档目录\n"
      "  --help            显示本说明\n");
}


int refuse_option(const std::string& line) {
  std::fprintf(stderr,
               "%s\n可用: --new-life --play --auto --continue --lives N --life --story-check --origin 出身 --talent 天赋 "
               "--dice --carry --stock N --seed N --json --verbose --content 目录 --data 目录 --help\n",
               line.c_str());
  return 2;
}

// Leading zeros are accepted: "007" gives 7. Empty text, a sign, a space or a value past 64 bits
// gives none.
std::optional<std::uint64_t> parse_whole_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, since unsigned overflow would wrap silently. With n at
    // 1844674407370955161, a last digit of 5 still fits and gives exactly the 64-bit maximum; a 6
    // lowers the limit to 1844674407370955160 and is refused.
    if (n > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    n = n * 10 + digit;
  }
  return n;
}

bool required_content_present(const std::filesystem::path& content_root) {
  const std::vector<std::string> missing = ContentLoader::missing_core_types(content_root);
  if (missing.empty()) return true;
  std::fprintf(stderr, "内容目录缺少启动必需的内容：%s，本次不启动：%s\n", text::join(missing, "；").c_str(),
               content_root.string().c_str());
  return false;
}

std::optional<int> check_window_start(int argc, char** argv) {
  ServicesConfig config = Services::default_config(std::filesystem::absolute(argv[0]).parent_path());
  // Only the two folder options are read here; other arguments are passed over without complaint.
  // The bound keeps argv[++i] inside the array, and that step also stops a folder's name from
  // being read as an option. If an option is repeated, the last folder wins.
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string a = argv[i];
    if (a != "--content" && a != "--data") continue;
    const std::string folder = argv[++i];
    if (folder.empty()) return refuse_option(a + " 需要一个目录");
    (a == "--content" ? config.content_root : config.data_dir) = folder;
  }
  // Checked after the loop, so that a folder given with --content is the one examined.
  if (!required_content_present(config.content_root)) return 1;
  return std::nullopt;
}

bool display_available() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as absent. No connection to the display is tried.
    if (v && *v) return true;
  }
  return false;
}

int open_window_program(const char* name, char** argv) {
  // The game's own file, wherever it was started from; the window lives beside it.
  std::error_code ec;
  // The link names the running executable even when argv[0] is a bare name found through PATH;
  // argv[0] is the fallback when the link can't be read.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) self = std::filesystem::absolute(argv[0], ec);
  const std::filesystem::path window = self.parent_path() / name;
  // argv as given, so the window reads the same options and names itself as the game.
  ::execv(window.c_str(), argv);
  // Reached only when execv failed, as a success does not return. errno must be read before
  // another call can change it.
  std::fprintf(stderr, "无法打开游戏窗口（%s：%s）；加 --tty 可在终端里玩\n", window.c_str(), std::strerror(errno));
  return 1;
}

}  // namespace xianlu::app
