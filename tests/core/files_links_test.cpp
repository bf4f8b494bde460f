// Files the game writes in its data folder when something else stands at
// their names: a link is never followed out of the folder, an odd entry at
// the lock is set aside, the log keeps the last session's file and tells of
// a crash; texts from a file lose what could drive a terminal.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/files.h"
#include "core/log.h"
#include "core/log_session.h"
#include "core/text_controls.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

namespace fs = std::filesystem;

std::string text_of(const fs::path& p) { return read_text_file(p).text; }

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller's next line. Binary mode writes them unchanged.
void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Matches by prefix because the part after ".damaged-" is not fixed here. Only names directly in
// the folder are looked at, so an entry that is itself a broken link still counts.
bool has_damaged_copy(const fs::path& folder, const std::string& name) {
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().starts_with(name + ".damaged-")) return true;
  return false;
}

TEST(FileLinks, AnAtomicWriteNeverWritesThroughALinkAtItsTemporaryFile) {
  test::TempDir data, outside;
  const fs::path victim = outside / "victim.txt";
  put(victim, "keep me");
  const fs::path target = data / "settings.cfg";
  // The link stands exactly where the write puts its bytes first; a write that opened this name
  // and followed it would land in victim.txt.
  fs::create_symlink(victim, files::tmp_path_of(target));
  ASSERT_TRUE(files::write_atomic(target, "theme=1\n"));
  EXPECT_EQ(text_of(victim), "keep me");
  EXPECT_EQ(text_of(target), "theme=1\n");
  EXPECT_FALSE(files::path_present(files::tmp_path_of(target)));
  // A plain checked write refuses a link instead of following it.
  fs::create_symlink(victim, data / "direct.txt");
  std::string error;
  EXPECT_FALSE(files::write_checked(data / "direct.txt", "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(text_of(victim), "keep me");
}

TEST(FileLinks, AnythingButAFileAtTheLockIsSetAsideAndTheFolderIsLockedAllTheSame) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas below can capture nothing and get both paths as
    // arguments.
    void (*make)(const fs::path& lock, const fs::path& outside);
  };
  const Case cases[] = {
      {"a dangling link", [](const fs::path& lock, const fs::path& outside) { fs::create_symlink(outside / "made", lock); }},
      {"a link to a file elsewhere",
       [](const fs::path& lock, const fs::path& outside) {
         put(outside / "made", "theirs");
         fs::create_symlink(outside / "made", lock);
       }},
      {"a folder", [](const fs::path& lock, const fs::path&) { fs::create_directories(lock / "inside"); }},
      {"a link loop", [](const fs::path& lock, const fs::path&) { fs::create_symlink(lock, lock); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh folders for each case, so a damaged copy left by an earlier one cannot satisfy the
    // check below.
    test::TempDir data, outside;
    const fs::path lock_path = data / files::FolderLock::LOCK_FILE_NAME;
    c.make(lock_path, outside.path());
    // Taken before the lock is tried: false for the dangling link, whose target must not be
    // created, and true for the link to a real file, which must survive.
    const bool outside_had_file = fs::exists(outside / "made");
    files::FolderLock lock(data.path());
    EXPECT_TRUE(lock.held()) << lock.error();
    EXPECT_FALSE(lock.blocks_start());
    // symlink_status does not follow links, so a link left at the lock's name fails here even if
    // it leads to a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lock_path)));
    EXPECT_TRUE(has_damaged_copy(data.path(), files::FolderLock::LOCK_FILE_NAME));
    EXPECT_EQ(fs::exists(outside / "made"), outside_had_file) << "nothing made outside the folder";
    if (outside_had_file) {
      EXPECT_EQ(text_of(outside / "made"), "theirs");
    }
    // And it holds: a second lock on the folder is refused as busy.
    files::FolderLock second(data.path());
    EXPECT_TRUE(second.busy());
    EXPECT_TRUE(second.blocks_start());
  }
}

// The log of a session is a process-wide file: each case puts it back.
struct LogFileScope {
  // Done in a destructor so that a test left early by an exception resets the log too.
  ~LogFileScope() { set_log_file({}, false); }
};

TEST(FileLinks, TheLogFollowsNoLinkAndKeepsTheLastSession) {
  LogFileScope scope;
  LogCapture quiet;
  test::TempDir data, outside;
  const fs::path log = data / LOG_FILE_PATH;
  const fs::path previous = data / LOG_PREVIOUS_FILE_PATH;
  {
    SCOPED_TRACE("a link at the log");
    put(outside / "victim.txt", "keep me");
    // create_symlink makes no parent folders, so the log's folder has to exist first.
    fs::create_directories(log.parent_path());
    fs::create_symlink(outside / "victim.txt", log);
    set_log_file(log);
    log_line("first session");
    EXPECT_EQ(text_of(outside / "victim.txt"), "keep me");
    EXPECT_FALSE(fs::is_symlink(log));
    EXPECT_EQ(text_of(log), "first session\n");
    EXPECT_FALSE(files::path_present(previous)) << "the link is dropped, not kept as the last session";
  }
  {
    SCOPED_TRACE("the next start keeps the last session's log beside the new one");
    // Setting the same path again stands for a new start: the current log moves to the previous
    // name and an empty one takes its place.
    set_log_file(log);
    log_line("second session");
    EXPECT_EQ(text_of(previous), "first session\n");
    EXPECT_EQ(text_of(log), "second session\n");
    // Only one old session is kept: the third start replaces "first session" with "second
    // session".
    set_log_file(log);
    EXPECT_EQ(text_of(previous), "second session\n");
  }
  {
    SCOPED_TRACE("a link at the logs folder");
    test::TempDir other;
    fs::create_directories(outside / "elsewhere");
    // The link is one level above the log, so a check of the log's own name alone would miss it.
    fs::create_symlink(outside / "elsewhere", other / "logs");
    set_log_file(other / LOG_FILE_PATH);
    log_line("nowhere");
    EXPECT_TRUE(fs::is_empty(outside / "elsewhere"));
    EXPECT_TRUE(log_file().empty());
  }
}

TEST(FileLinks, AFatalSignalLeavesOneLineInTheLog) {
  test::TempDir data;
  const fs::path log = data / LOG_FILE_PATH;
  // The signal ends the process that raises it, so a child takes it and the parent reads what is
  // left in the file.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    set_log_echo(false);
    set_log_file(log);
    log_fatal_signals();
    log_line("before the crash");
    std::raise(SIGSEGV);
    // If the child did get here, status 0 would fail the parent's checks, and _exit keeps it from
    // running the remaining tests or deleting the parent's folder.
    _exit(0);  // not reached: the signal takes its former course
  }
  int status = 0;
  // Waiting first means the log is complete when it is read below.
  ASSERT_EQ(waitpid(child, &status, 0), child);
#if defined(__SANITIZE_ADDRESS__)
  // The handler put back is the sanitizer's own: it reports the crash and exits.
  ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0));
