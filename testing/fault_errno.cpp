// fault_errno() where the C library's errno values are POSIX's: on every
// system but Windows, whose C library maps a broken pipe its own way.
#include <cerrno>

#include "process.h"

int fault_errno(out_mode out) {
  switch (out) {
    case out_mode::closed:
      return EBADF;
    case out_mode::broken:
    case out_mode::sigpipe:
      return EPIPE;
    case out_mode::full:
      return ENOSPC;
    case out_mode::capture:
      break;
  }
  return 0;
}
