// The test environment of the class-library tests: the fake platform (its fake windowing layer
// included) and an application object.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/Forms.h"
#include "platform/Messages.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeUi.h"

namespace classlib_test {

// The fake platform with its fake windows, and an application whose window exists (Initialize has
// run).
struct WindowedEnv {
    fake::FakePlatform platform;
    fake::FakeUi &ui = platform.ui;
    TApplication app;
    WindowedEnv() { app.Initialize(); }
};

inline std::vector<std::string> Filter(const std::vector<std::string> &log, const std::string &prefix) {
    std::vector<std::string> out;
    for (const auto &line : log)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

// A control owned by `owner` and placed on `parent` (the owner itself when no other is named), as a
// form's stored layout creates it.
template <class T> T *Place(TComponent &owner, TWinControl &parent) {
    auto *control = new T(&owner);
    control->SetParent(&parent);
    return control;
}
template <class T> T *Place(TWinControl &owner) {
    return Place<T>(owner, owner);
}

} // namespace classlib_test
