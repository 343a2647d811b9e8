// SPDX-License-Identifier: MIT
// vellimor-xbench: what a user waits for, measured from outside on a real X
// server with a window manager and a D-Bus user bus, as on a desktop.
//
//   vellimor-xbench [--rounds=N] [--quiet=MS] [--output=FILE]
//                   [--program=PATH] [--floor=PATH] [--wrap=COMMAND]
//   vellimor-xbench --session -- COMMAND...
//
// The first form starts Xvfb, a session bus and openbox, and then takes
// turns between the program and its floors (vellimor-floor), each started
// fresh and driven by key presses through XTEST, as a user at the keyboard
// would: Tab to the button, Enter to press it. The pixels are read through
// the DAMAGE extension on the root window and MIT-SHM captures of the screen
// at every damage.
//
// A figure is the time from exec (start-up) or from the key press (a show)
// until the window is painted: the first capture, after the window's frame
// was mapped, that differs from the settled image in at most 2% of the
// window's pixels. The settled image is the screen once the damage has
// stopped for the quiet time (25 ms unless --quiet says otherwise; 150 ms
// at start-up).
//
// Every press of a planned walk is timed: a press whose target has not been
// shown yet in that process is the route's first show, any other its later
// show. The walks together press every route at least once as a first show
// (where its target can still be new) and once as a later show. The resident
// size is read from /proc once every form has been shown.
//
// --wrap runs the program under another command (perf, valgrind), and
// --session runs one command in the same kind of session, for profiling.
#include "vellimor.h"
#include "screens/homemenu.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <set>
#include <sstream>
#include <spawn.h>
#include <string>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace vellimor;

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr double kPaintedShare = 0.02;  // at most this share of pixels may still differ

struct Options {
    int rounds = 3;
    std::size_t walks = 0;  // 0: all
    std::size_t presses = 0;  // 0: all
    double quietMs = 25;
    std::string output;
    std::string program;
    std::string floor;
    std::string wrap;
    std::string log = "/dev/null";
};
Options g_options;

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

std::string directoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::vector<std::string> splitWords(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// ------------------------------------------------------------ processes

pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment, int keepFd = -1)
{
    std::vector<char*> argv;
    std::vector<std::string> args = arguments;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = environment;
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, g_options.log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, g_options.log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    (void)keepFd;  // pipes are made without close-on-exec, so the child keeps them
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void stopProcess(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// One line from a pipe, within the time limit.
std::string readLine(int fd, double timeoutMs)
{
    std::string line;
    const double end = nowMs() + timeoutMs;
    while (nowMs() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, int(end - nowMs()) + 1) <= 0)
            continue;
        char c = 0;
        if (read(fd, &c, 1) != 1)
            break;
        if (c == '\n')
            return line;
        line += c;
    }
    return line;
}

long residentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return -1;
}

// ------------------------------------------------------------ the session

class Session {
public:
    ~Session() { stop(); }

    bool start()
    {
        int displayPipe[2];
        if (pipe(displayPipe) != 0)
            return false;
        m_xvfb = spawn({"Xvfb", "-displayfd", std::to_string(displayPipe[1]), "-screen", "0",
                        std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24", "-nolisten", "tcp",
                        "-noreset", "-dpi", "96"},
                       baseEnvironment());
        close(displayPipe[1]);
        const std::string number = readLine(displayPipe[0], 10000);
        close(displayPipe[0]);
        if (m_xvfb < 0 || number.empty()) {
            std::fprintf(stderr, "xbench: Xvfb did not start\n");
            return false;
        }
        m_display = ":" + number;

        int busPipe[2];
        if (pipe(busPipe) != 0)
            return false;
        m_bus = spawn({"dbus-daemon", "--session", "--nofork", "--print-address=" + std::to_string(busPipe[1])},
                      baseEnvironment());
        close(busPipe[1]);
        m_busAddress = readLine(busPipe[0], 10000);
        close(busPipe[0]);
        if (m_bus < 0 || m_busAddress.empty()) {
            std::fprintf(stderr, "xbench: the session bus did not start\n");
            return false;
        }
        m_environment = baseEnvironment();
        m_environment.push_back("DISPLAY=" + m_display);
        m_environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + m_busAddress);
        char runtime[] = "/tmp/vellimor-xbench-XXXXXX";
        if (mkdtemp(runtime)) {
            m_runtimeDir = runtime;
            m_environment.push_back("XDG_RUNTIME_DIR=" + m_runtimeDir);
        }
        m_wm = spawn({"openbox", "--sm-disable"}, m_environment);
        return m_wm > 0;
    }

    void stop()
    {
        stopProcess(m_wm);
        stopProcess(m_bus);
        stopProcess(m_xvfb);
        m_wm = m_bus = m_xvfb = -1;
        if (!m_runtimeDir.empty())
            std::system(("rm -rf '" + m_runtimeDir + "'").c_str());
        m_runtimeDir.clear();
    }

    const std::string& display() const { return m_display; }
    const std::vector<std::string>& environment() const { return m_environment; }

