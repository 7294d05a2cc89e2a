#pragma once
// The questions and answers of the Q&A guide, built into the program and
// never changed while it runs. Row order matters twice: the question list
// shows matching rows in table order, and an alias row (no first step)
// borrows the answer of the first row with its QA number that has one.

#include <array>

struct TQARec {
  const char* Ques;  // the question as listed
  // Captions of steps 1..7 (Ans1..Ans7); empty means no step, a caption
  // starting with "※", "↓" or "↑" is a note shown in place of the button.
  std::array<const char*, 7> Ans;
  const char* Msg;    // the explanation, lines joined by CR LF
  const char* Seq;    // step digits run by the sequence button
  const char* After;  // step digits that clean up after a run
  int QANo;           // picks the steps' scripts; not unique
  const char* Cats;   // category codes "110,310," (three digits and a comma each)
};

inline constexpr int QACount = 154;

extern const std::array<TQARec, QACount> QATable;
