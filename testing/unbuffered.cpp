// Linked into a test build of a program: makes its standard output
// unbuffered before main runs, so that every write goes out at once and a
// failing one fails long before the program's final flush.
#include <cstdio>

namespace {

const int unbuffered = std::setvbuf(stdout, nullptr, _IONBF, 0);

}  // namespace
