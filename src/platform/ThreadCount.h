#pragma once
// How many thread objects (TThread) were started and are not deleted yet. A
// free-on-terminate thread deletes itself on the main thread once its end
// notice is handled there, so whoever ends the program after starting such
// threads turns the event loop until this is 0 (or gives up).
int LiveThreadObjects();
