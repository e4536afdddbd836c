// Vorlen.com's command host: output to the console (or the pipe or file it is redirected to), the
// keep question answered with Y or N on standard input; and its starter of the tray program. In a
// file of its own under console/, so that Vorlen.exe, which has no use for it, does not carry its code.
#include <atomic>
#include <string>

#include "platform/KeepAnswerLines.h"
#include "platform/win32/Trace.h"
#include "platform/win32/Win32CommandHost.h"

namespace plat::win32 {

namespace {

// One answer read from standard input when it is not a console (a pipe or a file): the first line
// that starts with Y or N (KeepAnswerLines). The reader blocks in ReadFile, so it runs in a thread of
// its own, which may still be blocked when the process ends; its state is therefore never freed.
struct PipedAnswer {
    HANDLE input = nullptr;
    HANDLE ready = nullptr; // set when `answer` holds Keep or Revert
    std::atomic<KeepAnswer> answer{KeepAnswer::TimedOut};
};

DWORD WINAPI ReadPipedAnswer(void *parameter) {
    auto *state = static_cast<PipedAnswer *>(parameter);
    KeepAnswerLines lines;
    char c = 0;
    DWORD got = 0;
    while (::ReadFile(state->input, &c, 1, &got, nullptr) && got == 1) {
        const KeepAnswer answer = lines.Take(c);
        if (answer != KeepAnswer::TimedOut) {
            state->answer = answer;
            ::SetEvent(state->ready);
            return 0;
        }
    }
    return 0; // end of input: no answer, the question runs out its time
}

} // namespace

void ConsoleCommandHost::Out(const std::wstring &text) {
    // A closed standard output has no one to tell; the exit code still says how the command went.
    WriteText(STD_OUTPUT_HANDLE, text);
}

void ConsoleCommandHost::Error(const std::wstring &text) {
    // As above, for standard error.
    WriteText(STD_ERROR_HANDLE, text + L"\n");
}

void ConsoleCommandHost::Notice(const std::wstring &text) {
    Error(text);
}

void ConsoleCommandHost::Help(const std::wstring &text) {
    Out(text);
}

KeepAnswer ConsoleCommandHost::AskToKeep(int seconds, const KeepQuestion &question) {
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    const bool consoleIn = Usable(input) && IsConsole(input);
    const bool consoleOut = Usable(output) && IsConsole(output);
    // The question goes where the user sees it: to the console, else to standard error. A redirected
    // standard output gets the command's output only.
    const DWORD promptTo = consoleOut ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
    const HANDLE prompt = ::GetStdHandle(promptTo);
    const bool consolePrompt = Usable(prompt) && IsConsole(prompt);

    static PipedAnswer piped; // see PipedAnswer: never freed
    HANDLE answerReady = nullptr;
    if (consoleIn) {
        // Keys typed before the question do not answer it. Failing that, they might.
        ::FlushConsoleInputBuffer(input);
        answerReady = input;
    } else if (Usable(input) && !piped.ready) {
        piped.input = input;
        // Without the event or the thread no answer comes from there: the question runs out its time.
        piped.ready = Traced(::CreateEventW(nullptr, TRUE, FALSE, nullptr), "CreateEventW");
        const ScopedHandle thread(
            piped.ready
                ? Traced(::CreateThread(nullptr, 0, &ReadPipedAnswer, &piped, 0, nullptr), "CreateThread")
                : nullptr);
        if (thread.Valid())
            answerReady = piped.ready;
    }

    KeepAnswer answer = KeepAnswer::TimedOut;
    SetWaiting(true);
    const ULONGLONG start = ::GetTickCount64();
    for (int left = seconds; left > 0 && answer == KeepAnswer::TimedOut; --left) {
        // On a console the line is written again in place; elsewhere one line a second. Nobody to tell
        // when the handle is closed: the answer still comes from the input.
        (void)WriteText(promptTo, (consolePrompt ? L"\r" : L"") + question.prompt(left) +
                                      (consolePrompt ? L"" : L"\n"));
        const ULONGLONG until = start + static_cast<ULONGLONG>(seconds - left + 1) * 1000;
        for (;;) {
            const ULONGLONG now = ::GetTickCount64();
            if (now >= until)
                break;
            HANDLE handles[2] = {Interrupt(), answerReady};
            const DWORD woke = ::WaitForMultipleObjects(answerReady ? 2 : 1, handles, FALSE,
                                                        static_cast<DWORD>(until - now));
            if (woke == WAIT_OBJECT_0) {
                answer = KeepAnswer::Revert; // Ctrl+C
                break;
            }
            if (woke != WAIT_OBJECT_0 + 1)
                break; // the second is over
            if (!consoleIn) {
                answer = piped.answer;
                break;
            }
            INPUT_RECORD record;
            DWORD read = 0;
            if (!::ReadConsoleInputW(input, &record, 1, &read) || read == 0) {
                answerReady = nullptr; // no more answers from there
                continue;
            }
            if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown)
                continue;
            const WORD key = record.Event.KeyEvent.wVirtualKeyCode;
            if (key == 'Y')
                answer = KeepAnswer::Keep;
            else if (key == 'N' || key == VK_ESCAPE)
                answer = KeepAnswer::Revert;
            if (answer != KeepAnswer::TimedOut)
                break;
        }
    }
    SetWaiting(false);
    if (consolePrompt)
        (void)WriteText(promptTo, L"\n"); // as above
    return answer;
}

// ---- The tray program, started by Vorlen.com with no arguments ----------------------------------

std::wstring Win32ProgramStarter::ProgramFile() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            TraceFailure("GetModuleFileNameW");
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        if (path.size() >= 32768) // still cut short at the longest path Windows has: no usable path
            return {};
        path.resize(path.size() * 2); // cut short: again with a larger buffer
    }
}

bool Win32ProgramStarter::StartDetached(const std::wstring &path, const std::wstring &commandLine,
                                        std::wstring &error) {
    std::wstring line = commandLine; // CreateProcessW may write into it
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process)) {
        const DWORD code = ::GetLastError();
        TraceFailure("CreateProcessW", static_cast<long>(code));
        error = SystemMessage(code);
        return false;
    }
    // Nothing here waits for the tray program or asks about it: both handles go at once, and a failed
    // close would change nothing for it (their results are ignored on purpose).
    const ScopedHandle thread(process.hThread), started(process.hProcess);
    return true;
}

} // namespace plat::win32
