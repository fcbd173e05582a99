// run() for WASI, where a test cannot start a process itself: it asks the
// runner it runs under (testing/wasi-run.mjs) to, through two functions
// the runner gives it. The runner starts the program under itself with
// its input in a file and its standard output in a file or on /dev/full,
// and hands back a record of what happened.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "process.h"

// The runner's functions, imported from its module "exercises".
extern "C" {

// Whether the runner can give a program standard output as the mode named
// out[0..out_size) and standard input as in[0..in_size). The modes go by
// their names in process.h, so that the runner and this file cannot
// disagree on a number; a name the runner does not know stops it.
__attribute__((import_module("exercises"), import_name("can"))) int runner_can(
    const char *out, int out_size, const char *in, int in_size);

// Runs the program at path[0..path_size) with standard output and input
// as the modes named out and in say, with input[0..input_size) on
// standard input, and returns the size of the record of its run, which
// runner_record then copies out.
__attribute__((import_module("exercises"), import_name("run"))) int runner_run(
    const char *path, int path_size, const char *input, int input_size,
    const char *out, int out_size, const char *in, int in_size);

// Copies the record of the last run to `to`: the exit status, then the
// sizes of standard output, standard error and the unread input, each 4
// bytes little-endian, then the bytes of the three.
__attribute__((import_module("exercises"), import_name("record"))) void
runner_record(char *to);
}

namespace {

// Reads 4 little-endian bytes at `at` as a number.
std::uint32_t number(const std::vector<char> &record, std::size_t at) {
  std::uint32_t n = 0;
  for (std::size_t i = 4; i > 0; --i) {
    n = n << 8U | static_cast<unsigned char>(record[at + i - 1]);
  }
  return n;
}

[[noreturn]] void fail(const char *what) {
  std::fprintf(stderr, "run: %s\n", what);
  std::abort();
}

// Each mode's name in process.h.
const char *name(out_mode out) {
  switch (out) {
    case out_mode::capture:
      return "capture";
    case out_mode::closed:
      return "closed";
    case out_mode::broken:
      return "broken";
    case out_mode::sigpipe:
      return "sigpipe";
    case out_mode::full:
      return "full";
  }
  fail("an output mode with no name");
}

const char *name(in_mode in) {
  switch (in) {
    case in_mode::bytes:
      return "bytes";
    case in_mode::pipe:
      return "pipe";
    case in_mode::closed:
      return "closed";
  }
  fail("an input mode with no name");
}

bool can(out_mode out, in_mode in) {
  const char *o = name(out);
  const char *i = name(in);
  return runner_can(o, static_cast<int>(std::strlen(o)), i,
                    static_cast<int>(std::strlen(i))) != 0;
}

}  // namespace

result run(const std::string &path, const run_options &options) {
  if (!can(options.out, options.in) || options.close_errno >= 0 ||
      options.stack_kib > 0) {
    fail("the runner cannot run a program that way");
  }
  const char *out_name = name(options.out);
  const char *in_name = name(options.in);
  const int size =
      runner_run(path.data(), static_cast<int>(path.size()),
                 options.input.data(), static_cast<int>(options.input.size()),
                 out_name, static_cast<int>(std::strlen(out_name)), in_name,
                 static_cast<int>(std::strlen(in_name)));
  if (size < 16) {
    fail("the runner could not start the program");
  }
  std::vector<char> record(static_cast<std::size_t>(size));
  runner_record(record.data());
  result r;
  r.status = static_cast<int>(number(record, 0));
  const std::size_t out = number(record, 4);
  const std::size_t err = number(record, 8);
  const std::size_t rest = number(record, 12);
  if (16 + out + err + rest != record.size()) {
    fail("the runner's record does not add up to its size");
  }
  const char *bytes = record.data() + 16;
  r.out.assign(bytes, out);
  r.err.assign(bytes + out, err);
  r.rest.assign(bytes + out + err, rest);
  return r;
}

std::string fault_unavailable(out_mode out) {
  return can(out, in_mode::bytes)
             ? ""
             : "under WASI, programs run under Node.js, which can give them "
               "no closed standard stream, no pipe and no signals";
}

std::string input_unavailable(in_mode in) {
  return can(out_mode::capture, in)
             ? ""
             : "under WASI, programs run under Node.js, which can give them "
               "no closed standard stream and no pipe to read back";
}

std::string close_fault_unavailable() {
  return "under WASI there is no module to preload into a program";
}

std::string stack_limit_unavailable(int /*stack_kib*/) {
  return "under WASI a program's stack is its own memory, which no limit "
         "set from outside reaches";
}