private:
    static std::vector<std::string> baseEnvironment()
    {
        // A desktop's environment: no platform forced, no other display.
        static const char* const dropped[] = {"DISPLAY=", "DBUS_SESSION_BUS_ADDRESS=", "QT_QPA_PLATFORM=",
                                              "QT_QPA_PLATFORMTHEME=", "WAYLAND_DISPLAY=",
                                              "XDG_RUNTIME_DIR="};
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (std::none_of(std::begin(dropped), std::end(dropped),
                             [&](const char* d) { return entry.rfind(d, 0) == 0; }))
                env.push_back(entry);
        }
        return env;
    }

    pid_t m_xvfb = -1;
    pid_t m_bus = -1;
    pid_t m_wm = -1;
    std::string m_display;
    std::string m_busAddress;
    std::string m_runtimeDir;
    std::vector<std::string> m_environment;
};

// ------------------------------------------------------------ the screen

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool contains(int px, int py) const { return px >= x && px < right() && py >= y && py < bottom(); }
    Rect united(const Rect& o) const
    {
        if (width <= 0 || height <= 0)
            return o;
        const int l = std::min(x, o.x);
        const int t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    Rect clipped() const
    {
        const int l = std::max(0, x);
        const int t = std::max(0, y);
        return {l, t, std::max(0, std::min(kScreenWidth, right()) - l), std::max(0, std::min(kScreenHeight, bottom()) - t)};
    }
};

// A capture of part of the screen.
struct Capture {
    double time;
    Rect area;
    std::vector<std::uint32_t> pixels;
    bool at(int x, int y, std::uint32_t& pixel) const
    {
        if (!area.contains(x, y))
            return false;
        pixel = pixels[std::size_t(y - area.y) * std::size_t(area.width) + std::size_t(x - area.x)];
        return true;
    }
};

// What followed one exec or key press.
struct Observation {
    bool ok = false;
    double mapped = -1;   // ms from the start to the target's frame being mapped
    double painted = -1;  // ms from the start to the first capture within 2% of the settled image
};

