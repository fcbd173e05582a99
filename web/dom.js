// The page's elements, made in one way: HTML and SVG elements, buttons,
// numbers as the page writes them, and the boxes that say what went wrong.

const svgNS = 'http://www.w3.org/2000/svg';

export function element(tag, attributes = {}, ...children) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes)) {
    node.setAttribute(key, value);
  }
  node.append(...children);
  return node;
}

// An SVG element. A colour given as var(--name) is set as a style, where
// CSS's variables (and so the dark scheme's colours) apply.
export function svg(tag, attributes = {}, text = null) {
  const node = document.createElementNS(svgNS, tag);
  for (const [key, value] of Object.entries(attributes)) {
    if (String(value).startsWith('var(')) {
      node.style.setProperty(key, value);
    } else {
      node.setAttribute(key, value);
    }
  }
  if (text !== null) {
    node.textContent = text;
  }
  return node;
}

export function button(text, action, attributes = {}) {
  const b = element('button', { type: 'button', ...attributes }, text);
  b.addEventListener('click', action);
  return b;
}

export const number = (n) => n.toLocaleString('en-US');

// "1 step", "2 steps": a count with its noun.
export function counted(n, what) {
  return `${number(n)} ${what}${n === 1 ? '' : 's'}`;
}

export function problemBox() {
  return element('p', { class: 'problem', role: 'alert', hidden: '' });
}
export function say(box, text) {
  box.textContent = text;
  box.hidden = text === null;
}
