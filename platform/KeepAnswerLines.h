// The answer to the keep question read line by line from a pipe or a file: only the first character
// of a line that is not a blank answers, Y or y keeps, N or n goes back; a line that starts with
// anything else ("okay", "any") answers nothing, and the question stays open for the next line.
#pragma once

#include "platform/CommandHost.h"

namespace plat {

class KeepAnswerLines {
  public:
    // Takes the next character of the input; answers Keep or Revert when it decides, TimedOut (no
    // answer yet) otherwise. Line ends are LF, CR LF or CR.
    KeepAnswer Take(char c) {
        const bool lineEnd = c == '\n' || c == '\r';
        if (skippingLine_) {
            skippingLine_ = !lineEnd;
            return KeepAnswer::TimedOut;
        }
        if (lineEnd || c == ' ' || c == '\t')
            return KeepAnswer::TimedOut; // still before the line's first character
        if (c == 'Y' || c == 'y')
            return KeepAnswer::Keep;
        if (c == 'N' || c == 'n')
            return KeepAnswer::Revert;
        skippingLine_ = true; // the rest of this line answers nothing
        return KeepAnswer::TimedOut;
    }

  private:
    bool skippingLine_ = false;
};

} // namespace plat