class PixelWatch {
public:
    bool open(const std::string& display)
    {
        for (int i = 0; i < 500 && !m_display; ++i) {
            m_display = XOpenDisplay(display.c_str());
            if (!m_display)
                usleep(10000);
        }
        if (!m_display)
            return false;
        m_root = DefaultRootWindow(m_display);
        int error = 0;
        int major = 0;
        int minor = 0;
        int opcode = 0;
        if (!XDamageQueryExtension(m_display, &m_damageEvent, &error) || !XShmQueryExtension(m_display)
            || !XTestQueryExtension(m_display, &opcode, &error, &major, &minor)) {
            std::fprintf(stderr, "xbench: the X server lacks DAMAGE, MIT-SHM or XTEST\n");
            return false;
        }
        m_role = XInternAtom(m_display, "WM_WINDOW_ROLE", False);
        m_wmCheck = XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False);
        XSelectInput(m_display, m_root, SubstructureNotifyMask);
        m_damage = XDamageCreate(m_display, m_root, XDamageReportNonEmpty);
        m_image = XShmCreateImage(m_display, DefaultVisual(m_display, 0), DefaultDepth(m_display, 0), ZPixmap, nullptr,
                                  &m_shm, kScreenWidth, kScreenHeight);
        if (!m_image || m_image->bits_per_pixel != 32)
            return false;
        m_shm.shmid = shmget(IPC_PRIVATE, std::size_t(m_image->bytes_per_line) * m_image->height, IPC_CREAT | 0600);
        m_shm.shmaddr = m_image->data = static_cast<char*>(shmat(m_shm.shmid, nullptr, 0));
        m_shm.readOnly = False;
        XShmAttach(m_display, &m_shm);
        XSync(m_display, False);
        shmctl(m_shm.shmid, IPC_RMID, nullptr);
        return true;
    }

    ~PixelWatch()
    {
        if (m_display) {
            XShmDetach(m_display, &m_shm);
            shmdt(m_shm.shmaddr);
            XCloseDisplay(m_display);
        }
    }

    bool waitForWindowManager(double timeoutMs)
    {
        const double end = nowMs() + timeoutMs;
        while (nowMs() < end) {
            Atom type = None;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(m_display, m_root, m_wmCheck, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                   &after, &data)
                    == Success
                && data) {
                XFree(data);
                if (count == 1)
                    return true;
            }
            usleep(10000);
        }
        return false;
    }

    void pressKey(KeySym symbol)
    {
        const KeyCode code = XKeysymToKeycode(m_display, symbol);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        XFlush(m_display);
    }

    // Handles events from `start` on until the window with the role `role`
    // has been mapped and the damage has stopped for the quiet time, and
    // times it. An empty role waits for quiet alone.
    Observation observe(double start, const std::string& role, double quietMs, double timeoutMs)
    {
        Observation result;
        std::vector<Capture> captures;
        // Frames mapped since the start, with the time each map was read.
        // Which of them holds the target is asked only once the screen is
        // quiet: asking at once would hold back the events that follow.
        std::vector<std::pair<Window, double>> maps;
        std::set<Window> checked;
        Rect region;  // the frames mapped so far: all that a capture needs
        bool seen = role.empty();
        Window frame = 0;
        double mapTime = -1;
        double lastActivity = start;
        const int fd = ConnectionNumber(m_display);
        static const bool trace = std::getenv("XBENCH_TRACE") != nullptr;
        while (true) {
            const double t = nowMs();
            if (t - start > timeoutMs)
                return result;
            const bool mapped = role.empty() || !maps.empty();
            if (mapped && t - lastActivity >= quietMs) {
                if (role.empty())
                    break;
                for (auto it = maps.rbegin(); it != maps.rend() && !seen; ++it) {
                    if (checked.insert(it->first).second && hasRole(it->first, role, 3)) {
                        frame = it->first;
                        mapTime = it->second;
                        seen = true;
                    }
                }
                if (seen)
                    break;
                lastActivity = nowMs();
            }
            if (!XPending(m_display)) {
                const double until = mapped ? lastActivity + quietMs : start + timeoutMs;
                pollfd p{fd, POLLIN, 0};
                poll(&p, 1, std::max(1, int(std::ceil(until - t))));
                continue;
            }
            bool damaged = false;
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (trace)
                    std::fprintf(stderr, "  %.2f event %d window %lx\n", nowMs() - start, event.type,
                                 event.type == MapNotify ? event.xmap.window : 0ul);
                if (event.type == m_damageEvent + XDamageNotify)
                    damaged = true;
                else if (event.type == MapNotify && event.xmap.event == m_root && !role.empty()) {
                    maps.emplace_back(event.xmap.window, nowMs());
                    region = region.united(m_geometry[event.xmap.window]).clipped();
                } else if (event.type == CreateNotify && event.xcreatewindow.parent == m_root) {
                    const XCreateWindowEvent& e = event.xcreatewindow;
                    m_geometry[e.window] = {e.x, e.y, e.width + 2 * e.border_width, e.height + 2 * e.border_width};
                } else if (event.type == ConfigureNotify && event.xconfigure.event == m_root) {
                    const XConfigureEvent& e = event.xconfigure;
                    const Rect r{e.x, e.y, e.width + 2 * e.border_width, e.height + 2 * e.border_width};
                    m_geometry[e.window] = r;
                    if (std::any_of(maps.begin(), maps.end(), [&](const auto& m) { return m.first == e.window; }))
                        region = region.united(r).clipped();
                } else if (event.type == DestroyNotify && event.xdestroywindow.event == m_root) {
                    m_geometry.erase(event.xdestroywindow.window);
                }
            }
            if (damaged) {
                XDamageSubtract(m_display, m_damage, None, None);
                const double at = nowMs();
                if (!maps.empty() && region.width > 0 && region.height > 0)
                    captures.push_back(grab(region, at));
                else
                    XSync(m_display, False);
                lastActivity = at;
            }
        }
        if (role.empty()) {
            result.ok = true;
            return result;
        }
        const std::optional<Rect> area = outerRect(frame);
        if (!area)
            return result;
        const Capture settled = grab(*area, nowMs());
        const long limit = long(kPaintedShare * area->width * area->height);
        result.mapped = mapTime - start;
        static const bool debug = std::getenv("XBENCH_DEBUG") != nullptr;
        if (debug) {
            std::fprintf(stderr, "%s: mapped %.2f, last damage %.2f, %dx%d+%d+%d:", role.c_str(), mapTime - start,
                         lastActivity - start, area->width, area->height, area->x, area->y);
            for (const Capture& capture : captures)
                if (capture.time >= mapTime)
                    std::fprintf(stderr, " %.2f:%.3f", capture.time - start,
                             double(differing(capture, settled, *area)) / (area->width * area->height));
            std::fprintf(stderr, "\n");
        }
        for (const Capture& capture : captures) {
            if (capture.time >= mapTime && differing(capture, settled, *area) <= limit) {
                result.painted = capture.time - start;
                break;
            }
        }
        result.ok = result.painted >= 0;
        return result;
    }

