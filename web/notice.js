// A classic script, so that it runs where the page's modules cannot load:
// opened as a file, a browser refuses to load modules, and says nothing
// on the page. This says what to do instead.
if (window.location.protocol === 'file:') {
  var notice = document.getElementById('notice');
  notice.textContent = 'This page was opened as a file, and a browser does not let a ' +
    'page opened that way load its programs. Serve this folder over http instead: ' +
    'in it, run  python3 -m http.server --bind 127.0.0.1 8000  and open ' +
    'http://127.0.0.1:8000/';
  notice.hidden = false;
  document.getElementById('loading').hidden = true;
}
