// A started program on the recording fakes: the application object, the three windows, a settings
// file in the start directory.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/Unit1.h"
#include "app/Unit2/Unit2.h"
#include "app/Unit3/Unit3.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeUi.h"

// A user's click or double click: errors the command raises go to the default error report, as
// they do when the message loop delivers the click.
template <class T> void UserClick(T *target) {
    Application->Guard([target] { target->Click(); });
}
inline void UserDblClick(TControl *target) {
    Application->Guard([target] { target->DblClick(); });
}

// A mode of the fake displays, at 60 Hz unless another rate is named.
inline plat::DisplayMode Mode(int width, int height, int bits, int frequency = 60) {
    return {width, height, bits, frequency};
}

inline const std::string kDefaultSettings = "1024 600\r\n800 480\r\n1 1 1";

class AppTest : public ::testing::Test {
  protected:
    fake::FakePlatform platform;
    fake::FakeUi &ui = platform.ui; // the platform's own windows
    std::unique_ptr<TApplication> app;

    void SetUp() override {
        platform.files.currentDir = L"C:\\Vorlen";
        platform.files.folders.push_back(L"C:\\Vorlen");
        platform.files.files[L"C:\\Vorlen\\set"] = kDefaultSettings;
        ResetProgramState();
    }

    void TearDown() override {
        app.reset();
        Application = nullptr;
        Form1 = nullptr;
        Form2 = nullptr;
        AboutBox = nullptr;
    }

    // The program entry up to the main window's creation, with what it shows and asks left recorded.
    void StartMainWindow() {
        app = std::make_unique<TApplication>();
        Application = app.get();
        Application->Initialize();
        Application->SetTitle(kAppTitle);
        Application->CreateForm(Form1);
    }

    // The program entry up to the message loop.
    void Start() {
        StartMainWindow();
        Application->CreateForm(Form2);
        Application->CreateForm(AboutBox);
        platform.displays.calls.clear();
        platform.boxes.shown.clear();
    }

    // Closes the main window as its close box does.
    void Close() { Form1->Close(); }

    std::vector<std::wstring> Boxes() const { return platform.boxes.Texts(); }
    const std::string &SetFile() { return platform.files.files[L"C:\\Vorlen\\set"]; }
};