private:
    // Only the part of the screen that matters is read: the server that
    // copies it is the one the measured program waits for.
    Capture grab(const Rect& area, double time)
    {
        m_image->width = area.width;
        m_image->height = area.height;
        m_image->bytes_per_line = area.width * 4;
        XShmGetImage(m_display, m_root, m_image, area.x, area.y, AllPlanes);
        const auto* data = reinterpret_cast<const std::uint32_t*>(m_image->data);
        return Capture{time, area, std::vector<std::uint32_t>(data, data + std::size_t(area.width) * area.height)};
    }

    // Pixels of `r` that differ between the two captures; a pixel that the
    // capture `a` did not read counts as differing.
    static long differing(const Capture& a, const Capture& b, const Rect& r)
    {
        long count = 0;
        for (int y = r.y; y < r.bottom(); ++y) {
            for (int x = r.x; x < r.right(); ++x) {
                std::uint32_t pa = 0;
                std::uint32_t pb = 0;
                count += !a.at(x, y, pa) || !b.at(x, y, pb) || ((pa ^ pb) & 0xFFFFFFu) != 0;
            }
        }
        return count;
    }

    std::optional<Rect> outerRect(Window frame)
    {
        XWindowAttributes attributes;
        if (!frame || !XGetWindowAttributes(m_display, frame, &attributes))
            return std::nullopt;
        Rect r{attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
               attributes.height + 2 * attributes.border_width};
        const int right = std::min(kScreenWidth, r.x + r.width);
        const int bottom = std::min(kScreenHeight, r.y + r.height);
        r.x = std::max(0, r.x);
        r.y = std::max(0, r.y);
        r.width = right - r.x;
        r.height = bottom - r.y;
        if (r.width <= 0 || r.height <= 0)
            return std::nullopt;
        return r;
    }

    bool hasRole(Window window, const std::string& role, int depth)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, window, m_role, 0, 64, False, AnyPropertyType, &type, &format, &count, &after,
                               &data)
                == Success
            && data) {
            const bool match = std::string(reinterpret_cast<const char*>(data), count) == role;
            XFree(data);
            if (match)
                return true;
        }
        if (depth == 0)
            return false;
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(m_display, window, &root, &parent, &children, &n))
            return false;
        bool found = false;
        for (unsigned int i = 0; i < n && !found; ++i)
            found = hasRole(children[i], role, depth - 1);
        if (children)
            XFree(children);
        return found;
    }

    Display* m_display = nullptr;
    Window m_root = 0;
    int m_damageEvent = 0;
    Damage m_damage = 0;
    Atom m_role = None;
    Atom m_wmCheck = None;
    std::map<Window, Rect> m_geometry;  // the root's children, as the events tell
    XShmSegmentInfo m_shm{};
    XImage* m_image = nullptr;
};

// ------------------------------------------------------------ the walks

bool pressable(const Route* route)
{
    const Catalogue& catalogue = programCatalogue();
    return route->shape != RouteShape::End && catalogue.form(route->form) && catalogue.form(route->target);
}

std::string routeKey(const Route& route)
{
    return std::string(route.form) + "." + std::string(route.control) + " → " + std::string(route.target);
}

// Walks from a fresh start that together press every route as a first show
// (wherever its target can still be new) and as a later show: each walk
// goes on to the nearest press that still counts, and a new walk starts when
// no press counts any more in this one.
std::vector<std::vector<const Route*>> planWalks(bool laterToo)
{
    const Catalogue& catalogue = programCatalogue();
    std::set<const Route*> firstLeft;
    std::set<const Route*> laterLeft;
    for (const Route* route : catalogue.routes()) {
        if (!pressable(route))
            continue;
        if (laterToo)
            laterLeft.insert(route);
        if (route->target != kHomeMenu)
            firstLeft.insert(route);
    }
    std::vector<std::vector<const Route*>> walks;
    while (!firstLeft.empty() || !laterLeft.empty()) {
        std::vector<const Route*> walk;
        std::set<std::string_view> shown{kHomeMenu};
        std::string_view at = kHomeMenu;
        int gained = 0;
        while (true) {
            std::map<std::string_view, const Route*> reachedBy;
            std::deque<std::string_view> queue{at};
            std::set<std::string_view> seen{at};
            std::vector<const Route*> best;
            while (!queue.empty() && best.empty()) {
                const std::string_view form = queue.front();
                queue.pop_front();
                std::vector<const Route*> path;
                for (std::string_view f = form; f != at; f = reachedBy[f]->form)
                    path.insert(path.begin(), reachedBy[f]);
                std::set<std::string_view> shownThen = shown;
                for (const Route* step : path)
                    shownThen.insert(step->target);
                for (const Route* route : catalogue.routes()) {
                    if (route->form != form || !pressable(route))
                        continue;
                    const bool isNew = !shownThen.count(route->target);
                    if ((isNew && firstLeft.count(route)) || (!isNew && laterLeft.count(route))) {
                        best = path;
                        best.push_back(route);
                        break;
                    }
                    if (seen.insert(route->target).second) {
                        reachedBy[route->target] = route;
                        queue.push_back(route->target);
                    }
                }
            }
            if (best.empty())
                break;
            for (const Route* step : best) {
                const bool isNew = shown.insert(step->target).second;
                gained += int(isNew ? firstLeft.erase(step) : laterLeft.erase(step));
                walk.push_back(step);
            }
            at = best.back()->target;
        }
        if (gained == 0)
            break;
        walks.push_back(walk);
    }
    return walks;
}

