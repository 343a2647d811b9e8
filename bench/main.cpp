// SPDX-License-Identifier: MIT
// vellimor-bench: how fast the program starts, how fast its routes show
// their forms, how much memory its forms take, each beside its floors: the
// same done with bare toolkit windows, measured in the same run.
//
//   vellimor-bench [--samples=N] [--startups=N] [--walks=N] [benchmark flags]
//       runs everything and prints the table (N: samples per route and
//       phase, start-up child processes per side, full walks per side)
//   vellimor-bench --child startup-phases
//       one start-up of the program, phase by phase, in milliseconds
//   vellimor-bench --child startup-program|startup-floor|startup-floor-fonts
//   vellimor-bench --child memory-program|memory-floor|memory-floor-fonts
//       one measurement in a fresh process (what the full run starts)
//
// Start-up and memory are measured in fresh child processes (the toolkit's
// application object exists once per process); the routes and the full walk
// in this process. Everything runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.
//
// The floor the targets are set against is a bare toolkit window with the
// same number of stock labels and push buttons, the same captions at the
// same places, in the default font. The second floor gives those stock
// controls the fonts the descriptions set; the program's ratio to it is the
// cost of the program's own code, without the cost of its typography.
#include "screens.h"

#include "screens/application.h"
#include "vellimor.h"
#include "screens/homemenu.h"
#include "screens/units.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace vellimor;
using namespace vellimor::bench;

