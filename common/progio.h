#ifndef EXERCISES_COMMON_PROGIO_H
#define EXERCISES_COMMON_PROGIO_H

// The input and output set-up and checks that every program shares.

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

// The exit status of a program that lost its output or refused its input.
constexpr int failure_status = 1;

// Puts the standard streams in binary mode, so that every program writes,
// and collabel reads, the same bytes on every system. In text mode, Windows
// would write each "\n" as "\r\n" and end input at the byte 0x1A. Elsewhere
// there is no text mode and nothing to do.
inline void binaryio() {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
}

// Writes "<program>: <what>: <reason>" and a newline to standard error,
// where the reason is strerror(err), or just "<program>: <what>" when err
// is 0 and no reason is known. Piece by piece with fputs, because fprintf
// to unbuffered standard error puts a buffer of several KiB on the stack:
// the error path must not need more stack than the normal one.
inline void failure(const char *program, const char *what, int err) {
  std::fputs(program, stderr);
  std::fputs(": ", stderr);
  std::fputs(what, stderr);
  if (err != 0) {
    std::fputs(": ", stderr);
    std::fputs(std::strerror(err), stderr);
  }
  std::fputs("\n", stderr);
}

// Flushes and closes standard output, and reports whether everything
// written reached it. On failure writes "<program>: write error: <reason>"
// to standard error and returns failure_status; otherwise returns 0. The
// result is the program's exit status.
[[nodiscard]] inline int close_stdout(const char *program) {
  // A write that failed before this flush left the error indicator set,
  // and errno still holds its reason: the flush has nothing left to fail.
  // Where errno holds no reason (0), none is given.
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    failure(program, "write error", errno);
    return failure_status;
  }
  // Some file systems report a failed write only when the file is closed.
  // A standard output that was closed from the start fails to close with
  // EBADF; with nothing written to it, nothing was lost.
  errno = 0;
  // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): the C library owns it.
  if (std::fclose(stdout) != 0 && errno != EBADF) {
    failure(program, "write error", errno);
    return failure_status;
  }
  return 0;
}

#endif
