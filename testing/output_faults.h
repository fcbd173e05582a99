#ifndef EXERCISES_TESTING_OUTPUT_FAULTS_H
#define EXERCISES_TESTING_OUTPUT_FAULTS_H

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// A program to run through the table of output faults: its name (the
// first word of its messages), its two builds, and an input on which it
// writes something.
struct program_builds {
  const char *name;
  const char *path;
  const char *unbuffered;  // the same program, standard output unbuffered
  std::string input;
};

// The program's name, for test names and messages.
inline void PrintTo(const program_builds &p, std::ostream *os) {
  *os << p.name;
}
struct program_name {
  std::string operator()(
      const testing::TestParamInfo<program_builds> &info) const {
    return info.param.name;
  }
};

// The table of output faults: standard output closed, a pipe whose reader
// has gone (SIGPIPE ignored, and at its default), /dev/full, a close that
// fails after every write succeeded, and a small stack. Every program's
// test instantiates it with its builds, in program_test.cpp.
class OutputFaults : public testing::TestWithParam<program_builds> {};

#endif