namespace {

using Clock = std::chrono::steady_clock;

int g_samples = 5;        // samples per route and route phase
int g_startups = 21;      // child processes per start-up figure
int g_memoryRuns = 3;     // child processes per memory figure
int g_walks = 3;          // full walks per side
std::string g_self;       // this program's path, for the children

// The program, and its two floors: bare windows in the default font (the
// floor the targets are set against) and bare windows with the described
// fonts.
enum class Side { Program, Floor, FloorFonts };
constexpr Side kSides[] = {Side::Program, Side::Floor, Side::FloorFonts};

const char* sideName(Side side)
{
    switch (side) {
    case Side::Program:
        return "program";
    case Side::Floor:
        return "floor";
    case Side::FloorFonts:
        return "floor-fonts";
    }
    return "";
}

std::unique_ptr<Screens> makeScreens(Side side)
{
    if (side == Side::Program)
        return std::make_unique<ProgramScreens>(programCatalogue());
    return std::make_unique<BareScreens>(programCatalogue(), side == Side::FloorFonts);
}

// ---------------------------------------------------------------- children

const Form& homeMenuForm()
{
    return *programCatalogue().form(kHomeMenu);
}

// From the application object to the end of the event handling in which the
// home menu first painted.
int childStartUp(int argc, char** argv, Side side)
{
    const auto start = Clock::now();
    QApplication app(argc, argv);
    double seconds = -1;
    if (side == Side::FloorFonts) {
        // The second floor: a bare window with stock controls for all of the
        // home menu's, in the fonts they take.
        installFontSubstitutes();
        PaintWatch watch;
        watch.arm(kHomeMenu);
        std::unique_ptr<QWidget> window = bareWindow(homeMenuForm(), true);
        window->show();
        if (watch.wait())
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } else if (side == Side::Program) {
        setUpApplication(app);
        PaintWatch watch;
        watch.arm(kHomeMenu);
        FormTable table(programCatalogue());
        table.show(kHomeMenu);
        if (watch.wait())
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } else {
        // The floor: a bare window with one stock label and one stock push
        // button, carrying the home menu's title and first button caption.
        const Form& home = homeMenuForm();
        PaintWatch watch;
        watch.arm("floor");
        QWidget window;
        window.setObjectName(QStringLiteral("floor"));
        auto* label = new QLabel(toQString(home.labels.front().caption), &window);
        label->setGeometry(twipsToPixels(home.labels.front().rect, 96));
        auto* button = new QPushButton(toQString(home.buttons.front().caption), &window);
        button->setGeometry(twipsToPixels(home.buttons.front().rect, 96));
        window.resize(twipsToPixels(TwipRect{0, 0, home.client.width, home.client.height}, 96).size());
        window.show();
        if (watch.wait())
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    std::printf("%.9f\n", seconds);
    return seconds < 0 ? 1 : 0;
}

// Where the start-up time goes, phase by phase, in milliseconds.
int childStartUpPhases(int argc, char** argv)
{
    std::vector<std::pair<const char*, Clock::time_point>> marks{{"start", Clock::now()}};
    QApplication app(argc, argv);
    marks.emplace_back("application object", Clock::now());
    setUpApplication(app);
    marks.emplace_back("icon and font substitutes", Clock::now());
    PaintWatch watch;
    watch.arm(kHomeMenu);
    FormTable table(programCatalogue());
    marks.emplace_back("form table", Clock::now());
    table.findOrBuild(kHomeMenu);
    marks.emplace_back("Form00 built", Clock::now());
    table.show(kHomeMenu);
    marks.emplace_back("Form00 shown", Clock::now());
    if (!watch.wait())
        return 1;
    marks.emplace_back("Form00 painted", Clock::now());
    for (std::size_t i = 1; i < marks.size(); ++i)
        std::printf("%s %.3f\n", marks[i].first,
                    std::chrono::duration<double, std::milli>(marks[i].second - marks[i - 1].second).count());
    return 0;
}

// Resident size with only the start-up form shown, then after every form
// of the catalogue has been built, shown, painted and hidden once.
int childMemory(int argc, char** argv, Side side)
{
    QApplication app(argc, argv);
    if (side == Side::Program)
        setUpApplication(app);
    else if (side == Side::FloorFonts)
        installFontSubstitutes();
    std::unique_ptr<Screens> screens = makeScreens(side);
    PaintWatch watch;
    if (!showAndPaint(*screens, watch, kHomeMenu))
        return 1;
    const long before = residentBytes();
    int forms = 1;
    for (const Form* form : programCatalogue().forms()) {
        if (form->name == kHomeMenu)
            continue;
        if (!showAndPaint(*screens, watch, form->name))
            return 1;
        screens->hide(form->name);
        settle();
        ++forms;
    }
    const long after = residentBytes();
    std::printf("%ld %ld %d\n", before, after, forms);
    return 0;
}

// Runs this program with the arguments and returns what it printed.
std::string runChild(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    std::vector<std::string> all{g_self};
    all.insert(all.end(), arguments.begin(), arguments.end());
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, g_self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string output;
    char buffer[256];
    ssize_t n = 0;
    while (spawned == 0 && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, std::size_t(n));
    close(pipeFds[0]);
    int status = 0;
    if (spawned == 0)
        waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : std::string();
}

// ---------------------------------------------------------------- samples

struct Series {
    std::vector<double> all;
    std::map<std::string, std::vector<double>> byRoute;
};
std::map<std::string, Series> g_series;
std::map<std::string, std::string> g_notes;

double median(std::vector<double> values)
{
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string routeKey(const Route& route)
{
    return std::string(route.form) + "." + std::string(route.control) + " -> " + std::string(route.target);
}

// The routes a press can follow without ending the program, by shape.
std::vector<const Route*> routesOf(RouteShape shape)
{
    std::vector<const Route*> routes;
    const Catalogue& catalogue = programCatalogue();
    for (const Route* route : catalogue.routes()) {
        if (route->shape == shape && catalogue.form(route->form) && catalogue.form(route->target))
            routes.push_back(route);
    }
    return routes;
}

double firstShow(Side side, const Route& route)
{
    const std::unique_ptr<Screens> owned = makeScreens(side);
    Screens& screens = *owned;
    PaintWatch watch;
    if (!showAndPaint(screens, watch, route.form))
        return -1;
    return timePress(screens, watch, route.form, route.control, route.target);
}

double laterShow(Side side, const Route& route)
{
    const std::unique_ptr<Screens> owned = makeScreens(side);
    Screens& screens = *owned;
    PaintWatch watch;
    if (!showAndPaint(screens, watch, route.form))
        return -1;
    // The target's first show, then back to the route's own form.
    if (timePress(screens, watch, route.form, route.control, route.target) < 0)
        return -1;
    screens.hide(route.target);
    if (!showAndPaint(screens, watch, route.form))
        return -1;
    return timePress(screens, watch, route.form, route.control, route.target);
}

const char* shapeName(RouteShape shape)
{
    return shape == RouteShape::HideThenShow ? "hide-then-show" : "show-then-hide";
}

void registerRoutes(RouteShape shape, bool later)
{
    const std::vector<const Route*> routes = routesOf(shape);
    if (routes.empty())
        return;
    for (Side side : kSides) {
        const std::string key
            = std::string("route/") + shapeName(shape) + (later ? "/later/" : "/first/") + sideName(side);
        benchmark::RegisterBenchmark(key.c_str(),
                                     [routes, later, side, key](benchmark::State& state) {
                                         std::size_t i = 0;
                                         for (auto _ : state) {
                                             const Route& route = *routes[i++ % routes.size()];
                                             const double t = later ? laterShow(side, route) : firstShow(side, route);
                                             if (t < 0) {
                                                 state.SkipWithError(("no paint after " + routeKey(route)).c_str());
                                                 break;
                                             }
                                             state.SetIterationTime(t);
                                             g_series[key].all.push_back(t);
                                             g_series[key].byRoute[routeKey(route)].push_back(t);
                                         }
                                     })
            ->UseManualTime()
            ->Iterations(benchmark::IterationCount(routes.size()) * g_samples)
            ->Unit(benchmark::kMillisecond);
    }
}

// The full walk: every route pressed once. From a fresh program each
// segment presses its way from the home menu, always to the nearest form
// that still has a route not pressed yet, and presses that route; the end
// routes come last, each at the end of a segment of its own.
struct Press {
    const Route* route;
};
std::vector<std::vector<Press>> g_walk;
std::size_t g_walkPresses = 0;
std::size_t g_walkRoutes = 0;

std::vector<const Route*> shortestPath(std::string_view from, std::string_view to)
{
    const Catalogue& catalogue = programCatalogue();
    std::map<std::string_view, const Route*> reachedBy;
    std::deque<std::string_view> queue{from};
    std::set<std::string_view> seen{from};
    while (!queue.empty()) {
        const std::string_view at = queue.front();
        queue.pop_front();
        if (at == to)
            break;
        for (const Route* route : catalogue.routes()) {
            if (route->form == at && route->shape != RouteShape::End && catalogue.form(route->target)
                && seen.insert(route->target).second) {
                reachedBy[route->target] = route;
                queue.push_back(route->target);
            }
        }
    }
    std::vector<const Route*> path;
    for (std::string_view at = to; at != from;) {
        const auto it = reachedBy.find(at);
        if (it == reachedBy.end())
            return {};
        path.insert(path.begin(), it->second);
        at = it->second->form;
    }
    return path;
}

void planWalk()
{
    const Catalogue& catalogue = programCatalogue();
    std::set<const Route*> left;
    std::vector<const Route*> ends;
    for (const Route* route : catalogue.routes()) {
        if (!catalogue.form(route->form))
            continue;
        if (route->shape == RouteShape::End)
            ends.push_back(route);
        else if (catalogue.form(route->target))
            left.insert(route);
    }
    std::vector<Press> segment;
    std::string_view at = kHomeMenu;
    while (!left.empty()) {
        // The nearest form with a route not pressed yet.
        std::vector<const Route*> best;
        const Route* next = nullptr;
        for (const Route* route : catalogue.routes()) {
            if (!left.count(route))
                continue;
            std::vector<const Route*> path = route->form == at ? std::vector<const Route*>{} : shortestPath(at, route->form);
            if (route->form != at && path.empty())
                continue;
            if (!next || path.size() < best.size()) {
                next = route;
                best = std::move(path);
            }
        }
        if (!next)
            break;  // nothing more can be reached
        best.push_back(next);
        for (const Route* route : best) {
            segment.push_back({route});
            left.erase(route);
        }
        at = next->target;
    }
    if (!segment.empty())
        g_walk.push_back(segment);
    for (const Route* end : ends) {
        std::vector<Press> ending;
        const std::vector<const Route*> path = shortestPath(kHomeMenu, end->form);
        if (end->form != kHomeMenu && path.empty())
            continue;
        for (const Route* route : path)
            ending.push_back({route});
        ending.push_back({end});
        g_walk.push_back(ending);
    }
    std::set<const Route*> pressed;
    for (const auto& s : g_walk) {
        g_walkPresses += s.size();
        for (const Press& press : s)
            pressed.insert(press.route);
    }
    g_walkRoutes = pressed.size();
}

double walkOnce(Side side)
{
    double total = 0;
    for (const std::vector<Press>& segment : g_walk) {
        const std::unique_ptr<Screens> owned = makeScreens(side);
        Screens& screens = *owned;
        PaintWatch watch;
        if (!showAndPaint(screens, watch, kHomeMenu))
            return -1;
        for (const Press& press : segment) {
            const double t = timePress(screens, watch, press.route->form, press.route->control, press.route->target);
            if (t < 0)
                return -1;
            total += t;
        }
    }
    return total;
}

void registerWalk()
{
    if (g_walk.empty())
        return;
    for (Side side : kSides) {
        const std::string key = std::string("walk/") + sideName(side);
        benchmark::RegisterBenchmark(key.c_str(),
                                     [side, key](benchmark::State& state) {
                                         for (auto _ : state) {
                                             const double t = walkOnce(side);
                                             if (t < 0) {
                                                 state.SkipWithError("a press of the walk painted nothing");
                                                 break;
                                             }
                                             state.SetIterationTime(t);
                                             g_series[key].all.push_back(t);
                                         }
                                         state.counters["presses"] = double(g_walkPresses);
                                     })
            ->UseManualTime()
            ->Iterations(g_walks)
            ->Unit(benchmark::kMillisecond);
    }
}

void registerStartUp()
{
    // The program and its floors take turns, so that all see the same machine.
    benchmark::RegisterBenchmark("startup/program+floors", [](benchmark::State& state) {
        for (auto _ : state) {
            double program = 0;
            for (Side side : kSides) {
                const double t = std::atof(runChild({"--child", std::string("startup-") + sideName(side)}).c_str());
                if (t <= 0) {
                    state.SkipWithError("a start-up child failed");
                    return;
                }
                g_series[std::string("startup/") + sideName(side)].all.push_back(t);
                if (side == Side::Program)
                    program = t;
            }
            state.SetIterationTime(program);
        }
    })
        ->UseManualTime()
        ->Iterations(g_startups)
        ->Unit(benchmark::kMillisecond);
}

void registerMemory()
{
    benchmark::RegisterBenchmark("memory/program+floors", [](benchmark::State& state) {
        for (auto _ : state) {
            for (Side side : kSides) {
                const std::string out = runChild({"--child", std::string("memory-") + sideName(side)});
                long before = 0;
                long after = 0;
                int forms = 0;
                if (std::sscanf(out.c_str(), "%ld %ld %d", &before, &after, &forms) != 3 || forms < 1) {
                    state.SkipWithError("a memory child failed");
                    return;
                }
                const std::string name = sideName(side);
                g_series["memory/total/" + name].all.push_back(double(after));
                g_series["memory/start/" + name].all.push_back(double(before));
                g_series["memory/perform/" + name].all.push_back(double(after - before) / std::max(1, forms - 1));
                g_notes["memory/forms"] = std::to_string(forms);
            }
            state.SetIterationTime(1e-3);
        }
        state.counters["program_MiB"] = median(g_series["memory/total/program"].all) / 1048576.0;
        state.counters["floor_MiB"] = median(g_series["memory/total/floor"].all) / 1048576.0;
    })
        ->UseManualTime()
        ->Iterations(g_memoryRuns)
        ->Unit(benchmark::kMillisecond);
}

// ---------------------------------------------------------------- table

std::string cpuModel()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("model name", 0) == 0) {
            const auto colon = line.find(':');
            return colon == std::string::npos ? line : line.substr(colon + 2);
        }
    }
    return "unknown";
}

