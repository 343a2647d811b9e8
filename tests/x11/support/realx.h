// SPDX-License-Identifier: MIT
// The fixture every real-X test starts from: a desktop of its own with the
// program on it and the home menu on screen with the keyboard focus, and
// checks that read as what a user sees ("only Form0 is on screen").
#pragma once

#include "desktop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vellimor::x11 {

// Where the home menu's buttons are, from the client area's top-left corner.
namespace home {
constexpr Point psychologyTest = controlCentre(0, 840, 4695, 495);  // 心理測驗, Command0
constexpr Point starSigns = controlCentre(2280, 1320, 2415, 495);   // 星座運勢, Command1
constexpr Point leave = controlCentre(0, 1800, 4695, 495);          // 離開, Command2
constexpr Point animals = controlCentre(0, 1320, 2295, 495);        // 生肖分析, Command3
}  // namespace home

class RealXTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fixture without a window manager overrides this.
    virtual bool withWindowManager() const { return true; }

    Desktop& desktop() { return *m_desktop; }
    Program& program() { return *m_program; }
    // Ends the program if it still runs and starts it again, with the extra
    // variables given; waits for the home menu.
    ::testing::AssertionResult restartProgram(const Program::Environment& extra = {});

    // The program is quiet with exactly this form on screen and no other
    // form's window mapped.
    ::testing::AssertionResult onlyVisible(std::string_view role);
    // As onlyVisible, and the form also has the keyboard focus, so that keys
    // reach it.
    ::testing::AssertionResult shows(std::string_view role);
    // The program is quiet and still running.
    ::testing::AssertionResult quietAndRunning();
    // The program ends by itself, with this exit status.
    ::testing::AssertionResult endsWith(int status);

    // The form's window, which must exist.
    FormWindow window(std::string_view role);
    // A point of a form given from its client area's top-left corner, in
    // root coordinates.
    Point on(std::string_view role, Point offset);

    // Presses one key on the focused form and waits for the named form.
    ::testing::AssertionResult press(const Key& key, std::string_view then);
    // Types the keys with the program stopped, `delay` apart, then lets it
    // go on: everything typed reaches it at once.
    void typeWhileStopped(const std::vector<Key>& keys, Millis delay);

    // The form's client area as it is on screen now (the form must be on
    // top where it lies).
    Image grabClient(std::string_view role);

    // The outer window (client area plus frame) is centred on the screen.
    ::testing::AssertionResult centredWithFrame(std::string_view role);

    // What the desktop looks like, and what the program said, for a failure.
    std::string state();

    std::unique_ptr<Desktop> m_desktop;
    std::unique_ptr<Program> m_program;
};

// A fixture for tests that start without a window manager.
class RealXWithoutWindowManagerTest : public RealXTest {
protected:
    bool withWindowManager() const override { return false; }
};

// The same key a number of times.
std::vector<Key> repeat(const Key& key, int times);

}  // namespace vellimor::x11
