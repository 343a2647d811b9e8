// SPDX-License-Identifier: MIT
// A seeded random mix of what a user and the desktop do to the program:
// keys 5 to 20 ms apart, clicks anywhere on the form on screen, pauses of
// the program (SIGSTOP, with input piling up, then SIGCONT) and close
// requests to hidden forms. After every burst, once the program is quiet,
// exactly one form is on screen and no other form's window is mapped, or
// the program has ended by an end route with status 0 (and is started
// again). The seed is printed; VELLIMOR_X11_SEED=<n> runs that mix again.
#include "realx.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>

namespace vellimor::x11 {
namespace {

constexpr int kEvents = 300;
constexpr unsigned kDefaultSeed = 20070101;

unsigned seedFromEnvironment()
{
    if (const char* text = std::getenv("VELLIMOR_X11_SEED"); text && *text)
        return unsigned(std::strtoul(text, nullptr, 10));
    return kDefaultSeed;
}

TEST_F(RealXTest, RandomMixLeavesOneFormOnScreen)
{
    const unsigned seed = seedFromEnvironment();
    std::cout << "random mix: seed " << seed << " (VELLIMOR_X11_SEED=" << seed << " repeats it)" << std::endl;
    RecordProperty("seed", int(seed));
    std::mt19937 random(seed);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const std::vector<Key> keys{"Return", "Return", "Return", "space", "Tab", "Tab", "shift+Tab", "Escape"};

    int sent = 0;
    int quietPoints = 0;
    int ends = 0;
    int pauses = 0;
    int closes = 0;
    while (sent < kEvents) {
        const std::vector<FormWindow> forms = desktop().forms();
        std::optional<FormWindow> shown;
        std::vector<FormWindow> hidden;
        for (const FormWindow& form : forms) {
            if (form.viewable)
                shown = form;
            else if (!form.mapped)
                hidden.push_back(form);
        }

        std::ostringstream trace;
        const int burst = pick(4, 16);
        for (int i = 0; i < burst && sent < kEvents; ++i, ++sent) {
            const int roll = pick(0, 99);
            if (roll < 55) {
                const Key& key = keys[std::size_t(pick(0, int(keys.size()) - 1))];
                trace << " key " << key;
                desktop().key(key);
            } else if (roll < 80 && shown) {
                const Point at{shown->client.x + pick(0, shown->client.width - 1),
                               shown->client.y + pick(0, shown->client.height - 1)};
                trace << " click " << shown->role << "+" << at.x - shown->client.x << "," << at.y - shown->client.y;
                desktop().click(at);
            } else if (roll < 90) {
                if (program().stopped()) {
                    trace << " resume";
                    program().resume();
                } else {
                    trace << " stop";
                    program().stop();
                    ++pauses;
                }
            } else if (!hidden.empty()) {
                const FormWindow& target = hidden[std::size_t(pick(0, int(hidden.size()) - 1))];
                trace << " close " << target.role;
                desktop().requestClose(target.window);
                ++closes;
            }
            sleepFor(Millis(pick(5, 20)));
        }
        if (program().stopped()) {
            trace << " resume";
            program().resume();
        }

        const std::string context = "seed " + std::to_string(seed) + ", after event " + std::to_string(sent) +
                                    "; this burst:" + trace.str();
        if (!program().settle()) {
            const std::optional<int> status = program().waitForExit(2s);
            ASSERT_TRUE(status) << "the program did not come to rest; " << context << "\n" << state();
            ASSERT_EQ(*status, 0) << "the program ended badly; " << context << "\n" << state();
            ++ends;
            ASSERT_TRUE(restartProgram()) << context;
            continue;
        }
        ++quietPoints;
        const std::vector<std::string> visible = desktop().visibleForms();
        const std::vector<std::string> mapped = desktop().mappedForms();
        ASSERT_EQ(visible.size(), 1u) << "forms on screen at a quiet point; " << context << "\n" << state();
        ASSERT_EQ(mapped.size(), 1u) << "form windows mapped at a quiet point; " << context << "\n" << state();
    }
    std::cout << "random mix: " << sent << " events, " << quietPoints << " quiet points, " << pauses << " pauses, "
              << closes << " close requests, " << ends << " ends" << std::endl;
}

}  // namespace
}  // namespace vellimor::x11
