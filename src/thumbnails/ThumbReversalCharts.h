#pragma once
// The new-price lines of the thumbnail pass: after the bar loop, each line
// that breaks the highest or lowest of the last Sinne1 lines starts a record,
// and every row carries the line it is on (SinNeFrom, SinNeTo) and the
// extremes of the last lines (SinNeHi, SinNeLo). The first lines come from
// the closes before the shown range.

#include <vector>

#include "thumbnails/ThumbPass.h"

std::vector<TSinNeRec> ThumbSinNeLines(TThumbPass& Pass);
