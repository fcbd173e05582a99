#ifndef EXERCISES_TESTING_PROCESS_H
#define EXERCISES_TESTING_PROCESS_H

#include <cstddef>
#include <string>

// Where the child's standard output goes.
enum class out_mode {
  capture,  // a file whose bytes come back in result::out
  closed,   // none: file descriptor 1 closed (on Windows, no handle at all)
  broken,   // a pipe whose reader has gone, with SIGPIPE ignored in the
            // child where there is one, so that every write fails
  sigpipe,  // a pipe whose reader has gone, with SIGPIPE at its default
            // (POSIX only): the first write kills the child
  full,     // /dev/full, where the system has it: every write fails
};

// Where the child's standard input comes from.
enum class in_mode {
  bytes,   // a file holding the given bytes
  pipe,    // a pipe holding the given bytes (at most pipe_capacity), its
           // writer already closed
  closed,  // none: file descriptor 0 closed (on Windows, no handle at all)
};

// The most input that in_mode::pipe takes: what a pipe holds on every
// system, so that filling it never waits for a reader.
constexpr std::size_t pipe_capacity = 4096;

struct result {
  std::string out;   // standard output, byte for byte (capture only)
  std::string err;   // standard error, byte for byte
  std::string rest;  // the input the program left unread (not closed)
  int status = -1;   // exit status, or 128 + signal number if killed
};

// How run starts a program. The common cases read as {input},
// {input, out} and {input, out, in}; the limits are set by name:
//   run_options o{"27"};
//   o.stack_kib = small_stack_kib;
struct run_options {
  std::string input;  // the bytes on standard input
  out_mode out = out_mode::capture;
  in_mode in = in_mode::bytes;
  // Above 0: the child's stack is limited to that many KiB (where
  // stack_limit_unavailable() allows) and its environment is empty, so
  // that the test's own environment takes none of that stack.
  int stack_kib = 0;
  // 0 or above: standard output is captured and the program's fclose of
  // it fails, after every write succeeded, with that errno (where
  // close_fault_unavailable() allows): a module preloaded into it plants
  // the fault that some file systems give only on close.
  int close_errno = -1;
};

// Runs the program at `path` with no arguments and the test's own
// environment, as `options` say, waits for it and returns what it wrote
// and how it ended. Where the build runs its programs under an emulator,
// the program is started under it. The test process itself may have any
// of its standard streams closed. Throws std::runtime_error, naming the
// call that failed, when the process cannot be run; under WASI, which has
// no exceptions, it says so on standard error and aborts.
result run(const std::string &path, const run_options &options = {});

// Why run cannot give standard output this fault here, or an empty string
// where it can.
std::string fault_unavailable(out_mode out);

// Why run cannot give standard input this way here, or an empty string
// where it can.
std::string input_unavailable(in_mode in);

// The errno value that a write to standard output gives here under the
// given fault, as the C library of this system reports it.
int fault_errno(out_mode out);

// Why run cannot plant a failing close here, or an empty string where it
// can.
std::string close_fault_unavailable();

// Why run cannot limit the child's stack here in a way that tells a
// program's stack use, or an empty string where it can.
std::string stack_limit_unavailable(int stack_kib);

#endif
