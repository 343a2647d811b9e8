// SPDX-License-Identifier: MIT
// Child scenarios: behaviour that ends the process (an end route, closing
// the last window) is run in a child copy of the test program, and the test
// looks at how the child exited.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace vellimor::test {

struct ChildExit {
    bool crashed = false;   // also set when it had to be killed
    bool timedOut = false;  // still running at the time limit, and killed
    int status = -1;
    QString output;  // standard output and error together
};

// Registers a scenario under a name; its function returns the process's
// exit status (usually that of the event loop).
struct Scenario {
    Scenario(const char* name, std::function<int()> body);
};

// Runs the named scenario in a child process and waits for it.
ChildExit runScenario(const QString& name, int timeoutMs = 30000);
// The same in a changed environment: each entry is "NAME=value" (set or
// replaced in the child) or "NAME" alone (removed from it).
ChildExit runScenario(const QString& name, const QStringList& environment, int timeoutMs = 30000);

// Runs the program itself (its own main, before any application object
// exists) in a child process with the given environment changes.
ChildExit runProgram(const QStringList& environment, int timeoutMs = 30000);
// The same with command-line arguments for the program.
ChildExit runProgramWithArguments(const QStringList& arguments, const QStringList& environment,
                                  int timeoutMs = 30000);

// Runs `steps` once the event loop has started and returns the loop's exit
// status: what a scenario returns when its steps should end the program.
int runInEventLoop(std::function<void()> steps);

}  // namespace vellimor::test

#define VELLIMOR_SCENARIO_CAT2(a, b) a##b
#define VELLIMOR_SCENARIO_CAT(a, b) VELLIMOR_SCENARIO_CAT2(a, b)
#define VELLIMOR_SCENARIO(name, body) \
    static const ::vellimor::test::Scenario VELLIMOR_SCENARIO_CAT(scenario_, __LINE__)(name, body)
