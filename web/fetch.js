// Fetches a program's .wasm (checked against the SHA-256 that programs.json
// gives) and compiles it, saying in words what went wrong where it cannot.

// The longest a file may take to arrive, in seconds.
const fetchLimit = globalThis.exercisesFetchLimit ?? 60;

// A failure to say in words, where it happened.
export class Problem extends Error {}

// Fetches `file` ({ file, integrity }) and compiles it: by streaming where
// the server says application/wasm, from its bytes where not.
export async function compiled(file) {
  const late = new AbortController();
  const timer = setTimeout(() => late.abort(), fetchLimit * 1000);
  try {
    return await fetchAndCompile(file, late.signal);
  } catch (error) {
    if (late.signal.aborted) {
      throw new Problem(`${file.file} did not arrive within ${fetchLimit} seconds: the ` +
                        'server is slow or not answering. Reload to try again.');
    }
    throw error;
  } finally {
    clearTimeout(timer);
  }
}

async function fetchAndCompile(file, signal) {
  let response;
  try {
    response = await fetch(file.file, { integrity: file.integrity, signal });
  } catch (error) {
    if (signal.aborted) {
      throw error;
    }
    // A fetch whose bytes differ from the SHA-256 fails like one whose
    // connection dropped: a second fetch, checked here, tells them apart,
    // and where it arrives whole it is used.
    return compile(file, await refetched(file, error, signal));
  }
  if (!response.ok) {
    throw new Problem(`${file.file} could not be fetched: the server answered ` +
                      `HTTP ${response.status}.`);
  }
  // Where streaming fails (a type other than application/wasm, a body cut
  // off, bytes that are no module), the bytes themselves say which.
  const copy = response.clone();
  try {
    return await WebAssembly.compileStreaming(response);
  } catch {
    // Told apart below.
  }
  let bytes;
  try {
    bytes = await copy.arrayBuffer();
  } catch (error) {
    throw dropped(file, error);
  }
  return compile(file, bytes);
}

function dropped(file, error) {
  return new Problem(`${file.file} could not be fetched: the connection failed before ` +
                     `all of it arrived (${error.message}). Reload to try again.`);
}

async function compile(file, bytes) {
  try {
    return await WebAssembly.compile(bytes);
  } catch (error) {
    throw new Problem(`${file.file} is not a WebAssembly module this browser can ` +
                      `compile: ${error.message}`);
  }
}

// The bytes of `file` fetched again, after a fetch checked against its
// SHA-256 failed with `first`: checked here, or the failure said.
async function refetched(file, first, signal) {
  let plain;
  try {
    plain = await fetch(file.file, { cache: 'no-store', signal });
  } catch {
    throw new Problem(`${file.file} could not be fetched: the server did not ` +
                      `answer (${first.message}).`);
  }
  if (!plain.ok) {
    throw new Problem(`${file.file} could not be fetched: the server answered ` +
                      `HTTP ${plain.status} ${plain.statusText}.`.replace(/ \.$/, '.'));
  }
  let bytes;
  try {
    bytes = await plain.arrayBuffer();
  } catch (error) {
    throw dropped(file, error);
  }
  // Fewer bytes than the page was built with, and no whole module: it
  // arrived incomplete.
  if (file.bytes !== undefined && bytes.byteLength < file.bytes && !WebAssembly.validate(bytes)) {
    throw new Problem(`${file.file} arrived incomplete: ${bytes.byteLength.toLocaleString('en-US')} ` +
                      `of its ${file.bytes.toLocaleString('en-US')} bytes. Reload to try again.`);
  }
  if (!globalThis.crypto?.subtle) {
    throw new Problem(`${file.file} could not be fetched whole with its SHA-256 checked ` +
                      `(${first.message}), and this browser cannot check it here.`);
  }
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  if (`sha256-${btoa(String.fromCharCode(...digest))}` !== file.integrity) {
    throw new Problem(`${file.file} is not the program this page was built with: ` +
                      'its SHA-256 differs from the one the page expects, so it is not run.');
  }
  return bytes;
}