struct Row {
    std::string figure;
    double program;
    double floor;
    double floorFonts;
    std::string unit;
    std::string target;
    bool met;
    std::vector<std::string> notes;
};

std::string formatValue(double v, const std::string& unit)
{
    char buffer[64];
    if (std::isnan(v))
        return "-";
    if (unit == "ms")
        std::snprintf(buffer, sizeof buffer, "%.3f ms", v * 1e3);
    else if (unit == "MiB")
        std::snprintf(buffer, sizeof buffer, "%.1f MiB", v / 1048576.0);
    else if (unit == "KiB")
        std::snprintf(buffer, sizeof buffer, "%.0f KiB", v / 1024.0);
    else
        std::snprintf(buffer, sizeof buffer, "%.3g", v);
    return buffer;
}

std::string ratioText(double a, double b)
{
    char buffer[32];
    if (std::isnan(a) || std::isnan(b) || b <= 0)
        return "-";
    std::snprintf(buffer, sizeof buffer, "%.2fx", a / b);
    return buffer;
}

Row plainRow(const std::string& figure, const std::string& key, const std::string& unit, const std::string& target,
             double limit)
{
    const double p = median(g_series[key + "/program"].all);
    const double f = median(g_series[key + "/floor"].all);
    const double ff = median(g_series[key + "/floor-fonts"].all);
    return {figure, p, f, ff, unit, target, limit <= 0 || p <= limit * f, {}};
}

