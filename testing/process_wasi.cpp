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

// Whether the runner can give a program standard output as `out` and
// standard input as `in`.
__attribute__((import_module("exercises"), import_name("can"))) int runner_can(
    int out, int in);

// Runs the program at path[0..path_size) as `out` and `in` say, with
// input[0..input_size) on standard input, and returns the size of the
// record of its run, which runner_record then copies out.
__attribute__((import_module("exercises"), import_name("run"))) int runner_run(
    const char *path, int path_size, const char *input, int input_size, int out,
    int in);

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

}  // namespace

result run(const std::string &path, const run_options &options) {
  if (runner_can(static_cast<int>(options.out), static_cast<int>(options.in)) ==
          0 ||
      options.close_errno >= 0 || options.stack_kib > 0) {
    fail("the runner cannot run a program that way");
  }
  const int size =
      runner_run(path.data(), static_cast<int>(path.size()),
                 options.input.data(), static_cast<int>(options.input.size()),
                 static_cast<int>(options.out), static_cast<int>(options.in));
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
  const char *bytes = record.data() + 16;
  r.out.assign(bytes, out);
  r.err.assign(bytes + out, err);
  r.rest.assign(bytes + out + err, rest);
  return r;
}

std::string fault_unavailable(out_mode out) {
  return runner_can(static_cast<int>(out), static_cast<int>(in_mode::bytes)) !=
                 0
             ? ""
             : "under WASI, programs run under Node.js, which can give them "
               "no closed standard stream, no pipe and no signals";
}

std::string input_unavailable(in_mode in) {
  return runner_can(static_cast<int>(out_mode::capture),
                    static_cast<int>(in)) != 0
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
