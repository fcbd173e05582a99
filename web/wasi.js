// The WASI (preview 1) that the programs need, and nothing more: the page
// runs them with it in its Worker, and the WebAssembly test suite under
// Node.js runs each program with it in the runner's own process
// (testing/wasi-run.mjs). The programs import exactly these six calls:
//   fd_read      standard input, from bytes given in advance;
//   fd_write     standard output and error, kept as bytes, or standard
//                output failing with ENOSPC, as /dev/full does;
//   fd_seek      a position in each stream, as in a file: collabel steps
//                back over what it read ahead, leaving it unread;
//   fd_fdstat_get  each stream is a regular file (so fully buffered);
//   fd_close     a closed stream answers EBADF from then on;
//   proc_exit    the run ends with that status.
// Any other import a module asks for is refused when it is instantiated,
// naming the call. The explainers import nothing.

// WASI's error numbers, and the other constants used here.
const ESUCCESS = 0;
const EBADF = 8;
const EINVAL = 28;
const ENOSPC = 51;
const REGULAR_FILE = 4;
const RIGHTS_ALL = 0x1fffffffn;

// Thrown by proc_exit, caught by run: the end of a run, with its status.
class Exit {
  constructor(status) {
    this.status = status;
  }
}

function joined(chunks) {
  const bytes = new Uint8Array(chunks.reduce((size, chunk) => size + chunk.length, 0));
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}

// Runs `module` (a compiled WebAssembly.Module of a program) to its end:
// `input` (a Uint8Array) on standard input, standard output kept, or with
// `full` failing every write as a full device does. Returns { status, out,
// err, unread }: the exit status, what it wrote to standard output and
// error, and the input it left unread; where a trap stopped it, `trapped`
// (what stopped it) in place of `status`; and `exports`, the instance's
// exports, to read its memory after the run. `entry` is what runs: by
// default the program's _start. A module that needs a call this WASI does
// not give throws.
export function run(module, {
  name, input = new Uint8Array(0), full = false, entry = (exports) => exports._start(),
}) {
  const streams = [
    { open: true, at: 0 },
    { open: true, at: 0, chunks: [] },
    { open: true, at: 0, chunks: [] },
  ];
  let memory = null;
  const view = () => new DataView(memory.buffer);
  const bytes = () => new Uint8Array(memory.buffer);
  const stream = (fd) => (fd >= 0 && fd < streams.length && streams[fd].open
    ? streams[fd] : null);
  // The buffers of an iovec list, each as { at, size }.
  const buffers = (iovs, count) => Array.from({ length: count }, (_, i) => ({
    at: view().getUint32(iovs + 8 * i, true),
    size: view().getUint32(iovs + 8 * i + 4, true),
  }));

  const calls = {
    fd_read(fd, iovs, count, readPtr) {
      const s = stream(fd);
      if (!s || fd !== 0) {
        return EBADF;
      }
      let total = 0;
      for (const { at, size } of buffers(iovs, count)) {
        const part = input.subarray(Math.min(s.at, input.length),
                                    Math.min(s.at + size, input.length));
        bytes().set(part, at);
        s.at += part.length;
        total += part.length;
        if (part.length < size) {
          break;
        }
      }
      view().setUint32(readPtr, total, true);
      return ESUCCESS;
    },
    fd_write(fd, iovs, count, writtenPtr) {
      const s = stream(fd);
      if (!s || fd === 0) {
        return EBADF;
      }
      if (fd === 1 && full) {
        return ENOSPC;
      }
      let total = 0;
      for (const { at, size } of buffers(iovs, count)) {
        s.chunks.push(bytes().slice(at, at + size));
        total += size;
      }
      s.at += total;
      view().setUint32(writtenPtr, total, true);
      return ESUCCESS;
    },
    fd_seek(fd, offset, whence, positionPtr) {
      const s = stream(fd);
      if (!s) {
        return EBADF;
      }
      const end = fd === 0 ? input.length : s.at;
      const base = [0, s.at, end][whence];
      const position = base === undefined ? -1 : BigInt(base) + offset;
      if (position < 0n || (fd !== 0 && position !== BigInt(s.at))) {
        // Output is only ever appended: a seek may only tell where it is.
        return EINVAL;
      }
      s.at = Number(position);
      view().setBigUint64(positionPtr, position, true);
      return ESUCCESS;
    },
    fd_fdstat_get(fd, statPtr) {
      if (!stream(fd)) {
        return EBADF;
      }
      view().setUint8(statPtr, REGULAR_FILE);
      view().setUint16(statPtr + 2, 0, true);
      view().setBigUint64(statPtr + 8, RIGHTS_ALL, true);
      view().setBigUint64(statPtr + 16, RIGHTS_ALL, true);
      return ESUCCESS;
    },
    fd_close(fd) {
      const s = stream(fd);
      if (!s) {
        return EBADF;
      }
      s.open = false;
      return ESUCCESS;
    },
    proc_exit(status) {
      throw new Exit(status);
    },
  };
  const imports = {};
  for (const { module: from, name: call } of WebAssembly.Module.imports(module)) {
    if (from !== 'wasi_snapshot_preview1' || !Object.hasOwn(calls, call)) {
      throw new Error(`${name} imports ${from}.${call}, which this WASI does not give`);
    }
    imports[call] = calls[call];
  }
  const instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: imports });
  memory = instance.exports.memory;
  const result = {
    status: 0,
    out: null,
    err: null,
    unread: null,
    exports: instance.exports,
  };
  try {
    entry(instance.exports);
  } catch (thrown) {
    if (thrown instanceof Exit) {
      result.status = thrown.status;
    } else {
      delete result.status;
      result.trapped = String(thrown);
    }
  }
  result.out = joined(streams[1].chunks);
  result.err = joined(streams[2].chunks);
  result.unread = input.slice(Math.min(streams[0].at, input.length));
  return result;
}

// An explainer (a reactor module, with no imports) started: its exports.
export function reactor(module) {
  const instance = new WebAssembly.Instance(module, {});
  instance.exports._initialize?.();
  return instance.exports;
}
