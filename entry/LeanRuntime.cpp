// Small replacements, in the exes only, for parts of the C++ run-time library that the static link would
// otherwise bring in at a large cost in size: for errors this program never expects, and for the
// exception machinery's memory (the per-thread state, the thrown objects).
//
// The library defines each of these functions in one object file together with others; ours come first
// in the link, so that object file is never taken. Every helper of that file that the program's code
// (and the library code it uses) refers to must therefore be defined here. (std::__throw_bad_function_call
// lives with std::bad_function_call itself, which the program needs anyway: it is not replaced.)
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "platform/win32/WinApi.h"

namespace {

// What the standard library's length, logic and range checks throw here instead of std::length_error,
// std::logic_error and std::out_of_range: those carry a copy of their text in a reference-counted
// string of their own, whose code is as large as the rest of the program's string handling. The
// message stays (the default error report shows what()); the program catches no such type by name.
class LibraryCheckFailed : public std::exception {
  public:
    explicit LibraryCheckFailed(const char *text) noexcept : text_(text) {}
    const char *what() const noexcept override { return text_; }

  private:
    const char *text_;
};

// The C++ run time's exception state of a thread, as the Itanium C++ ABI lays it out
// (__cxa_eh_globals): the exceptions being handled and the count of those thrown and not yet caught.
// libstdc++ keeps it in libgcc's emulated thread-local storage (a TLS slot, a heap block for each
// thread, a lock and a thread-exit hook); a native thread-local variable does the same in place.
struct ExceptionGlobals {
    void *caughtExceptions;
    unsigned int uncaughtExceptions;
};
thread_local ExceptionGlobals exceptionGlobals;

// The memory of a thrown exception: the run time's header (__cxa_refcounted_exception, 160 bytes in
// this libstdc++, whose __cxa_throw finds it just before the object) and the object; and the record
// that std::rethrow_exception throws (__cxa_dependent_exception, 144 bytes). libstdc++'s own
// allocator keeps a 64 KB emergency arena, allocated at start, for exceptions thrown when the heap
// is exhausted; one small block serves here for those (std::bad_alloc and the like).
constexpr std::size_t kExceptionHeader = 160;
constexpr std::size_t kDependentException = 144;
alignas(16) unsigned char emergencyBlock[kExceptionHeader + 64];
std::atomic_flag emergencyBlockTaken;

void *ExceptionBlock(std::size_t size) noexcept {
    if (void *block = std::malloc(size))
        return block;
    if (size > sizeof emergencyBlock || emergencyBlockTaken.test_and_set())
        std::terminate(); // as libstdc++ does when its arena is exhausted
    return emergencyBlock;
}

void FreeExceptionBlock(void *block) noexcept {
    if (block == emergencyBlock)
        emergencyBlockTaken.clear();
    else
        std::free(block);
}

// One lock and one condition variable for the guards of all function-local statics (below).
SRWLOCK guardLock = SRWLOCK_INIT;
CONDITION_VARIABLE guardDone = CONDITION_VARIABLE_INIT;

// The parts of a guard (64 bits, zero at start): the Itanium C++ ABI's first byte, set once the
// object is made, which the compiled code reads before it calls __cxa_guard_acquire; then ours.
struct Guard {
    unsigned char made;
    unsigned char making;
    unsigned char unused[2];
    DWORD maker; // the thread making the object
};
static_assert(sizeof(Guard) == 8);

} // namespace

// A function-local static is made once, also when two threads reach it together (the console
// control handler runs beside the main thread): the first one makes it, the other waits. libstdc++'s
// version holds one recursive mutex of libgcc's thread layer through every initialization; this one
// holds its lock only to mark the guard.
extern "C" int __cxa_guard_acquire(std::uint64_t *guardBits) noexcept {
    Guard &guard = *reinterpret_cast<Guard *>(guardBits);
    ::AcquireSRWLockExclusive(&guardLock);
    for (;;) {
        if (std::atomic_ref(guard.made).load(std::memory_order_acquire)) {
            ::ReleaseSRWLockExclusive(&guardLock);
            return 0;
        }
        if (!guard.making) {
            guard.making = 1;
            guard.maker = ::GetCurrentThreadId();
            ::ReleaseSRWLockExclusive(&guardLock);
            return 1;
        }
        if (guard.maker == ::GetCurrentThreadId())
            std::terminate(); // the object's own initialization reached it again
        // Returns with the lock held again once the maker is done (no time-out: never FALSE).
        ::SleepConditionVariableSRW(&guardDone, &guardLock, INFINITE, 0);
    }
}
extern "C" void __cxa_guard_release(std::uint64_t *guardBits) noexcept {
    Guard &guard = *reinterpret_cast<Guard *>(guardBits);
    ::AcquireSRWLockExclusive(&guardLock);
    guard.making = 0;
    std::atomic_ref(guard.made).store(1, std::memory_order_release);
    ::ReleaseSRWLockExclusive(&guardLock);
    ::WakeAllConditionVariable(&guardDone);
}
// The object's constructor threw: the next thread to come tries again.
extern "C" void __cxa_guard_abort(std::uint64_t *guardBits) noexcept {
    Guard &guard = *reinterpret_cast<Guard *>(guardBits);
    ::AcquireSRWLockExclusive(&guardLock);
    guard.making = 0;
    ::ReleaseSRWLockExclusive(&guardLock);
    ::WakeAllConditionVariable(&guardDone);
}

extern "C" void *__cxa_allocate_exception(std::size_t size) noexcept {
    unsigned char *block = static_cast<unsigned char *>(ExceptionBlock(kExceptionHeader + size));
    std::memset(block, 0, kExceptionHeader);
    return block + kExceptionHeader;
}
extern "C" void __cxa_free_exception(void *object) noexcept {
    FreeExceptionBlock(static_cast<unsigned char *>(object) - kExceptionHeader);
}
extern "C" void *__cxa_allocate_dependent_exception() noexcept {
    return std::memset(ExceptionBlock(kDependentException), 0, kDependentException);
}
extern "C" void __cxa_free_dependent_exception(void *block) noexcept {
    FreeExceptionBlock(block);
}

// A pure virtual function called (an object used while it is made or destroyed): libstdc++'s
// version also writes a line to the standard error, which a GUI program does not have.
extern "C" void __cxa_pure_virtual() {
    std::terminate();
}

extern "C" void *__cxa_get_globals() noexcept {
    return &exceptionGlobals;
}
extern "C" void *__cxa_get_globals_fast() noexcept {
    return &exceptionGlobals;
}

namespace __gnu_cxx {

// The default handler of std::terminate prints the type of the exception that ended the program, with
// the demangler of the run-time library; a GUI program has nowhere to print it. Ending is enough.
void __verbose_terminate_handler() {
    std::abort();
}

} // namespace __gnu_cxx

namespace std {

void __throw_bad_alloc() {
    throw std::bad_alloc();
}
void __throw_bad_array_new_length() {
    throw std::bad_array_new_length();
}
void __throw_length_error(const char *text) {
    throw LibraryCheckFailed(text);
}
void __throw_logic_error(const char *text) {
    throw LibraryCheckFailed(text);
}
// The text is the library's format, its numbers not filled in: formatting them would need printf.
void __throw_out_of_range_fmt(const char *format, ...) {
    throw LibraryCheckFailed(format);
}

} // namespace std