// The program and its floors.
enum class Side { Program, BareWindow, BareWindowFonts, BareWindows, BareWindowsFonts };

const char* sideLabel(Side side)
{
    switch (side) {
    case Side::Program:
        return "program";
    case Side::BareWindow:
        return "bare window";
    case Side::BareWindowFonts:
        return "bare window, forms' fonts";
    case Side::BareWindows:
        return "bare windows";
    case Side::BareWindowsFonts:
        return "bare windows, forms' fonts";
    }
    return "";
}

std::vector<std::string> commandOf(Side side)
{
    std::vector<std::string> command;
    switch (side) {
    case Side::Program:
        command = splitWords(g_options.wrap);
        command.push_back(g_options.program);
        return command;
    case Side::BareWindow:
        return {g_options.floor, "window"};
    case Side::BareWindowFonts:
        return {g_options.floor, "window-fonts"};
    case Side::BareWindows:
        return {g_options.floor, "windows"};
    case Side::BareWindowsFonts:
        return {g_options.floor, "windows-fonts"};
    }
    return command;
}

// Samples by figure, for one side.
struct Samples {
    std::vector<double> startPainted;
    std::vector<double> startMapped;
    std::map<std::string, std::vector<double>> first;  // by route
    std::map<std::string, std::vector<double>> later;  // by route
    std::vector<double> rssKiB;
};
std::map<Side, Samples> g_samples;
std::vector<std::string> g_failures;

// Starts one side, times its start-up, then presses its way along the walk.
void runOnce(PixelWatch& screen, const Session& session, Side side, const std::vector<const Route*>& walk)
{
    Samples& samples = g_samples[side];
    const double start = nowMs();
    const pid_t pid = spawn(commandOf(side), session.environment());
    if (pid < 0) {
        g_failures.push_back(std::string(sideLabel(side)) + ": could not start");
        return;
    }
    const Observation up = screen.observe(start, std::string(kHomeMenu), std::max(150.0, g_options.quietMs), 20000);
    if (!up.ok) {
        g_failures.push_back(std::string(sideLabel(side)) + ": the home menu never painted");
        stopProcess(pid);
        screen.observe(nowMs(), {}, 100, 3000);
        return;
    }
    samples.startPainted.push_back(up.painted);
    samples.startMapped.push_back(up.mapped);

    const Catalogue& catalogue = programCatalogue();
    std::set<std::string_view> shown{kHomeMenu};
    std::map<std::string_view, std::size_t> focus{{kHomeMenu, 0}};
    for (const Route* route : walk) {
        const std::vector<const CommandButton*> buttons = buttonsInTabOrder(*catalogue.form(route->form));
        const auto at = std::find_if(buttons.begin(), buttons.end(),
                                     [&](const CommandButton* b) { return b->name == route->control; });
        const std::size_t index = std::size_t(at - buttons.begin());
        const std::size_t tabs = (index + buttons.size() - focus[route->form]) % buttons.size();
        for (std::size_t i = 0; i < tabs; ++i)
            screen.pressKey(XK_Tab);
        if (tabs)
            screen.observe(nowMs(), {}, 8, 3000);
        const bool isNew = !shown.count(route->target);
        const double pressed = nowMs();
        screen.pressKey(XK_Return);
        const Observation shownAfter = screen.observe(pressed, std::string(route->target), g_options.quietMs, 5000);
        if (!shownAfter.ok) {
            g_failures.push_back(std::string(sideLabel(side)) + ": " + routeKey(*route) + " painted nothing");
            break;
        }
        (isNew ? samples.first : samples.later)[routeKey(*route)].push_back(shownAfter.painted);
        focus[route->form] = index;
        if (isNew) {
            focus[route->target] = 0;
            shown.insert(route->target);
            if (shown.size() == catalogue.forms().size())
                samples.rssKiB.push_back(double(residentKiB(pid)));
        }
    }
    stopProcess(pid);
    screen.observe(nowMs(), {}, 100, 3000);
}

// A start-up alone, for the bare start-up windows.
void runStartUp(PixelWatch& screen, const Session& session, Side side)
{
    runOnce(screen, session, side, {});
}