void routeRows(std::vector<Row>& rows, RouteShape shape, bool later)
{
    const std::string base = std::string("route/") + shapeName(shape) + (later ? "/later" : "/first");
    const Series& program = g_series[base + "/program"];
    const Series& floor = g_series[base + "/floor"];
    const Series& floorFonts = g_series[base + "/floor-fonts"];
    if (program.byRoute.empty())
        return;
    // Per route: the median of its samples on each side.
    struct PerRoute {
        std::string route;
        double program;
        double floor;
        double floorFonts;
    };
    std::vector<PerRoute> per;
    const auto medianOf = [](const Series& series, const std::string& route) {
        const auto it = series.byRoute.find(route);
        return it == series.byRoute.end() ? NAN : median(it->second);
    };
    for (const auto& [route, samples] : program.byRoute)
        per.push_back({route, median(samples), medianOf(floor, route), medianOf(floorFonts, route)});
    std::vector<double> p, f, ff;
    int over16 = 0;
    int over2 = 0;
    int over2Fonts = 0;
    for (const PerRoute& r : per) {
        p.push_back(r.program);
        f.push_back(r.floor);
        ff.push_back(r.floorFonts);
        over16 += r.program >= 0.016;
        over2 += r.program > 2 * r.floor;
        over2Fonts += r.program > 2 * r.floorFonts;
    }
    const auto slowest = *std::max_element(per.begin(), per.end(),
                                           [](const PerRoute& a, const PerRoute& b) { return a.program < b.program; });
    std::vector<PerRoute> byRatio = per;
    std::sort(byRatio.begin(), byRatio.end(),
              [](const PerRoute& a, const PerRoute& b) { return a.program / a.floor > b.program / b.floor; });

    Row row{std::string(shapeName(shape)) + (later ? ", later show" : ", first show") + " (median route)",
            median(p),
            median(f),
            median(ff),
            "ms",
            "every route < 16 ms, <= 2x",
            over16 == 0 && over2 == 0,
            {}};
    char note[512];
    std::snprintf(note, sizeof note, "%zu routes; %d over 16 ms; %d over 2x the floor, %d over 2x the floor with fonts",
                  per.size(), over16, over2, over2Fonts);
    row.notes.push_back(note);
    std::snprintf(note, sizeof note, "slowest: %s %.3f ms (floor %.3f, with fonts %.3f)", slowest.route.c_str(),
                  slowest.program * 1e3, slowest.floor * 1e3, slowest.floorFonts * 1e3);
    row.notes.push_back(note);
    for (std::size_t i = 0; i < byRatio.size() && i < 4 && byRatio[i].program > 2 * byRatio[i].floor; ++i) {
        const PerRoute& r = byRatio[i];
        std::snprintf(note, sizeof note, "over 2x: %s %.3f ms = %s the floor, %s the floor with fonts", r.route.c_str(),
                      r.program * 1e3, ratioText(r.program, r.floor).c_str(), ratioText(r.program, r.floorFonts).c_str());
        row.notes.push_back(note);
    }
    rows.push_back(row);
}

