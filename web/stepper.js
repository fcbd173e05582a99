// The stepper every picture steps through its run with: Previous, Next,
// Play at a speed, a slider, "step k of N", the arrow keys, and every step
// as text in a list.
import { button, element, number } from './dom.js';

// The steps as text, `page` of them at a time: those around the step
// shown. around(k) shows the page of step k.
function stepList(describe, page = 250) {
  const steps = element('ol', { class: 'steps' });
  const shownFrom = element('p', { class: 'window' });
  let first = -1;
  return {
    steps,
    shownFrom,
    forget() {
      first = -1;
    },
    clear() {
      first = -1;
      steps.replaceChildren();
      shownFrom.textContent = '';
    },
    around(k, count) {
      const from = Math.floor(k / page) * page;
      if (from === first) {
        return;
      }
      first = from;
      const to = Math.min(count, from + page);
      steps.setAttribute('start', String(from + 1));
      steps.replaceChildren(...Array.from({ length: to - from }, (_, i) => element('li', {}, describe(from + i))));
      shownFrom.textContent = count > page
        ? `Steps ${number(from + 1)} to ${number(to)} of ${number(count)}: those around the step shown.`
        : '';
    },
  };
}

// Play and its speed: steps on by itself through `stepper` until its end.
function player(id, stepper) {
  let timer = null;
  const speed = element('select', { id: `${id}-speed` },
    ...[['1', 'slow'], ['4', 'medium'], ['20', 'fast'], ['200', 'fastest']]
      .map(([perSecond, name]) => element('option', { value: perSecond }, name)));
  speed.value = '4';
  const play = element('button', { type: 'button', 'aria-pressed': 'false' }, 'Play');
  const stop = () => {
    clearInterval(timer);
    timer = null;
    play.textContent = 'Play';
    play.setAttribute('aria-pressed', 'false');
  };
  const start = () => {
    if (stepper.at >= stepper.count - 1) {
      stepper.go(0);
    }
    play.textContent = 'Pause';
    play.setAttribute('aria-pressed', 'true');
    const every = 1000 / Number(speed.value);
    timer = setInterval(() => {
      if (stepper.at >= stepper.count - 1) {
        stop();
      } else {
        stepper.go(stepper.at + Math.max(1, Math.round(16 / every)));
      }
    }, Math.max(16, every));
  };
  play.addEventListener('click', () => (timer ? stop() : start()));
  speed.addEventListener('change', () => {
    if (timer) {
      stop();
      start();
    }
  });
  return { play, speed, stop };
}

// A reader who asks for less motion gets no steps advancing by themselves:
// Play is off, and says why.
function stillness({ play, speed, stop }) {
  const still = element('p', { class: 'still', hidden: '' },
    'Play is off: this browser asks for reduced motion. Step with Next, the arrow keys or the slider.');
  const motion = window.matchMedia?.('(prefers-reduced-motion: reduce)');
  const honour = () => {
    const reduce = motion?.matches ?? false;
    if (reduce) {
      stop();
    }
    play.disabled = reduce;
    speed.disabled = reduce;
    still.hidden = !reduce;
  };
  motion?.addEventListener?.('change', honour);
  honour();
  return still;
}

// The first step from `from` on, going `by` (1 or -1), that `is` holds
// for, or null.
function seek(state, is, from, by) {
  for (let k = from; k >= 0 && k < state.count; k += by) {
    if (is(k)) {
      return k;
    }
  }
  return null;
}

// Buttons to the previous and the next step of each kind: `kinds` are
// { name, is(k) }; a jump with no such step says so in `note`.
function jumps(label, kinds, state, { go, note }) {
  const jump = (kind, by) => () => {
    const k = seek(state, kind.is, state.at + by, by);
    note.textContent = k === null ? `There is no ${by < 0 ? 'earlier' : 'later'} ${kind.name}.` : '';
    if (k !== null) {
      go(k);
    }
  };
  const group = element('div', { class: 'controls', role: 'group', 'aria-label': `${label}: to a step of a kind` },
    ...kinds.flatMap((kind) => [button(`Previous ${kind.name}`, jump(kind, -1)),
                                button(`Next ${kind.name}`, jump(kind, 1))]));
  return kinds.length ? [group] : [];
}

// The address's fragment as names and values (`sortdemo-steps=57`): a
// link to a step names its stepper's id and the step, and what else a
// picture needs to show it again.
export function linked() {
  return new URLSearchParams(window.location.hash.slice(1));
}

// "Link to this step": the address, its fragment naming the step shown
// (and what `extra()` adds), put in the address bar and given as a link.
function linker(id, state, extra) {
  const said = element('p', { class: 'linked', 'aria-live': 'polite' });
  const make = () => {
    const address = new URL(window.location.href);
    const parts = new URLSearchParams();
    parts.set(id, String(state.at + 1));
    for (const [key, value] of Object.entries(extra())) {
      parts.set(key, value);
    }
    address.hash = parts.toString();
    window.history.replaceState(null, '', address);
    said.replaceChildren(`The address now opens step ${number(state.at + 1)}: `,
                         element('a', { href: address.href }, address.href));
  };
  return { control: button('Link to this step', make), said };
}

