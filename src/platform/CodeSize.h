#pragma once

// Marks a function that runs once, at start, to fill a table of hundreds of
// rows. Compiled for speed, each row's constructors are inlined and the
// function grows to hundreds of kilobytes of straight-line code that the
// start reads from disk and keeps resident; compiled for size the rows call
// their constructors and the code is a fraction of that. It runs once, so the
// calls cost nothing a user could notice.
#if defined(__clang__)
#define RUVELO_SMALL_CODE __attribute__((minsize))
#elif defined(__GNUC__)
#define RUVELO_SMALL_CODE __attribute__((cold))
#else
#define RUVELO_SMALL_CODE
#endif
