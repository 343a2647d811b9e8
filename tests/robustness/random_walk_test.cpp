// SPDX-License-Identifier: MIT
// Robustness under random input: long seeded random walks through the real
// widgets of every form the home menu leads to, and short runs in child
// processes that end the program by an end route or the close box.
#include "walker.h"

#include "support/program.h"
#include "support/scenario.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <set>
#include <string>

using namespace vellimor;
using namespace vellimor::test;
using namespace vellimor::test::robustness;

namespace {

// The long walks: kPasses seeded passes from kFirstSeed on, cut into runs
// of kPassesPerRun passes that ctest runs side by side. Each run on its own
// goes everywhere the home menu leads.
constexpr std::uint64_t kFirstSeed = 2007;
constexpr int kPasses = 40;
constexpr int kPassesPerRun = 5;
constexpr int kRuns = kPasses / kPassesPerRun;
static_assert(kRuns * kPassesPerRun == kPasses, "the runs share the passes out evenly");
constexpr int kEventsPerPass = 2500;
constexpr int kEndingWalks = 16;
constexpr int kEndingWalkEvents = 300;

// VELLIMOR_WALK_SEED replays one walk: the seed a failure printed (each
// run of the long walks then walks that seed alone).
std::optional<std::uint64_t> seedFromEnvironment()
{
    bool ok = false;
    const std::uint64_t seed = qEnvironmentVariable("VELLIMOR_WALK_SEED").toULongLong(&ok);
    return ok ? std::optional<std::uint64_t>(seed) : std::nullopt;
}

QString joined(const std::set<QString>& names)
{
    QStringList list(names.begin(), names.end());
    return list.join(u' ');
}

}  // namespace

// One run of the long walks, by its place among the runs.
class RandomWalk : public ::testing::TestWithParam<int> {
protected:
    std::uint64_t firstSeed() const { return kFirstSeed + std::uint64_t(GetParam() * kPassesPerRun); }
};