#else
  ASSERT_TRUE(WIFSIGNALED(status)) << "the process still dies of the signal";
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
#endif
  // The whole file is compared, so the line logged before the crash must have reached it and the
  // signal may add just one more.
  EXPECT_EQ(text_of(log), "before the crash\nxianlu: 进程因致命信号 SIGSEGV 终止\n");
}

TEST(TextControls, NamesAndTextsFromFilesLoseWhatDrivesATerminal) {
  struct Case {
    // A std::string rather than a C string, because the last case holds a zero byte in the middle.
    std::string in;
    // Covers tabs as well as newlines: the same input stays whole with true and becomes "一行二行尾"
    // with false.
    bool keep_line_breaks;
    std::string out;
  };
  // Only the control character goes, not the sequence it starts: ESC is dropped from "\x1b[31mRED"
  // and "[31mRED" stays as harmless text. Two-byte controls such as \xc2\x85 go as a whole, while
  // \xc2\xa0 with the same lead byte stays. Likewise the direction marks share \xe2\x80 with the
  // dash and the quote, so the last byte decides.
  const Case cases[] = {
      {"\x1b[31mRED\x1b[0m\x07\r覆盖", false, "[31mRED[0m覆盖"},
      {"秦修远", false, "秦修远"},
      {"一行\n二行\t尾", true, "一行\n二行\t尾"},
      {"一行\n二行\t尾", false, "一行二行尾"},
      {"del\x7f c1\xc2\x85\xc2\x9b end\xc2\xa0", false, "del c1 end\xc2\xa0"},  // NBSP is text
      {"\xe2\x80\xae" "evil" "\xe2\x80\xac" "\xe2\x81\xa6" "x" "\xe2\x81\xa9" "\xe2\x80\x8f" "\xd8\x9c", false, "evilx"},
      {"\xe2\x80\x94 dash \xe2\x80\x9c ok \xe2\x81\xa0", false, "\xe2\x80\x94 dash \xe2\x80\x9c ok \xe2\x81\xa0"},
      {std::string("nul\0in", 6), false, "nulin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::string s = c.in;
    const bool changed = text::strip_controls(s, c.keep_line_breaks);
    // The return value must tell whether anything was removed, so it is false for a text that was
    // already plain.
    EXPECT_EQ(changed, c.out != c.in);
    EXPECT_EQ(s, c.out);
    // The copying form must give the same result as the in-place one.
    EXPECT_EQ(text::without_controls(c.in, c.keep_line_breaks), c.out);
  }
}

}  // namespace
}  // namespace xianlu