// ------------------------------------------------------------ figures

struct Stats {
    double q1 = NAN, median = NAN, q3 = NAN;
    std::size_t n = 0;
};

double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const double at = q * double(v.size() - 1);
    const std::size_t lo = std::size_t(std::floor(at));
    const std::size_t hi = std::min(v.size() - 1, lo + 1);
    return v[lo] + (v[hi] - v[lo]) * (at - double(lo));
}

Stats statsOf(const std::vector<double>& v)
{
    return {quantile(v, 0.25), quantile(v, 0.5), quantile(v, 0.75), v.size()};
}

std::vector<double> pooled(const std::map<std::string, std::vector<double>>& byRoute)
{
    std::vector<double> all;
    for (const auto& [route, values] : byRoute)
        all.insert(all.end(), values.begin(), values.end());
    return all;
}

std::string format(const char* pattern, double value)
{
    if (std::isnan(value))
        return "–";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

std::string cell(const Stats& s, const char* unit = "ms", double scale = 1)
{
    if (s.n == 0)
        return "–";
    const char* pattern = scale == 1 ? "%.1f" : "%.1f";
    return format(pattern, s.median / scale) + " " + unit + " (" + format(pattern, s.q1 / scale) + "–"
           + format(pattern, s.q3 / scale) + ")";
}

std::string ratio(const Stats& a, const Stats& b)
{
    if (a.n == 0 || b.n == 0 || b.median <= 0)
        return "–";
    return format("%.2f×", a.median / b.median);
}

std::string machine()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    std::string model = "unknown CPU";
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("model name", 0) == 0) {
            model = line.substr(line.find(':') + 2);
            break;
        }
    }
    utsname name{};
    uname(&name);
    return model + ", " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " hardware threads, Linux " + name.release;
}

std::string g_loadAverage;

std::string loadAverage()
{
    return g_loadAverage;
}

std::string readLoadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one;
    file >> one;
    return one;
}

std::string today()
{
    const std::time_t t = std::time(nullptr);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d", std::gmtime(&t));
    return buffer;
}

