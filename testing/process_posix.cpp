// run() for POSIX systems: fork, set up the child's files and limits, exec.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "emulator.h"
#include "process.h"

// The test's own environment, which a child inherits unless it runs on a
// small stack.
extern char **environ;  // NOLINT(readability-redundant-declaration)

namespace {

const char full_device[] = "/dev/full";

[[noreturn]] void fail(const std::string &what, int err) {
  throw std::runtime_error(what + ": " + std::strerror(err));
}

// Moves fd above 2, since 0, 1 and 2 are the child's to set, and marks it
// close-on-exec; the child's dup2 clears that mark on its own copies.
int lift(int fd, const std::string &what) {
  if (fd < 0) {
    fail(what, errno);
  }
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  const int err = errno;
  close(fd);
  if (moved < 0) {
    fail("fcntl", err);
  }
  return moved;
}

// An unlinked temporary file.
int scratch() {
  const char *dir = std::getenv("TMPDIR");
  std::string name =
      std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") +
      "/e2e-XXXXXX";
  const int fd = lift(mkstemp(name.data()), "mkstemp " + name);
  unlink(name.c_str());
  return fd;
}

void put(int fd, const std::string &bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      fail("write", errno);
    }
    done += static_cast<std::size_t>(n);
  }
}

// The bytes from the file's current offset to its end.
std::string rest(int fd) {
  std::string bytes;
  char buf[4096];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      fail("read", errno);
    }
    if (n == 0) {
      return bytes;
    }
    bytes.append(buf, static_cast<std::size_t>(n));
  }
}

std::string take(int fd) {
  if (lseek(fd, 0, SEEK_SET) < 0) {
    fail("lseek", errno);
  }
  return rest(fd);
}

// Closes the file descriptors it holds, whatever way the run ends.
struct fds {
  int in = -1;
  int feed = -1;  // the writing end of an input pipe
  int out = -1;
  int err = -1;
  int report = -1;
  fds() = default;
  fds(const fds &) = delete;
  fds &operator=(const fds &) = delete;
  fds(fds &&) = delete;
  fds &operator=(fds &&) = delete;
  ~fds() {
    for (const int fd : {in, feed, out, err, report}) {
      if (fd >= 0) {
        close(fd);
      }
    }
  }
};

// The call that failed in the child, a string literal the parent shares,
// and its errno.
struct report_t {
  const char *call;
  int err;
};

// Closes fd, which is fine if it was not open: the test process may itself
// have been started with that standard stream closed.
bool close_std(int fd) { return close(fd) == 0 || errno == EBADF; }

// Ignores SIGPIPE for a broken pipe, and puts it at its default, unblocked,
// for one that must kill the child, whatever the test process had.
bool set_sigpipe(out_mode out) {
  if (out == out_mode::broken) {
    return signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  }
  if (out != out_mode::sigpipe) {
    return true;
  }
  sigset_t pipe_only;
  return signal(SIGPIPE, SIG_DFL) != SIG_ERR && sigemptyset(&pipe_only) == 0 &&
         sigaddset(&pipe_only, SIGPIPE) == 0 &&
         sigprocmask(SIG_UNBLOCK, &pipe_only, nullptr) == 0;
}

// Sets up the child's files, SIGPIPE and stack. Returns the call that
// failed, or nullptr.
const char *setup(const fds &f, out_mode out, in_mode in, int stack_kib) {
  if (in == in_mode::closed ? !close_std(0) : dup2(f.in, 0) != 0) {
    return in == in_mode::closed ? "close" : "dup2";
  }
  if (out == out_mode::closed ? !close_std(1) : dup2(f.out, 1) != 1) {
    return out == out_mode::closed ? "close" : "dup2";
  }
  if (dup2(f.err, 2) != 2) {
    return "dup2";
  }
  if (!set_sigpipe(out)) {
    return "signal";
  }
  if (stack_kib > 0) {
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0) {
      return "getrlimit";
    }
    limit.rlim_cur = static_cast<rlim_t>(stack_kib) * 1024;
    if (setrlimit(RLIMIT_STACK, &limit) != 0) {
      return "setrlimit";
    }
  }
  return nullptr;
}