// A box for the number of one of `count()` things (a walk, a solution),
// with its label: a whole number from 1 to count() goes to(k); any other
// is said in `note`.
export function numberBox({ id, label, noun, count, to, noteClass = 'note' }) {
  const box = element('input', { type: 'number', id, min: '1' });
  const note = element('p', { class: noteClass, 'aria-live': 'polite' });
  const take = (k) => {
    if (!Number.isInteger(k) || k < 1 || k > count()) {
      note.textContent = `Type a whole number of ${noun} from 1 to ${number(count())}.`;
      return;
    }
    note.textContent = '';
    box.value = String(k);
    to(k);
  };
  box.addEventListener('change', () => take(Number(box.value)));
  return { box, note, take, label: element('label', { for: id, class: 'inline' }, label) };
}

// Steps through `count` steps. draw(k) shows step k; describe(k) is its
// text; with `list`, every step is also given as text in a list; `kinds`
// are the kinds of step to jump between ({ name, is(k) }); `lines(k)` are
// the lines step k runs ("file:line"), for toLine. A link to a step names
// the step and what `extra()` gives; the step an address names is shown
// at the first reset once `linkable()` holds.
export function stepper({ id, label, describe, draw, list = true, kinds = [], lines = () => [],
                          extra = () => ({}), linkable = () => true }) {
  const state = { count: 0, at: 0 };
  const note = element('p', { class: 'note', 'aria-live': 'polite' });
  let pending = Number(linked().get(id)) || null;
  const position = element('span', { class: 'position', 'aria-live': 'off' });
  const text = element('p', { class: 'step', 'aria-live': 'polite' });
  const slider = element('input', { type: 'range', min: '1', max: '1', value: '1',
                                    id: `${id}-slider`, 'aria-label': `${label}: step` });
  const steps = stepList(describe);
  const go = (to) => {
    if (state.count === 0) {
      return;
    }
    // What a jump or a line's number said is of the step before.
    note.textContent = '';
    state.at = Math.max(0, Math.min(state.count - 1, to));
    slider.value = String(state.at + 1);
    position.textContent = `step ${number(state.at + 1)} of ${number(state.count)}`;
    text.textContent = describe(state.at);
    if (list) {
      steps.around(state.at, state.count);
    }
    draw(state.at);
  };
  const playing = player(id, { get at() { return state.at; }, get count() { return state.count; }, go });
  slider.addEventListener('input', () => go(Number(slider.value) - 1));
  const controls = element('div', { class: 'controls', role: 'group', 'aria-label': label },
    button('Previous', () => go(state.at - 1)), button('Next', () => go(state.at + 1)), playing.play,
    element('label', { for: playing.speed.id, class: 'inline' }, 'speed'), playing.speed, slider, position);
  controls.addEventListener('keydown', (event) => {
    // The slider and the speed menu take the arrow keys themselves.
    if (event.target === slider || event.target === playing.speed) {
      return;
    }
    if (event.key === 'ArrowLeft') {
      go(state.at - 1);
    } else if (event.key === 'ArrowRight') {
      go(state.at + 1);
    }
  });
  const link = linker(id, state, extra);
  controls.append(link.control);
  const box = element('div', { class: 'stepper' }, controls, ...jumps(label, kinds, state, { go, note }),
                      note, stillness(playing), text, link.said);
  const details = list
    ? element('details', { class: 'steps' }, element('summary', {}, `${label}, step by step as text`),
              steps.shownFrom, steps.steps)
    : null;
  return {
    box,
    details,
    get at() {
      return state.at;
    },
    go,
    stop: playing.stop,
    // The next step (or with `back`, the previous one) that runs `where`.
    toLine(where, back) {
      const by = back ? -1 : 1;
      const k = seek(state, (j) => lines(j).includes(where), state.at + by, by);
      const line = where.slice(where.lastIndexOf(':') + 1);
      note.textContent = k === null ? `Line ${line} does not run ${back ? 'before' : 'after'} this step.` : '';
      if (k !== null) {
        go(k);
      }
    },
    reset(n, from = 0) {
      playing.stop();
      note.textContent = '';
      link.said.replaceChildren();
      let said = '';
      if (pending !== null && linkable() && n > 0) {
        if (pending <= n) {
          from = pending - 1;
        } else {
          said = `The address names step ${number(pending)}, but there are ${number(n)}.`;
        }
        pending = null;
      }
      state.count = n;
      steps.forget();
      slider.max = String(Math.max(1, n));
      if (n === 0) {
        steps.clear();
        position.textContent = '';
        text.textContent = '';
      } else {
        go(from);
        note.textContent = said;
      }
    },
  };
}
