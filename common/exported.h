#ifndef EXERCISES_COMMON_EXPORTED_H
#define EXERCISES_COMMON_EXPORTED_H

// EXPORTED("name") before a function of an explainer exports it under that
// name from the WebAssembly module the page loads; elsewhere (the tests)
// it is an ordinary function.
#ifdef __wasm__
#define EXPORTED(name) __attribute__((export_name(name)))
#else
#define EXPORTED(name)
#endif

#endif