TEST_P(RandomWalk, EveryEventLeavesOneFormOnScreenWithItsFocusAndEveryWindowInPlace)
{
    const Catalogue& catalogue = programCatalogue();
    const std::optional<std::uint64_t> only = seedFromEnvironment();
    const auto started = std::chrono::steady_clock::now();
    std::set<QString> visited;
    long events = 0;
    for (int pass = 0; pass < (only ? 1 : kPassesPerRun); ++pass) {
        const std::uint64_t seed = only ? *only : firstSeed() + std::uint64_t(pass);
        Program program(catalogue);
        Walker walker(program, catalogue, seed, Walker::Endings::None);
        while (walker.eventCount() <= kEventsPerPass && walker.step()) {
        }
        events += walker.eventCount() - 1;
        if (walker.failed() || walker.ended()) {
            ADD_FAILURE() << walker.report().toStdString();
            return;
        }
        visited.insert(walker.visited().begin(), walker.visited().end());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("random walk: %ld events in %.1f s over %zu forms\n", events, seconds, visited.size());
    if (only)
        return;
    EXPECT_GE(events, long(kPassesPerRun) * kEventsPerPass);

    // The walks went everywhere the home menu leads.
    std::set<QString> missed;
    for (const QString& form : reachableForms(catalogue)) {
        if (!visited.count(form))
            missed.insert(form);
    }
    EXPECT_TRUE(missed.empty()) << "never visited: " << joined(missed).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Passes, RandomWalk, ::testing::Range(0, kRuns), [](const ::testing::TestParamInfo<int>& info) {
    const std::uint64_t first = kFirstSeed + std::uint64_t(info.param * kPassesPerRun);
    return "Seeds" + std::to_string(first) + "To" + std::to_string(first + kPassesPerRun - 1);
});

// A child run: a random walk that ends the program, by pressing end routes
// (odd seeds) or by the close box at some random moment (even seeds), and by
// the close box at the latest after a few hundred events. Exits 0 when the
// program ended cleanly with every check holding on the way.
VELLIMOR_SCENARIO("robustness-ending-walk", [] {
    const std::uint64_t seed = seedFromEnvironment().value_or(1);
    Program program;
    std::optional<Walker> walker;
    const int status = runInEventLoop([&] {
        walker.emplace(program, programCatalogue(), seed,
                       seed % 2 ? Walker::Endings::Routes : Walker::Endings::CloseBox);
        while (walker->eventCount() <= kEndingWalkEvents && walker->step()) {
        }
        if (!walker->failed() && !walker->ended())
            walker->closeVisible();
        if (walker->failed() || !walker->ended()) {
            std::fputs(walker->report().toUtf8().constData(), stderr);
            QCoreApplication::exit(3);
            return;
        }
        std::printf("seed %llu ended after %d events by: %s\n", static_cast<unsigned long long>(seed),
                    walker->eventCount() - 1, qPrintable(walker->lastEvent()));
    });
    return status;
});

// A child run: the shortest way from the home menu to the end route's form,
// then the end route pressed.
VELLIMOR_SCENARIO("robustness-end-route", [] {
    const QString form = qEnvironmentVariable("VELLIMOR_END_FORM");
    const QString control = qEnvironmentVariable("VELLIMOR_END_CONTROL");
    Program program;
    std::optional<Walker> walker;
    const int status = runInEventLoop([&] {
        walker.emplace(program, programCatalogue(), 0, Walker::Endings::Routes);
        const std::optional<QStringList> path = pathTo(programCatalogue(), form);
        for (const QString& press : path.value_or(QStringList())) {
            if (!walker->press(press))
                break;
        }
        walker->press(control);
        if (walker->failed() || !walker->ended()) {
            std::fprintf(stderr, "end route %s.%s:\n%s", qPrintable(form), qPrintable(control),
                         walker->report().toUtf8().constData());
            QCoreApplication::exit(3);
        }
    });
    return status;
});

// The program's end routes: "離開" on the home menu and "關閉視窗" on every
// result.
struct EndRoute {
    const char* form;
    const char* control;
};

const EndRoute kEndRoutes[] = {
    {"Form00", "Command2"}, {"Form57", "Command1"}, {"Form58", "Command1"}, {"Form59", "Command1"},
    {"Form60", "Command1"}, {"Form61", "Command1"}, {"Form62", "Command1"}, {"Form63", "Command1"},
    {"Form64", "Command1"}, {"Form37", "Command1"}, {"Form38", "Command1"}, {"Form39", "Command1"},
    {"Form40", "Command1"},
};

class EndingRun : public ::testing::TestWithParam<EndRoute> {};

TEST_P(EndingRun, TheEndRouteEndsTheProgramWithStatusZero)
{
    const QString form = QString::fromUtf8(GetParam().form);
    const QString control = QString::fromUtf8(GetParam().control);
    ASSERT_TRUE(pathTo(programCatalogue(), form)) << "nothing leads to " << form.toStdString();
    const ChildExit child = runScenario(
        QStringLiteral("robustness-end-route"),
        {QStringLiteral("VELLIMOR_END_FORM=") + form, QStringLiteral("VELLIMOR_END_CONTROL=") + control}, 120000);
    EXPECT_FALSE(child.crashed) << child.output.toStdString();
    EXPECT_EQ(child.status, 0) << child.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EndRoutes, EndingRun, ::testing::ValuesIn(kEndRoutes),
                         [](const ::testing::TestParamInfo<EndRoute>& info) {
                             return std::string(info.param.form) + "_" + info.param.control;
                         });

TEST(EndingRuns, EveryEndRouteOfTheProgramIsOneOfThoseRun)
{
    std::set<std::pair<std::string, std::string>> run;
    for (const EndRoute& route : kEndRoutes)
        run.insert({route.form, route.control});
    for (const Route* route : programCatalogue().routes()) {
        if (route->shape == RouteShape::End) {
            EXPECT_TRUE(run.count({std::string(route->form), std::string(route->control)}))
                << route->form << "." << route->control;
        }
    }
}

class EndingWalk : public ::testing::TestWithParam<int> {};

TEST_P(EndingWalk, EndsByAnEndRouteOrTheCloseBoxWithStatusZero)
{
    const int seed = GetParam();
    const ChildExit child = runScenario(QStringLiteral("robustness-ending-walk"),
                                        {QStringLiteral("VELLIMOR_WALK_SEED=%1").arg(seed)}, 120000);
    EXPECT_FALSE(child.crashed) << "seed " << seed << ": " << child.output.toStdString();
    EXPECT_EQ(child.status, 0) << "seed " << seed << ": " << child.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Seeds, EndingWalk, ::testing::Range(1, kEndingWalks + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Seed" + std::to_string(info.param); });
