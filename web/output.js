// A program's bytes as the page shows them, and the shell command that
// gives it the same input.
import { counted } from './dom.js';

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// Shows `bytes` in `pre` as they are, marking what cannot be seen: each
// line end (⏎), blanks at the end of a line, a last line with no line end,
// and an empty output. The marks are drawn by CSS from data-mark, so the
// element's text is exactly the bytes.
export function show(pre, bytes) {
  const text = decoder.decode(bytes);
  pre.replaceChildren();
  const mark = (what, label) => {
    const span = document.createElement('span');
    span.className = 'mark';
    span.dataset.mark = what;
    span.setAttribute('aria-hidden', 'true');
    span.title = label;
    pre.append(span);
  };
  if (text === '') {
    mark('(nothing written)', 'nothing written');
    return;
  }
  const lines = text.split('\n');
  lines.forEach((line, i) => {
    const trailing = /[ \t]+$/.exec(line);
    const body = trailing ? line.slice(0, trailing.index) : line;
    pre.append(body);
    if (trailing) {
      const blank = document.createElement('span');
      blank.className = 'blank';
      blank.title = 'blanks at the end of the line';
      blank.textContent = trailing[0];
      pre.append(blank);
    }
    if (i < lines.length - 1) {
      mark('⏎', 'line end');
      pre.append('\n');
    }
  });
  if (!text.endsWith('\n')) {
    mark(' (no newline at end)', 'no newline at end');
  }
}

// `text` as a visible line: each line end as ⏎.
export function visible(text) {
  return text === '' ? '(nothing)' : text.replaceAll('\n', '⏎');
}

// How many bytes `text` is in UTF-8, without encoding it: typing in a box
// of megabytes stays quick.
export function utf8Length(text) {
  let size = text.length;
  for (let i = 0; i < text.length; i += 1) {
    const c = text.charCodeAt(i);
    if (c >= 0xd800 && c < 0xdc00 && i + 1 < text.length) {
      const next = text.charCodeAt(i + 1);
      if (next >= 0xdc00 && next < 0xe000) {
        i += 1;
        size += 2;  // a pair of two units: 4 bytes
        continue;
      }
    }
    size += c < 0x80 ? 0 : c < 0x800 ? 1 : 2;
  }
  return size;
}

// A shell command that gives the program `name` these input bytes, and
// prints its exit status.
export function command(name, input) {
  const status = '; echo "status $?"';
  if (input === null) {
    return `${name}${status}`;
  }
  const size = utf8Length(input);
  if (size > 200) {
    return `printf … (${counted(size, 'byte')}) | ${name}${status}`;
  }
  const bytes = encoder.encode(input);
  let escaped = '';
  for (const byte of bytes) {
    const c = String.fromCharCode(byte);
    if (byte === 10) {
      escaped += '\\n';
    } else if (c === '\\') {
      escaped += '\\\\';
    } else if (c === '%') {
      escaped += '%%';
    } else if (c === "'") {
      escaped += "'\\''";
    } else if (byte < 32 || byte > 126) {
      escaped += `\\${byte.toString(8).padStart(3, '0')}`;
    } else {
      escaped += c;
    }
  }
  return `printf '${escaped}' | ${name}${status}`;
}
