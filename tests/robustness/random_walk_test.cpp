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

using namespace vellimor;
using namespace vellimor::test;
using namespace vellimor::test::robustness;

namespace {

constexpr std::uint64_t kFirstSeed = 2007;
constexpr int kPasses = 40;
constexpr int kEventsPerPass = 2500;
constexpr int kEndingWalks = 16;
constexpr int kEndingWalkEvents = 300;

// VELLIMOR_WALK_SEED replays one walk: the seed a failure printed.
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

TEST(RandomWalk, EveryEventLeavesOneFormOnScreenWithItsFocusAndEveryWindowInPlace)
{
    const Catalogue& catalogue = programCatalogue();
    const std::optional<std::uint64_t> only = seedFromEnvironment();
    const auto started = std::chrono::steady_clock::now();
    std::set<QString> visited;
    long events = 0;
    for (int pass = 0; pass < (only ? 1 : kPasses); ++pass) {
        const std::uint64_t seed = only ? *only : kFirstSeed + std::uint64_t(pass);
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
    EXPECT_GE(events, 100000);

    // The walks went everywhere the home menu leads.
    std::set<QString> missed;
    for (const QString& form : reachableForms(catalogue)) {
        if (!visited.count(form))
            missed.insert(form);
    }
    EXPECT_TRUE(missed.empty()) << "never visited: " << joined(missed).toStdString();
}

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

TEST(EndingRuns, EveryEndRouteEndsTheProgramWithStatusZero)
{
    const Catalogue& catalogue = programCatalogue();
    int runs = 0;
    for (const Route* route : catalogue.routes()) {
        if (route->shape != RouteShape::End)
            continue;
        const QString form = QString::fromUtf8(route->form.data(), qsizetype(route->form.size()));
        const QString control = QString::fromUtf8(route->control.data(), qsizetype(route->control.size()));
        // An end route on a form that nothing leads to yet cannot be pressed.
        if (!pathTo(catalogue, form))
            continue;
        const ChildExit child = runScenario(
            QStringLiteral("robustness-end-route"),
            {QStringLiteral("VELLIMOR_END_FORM=") + form, QStringLiteral("VELLIMOR_END_CONTROL=") + control}, 120000);
        EXPECT_FALSE(child.crashed) << form.toStdString() << "." << control.toStdString() << ": "
                                    << child.output.toStdString();
        EXPECT_EQ(child.status, 0) << form.toStdString() << "." << control.toStdString() << ": "
                                   << child.output.toStdString();
        ++runs;
    }
    EXPECT_GE(runs, 1) << "the home menu's 離開 at least ends the program";
}

TEST(EndingRuns, RandomWalksEndingByEndRoutesOrTheCloseBoxExitWithStatusZero)
{
    for (int seed = 1; seed <= kEndingWalks; ++seed) {
        const ChildExit child = runScenario(QStringLiteral("robustness-ending-walk"),
                                            {QStringLiteral("VELLIMOR_WALK_SEED=%1").arg(seed)}, 120000);
        EXPECT_FALSE(child.crashed) << "seed " << seed << ": " << child.output.toStdString();
        EXPECT_EQ(child.status, 0) << "seed " << seed << ": " << child.output.toStdString();
    }
}
