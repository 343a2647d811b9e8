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

// The stage the table gives a form, and that the form shows it.
void expectStage(Program& program, const std::string& name, Stage expected)
{
    EXPECT_EQ(stageName(program.table().stage(name)), std::string(stageName(expected))) << name;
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

struct Step {
    const char* what;
    std::function<void(Program&)> act;
    std::map<std::string, Stage> stages;
};

}  // namespace

// The few forms of the fixture are all among those hidden last, and keep
// their windows while hidden.
TEST(Lifecycle, EveryStageIsWhatTheFormShows)
{
    Program program(fixture::catalogue());
    const Step steps[] = {
        {"start-up", [](Program&) {},
         {{"Form00", Stage::Shown}, {"FixB", Stage::Absent}, {"FixC", Stage::Absent}, {"FixD", Stage::Absent}}},
        {"to FixB", [](Program& p) { p.click("Command1"); },
         {{"Form00", Stage::Hidden}, {"FixB", Stage::Shown}, {"FixC", Stage::Absent}, {"FixD", Stage::Absent}}},
        {"back home", [](Program& p) { p.click("Command1"); },
         {{"Form00", Stage::Shown}, {"FixB", Stage::Hidden}, {"FixC", Stage::Absent}, {"FixD", Stage::Absent}}},
        {"to FixC", [](Program& p) { p.click("Command2"); },
         {{"Form00", Stage::Hidden}, {"FixB", Stage::Hidden}, {"FixC", Stage::Shown}, {"FixD", Stage::Absent}}},
        {"FixD built, not shown", [](Program& p) { p.table().findOrBuild("FixD"); },
         {{"Form00", Stage::Hidden}, {"FixB", Stage::Hidden}, {"FixC", Stage::Shown}, {"FixD", Stage::Bare}}},
        {"the hidden home menu closed",
         [](Program& p) {
             ASSERT_TRUE(p.table().find("Form00")->close());
             settle();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         },
         {{"Form00", Stage::Absent}, {"FixB", Stage::Hidden}, {"FixC", Stage::Shown}, {"FixD", Stage::Bare}}},
        // Back home is a first show again.
        {"back home again", [](Program& p) { p.click("Command1"); },
         {{"Form00", Stage::Shown}, {"FixB", Stage::Hidden}, {"FixC", Stage::Hidden}, {"FixD", Stage::Bare}}},
        {"to FixB again", [](Program& p) { p.click("Command1"); },
         {{"Form00", Stage::Hidden}, {"FixB", Stage::Shown}, {"FixC", Stage::Hidden}, {"FixD", Stage::Bare}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(program);
        for (const auto& [name, expected] : step.stages)
            expectStage(program, name, expected);
    }
}

// The home menu, left for the whole personality test, has let its window go
// by the time a result is shown, while the last question keeps its own; the
// result's 重新測驗 shows the menu again.
TEST(Lifecycle, AFormHiddenLongEnoughLetsItsWindowGo)
{
    Program program;
    program.click("Command0");  // 心理測驗
    expectStage(program, "Form00", Stage::Hidden);
    // Answer A throughout, on past the remark forms, to a personality result.
    const auto atResult = [&] {
        const QString name = program.visibleName();
        return name.size() == 6 && name >= "Form57" && name <= "Form64";
    };
    QString lastQuestion;
    for (int presses = 0; presses < 20 && !atResult(); ++presses) {
        lastQuestion = program.visibleName();
        const bool remark = lastQuestion.startsWith("Form1") && lastQuestion.size() == 7;
        program.click(remark ? "Command4" : "Command1");
    }
    ASSERT_TRUE(atResult()) << program.visibleName().toStdString();
    expectStage(program, "Form00", Stage::Released);
    expectStage(program, lastQuestion.toStdString(), Stage::Hidden);
    program.click("Command2");  // 重新測驗
    ASSERT_EQ(program.visibleName(), "Form00");
    expectStage(program, "Form00", Stage::Shown);
}
