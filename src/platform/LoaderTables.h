#pragma once
// The dynamic loader's tables of the loaded libraries and of the program.
//
// Each shared object begins with a read-only stretch the loader reads while
// it links the program: symbol and string tables, hash tables and relocation
// records (for the Qt, ICU and C++ libraries some 8 MB in all). The loader
// reads all of its relocation records and much of the tables, and the system
// maps file pages in blocks around each one read, so nearly all of it stays
// resident for the whole run though after the start it is read only when a
// library is opened or a function is first looked up. Giving those pages
// back after the start keeps the program's resident memory to what it uses;
// a later lookup reads the few pages it needs back from the file cache.

#include <cstddef>

// Gives back the resident pages of every loaded object's loader tables
// (never a page the loader or the program wrote). Returns the bytes given
// back. Call it once the start-up has opened its libraries; calling it again
// later is harmless.
size_t ReleaseLoaderTables();