void printTable()
{
    std::vector<Row> rows;
    rows.push_back(plainRow("start-up to the first paint of Form00", "startup", "ms", "<= 1.15x", 1.15));
    rows.back().notes.push_back(std::to_string(g_series["startup/program"].all.size())
                                + " child processes each, medians; floor: 1 stock label + 1 stock button;"
                                  " floor with fonts: stock controls for all of Form00's");
    for (RouteShape shape : {RouteShape::HideThenShow, RouteShape::ShowThenHide}) {
        routeRows(rows, shape, false);
        routeRows(rows, shape, true);
    }
    rows.push_back(plainRow("memory: resident growth per form", "memory/perform", "KiB", "<= 1.3x", 1.3));
    rows.back().notes.push_back(g_notes["memory/forms"]
                                + " forms built, shown, painted, hidden; (RSS after all - RSS with Form00 alone) / (forms - 1)");
    rows.push_back(plainRow("memory: resident size, every form shown once", "memory/total", "MiB", "<= 1.3x", 1.3));
    rows.back().notes.push_back("the whole process, toolkit and fonts included");
    if (!g_series["walk/program"].all.empty()) {
        rows.push_back(plainRow("full walk: every route pressed", "walk", "ms", "-", 0));
        rows.back().notes.push_back(std::to_string(g_walkRoutes) + " of the catalogue's "
                                    + std::to_string(programCatalogue().routes().size()) + " routes in "
                                    + std::to_string(g_walkPresses) + " presses over " + std::to_string(g_walk.size())
                                    + " runs of the program (each end route ends one); press-to-paint times summed");
    }

    std::printf("\n%-46s %11s %11s %7s %11s %7s  %-27s\n", "figure", "program", "floor", "ratio", "floor+fonts",
                "ratio", "target");
    for (const Row& row : rows) {
        std::printf("%-46s %11s %11s %7s %11s %7s  %-27s %s\n", row.figure.c_str(),
                    formatValue(row.program, row.unit).c_str(), formatValue(row.floor, row.unit).c_str(),
                    ratioText(row.program, row.floor).c_str(), formatValue(row.floorFonts, row.unit).c_str(),
                    ratioText(row.program, row.floorFonts).c_str(), row.target.c_str(),
                    row.target == "-" ? "" : row.met ? "met" : "MISSED");
        for (const std::string& note : row.notes)
            std::printf("    %s\n", note.c_str());
    }
    std::printf("\nmachine: %u hardware threads, %s; Qt %s, offscreen platform; build %s\n",
                std::thread::hardware_concurrency(), cpuModel().c_str(), qVersion(), VELLIMOR_BUILD_TYPE);
}

