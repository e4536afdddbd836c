// Errors and conversions of the class library.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

// The base of every error the program raises. Message is what the default error report shows.
class Exception : public std::exception {
  public:
    explicit Exception(std::wstring message) : message_(std::move(message)) {}
    const std::wstring &Message() const { return message_; }
    virtual const wchar_t *ClassName() const { return L"Exception"; }
    const char *what() const noexcept override { return "Exception"; }

  private:
    std::wstring message_;
};

#define CLASSLIB_DECLARE_ERROR(Name)                                                                         \
    class Name : public Exception {                                                                          \
      public:                                                                                                \
        using Exception::Exception;                                                                          \
        const wchar_t *ClassName() const override { return L## #Name; }                                      \
    }

CLASSLIB_DECLARE_ERROR(EConvertError);       // a text that is not an integer
CLASSLIB_DECLARE_ERROR(EInOutError);         // a file that cannot be read or written
CLASSLIB_DECLARE_ERROR(EOutOfResources);     // the shell refused a notification icon
CLASSLIB_DECLARE_ERROR(EClipboardException); // the clipboard cannot be opened

// Parses an integer the way the class library's conversions do: optional leading spaces, an optional
// sign, then decimal digits, or hexadecimal digits behind "$", "0x" or "0X". Decimal values must fit a
// signed 32-bit integer; hexadecimal ones may use all 32 bits (they wrap, $FFFFFFFF is -1).
// Answers false for anything else (empty text, trailing characters, out of range).
bool TryStrToInt(const std::wstring &text, std::int32_t &value);

// StrToInt: as TryStrToInt, raising EConvertError "'<text>' is not a valid integer value" on failure.
std::int32_t StrToInt(const std::wstring &text);

std::wstring IntToStr(std::int64_t value);

// Adds a full stop unless the text already ends in one: ".", "。" or "！" (the default error
// report's rule).
std::wstring WithFullStop(const std::wstring &text);
