// SPDX-License-Identifier: MIT
#include "realx.h"

#include <cstdlib>
#include <sstream>

namespace vellimor::x11 {
namespace {

// Builds the list text used in failure messages: two roles give "{Form0, Form2}", and no roles
// give "{}", so an empty screen still reads as a list.
std::string joined(const std::vector<std::string>& roles)
{
    std::string text = "{";
    for (std::size_t i = 0; i < roles.size(); ++i)
        text += (i ? ", " : "") + roles[i];
    return text + "}";
}

}  // namespace

std::vector<Key> repeat(const Key& key, int times)
{
    // The count is converted to an unsigned size, so `times` must not be negative. Zero gives an
    // empty list.
    return std::vector<Key>(std::size_t(times), key);
}

void RealXTest::SetUp()
{
    // The desktop comes first because the program keeps a reference to it and connects to its
    // display.
    Desktop::Options options;
    options.manager = withWindowManager() ? Manager::Openbox : Manager::Absent;
    try {
        m_desktop = std::make_unique<Desktop>(options);
    } catch (const std::exception& error) {
        // FAIL returns from SetUp here, leaving m_program null. The test body is then skipped, but
        // TearDown still runs and can reset the empty pointers.
        FAIL() << error.what();
    }
    m_program = std::make_unique<Program>(*m_desktop);
    // Without a window manager the start-up check leaves out the keyboard focus and asks only
    // which windows are up.
    if (withWindowManager())
        ASSERT_TRUE(shows("Form00")) << "the home menu at start-up";
    else
        ASSERT_TRUE(onlyVisible("Form00")) << "the home menu at start-up";
}

void RealXTest::TearDown()
{
    // The program goes before the desktop it refers to.
    m_program.reset();
    m_desktop.reset();
}

::testing::AssertionResult RealXTest::restartProgram(const Program::Environment& extra)
{
    // Ending the old program first matters: the assignment below builds the new one before it
    // drops the old, which would put two programs on one display.
    m_program.reset();
    m_program = std::make_unique<Program>(*m_desktop, Program::Launch{{}, extra});
    return shows("Form00");
}

// Reads both the desktop and the program, so it can be called only once SetUp has made the two.
std::string RealXTest::state()
{
    std::ostringstream out;
    out << "display " << m_desktop->displayName() << ", program pid " << m_program->pid();
    // An ending is looked for before the stopped flag, so a program that has ended is not reported
    // as stopped. Death by a signal shows as status -1.
    if (std::optional<int> status = m_program->exitStatus())
        out << " (ended, status " << *status << ")";
    else if (m_program->stopped())
        out << " (stopped)";
    else
        out << " (running)";
    out << "\nform windows:\n" << m_desktop->describe();
    const std::string output = m_program->output();
    if (!output.empty())
        out << "program output:\n" << output;
    return out.str();
}

::testing::AssertionResult RealXTest::quietAndRunning()
{
    // A false result covers both an ended program and one still busy at the timeout; state() in
    // the message tells which.
    if (!m_program->settle())
        return ::testing::AssertionFailure() << "the program did not come to rest running\n" << state();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult RealXTest::onlyVisible(std::string_view role)
{
    if (!m_program->settle())
        return ::testing::AssertionFailure() << "the program did not come to rest running (waiting for " << role
                                             << ")\n"
                                             << state();
    const std::vector<std::string> expected{std::string(role)};
    const std::vector<std::string> visible = m_desktop->visibleForms();
    const std::vector<std::string> mapped = m_desktop->mappedForms();
    // Both lists must match. If Form0 is still mapped but not viewable while Form2 is expected,
    // visible is {Form2} but mapped is {Form0, Form2}, and the check fails.
    if (visible != expected || mapped != expected)
        return ::testing::AssertionFailure() << "expected only " << role << " on screen; visible "
                                             << joined(visible) << ", mapped " << joined(mapped) << "\n"
                                             << state();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult RealXTest::shows(std::string_view role)
{
    // waitForForm looks at the visible form and the focus; onlyVisible then adds that no other
    // form's window is mapped.
    if (m_program->waitForForm(role))
        return onlyVisible(role);
    // After a failed wait this finds the reason. If the right form is alone on screen, only the
    // focus is left to blame.
    if (::testing::AssertionResult only = onlyVisible(role); !only)
        return only;
    return ::testing::AssertionFailure() << role << " is on screen but never got the keyboard focus\n" << state();
}

::testing::AssertionResult RealXTest::endsWith(int status)
{
    const std::optional<int> ended = m_program->waitForExit(10s);
    if (!ended)
        return ::testing::AssertionFailure() << "the program did not end\n" << state();
    if (*ended != status)
        return ::testing::AssertionFailure() << "the program ended with status " << *ended << ", expected "
                                             << status << "\n"
                                             << state();
    return ::testing::AssertionSuccess();
}

// Adds a non-fatal failure when the form is missing and returns an empty FormWindow, so the caller
// carries on with window id 0 and a rectangle of zeros.
FormWindow RealXTest::window(std::string_view role)
{
    const std::optional<FormWindow> form = m_desktop->form(role);
    if (!form) {
        ADD_FAILURE() << "no window of " << role << "\n" << state();
        return {};
    }
    return *form;
}

Point RealXTest::on(std::string_view role, Point offset)
{
    // With the client area at (100, 50), offset (10, 20) gives (110, 70).
    return window(role).client.at(offset);
}

::testing::AssertionResult RealXTest::press(const Key& key, std::string_view then)
{
    m_desktop->key(key);
    ::testing::AssertionResult result = shows(then);
    // The key is added only to a failure, after the state that shows() has already written.
    if (!result)
        result << "(after " << key << ")";
    return result;
}

void RealXTest::typeWhileStopped(const std::vector<Key>& keys, Millis delay)
{
    m_program->stop();
    m_desktop->keys(keys, delay);
    m_program->resume();
}

Image RealXTest::grabClient(std::string_view role)
{
    return m_desktop->grab(window(role).client);
}

::testing::AssertionResult RealXTest::centredWithFrame(std::string_view role)
{
    const FormWindow form = window(role);
    const Extents frame = m_desktop->frameExtents(form.window);
    if (frame.empty())
        return ::testing::AssertionFailure() << role << " has no frame\n" << state();
    const Rect outer = m_desktop->outer(form);
    // Centring splits an odd leftover pixel one way or the other.
    const int wantX = (m_desktop->width() - outer.width) / 2;
    const int wantY = (m_desktop->height() - outer.height) / 2;
    // A screen 1024 wide and an outer width of 315 leave 709 pixels, so wantX is 354; 353 to 355
    // pass.
    if (std::abs(outer.x - wantX) > 1 || std::abs(outer.y - wantY) > 1)
        return ::testing::AssertionFailure()
               << role << "'s window (" << outer.width << "x" << outer.height << " with its frame "
               << frame.left << "," << frame.right << "," << frame.top << "," << frame.bottom << ") is at "
               << outer.x << "," << outer.y << "; centred on the " << m_desktop->width() << "x"
               << m_desktop->height() << " screen it is at " << wantX << "," << wantY << "\n"
               << state();
    return ::testing::AssertionSuccess();
}

}  // namespace vellimor::x11
