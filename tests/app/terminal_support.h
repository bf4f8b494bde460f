#pragma once
// Runs the built game or simulator as a player would: arguments, what is
// typed on standard input, and the two output streams kept apart.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_env.h"

namespace xianlu::test {

// The two programs under test.
inline const std::string GAME = XIANLU_GAME_EXE;
inline const std::string SIM = XIANLU_SIM_EXE;

struct Played {
  int exit_code = -1;
  std::string out;
  std::string err;
  bool has(const std::string& s) const { return out.find(s) != std::string::npos; }
};

inline std::string read_all(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct RunOptions {
  std::string input;        // typed on standard input, then its end
  bool as_nobody = false;   // drop root, so file permissions hold
};

struct Started {
  pid_t pid = -1;
  std::filesystem::path out, err;
  Played finish() const {
    Played r;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
    r.out = read_all(out);
    r.err = read_all(err);
    return r;
  }
};

// Starts `exe` with `args`; its streams go to files in `scratch`.
inline Started start(const std::string& exe, const std::vector<std::string>& args, const TempDir& scratch,
                     const RunOptions& options = {}) {
  static int serial = 0;
  const std::string tag = std::to_string(getpid()) + "_" + std::to_string(++serial);
  Started s;
  s.out = scratch / ("out_" + tag);
  s.err = scratch / ("err_" + tag);
  const std::filesystem::path in = scratch / ("in_" + tag);
  std::ofstream(in, std::ios::binary) << options.input;
  s.pid = fork();
  if (s.pid == 0) {
    const int i = open(in.c_str(), O_RDONLY);
    const int o = open(s.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int e = open(s.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    dup2(i, 0);
    dup2(o, 1);
    dup2(e, 2);
    if (options.as_nobody && geteuid() == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(125);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  return s;
}

inline Played run(const std::string& exe, const std::vector<std::string>& args, const TempDir& scratch,
               const RunOptions& options = {}) {
  return start(exe, args, scratch, options).finish();
}

// A program on a data folder, content from the source tree.
inline std::vector<std::string> folder_args(const std::filesystem::path& data, std::vector<std::string> more) {
  std::vector<std::string> args{"--content", repo_root().string(), "--data", data.string()};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The game in the terminal, whatever display there is.
inline std::vector<std::string> game_args(const std::filesystem::path& data, std::vector<std::string> more) {
  std::vector<std::string> args{"--tty", "--content", repo_root().string(), "--data", data.string()};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

}  // namespace xianlu::test