std::string report(const std::string& plan, double seconds)
{
    const Samples& program = g_samples[Side::Program];
    const Samples& window = g_samples[Side::BareWindow];
    const Samples& windowFonts = g_samples[Side::BareWindowFonts];
    const Samples& windows = g_samples[Side::BareWindows];
    const Samples& windowsFonts = g_samples[Side::BareWindowsFonts];
    std::ostringstream out;
    out << "Measured " << today() << " on " << machine() << "; Xvfb " << kScreenWidth << "x" << kScreenHeight
        << " at 96 dpi, openbox, a D-Bus session bus; " << plan << "; " << format("%.0f", seconds)
        << " s in all; load average " << loadAverage() << " before the run. Medians, quartiles in brackets.\n\n";

    out << "| figure | program | floor | ratio | floor, forms' fonts | ratio | target |\n";
    out << "|---|---|---|---|---|---|---|\n";
    const auto row = [&](const std::string& figure, const Stats& p, const Stats& f, const Stats& ff,
                         const std::string& target, const char* unit = "ms", double scale = 1) {
        out << "| " << figure << " | " << cell(p, unit, scale) << " | " << cell(f, unit, scale) << " | "
            << ratio(p, f) << " | " << cell(ff, unit, scale) << " | " << ratio(p, ff) << " | " << target << " |\n";
    };
    const Stats startP = statsOf(program.startPainted);
    const Stats startF = statsOf(window.startPainted);
    row("exec → home menu painted (floor: bare window)", startP, startF, statsOf(windowFonts.startPainted),
        std::string("≤ 1.2×: ") + (startP.median <= 1.2 * startF.median ? "met" : "**missed**"));
    row("exec → home menu painted (floor: bare windows, all its controls)", startP, statsOf(windows.startPainted),
        statsOf(windowsFonts.startPainted), "");
    row("exec → home menu mapped (floor: bare window)", statsOf(program.startMapped), statsOf(window.startMapped),
        statsOf(windowFonts.startMapped), "");

    const Stats firstP = statsOf(pooled(program.first));
    const Stats firstF = statsOf(pooled(windows.first));
    row("first show, key press → painted, all routes", firstP, firstF, statsOf(pooled(windowsFonts.first)),
        std::string("median ≤ 1.1×: ") + (firstP.median <= 1.1 * firstF.median ? "met" : "**missed**"));

    // The slowest route by its median, and how many are over one frame.
    std::string slowest;
    double slowestMedian = -1;
    int overFrame = 0;
    for (const auto& [route, values] : program.first) {
        const double m = quantile(values, 0.5);
        overFrame += m > 14.0;
        if (m > slowestMedian) {
            slowestMedian = m;
            slowest = route;
        }
    }
    const auto routeStats = [](const Samples& s, const std::string& route, bool first) {
        const auto& byRoute = first ? s.first : s.later;
        const auto it = byRoute.find(route);
        return it == byRoute.end() ? Stats{} : statsOf(it->second);
    };
    if (!slowest.empty())
        row("slowest first show: " + slowest, routeStats(program, slowest, true), routeStats(windows, slowest, true),
            routeStats(windowsFonts, slowest, true),
            "every route ≤ 14 ms: " + (overFrame ? "**" + std::to_string(overFrame) + " over**" : std::string("met")));
    const std::string form58 = "Form34.Command0 → Form58";
    std::string form58Key;
    for (const auto& [route, values] : program.first) {
        if (route.find("Form34.") == 0 && route.size() >= 6 && route.substr(route.size() - 6) == "Form58")
            form58Key = route;
    }
    if (!form58Key.empty() && form58Key != slowest) {
        const Stats s = routeStats(program, form58Key, true);
        row("first show: " + form58Key, s, routeStats(windows, form58Key, true),
            routeStats(windowsFonts, form58Key, true), s.median <= 14 ? "≤ 14 ms: met" : "≤ 14 ms: **missed**");
    }
    const Stats laterP = statsOf(pooled(program.later));
    const Stats laterF = statsOf(pooled(windows.later));
    row("later show, key press → painted, all routes", laterP, laterF, statsOf(pooled(windowsFonts.later)),
        std::string("≤ 1.2×: ") + (laterP.median <= 1.2 * laterF.median ? "met" : "**missed**"));
    const Stats rssP = statsOf(program.rssKiB);
    const Stats rssF = statsOf(windows.rssKiB);
    row("RSS after all 80 forms shown", rssP, rssF, statsOf(windowsFonts.rssKiB),
        std::string("≤ 1.0×: ") + (rssP.median <= rssF.median ? "met" : "**missed**"), "MiB", 1024);

    out << "\nStart-up floors: \"bare window\" is one stock label \"Vellimor\" and one stock push button "
           "\"心理測驗\" at the home menu's places in the default font; \"bare windows\" has stock controls for all "
           "of the home menu's. Show and memory floors: for every form a bare window with stock labels and push "
           "buttons, same captions and rectangles, shown by the same key presses; the second floor column gives "
           "them the forms' fonts.\n";

    out << "\n### Every route\n\nKey press → painted, median of its samples, in ms: program / bare windows / bare "
           "windows with the forms' fonts. A first show is the press that shows its target for the first time in "
           "a run; routes to the home menu have none.\n\n";
    out << "| route | first show | later show |\n|---|---|---|\n";
    std::set<std::string> routes;
    for (const auto& [route, values] : program.first)
        routes.insert(route);
    for (const auto& [route, values] : program.later)
        routes.insert(route);
    const auto triple = [&](const std::string& route, bool first) {
        const Stats p = routeStats(program, route, first);
        if (p.n == 0)
            return std::string("–");
        const Stats f = routeStats(windows, route, first);
        const Stats ff = routeStats(windowsFonts, route, first);
        std::string text = format("%.1f", p.median);
        if (first && p.median > 14)
            text = "**" + text + "**";
        return text + " / " + format("%.1f", f.median) + " / " + format("%.1f", ff.median);
    };
    for (const Route* route : programCatalogue().routes()) {
        const std::string key = routeKey(*route);
        if (routes.count(key))
            out << "| " << key << " | " << triple(key, true) << " | " << triple(key, false) << " |\n";
    }
    if (!g_failures.empty()) {
        out << "\nFailures:\n\n";
        for (const std::string& f : g_failures)
            out << "- " << f << "\n";
    }
    return out.str();
}

