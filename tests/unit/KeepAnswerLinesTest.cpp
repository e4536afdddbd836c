// The keep question answered through a pipe or a file: what each input decides.
#include <gtest/gtest.h>

#include <string>

#include "platform/KeepAnswerLines.h"

using plat::KeepAnswer;

namespace {

// What the input decides once it has been read to its end: Keep, Revert or, with no answering line,
// TimedOut (the question runs out its time). Also how many characters it took to decide.
KeepAnswer Decide(const std::string &input, std::size_t &used) {
    plat::KeepAnswerLines lines;
    for (used = 0; used < input.size();) {
        const KeepAnswer answer = lines.Take(input[used++]);
        if (answer != KeepAnswer::TimedOut)
            return answer;
    }
    return KeepAnswer::TimedOut;
}

const char *Name(KeepAnswer answer) {
    return answer == KeepAnswer::Keep ? "Keep" : answer == KeepAnswer::Revert ? "Revert" : "no answer";
}

} // namespace

TEST(KeepAnswerLines, OnlyTheFirstCharacterOfALineThatIsNotABlankAnswers) {
    const struct {
        const char *input;
        KeepAnswer answer;
        std::size_t decidedAt; // characters read when it decided (the whole input when it did not)
    } cases[] = {
        {"okay\n", KeepAnswer::TimedOut, 5},
        {"any\n", KeepAnswer::TimedOut, 4},
        {" Y\n", KeepAnswer::Keep, 2},
        {"n\n", KeepAnswer::Revert, 1},
        {"", KeepAnswer::TimedOut, 0},
        {"\n\n", KeepAnswer::TimedOut, 2},
        {"y", KeepAnswer::Keep, 1}, // no line end before the input ends
        {"N\r\n", KeepAnswer::Revert, 1},
        {"\t yes\r\n", KeepAnswer::Keep, 3},
        {"no", KeepAnswer::Revert, 1},
        // A line that answers nothing leaves the question open for the next one.
        {"okay\r\nY\r\n", KeepAnswer::Keep, 7},
        {"any\r\n\r\n  n\r\n", KeepAnswer::Revert, 10},
        {"okay\rn", KeepAnswer::Revert, 6},
        {"1\ny\n", KeepAnswer::Keep, 3},
        // The first answering line decides; later lines are not read.
        {"y\nn\n", KeepAnswer::Keep, 1},
        {"n\ny\n", KeepAnswer::Revert, 1},
        {"Ｙ\n", KeepAnswer::TimedOut, 4}, // a full-width letter is not Y
    };
    for (const auto &c : cases) {
        std::size_t used = 0;
        const KeepAnswer answer = Decide(c.input, used);
        EXPECT_STREQ(Name(answer), Name(c.answer)) << "input [" << c.input << "]";
        EXPECT_EQ(used, c.decidedAt) << "input [" << c.input << "]";
    }
}