void parseOwnFlags(int& argc, char** argv)
{
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strncmp(a, "--samples=", 10) == 0)
            g_samples = std::max(1, std::atoi(a + 10));
        else if (std::strncmp(a, "--startups=", 11) == 0)
            g_startups = std::max(1, std::atoi(a + 11));
        else if (std::strncmp(a, "--walks=", 8) == 0)
            g_walks = std::max(1, std::atoi(a + 8));
        else
            argv[out++] = argv[i];
    }
    argc = out;
}

}  // namespace

int main(int argc, char** argv)
{
    // The same quiet, repeatable setting as the tests; children inherit it.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_QPA_PLATFORMTHEME", "", 0);
    setenv("LC_ALL", "C.UTF-8", 0);
    // The offscreen platform's notes ("does not support raise()") and the
    // like would drown the table.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    g_self = length > 0 ? std::string(self, std::size_t(length)) : std::string(argv[0]);

    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        const std::string mode = argv[2];
        int childArgc = 1;
        if (mode == "startup-phases")
            return childStartUpPhases(childArgc, argv);
        for (Side side : kSides) {
            if (mode == std::string("startup-") + sideName(side))
                return childStartUp(childArgc, argv, side);
            if (mode == std::string("memory-") + sideName(side))
                return childMemory(childArgc, argv, side);
        }
        return 2;
    }

    parseOwnFlags(argc, argv);
    int appArgc = 1;
    QApplication app(appArgc, argv);
    setUpApplication(app);

    planWalk();
    registerStartUp();
    for (RouteShape shape : {RouteShape::HideThenShow, RouteShape::ShowThenHide}) {
        registerRoutes(shape, false);
        registerRoutes(shape, true);
    }
    registerMemory();
    registerWalk();

    // Every form once on both sides first: font files loaded and glyph
    // caches filled, so that the figures compare steady states.
    for (Side side : kSides) {
        if (walkOnce(side) < 0)
            std::fprintf(stderr, "warning: the warm-up walk of the %s painted nothing somewhere\n", sideName(side));
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printTable();
    benchmark::Shutdown();
    return 0;
}