// Puts the table between the file's markers, leaving the rest as it is; a
// file without them gets the table alone.
void writeInto(const std::string& path, const std::string& table)
{
    static const std::string begin = "<!-- vellimor-xbench: begin -->\n";
    static const std::string end = "<!-- vellimor-xbench: end -->\n";
    std::string text;
    {
        std::ifstream in(path);
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    const auto from = text.find(begin);
    const auto to = text.find(end);
    if (from == std::string::npos || to == std::string::npos || to < from)
        text = begin + table + end;
    else
        text = text.substr(0, from + begin.size()) + table + text.substr(to);
    std::ofstream(path) << text;
}

int runSession(const std::vector<std::string>& command)
{
    Session session;
    if (!session.start())
        return 1;
    PixelWatch screen;
    if (!screen.open(session.display()) || !screen.waitForWindowManager(10000))
        return 1;
    const pid_t pid = spawn(command, session.environment());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string here = directoryOf(length > 0 ? std::string(self, std::size_t(length)) : std::string(argv[0]));
    g_options.program = here + "/../vellimor";
    g_options.floor = here + "/vellimor-floor";
    std::vector<std::string> sessionCommand;
    bool sessionOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&](const char* flag) -> std::optional<std::string> {
            const std::string prefix = std::string(flag) + "=";
            return a.rfind(prefix, 0) == 0 ? std::optional(a.substr(prefix.size())) : std::nullopt;
        };
        if (a == "--session") {
            sessionOnly = true;
        } else if (a == "--") {
            sessionCommand.assign(argv + i + 1, argv + argc);
            break;
        } else if (auto v = value("--rounds")) {
            g_options.rounds = std::max(1, std::atoi(v->c_str()));
        } else if (auto v = value("--walks")) {
            g_options.walks = std::size_t(std::atoi(v->c_str()));
        } else if (auto v = value("--presses")) {
            g_options.presses = std::size_t(std::atoi(v->c_str()));
        } else if (auto v = value("--quiet")) {
            g_options.quietMs = std::max(10.0, std::atof(v->c_str()));
        } else if (auto v = value("--output")) {
            g_options.output = *v;
        } else if (auto v = value("--program")) {
            g_options.program = *v;
        } else if (auto v = value("--floor")) {
            g_options.floor = *v;
        } else if (auto v = value("--wrap")) {
            g_options.wrap = *v;
        } else if (auto v = value("--log")) {
            g_options.log = *v;
        } else {
            std::fprintf(stderr, "usage: vellimor-xbench [--rounds=N] [--quiet=MS] [--output=FILE] [--program=PATH] "
                                 "[--floor=PATH] [--wrap=COMMAND] [--log=FILE]\n"
                                 "       vellimor-xbench --session -- COMMAND...\n");
            return 2;
        }
    }
    if (sessionOnly)
        return runSession(sessionCommand);

    const double began = nowMs();
    g_loadAverage = readLoadAverage();
    Session session;
    if (!session.start())
        return 1;
    PixelWatch screen;
    if (!screen.open(session.display()) || !screen.waitForWindowManager(10000)) {
        std::fprintf(stderr, "xbench: no X server or no window manager\n");
        return 1;
    }
    // The first round presses every route as a first and as a later show;
    // the others repeat the first shows, which later shows happen along.
    std::vector<std::vector<const Route*>> plans[2] = {planWalks(true), planWalks(false)};
    for (auto& walks : plans) {
        if (g_options.walks && walks.size() > g_options.walks)
            walks.resize(g_options.walks);
        for (auto& walk : walks) {
            if (g_options.presses && walk.size() > g_options.presses)
                walk.resize(g_options.presses);
        }
    }
    std::size_t presses[2] = {0, 0};
    for (int p = 0; p < 2; ++p) {
        for (const auto& walk : plans[p])
            presses[p] += walk.size();
    }
    std::fprintf(stderr, "xbench: first round %zu walks, %zu presses; then %zu walks, %zu presses; %d rounds\n",
                 plans[0].size(), presses[0], plans[1].size(), presses[1], g_options.rounds);

    // One warm-up of each, so that every figure sees warm file caches.
    runStartUp(screen, session, Side::Program);
    runStartUp(screen, session, Side::BareWindow);
    runStartUp(screen, session, Side::BareWindows);
    g_samples.clear();

    // Interleaved: every walk of every round is run by the program and its
    // floors in turn, the start-up floors in between.
    const Side order[] = {Side::Program, Side::BareWindow, Side::BareWindows, Side::BareWindowFonts,
                          Side::BareWindowsFonts};
    for (int round = 0; round < g_options.rounds; ++round) {
        const auto& walks = plans[round == 0 ? 0 : 1];
        for (std::size_t w = 0; w < walks.size(); ++w) {
            for (std::size_t s = 0; s < std::size(order); ++s) {
                const Side side = order[(s + w + std::size_t(round)) % std::size(order)];
                if (side == Side::BareWindow || side == Side::BareWindowFonts)
                    runStartUp(screen, session, side);
                else
                    runOnce(screen, session, side, walks[w]);
            }
        }
        std::fprintf(stderr, "xbench: round %d of %d done, %.0f s\n", round + 1, g_options.rounds,
                     (nowMs() - began) / 1000);
    }
    char plan[160];
    std::snprintf(plan, sizeof plan, "one round of %zu walks with %zu timed presses, then %d of %zu walks with %zu",
                  plans[0].size(), presses[0], g_options.rounds - 1, plans[1].size(), presses[1]);
    const std::string table = report(plan, (nowMs() - began) / 1000);
    std::fputs(table.c_str(), stdout);
    if (!g_options.output.empty())
        writeInto(g_options.output, table);
    return g_failures.empty() ? 0 : 1;
}
