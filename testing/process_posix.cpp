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

#include "process.h"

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
  ~fds() {
    for (const int fd : {in, feed, out, err, report}) {
      if (fd >= 0) {
        close(fd);
      }
    }
  }
};

// The child, between fork and exec: only async-signal-safe calls. If exec
// fails, its errno goes to the parent through `report`.
[[noreturn]] void child(const std::string &path, const fds &f, out_mode out,
                        in_mode in, int stack_kib, int report) {
  bool ok = in == in_mode::closed ? close(0) == 0 : dup2(f.in, 0) == 0;
  ok = ok && (out == out_mode::closed ? close(1) == 0 : dup2(f.out, 1) == 1);
  ok = ok && dup2(f.err, 2) == 2;
  if (ok && out == out_mode::broken) {
    ok = signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  }
  if (ok && stack_kib > 0) {
    rlimit limit{};
    ok = getrlimit(RLIMIT_STACK, &limit) == 0;
    limit.rlim_cur = static_cast<rlim_t>(stack_kib) * 1024;
    ok = ok && setrlimit(RLIMIT_STACK, &limit) == 0;
  }
  if (ok) {
    char *argv[] = {const_cast<char *>(path.c_str()), nullptr};
    execv(path.c_str(), argv);
  }
  const int err = errno;
  (void)!write(report, &err, sizeof err);
  _exit(127);
}

}  // namespace

result run(const std::string &path, const std::string &input, out_mode out,
           in_mode in, int stack_kib) {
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
    case out_mode::broken: {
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

  const pid_t pid = fork();
  if (pid == 0) {
    child(path, f, out, in, stack_kib, report_w);
  }
  const int fork_err = errno;
  close(report_w);
  if (pid < 0) {
    fail("fork", fork_err);
  }

  int exec_err = 0;
  ssize_t got = 0;
  do {
    got = read(f.report, &exec_err, sizeof exec_err);
  } while (got < 0 && errno == EINTR);
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0) {
    if (errno != EINTR) {
      fail("waitpid", errno);
    }
  }
  if (got > 0) {
    fail("exec " + path, exec_err);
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

bool has_fault(out_mode out) {
  return out != out_mode::full || access(full_device, W_OK) == 0;
}

int fault_errno(out_mode out) {
  switch (out) {
    case out_mode::closed:
      return EBADF;
    case out_mode::broken:
      return EPIPE;
    case out_mode::full:
      return ENOSPC;
    case out_mode::capture:
      break;
  }
  return 0;
}

bool can_limit_stack() { return true; }
