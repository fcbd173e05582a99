// A classic script, so that it runs where the page's modules cannot load:
// opened as a file, a browser refuses to load modules, and says nothing
// on the page; main.js missing, or served as something other than
// JavaScript, fails with nothing on the page either. This says so, and
// what to do instead.
var notice = document.getElementById('notice');
function sayNotice(text) {
  notice.textContent = text;
  notice.hidden = false;
  document.getElementById('loading').hidden = true;
}
var script = document.querySelector('script[type="module"]');
script.addEventListener('error', function () {
  if (window.location.protocol === 'file:') {
    return;
  }
  sayNotice('The page\'s script, main.js, could not be loaded: the server did not ' +
    'send it, or sent it as something other than JavaScript. The page cannot run ' +
    'the programs without it; reload, or check the server.');
});
setTimeout(function () {
  if (!window.exercisesStarted && notice.hidden) {
    sayNotice('The page\'s script, main.js, has not arrived after 20 seconds: the ' +
      'server is slow or not answering. Reload to try again.');
  }
}, 20000);
if (window.location.protocol === 'file:') {
  notice.textContent = 'This page was opened as a file, and a browser does not let a ' +
    'page opened that way load its programs. Serve this folder over http instead: ' +
    'in it, run  python3 -m http.server --bind 127.0.0.1 8000  and open ' +
    'http://127.0.0.1:8000/';
  notice.hidden = false;
  document.getElementById('loading').hidden = true;
}