// The child, between fork and exec: only async-signal-safe calls. If a call
// fails, its name and errno go to the parent through `report`.
[[noreturn]] void child(char *const argv[], char *const envp[], const fds &f,
                        out_mode out, in_mode in, int stack_kib, int report) {
  const char *failed = setup(f, out, in, stack_kib);
  if (failed == nullptr) {
    execve(argv[0], argv, envp);
    failed = "execve";
  }
  const report_t r = {failed, errno};
  // If even the report cannot be sent, the status 127 is all there is.
  const ssize_t sent = write(report, &r, sizeof r);
  static_cast<void>(sent);
  _exit(127);
}

// Whether the programs run under qemu-user, which takes the guest's
// environment variables as -E arguments of its own.
bool under_qemu() {
  const char *first = emulator[0];
  if (first == nullptr) {
    return false;
  }
  const char *slash = std::strrchr(first, '/');
  return std::strncmp(slash != nullptr ? slash + 1 : first, "qemu-", 5) == 0;
}

// The guest's setting of a close fault: the module that fails the close,
// preloaded, and the errno it fails with.
std::vector<std::string> close_fault_variables(int close_errno) {
  std::vector<std::string> vars;
#ifdef CLOSE_FAIL_MODULE
  if (close_errno >= 0) {
    vars.emplace_back(std::string("LD_PRELOAD=") + CLOSE_FAIL_MODULE);
    vars.push_back("EXERCISES_CLOSE_ERRNO=" + std::to_string(close_errno));
  }
#else
  static_cast<void>(close_errno);
#endif
  return vars;
}

// The command that starts the program: the emulator's own words, if the
// build has one, with a close fault handed to qemu-user, then the program.
std::vector<std::string> command(const std::string &path, int close_errno) {
  std::vector<std::string> words;
  for (const char *const *word = emulator; *word != nullptr; ++word) {
    words.emplace_back(*word);
  }
  if (under_qemu()) {
    for (const std::string &var : close_fault_variables(close_errno)) {
      words.emplace_back("-E");
      words.push_back(var);
    }
  }
  words.push_back(path);
  return words;
}

// The child's environment: none on a small stack; else the test's own,
// with a close fault's variables unless qemu-user takes them as arguments.
// A preload the test already has stays, before the module.
std::vector<std::string> environment(int stack_kib, int close_errno) {
  std::vector<std::string> env;
  if (stack_kib > 0) {
    return env;
  }
  env.reserve(64);
  const std::string preload = "LD_PRELOAD=";
  std::string inherited;
  for (char **var = environ; *var != nullptr; ++var) {
    const std::string entry = *var;
    if (close_errno >= 0 && entry.rfind(preload, 0) == 0) {
      inherited = entry.substr(preload.size());
    } else if (close_errno < 0 ||
               entry.rfind("EXERCISES_CLOSE_ERRNO=", 0) != 0) {
      env.push_back(entry);
    }
  }
  if (!under_qemu()) {
    for (std::string &var : close_fault_variables(close_errno)) {
      if (var.rfind(preload, 0) == 0 && !inherited.empty()) {
        var.insert(preload.size(), inherited + ":");
      }
      env.push_back(var);
    }
  }
  return env;
}

std::vector<char *> pointers(std::vector<std::string> &strings) {
  std::vector<char *> p;
  p.reserve(strings.size() + 1);
  for (std::string &s : strings) {
    p.push_back(s.data());
  }
  p.push_back(nullptr);
  return p;
}

}  // namespace

