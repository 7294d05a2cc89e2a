#pragma once
// The settings globals, written by the main thread.
#include "platform/Base.h"
extern int ThreadCnt;
