// SPDX-License-Identifier: MIT
// A form's stage as the form table keeps it, against what the form shows:
// absent without an instance, on screen while shown, hidden with its native
// window, or hidden without one once it has let the window go.
#include "fixture.h"
#include "support/program.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

using namespace vellimor;
using namespace vellimor::test;
using Stage = FormTable::Stage;

namespace {

const char* stageName(Stage stage)
{
    switch (stage) {
    case Stage::Absent: return "absent";
    case Stage::Bare: return "bare";
    case Stage::Shown: return "shown";
    case Stage::Hidden: return "hidden";
    case Stage::Released: return "released";
    }
    return "?";
}

// What the form itself shows of its stage: whether it exists, is on
// screen, holds a native window.
std::string seen(const FormTable& table, const char* name)
{
    const FormWindow* form = table.find(name);
    if (!form)
        return "absent";
    if (form->isVisible())
        return "shown";
    return form->internalWinId() != 0 ? "hidden" : "released or bare";
}

struct Step {
    const char* what;
    std::function<void(Program&)> act;
    std::map<std::string, Stage> stages;
};

}  // namespace

TEST(Lifecycle, EveryStageIsWhatTheFormShows)
{
    Program program(fixture::catalogue());
    const Step steps[] = {
        {"start-up", [](Program&) {},
         {{"Form00", Stage::Shown}, {"FixB", Stage::Absent}, {"FixC", Stage::Absent}, {"FixD", Stage::Absent}}},
        {"to FixB", [](Program& p) { p.click("Command1"); },
         {{"Form00", Stage::Hidden}, {"FixB", Stage::Shown}, {"FixC", Stage::Absent}, {"FixD", Stage::Absent}}},
        // The home menu is the target: it keeps its window.
        {"back home", [](Program& p) { p.click("Command1"); },
         {{"Form00", Stage::Shown}, {"FixB", Stage::Hidden}, {"FixC", Stage::Absent}, {"FixD", Stage::Absent}}},
        // FixB, hidden by the press before, lets its window go.
        {"to FixC", [](Program& p) { p.click("Command2"); },
         {{"Form00", Stage::Hidden}, {"FixB", Stage::Released}, {"FixC", Stage::Shown}, {"FixD", Stage::Absent}}},
        {"FixD built, not shown", [](Program& p) { p.table().findOrBuild("FixD"); },
         {{"Form00", Stage::Hidden}, {"FixB", Stage::Released}, {"FixC", Stage::Shown}, {"FixD", Stage::Bare}}},
        {"the hidden home menu closed",
         [](Program& p) {
             ASSERT_TRUE(p.table().find("Form00")->close());
             settle();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         },
         {{"Form00", Stage::Absent}, {"FixB", Stage::Released}, {"FixC", Stage::Shown}, {"FixD", Stage::Bare}}},
        // Back home is a first show again; FixB has been released, and is
        // no target, so it stays as it is.
        {"back home again", [](Program& p) { p.click("Command1"); },
         {{"Form00", Stage::Shown}, {"FixB", Stage::Released}, {"FixC", Stage::Hidden}, {"FixD", Stage::Bare}}},
        // Released, shown again: a new native window.
        {"to FixB again", [](Program& p) { p.click("Command1"); },
         {{"Form00", Stage::Hidden}, {"FixB", Stage::Shown}, {"FixC", Stage::Released}, {"FixD", Stage::Bare}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(program);
        for (const auto& [name, expected] : step.stages) {
            const Stage stage = program.table().stage(name);
            EXPECT_EQ(stageName(stage), std::string(stageName(expected))) << name;
            const std::string shows = seen(program.table(), name.c_str());
            switch (expected) {
            case Stage::Absent:
            case Stage::Shown:
            case Stage::Hidden:
                EXPECT_EQ(shows, stageName(expected)) << name;
                break;
            case Stage::Bare:
            case Stage::Released:
                EXPECT_EQ(shows, "released or bare") << name;
                break;
            }
        }
    }
}
