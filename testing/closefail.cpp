// Preloaded into a program by the end-to-end tests: makes its fclose of
// standard output fail, after the real close, with the errno that
// EXERCISES_CLOSE_ERRNO names. So the tests plant the failure that some
// file systems report only when the file is closed, after every write
// succeeded.
#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

extern "C" int fclose(std::FILE *stream) {
  using fclose_fn = int (*)(std::FILE *);
  static const auto next =
      reinterpret_cast<fclose_fn>(dlsym(RTLD_NEXT, "fclose"));
  const bool planted = stream == stdout;
  const int result = next(stream);
  if (!planted) {
    return result;
  }
  const char *err = std::getenv("EXERCISES_CLOSE_ERRNO");
  errno =
      err != nullptr ? static_cast<int>(std::strtol(err, nullptr, 10)) : EIO;
  return EOF;
}
