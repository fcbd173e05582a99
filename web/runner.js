// The Worker (worker.js) that runs one program's requests.

// Runs one program's requests (its own runs, its traced build's and its
// explainer's, each message naming its module) in one Worker, one at a
// time, in order: a request made while one runs waits, and replaces any
// of the same kind that was already waiting (that one is answered
// { replaced: true }). A run that takes longer than timeLimit is stopped:
// { timeout: true }.
export function runner(timeLimit) {
  let worker = null;
  let current = null;
  const waiting = [];

  function begin(job) {
    current = job;
    worker ??= new Worker(new URL('worker.js', import.meta.url), { type: 'module' });
    const busy = worker;
    const finish = (answer) => {
      clearTimeout(timer);
      busy.onmessage = null;
      busy.onerror = null;
      current = null;
      job.resolve(answer);
      if (waiting.length > 0) {
        begin(waiting.shift());
      }
    };
    // A run that has to be stopped takes its worker with it; the next
    // request starts a new one.
    const stop = (answer) => {
      busy.terminate();
      worker = null;
      finish(answer);
    };
    const timer = setTimeout(() => stop({ timeout: true }), timeLimit * 1000);
    busy.onmessage = ({ data }) => finish(data);
    busy.onerror = (event) => {
      event.preventDefault();
      // With no message, the Worker's script never ran: it did not load.
      stop({ error: event.message
        ? `the worker that runs it failed: ${event.message}`
        : 'the worker that runs it could not be started: its script (worker.js) did not ' +
          'load, so the server may have stopped answering. Reload to try again' });
    };
    busy.postMessage(job.message);
  }

  return (kind, message) => new Promise((resolve) => {
    const job = { kind, message, resolve };
    if (current === null) {
      begin(job);
      return;
    }
    const same = waiting.findIndex((other) => other.kind === kind);
    if (same >= 0) {
      waiting[same].resolve({ replaced: true });
      waiting[same] = job;
    } else {
      waiting.push(job);
    }
  });
}
