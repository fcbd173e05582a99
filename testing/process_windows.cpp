// run() for Windows: CreateProcess with the child's three standard handles.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <cerrno>
#include <stdexcept>

#include "process.h"

namespace {

[[noreturn]] void fail(const std::string &what) {
  throw std::runtime_error(what + ": Windows error " +
                           std::to_string(GetLastError()));
}

SECURITY_ATTRIBUTES inheritable() {
  SECURITY_ATTRIBUTES sa{};
  sa.nLength = sizeof sa;
  sa.bInheritHandle = TRUE;
  return sa;
}

// A temporary file that goes when its last handle is closed; the child
// inherits it and shares its file pointer.
HANDLE scratch() {
  char dir[MAX_PATH + 1];
  char name[MAX_PATH + 1];
  const DWORD len = GetTempPathA(sizeof dir, dir);
  if (len == 0 || len > sizeof dir ||
      GetTempFileNameA(dir, "e2e", 0, name) == 0) {
    fail("GetTempFileName");
  }
  SECURITY_ATTRIBUTES sa = inheritable();
  const HANDLE h = CreateFileA(
      name, GENERIC_READ | GENERIC_WRITE,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &sa,
      CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
      nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    fail(std::string("CreateFile ") + name);
  }
  return h;
}

void rewind(HANDLE h) {
  if (SetFilePointer(h, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
    fail("SetFilePointer");
  }
}

void put(HANDLE h, const std::string &bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(bytes.size() - done);
    if (WriteFile(h, bytes.data() + done, want, &n, nullptr) == 0) {
      fail("WriteFile");
    }
    done += n;
  }
}

// The bytes from the file's current position to its end.
std::string rest(HANDLE h) {
  std::string bytes;
  char buf[4096];
  for (;;) {
    DWORD n = 0;
    if (ReadFile(h, buf, sizeof buf, &n, nullptr) == 0) {
      // A pipe whose writer has gone is at its end.
      if (GetLastError() == ERROR_BROKEN_PIPE) {
        return bytes;
      }
      fail("ReadFile");
    }
    if (n == 0) {
      return bytes;
    }
    bytes.append(buf, n);
  }
}

std::string take(HANDLE h) {
  rewind(h);
  return rest(h);
}

// Closes the handles it holds, whatever way the run ends.
struct handles {
  HANDLE in = nullptr;
  HANDLE feed = nullptr;  // the writing end of an input pipe
  HANDLE out = nullptr;
  HANDLE err = nullptr;
  HANDLE process = nullptr;
  handles() = default;
  handles(const handles &) = delete;
  handles &operator=(const handles &) = delete;
  handles(handles &&) = delete;
  handles &operator=(handles &&) = delete;
  ~handles() {
    for (const HANDLE h : {in, feed, out, err, process}) {
      if (h != nullptr) {
        CloseHandle(h);
      }
    }
  }
};

}  // namespace

result run(const std::string &path, const run_options &options) {
  const std::string &input = options.input;
  const out_mode out = options.out;
  const in_mode in = options.in;
  const int close_errno = options.close_errno;
  if (close_errno >= 0) {
    throw std::runtime_error(close_fault_unavailable());
  }
  handles h;
  h.err = scratch();
  switch (in) {
    case in_mode::bytes:
      h.in = scratch();
      put(h.in, input);
      rewind(h.in);
      break;
    case in_mode::pipe: {
      if (input.size() > pipe_capacity) {
        throw std::runtime_error("too much input for a pipe");
      }
      SECURITY_ATTRIBUTES sa = inheritable();
      if (CreatePipe(&h.in, &h.feed, &sa, pipe_capacity) == 0) {
        fail("CreatePipe");
      }
      put(h.feed, input);
      // Closed before the child starts, so that it sees the end of input.
      CloseHandle(h.feed);
      h.feed = nullptr;
      break;
    }
    case in_mode::closed:
      break;
  }
  switch (out) {
    case out_mode::capture:
      h.out = scratch();
      break;
    case out_mode::broken: {
      SECURITY_ATTRIBUTES sa = inheritable();
      HANDLE reader = nullptr;
      if (CreatePipe(&reader, &h.out, &sa, 0) == 0) {
        fail("CreatePipe");
      }
      CloseHandle(reader);
      break;
    }
    case out_mode::closed:
      break;
    case out_mode::full:
      throw std::runtime_error("no device that is always full here");
    case out_mode::sigpipe:
      throw std::runtime_error("no SIGPIPE here");
  }

  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = h.in;
  si.hStdOutput = h.out;
  si.hStdError = h.err;
  std::string command = "\"" + path + "\"";
  PROCESS_INFORMATION pi{};
  // Under Wine, a process started while another process starts one fails
  // now and then with ERROR_INTERNAL_ERROR. No process ran then, so the
  // start is tried again; any other failure, or the same one every time,
  // is reported.
  for (int tries = 1;; ++tries) {
    if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0,
                       nullptr, nullptr, &si, &pi) != 0) {
      break;
    }
    if (GetLastError() != ERROR_INTERNAL_ERROR || tries == 5) {
      fail("CreateProcess " + path);
    }
    Sleep(10);
  }
  CloseHandle(pi.hThread);
  h.process = pi.hProcess;
  if (out == out_mode::broken) {
    // The child holds the pipe now; the test keeps no end of it.
    CloseHandle(h.out);
    h.out = nullptr;
  }
  if (WaitForSingleObject(pi.hProcess, INFINITE) != WAIT_OBJECT_0) {
    fail("WaitForSingleObject");
  }
  DWORD code = 0;
  if (GetExitCodeProcess(pi.hProcess, &code) == 0) {
    fail("GetExitCodeProcess");
  }

  result r;
  r.status = static_cast<int>(code);
  if (out == out_mode::capture) {
    r.out = take(h.out);
  }
  if (in != in_mode::closed) {
    r.rest = rest(h.in);
  }
  r.err = take(h.err);
  return r;
}

std::string fault_unavailable(out_mode out) {
  switch (out) {
    case out_mode::full:
      return "no /dev/full on Windows";
    case out_mode::sigpipe:
      return "no SIGPIPE on Windows";
    default:
      return "";
  }
}

std::string input_unavailable(in_mode /*in*/) { return ""; }

int fault_errno(out_mode out) {
  if (out != out_mode::broken) {
    return out == out_mode::closed ? EBADF : 0;
  }
  // The C library maps the system's error for a pipe with no reader to an
  // errno value of its own: ask it, with a write of its own to such a pipe.
  HANDLE reader = nullptr;
  HANDLE writer = nullptr;
  if (CreatePipe(&reader, &writer, nullptr, 0) == 0) {
    fail("CreatePipe");
  }
  CloseHandle(reader);
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(writer), _O_WRONLY);
  if (fd < 0) {
    CloseHandle(writer);
    fail("_open_osfhandle");
  }
  errno = 0;
  const int wrote = _write(fd, "x", 1);
  const int err = errno;
  _close(fd);
  if (wrote >= 0) {
    throw std::runtime_error("a write to a pipe with no reader succeeded");
  }
  return err;
}

std::string close_fault_unavailable() {
  return "Windows has no way to preload a module into a program";
}

std::string stack_limit_unavailable(int /*stack_kib*/) {
  return "Windows has no stack limit for a process to set";
}