result run(const std::string &path, const run_options &options) {
  const std::string &input = options.input;
  const out_mode out = options.out;
  const in_mode in = options.in;
  const int stack_kib = options.stack_kib;
  const int close_errno = options.close_errno;
  if (close_errno >= 0) {
    const std::string why = close_fault_unavailable();
    if (!why.empty()) {
      throw std::runtime_error(why);
    }
  }
  fds f;
  f.err = scratch();
  switch (in) {
    case in_mode::bytes:
      f.in = scratch();
      put(f.in, input);
      if (lseek(f.in, 0, SEEK_SET) < 0) {
        fail("lseek", errno);
      }
      break;
    case in_mode::pipe: {
      if (input.size() > pipe_capacity) {
        throw std::runtime_error("too much input for a pipe");
      }
      int ends[2];
      if (pipe(ends) != 0) {
        fail("pipe", errno);
      }
      f.in = lift(ends[0], "pipe");
      f.feed = lift(ends[1], "pipe");
      put(f.feed, input);
      // Closed before the child starts, so that it sees the end of input.
      close(f.feed);
      f.feed = -1;
      break;
    }
    case in_mode::closed:
      break;
  }
  switch (out) {
    case out_mode::capture:
      f.out = scratch();
      break;
    case out_mode::closed:
      break;
    case out_mode::broken:
    case out_mode::sigpipe: {
      int ends[2];
      if (pipe(ends) != 0) {
        fail("pipe", errno);
      }
      close(ends[0]);
      f.out = lift(ends[1], "pipe");
      break;
    }
    case out_mode::full:
      f.out = lift(open(full_device, O_WRONLY), full_device);
      break;
  }
  int report[2];
  if (pipe(report) != 0) {
    fail("pipe", errno);
  }
  f.report = lift(report[0], "pipe");
  const int report_w = lift(report[1], "pipe");

  std::vector<std::string> words = command(path, close_errno);
  const std::vector<char *> argv = pointers(words);
  std::vector<std::string> env = environment(stack_kib, close_errno);
  const std::vector<char *> envp = pointers(env);
  const pid_t pid = fork();
  if (pid == 0) {
    child(argv.data(), envp.data(), f, out, in, stack_kib, report_w);
  }
  const int fork_err = errno;
  close(report_w);
  if (pid < 0) {
    fail("fork", fork_err);
  }

  report_t failure{};
  ssize_t got = 0;
  do {
    got = read(f.report, &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0) {
    if (errno != EINTR) {
      fail("waitpid", errno);
    }
  }
  if (got > 0) {
    fail(std::string(failure.call) + " in the child starting " + path,
         failure.err);
  }

  result r;
  if (WIFEXITED(wstatus)) {
    r.status = WEXITSTATUS(wstatus);
  } else if (WIFSIGNALED(wstatus)) {
    r.status = 128 + WTERMSIG(wstatus);
  }
  if (out == out_mode::capture) {
    r.out = take(f.out);
  }
  if (in != in_mode::closed) {
    r.rest = rest(f.in);
  }
  r.err = take(f.err);
  return r;
}

std::string fault_unavailable(out_mode out) {
  return out == out_mode::full && access(full_device, W_OK) != 0
             ? "no /dev/full on this system"
             : "";
}

std::string input_unavailable(in_mode /*in*/) { return ""; }

namespace {

// Why the emulator, if the programs run under one, stands in the way.
std::string under_emulator(const char *because) {
  return emulator[0] == nullptr ? std::string()
                                : std::string(
                                      "the programs run under the "
                                      "emulator ") +
                                      emulator[0] + ", which " + because;
}

}  // namespace

std::string close_fault_unavailable() {
#ifdef CLOSE_FAIL_MODULE
  return under_qemu()
             ? ""
             : under_emulator("would take the preloaded module for its own");
#else
  return "no module can be preloaded into a program on this system";
#endif
}

std::string stack_limit_unavailable(int stack_kib) {
  std::string why = under_emulator("does not enforce a stack limit");
  if (!why.empty()) {
    return why;
  }
  // The kernel keeps a stack limit in whole pages: under a few pages a
  // program's stack cannot grow, whatever the program does.
  const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0 || stack_kib * 1024L < 4 * page) {
    return "pages of " + std::to_string(page / 1024) + " KiB: a limit of " +
           std::to_string(stack_kib) +
           " KiB is under four pages, too coarse to measure a program's "
           "stack by";
  }
  return "";
}
