// SPDX-License-Identifier: MIT
// vellimor-xbench: what a user waits for, measured from outside on a real X
// server with a window manager and a D-Bus user bus, as on a desktop.
//
//   vellimor-xbench [--rounds=N] [--quiet=MS] [--output=FILE]
//                   [--program=PATH] [--floor=PATH] [--wrap=COMMAND]
//                   [--counts=N] [--resample=0|1] [--sides=LIST]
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
// The routes whose first shows were slowest are pressed again until each has
// nine samples. Then start-up and five routes' first and later shows are
// counted in instructions under callgrind, for the program and its floors,
// with a dump taken while the process is idle before and after each press
// (see "instructions" below).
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
    int counts = 1;  // runs under callgrind of every counted figure
    bool resample = true;  // the slowest routes pressed again
    std::string sides;  // the sides that take turns, all if empty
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

    // Asks the window with the role `role` to close, as its close box does
    // (WM_DELETE_WINDOW). Returns whether it found the window.
    bool closeWindow(const std::string& role)
    {
        const Window window = withRole(m_root, role, 3);
        if (!window)
            return false;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, window, False, NoEventMask, &event);
        XFlush(m_display);
        return true;
    }

    // What the session itself takes, with no toolkit in it: from the request
    // to map a plain window of the home menu's size until its first Expose,
    // for a window the window manager has not framed yet (`fresh`) or one
    // it framed before and that was unmapped since.
    std::vector<double> mapToExpose(bool fresh, int samples)
    {
        std::vector<double> times;
        Display* display = XOpenDisplay(DisplayString(m_display));
        if (!display)
            return times;
        const auto make = [&] {
            XSetWindowAttributes attributes{};
            attributes.background_pixel = WhitePixel(display, 0);
            attributes.event_mask = ExposureMask | StructureNotifyMask;
            const Window window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 313, 209, 0,
                                                CopyFromParent, InputOutput, CopyFromParent,
                                                CWBackPixel | CWEventMask, &attributes);
            XStoreName(display, window, "xbench");
            return window;
        };
        const auto waitFor = [&](Window window, int type) {
            const double end = nowMs() + 3000;
            while (nowMs() < end) {
                XEvent event;
                if (XCheckTypedWindowEvent(display, window, type, &event))
                    return true;
                pollfd p{ConnectionNumber(display), POLLIN, 0};
                poll(&p, 1, 10);
            }
            return false;
        };
        Window kept = fresh ? 0 : make();
        if (kept) {
            XMapWindow(display, kept);
            XSync(display, False);
            waitFor(kept, Expose);
        }
        for (int i = 0; i < samples; ++i) {
            const Window window = fresh ? make() : kept;
            if (!fresh) {
                XUnmapWindow(display, window);
                XSync(display, False);
                waitFor(window, UnmapNotify);
                observe(nowMs(), {}, 50, 2000);
                XSync(display, False);
                XEvent event;
                while (XCheckWindowEvent(display, window, ExposureMask | StructureNotifyMask, &event)) {
                }
            }
            const double start = nowMs();
            XMapWindow(display, window);
            XFlush(display);
            if (waitFor(window, Expose))
                times.push_back(nowMs() - start);
            observe(nowMs(), {}, 50, 2000);
            if (fresh) {
                XDestroyWindow(display, window);
                XSync(display, False);
                observe(nowMs(), {}, 50, 2000);
            }
        }
        if (kept)
            XDestroyWindow(display, kept);
        XCloseDisplay(display);
        return times;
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

    bool hasRole(Window window, const std::string& role, int depth) { return withRole(window, role, depth) != 0; }

    // The window below `window` (itself included, `depth` levels down) that
    // carries the window role `role`, or 0.
    Window withRole(Window window, const std::string& role, int depth)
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
                return window;
        }
        if (depth == 0)
            return 0;
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(m_display, window, &root, &parent, &children, &n))
            return 0;
        Window found = 0;
        for (unsigned int i = 0; i < n && !found; ++i)
            found = withRole(children[i], role, depth - 1);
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
enum class Side { Program, BareWindow, BareWindowFonts, BareWindows, BareWindowsFonts, BareWindowsLetGo };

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
    case Side::BareWindowsLetGo:
        return "bare windows letting hidden ones go";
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
    case Side::BareWindowsLetGo:
        return {g_options.floor, "windows-let-go"};
    }
    return command;
}

// Whether --sides leaves the side in.
bool wanted(Side side)
{
    const std::string name = side == Side::Program ? std::string("program") : commandOf(side).back();
    return g_options.sides.empty() || g_options.sides.find("," + name + ",") != std::string::npos;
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

// Starts one side, times its start-up (unless only the walk is wanted), then
// presses its way along the walk.
void runOnce(PixelWatch& screen, const Session& session, Side side, const std::vector<const Route*>& walk,
             bool startUpToo = true)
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
    if (startUpToo) {
        samples.startPainted.push_back(up.painted);
        samples.startMapped.push_back(up.mapped);
    }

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

// ------------------------------------------------------------ instructions

// Instructions are counted by callgrind, which the machine's load cannot
// move. A counted process runs under valgrind; the tool asks it for a dump
// (callgrind_control -d) only while it is idle, and a dump also sets the
// counters back to zero, so the dump taken after a press holds what that
// press cost, from the key event to the last paint it caused, and nothing
// else: the program and its floors have no timer and no idle work.

// Processor time used by the process so far, in clock ticks, and its state.
long cpuTicks(pid_t pid, char& state)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(file, text);
    const auto close = text.rfind(')');
    if (close == std::string::npos || close + 2 > text.size())
        return -1;
    const std::vector<std::string> fields = splitWords(text.substr(close + 2));
    // The state is the third field of the line, user and system time the
    // fourteenth and fifteenth.
    if (fields.size() < 13)
        return -1;
    state = fields[0][0];
    return std::atol(fields[11].c_str()) + std::atol(fields[12].c_str());
}

// Waits until the process has used no processor time for three looks in a
// row, 50 ms of a quiet screen apart.
bool waitIdle(PixelWatch& screen, pid_t pid, double timeoutMs)
{
    const double end = nowMs() + timeoutMs;
    char state = 0;
    long last = cpuTicks(pid, state);
    int still = 0;
    while (nowMs() < end) {
        screen.observe(nowMs(), {}, 50, 5000);
        const long now = cpuTicks(pid, state);
        if (now < 0)
            return false;
        still = now == last && state != 'R' ? still + 1 : 0;
        if (still >= 3)
            return true;
        last = now;
    }
    return false;
}

// The instructions in a callgrind dump, -1 if it cannot be read.
long long instructionsIn(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0)
            return std::atoll(line.c_str() + line.find(':') + 1);
    }
    return -1;
}

// One side started under callgrind in the session.
class CountedRun {
public:
    CountedRun(const Session& session, Side side)
        : m_environment(session.environment())
    {
        char directory[] = "/tmp/vellimor-callgrind-XXXXXX";
        if (!mkdtemp(directory))
            return;
        m_directory = directory;
        // Hash tables are laid out alike in every run, so that the counts
        // repeat.
        m_environment.push_back("QT_HASH_SEED=0");
        std::vector<std::string> command = {"valgrind", "--tool=callgrind", "--dump-line=no",
                                            "--callgrind-out-file=" + m_directory + "/out.%p"};
        for (const std::string& word : side == Side::Program ? std::vector<std::string>{g_options.program}
                                                            : commandOf(side))
            command.push_back(word);
        m_pid = spawn(command, m_environment);
    }

    ~CountedRun()
    {
        stopProcess(m_pid);
        if (!m_directory.empty())
            std::system(("rm -rf '" + m_directory + "'").c_str());
    }

    pid_t pid() const { return m_pid; }

    // The instructions since the last dump (or the exec), -1 on failure.
    long long dump()
    {
        // What callgrind_control -d does, without its script: the valgrind
        // gdb server is asked to dump, at once even while the process waits.
        const pid_t control = spawn({"vgdb", "--pid=" + std::to_string(m_pid), "--max-invoke-ms=10", "dump"},
                                    m_environment);
        int status = 0;
        if (control < 0 || waitpid(control, &status, 0) != control || !WIFEXITED(status)
            || WEXITSTATUS(status) != 0)
            return -1;
        return instructionsIn(m_directory + "/out." + std::to_string(m_pid) + "." + std::to_string(++m_dumps));
    }

    // Waits for the process to end by itself; the instructions since the
    // last dump, -1 if it did not end.
    long long finish(double timeoutMs)
    {
        const double end = nowMs() + timeoutMs;
        while (nowMs() < end) {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                const pid_t pid = m_pid;
                m_pid = -1;
                return instructionsIn(m_directory + "/out." + std::to_string(pid));
            }
            usleep(20000);
        }
        return -1;
    }

private:
    std::vector<std::string> m_environment;
    std::string m_directory;
    pid_t m_pid = -1;
    int m_dumps = 0;
};

constexpr double kCountedQuietMs = 150;
constexpr double kCountedTimeoutMs = 120000;

// Instruction counts, by figure, for one side.
struct Counts {
    std::vector<double> startPainted;  // exec → home menu painted
    std::vector<double> startClosed;   // exec → home menu painted → closed
    std::map<std::string, std::vector<double>> first;  // by route
    std::map<std::string, std::vector<double>> later;  // by route
};
std::map<Side, Counts> g_counts;

// Counts exec → home menu painted, and on to the end after its close box.
void countStartUp(PixelWatch& screen, const Session& session, Side side)
{
    CountedRun run(session, side);
    const Observation up = screen.observe(nowMs(), std::string(kHomeMenu), kCountedQuietMs, kCountedTimeoutMs);
    if (up.mapped < 0 || !waitIdle(screen, run.pid(), kCountedTimeoutMs)) {
        g_failures.push_back(std::string(sideLabel(side)) + ", counted: the home menu never painted");
        return;
    }
    const long long painted = run.dump();
    const long long closing = screen.closeWindow(std::string(kHomeMenu)) ? run.finish(kCountedTimeoutMs) : -1;
    if (painted < 0 || closing < 0) {
        g_failures.push_back(std::string(sideLabel(side)) + ", counted: no count of the start-up");
        return;
    }
    g_counts[side].startPainted.push_back(double(painted));
    g_counts[side].startClosed.push_back(double(painted + closing));
    screen.observe(nowMs(), {}, 100, 3000);
}

// Presses along the walk under callgrind and counts the presses marked.
void countWalk(PixelWatch& screen, const Session& session, Side side, const std::vector<const Route*>& walk,
               const std::set<std::size_t>& counted)
{
    CountedRun run(session, side);
    const std::string label = std::string(sideLabel(side)) + ", counted: ";
    if (screen.observe(nowMs(), std::string(kHomeMenu), kCountedQuietMs, kCountedTimeoutMs).mapped < 0
        || !waitIdle(screen, run.pid(), kCountedTimeoutMs)) {
        g_failures.push_back(label + "the home menu never painted");
        return;
    }
    const Catalogue& catalogue = programCatalogue();
    std::set<std::string_view> shown{kHomeMenu};
    std::map<std::string_view, std::size_t> focus{{kHomeMenu, 0}};
    for (std::size_t i = 0; i < walk.size(); ++i) {
        const Route* route = walk[i];
        const std::vector<const CommandButton*> buttons = buttonsInTabOrder(*catalogue.form(route->form));
        const auto at = std::find_if(buttons.begin(), buttons.end(),
                                     [&](const CommandButton* b) { return b->name == route->control; });
        const std::size_t index = std::size_t(at - buttons.begin());
        const std::size_t tabs = (index + buttons.size() - focus[route->form]) % buttons.size();
        for (std::size_t t = 0; t < tabs; ++t)
            screen.pressKey(XK_Tab);
        const bool isNew = !shown.count(route->target);
        const bool count = counted.count(i) > 0;
        if (tabs && count)
            waitIdle(screen, run.pid(), kCountedTimeoutMs);
        if (count && run.dump() < 0) {
            g_failures.push_back(label + "no dump before " + routeKey(*route));
            return;
        }
        screen.pressKey(XK_Return);
        if (screen.observe(nowMs(), std::string(route->target), kCountedQuietMs, kCountedTimeoutMs).mapped < 0
            || !waitIdle(screen, run.pid(), kCountedTimeoutMs)) {
            g_failures.push_back(label + routeKey(*route) + " painted nothing");
            return;
        }
        if (count) {
            const long long instructions = run.dump();
            if (instructions < 0) {
                g_failures.push_back(label + "no dump after " + routeKey(*route));
                return;
            }
            (isNew ? g_counts[side].first : g_counts[side].later)[routeKey(*route)].push_back(double(instructions));
        }
        focus[route->form] = index;
        if (isNew) {
            focus[route->target] = 0;
            shown.insert(route->target);
        }
    }
}

// The shortest way by presses from one form to another, through routes that
// can be pressed.
std::vector<const Route*> shortestPath(std::string_view from, std::string_view to)
{
    const Catalogue& catalogue = programCatalogue();
    std::map<std::string_view, const Route*> reachedBy;
    std::deque<std::string_view> queue{from};
    std::set<std::string_view> seen{from};
    while (!queue.empty() && !seen.count(to)) {
        const std::string_view at = queue.front();
        queue.pop_front();
        for (const Route* route : catalogue.routes()) {
            if (route->form == at && pressable(route) && seen.insert(route->target).second) {
                reachedBy[route->target] = route;
                queue.push_back(route->target);
            }
        }
    }
    std::vector<const Route*> path;
    if (!seen.count(to))
        return path;
    for (std::string_view f = to; f != from; f = reachedBy[f]->form)
        path.insert(path.begin(), reachedBy[f]);
    return path;
}

const Route* routeBetween(std::string_view form, std::string_view target)
{
    for (const Route* route : programCatalogue().routes()) {
        if (route->form == form && route->target == target && pressable(route))
            return route;
    }
    return nullptr;
}

// The five routes whose instructions are counted, one of each kind of show:
// the home menu to the first question, a question to the next (the route
// the earlier figures named the slowest), a last answer to a personality
// result with a long bold text, a chooser to the sign page with the largest
// type, and a chooser to an animal page with its picture.
std::vector<const Route*> countedRoutes()
{
    std::vector<const Route*> routes;
    for (const auto& [form, target] : {std::pair{"Form00", "Form0"}, std::pair{"Form23", "Form27"},
                                       std::pair{"Form34", "Form58"}, std::pair{"Form66", "form108"},
                                       std::pair{"Form65", "form77"}}) {
        if (const Route* route = routeBetween(form, target))
            routes.push_back(route);
    }
    return routes;
}

// A walk from the home menu through the given presses in turn, each reached
// by the shortest way from where the one before left off; the indices of
// the given presses in it.
std::vector<const Route*> walkThrough(const std::vector<const Route*>& presses, std::set<std::size_t>& indices)
{
    std::vector<const Route*> walk;
    std::string_view at = kHomeMenu;
    for (const Route* press : presses) {
        for (const Route* step : shortestPath(at, press->form))
            walk.push_back(step);
        indices.insert(walk.size());
        walk.push_back(press);
        at = press->target;
    }
    return walk;
}

// The walk of the counted routes: the first three as first shows, then as
// later shows after a return to the home menu, and the two pages each as a
// first and a later show.
std::vector<const Route*> countedWalk(std::set<std::size_t>& indices)
{
    const std::vector<const Route*> r = countedRoutes();
    if (r.size() != 5)
        return {};
    return walkThrough({r[0], r[1], r[2], r[0], r[1], r[2], r[3], r[3], r[4], r[4]}, indices);
}

// ------------------------------------------------------------ the slowest route

constexpr std::size_t kSlowestSamples = 9;
constexpr std::size_t kSlowestCandidates = 3;

// The routes whose first shows were slowest in the rounds, each pressed again
// from a fresh start, in turns with its floors, until it has at least nine
// samples: a median of three noisy samples cannot name the slowest route.
std::vector<std::string> resampleSlowest(PixelWatch& screen, const Session& session)
{
    std::vector<std::pair<double, std::string>> byMedian;
    for (const auto& [route, values] : g_samples[Side::Program].first) {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        byMedian.emplace_back(sorted[sorted.size() / 2], route);
    }
    std::sort(byMedian.rbegin(), byMedian.rend());
    if (byMedian.size() > kSlowestCandidates)
        byMedian.resize(kSlowestCandidates);
    std::vector<std::string> candidates;
    for (const auto& [median, key] : byMedian) {
        const Route* route = nullptr;
        for (const Route* r : programCatalogue().routes()) {
            if (pressable(r) && routeKey(*r) == key)
                route = r;
        }
        if (!route)
            continue;
        candidates.push_back(key);
        std::vector<const Route*> walk = shortestPath(kHomeMenu, route->form);
        walk.push_back(route);
        for (int turn = 0; g_samples[Side::Program].first[key].size() < kSlowestSamples && turn < 20; ++turn) {
            for (const Side side : {Side::Program, Side::BareWindows, Side::BareWindowsFonts})
                runOnce(screen, session, side, walk, false);
        }
    }
    return candidates;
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

// The kinds of route that the later shows are grouped by.
std::string routeGroup(const Route& route)
{
    const std::string_view target = route.target;
    if (target == kHomeMenu)
        return "back to the home menu";
    if (route.form == kHomeMenu)
        return "from the home menu";
    if (target.rfind("form", 0) == 0)
        return "a chooser to a sign or animal page";
    const int number = std::atoi(std::string(target.substr(4)).c_str());
    if ((number >= 37 && number <= 40) || (number >= 57 && number <= 64))
        return "to a personality or money-fortune result";
    return "to a question or remark form";
}

std::string millions(double instructions)
{
    return format("%.1f M", instructions / 1e6);
}

// A count: the median of the runs, with their range when there were more.
std::string countCell(const std::vector<double>& values)
{
    if (values.empty())
        return "–";
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    std::string text = millions(quantile(sorted, 0.5));
    if (sorted.size() > 1)
        text += " (" + millions(sorted.front()) + "–" + millions(sorted.back()) + ")";
    return text;
}

std::string countRatio(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.empty() || b.empty() || quantile(b, 0.5) <= 0)
        return "–";
    return format("%.2f×", quantile(a, 0.5) / quantile(b, 0.5));
}

std::vector<double> g_mapExposeFresh;
std::vector<double> g_mapExposeAgain;
std::vector<std::string> g_slowestCandidates;
int g_countRuns = 0;

std::string report(const std::string& plan, double seconds)
{
    const Samples& program = g_samples[Side::Program];
    const Samples& window = g_samples[Side::BareWindow];
    const Samples& windowFonts = g_samples[Side::BareWindowFonts];
    const Samples& windows = g_samples[Side::BareWindows];
    const Samples& windowsFonts = g_samples[Side::BareWindowsFonts];
    const Samples& windowsLetGo = g_samples[Side::BareWindowsLetGo];
    std::ostringstream out;
    out << "Measured " << today() << " on " << machine() << "; Xvfb " << kScreenWidth << "x" << kScreenHeight
        << " at 96 dpi, openbox, a D-Bus session bus; " << plan << "; " << format("%.0f", seconds)
        << " s in all; load average " << loadAverage() << " before the run.\n\n";
    out << "This session takes " << cell(statsOf(g_mapExposeFresh)) << " from the request to map a new plain X "
        << "window until its first Expose, and " << cell(statsOf(g_mapExposeAgain)) << " for a window that was "
        << "mapped before (medians of " << g_mapExposeFresh.size() << " and " << g_mapExposeAgain.size()
        << ", quartiles in brackets): the window manager's part of every show.\n\n";

    // ---- instructions
    const Counts& cProgram = g_counts[Side::Program];
    const Counts& cWindow = g_counts[Side::BareWindow];
    const Counts& cWindowsFonts = g_counts[Side::BareWindowsFonts];
    const Counts& cWindows = g_counts[Side::BareWindows];
    out << "#### Instructions\n\nCounted by callgrind (instructions executed by the process, its libraries "
           "included), "
        << g_countRuns << (g_countRuns == 1 ? " run" : " runs, median and range")
        << " of each. Start-up against \"bare window\" (one stock label and one stock push button, default font) "
           "and against the home menu's controls as stock controls in the forms' fonts.\n\n";
    out << "| figure | program | bare window | ratio | home menu's controls, forms' fonts | ratio | target |\n";
    out << "|---|---|---|---|---|---|---|\n";
    {
        const auto& p = cProgram.startClosed;
        const bool met = !p.empty() && !cWindow.startClosed.empty()
                         && quantile(p, 0.5) <= 1.15 * quantile(cWindow.startClosed, 0.5);
        out << "| exec → home menu painted → closed | " << countCell(p) << " | " << countCell(cWindow.startClosed)
            << " | " << countRatio(p, cWindow.startClosed) << " | " << countCell(cWindowsFonts.startClosed) << " | "
            << countRatio(p, cWindowsFonts.startClosed) << " | ≤ 1.15×: " << (met ? "met" : "**missed**") << " |\n";
        out << "| exec → home menu painted | " << countCell(cProgram.startPainted) << " | "
            << countCell(cWindow.startPainted) << " | " << countRatio(cProgram.startPainted, cWindow.startPainted)
            << " | " << countCell(cWindowsFonts.startPainted) << " | "
            << countRatio(cProgram.startPainted, cWindowsFonts.startPainted) << " |  |\n";
    }
    out << "\nKey press (Enter on the focused button) → the next form painted, against the bare windows in the "
           "default font and in the forms' fonts. A later show comes after a return to the home menu.\n\n";
    out << "| route | program | bare windows | ratio | bare windows, forms' fonts | ratio |\n";
    out << "|---|---|---|---|---|---|\n";
    std::vector<std::string> countedKeys;
    for (const Route* route : countedRoutes())
        countedKeys.push_back(routeKey(*route));
    for (const std::string& key : g_slowestCandidates) {
        if (std::find(countedKeys.begin(), countedKeys.end(), key) == countedKeys.end() && cProgram.first.count(key))
            countedKeys.push_back(key);
    }
    const auto countOf = [](const Counts& c, const std::string& key, bool first) {
        const auto& byRoute = first ? c.first : c.later;
        const auto it = byRoute.find(key);
        return it == byRoute.end() ? std::vector<double>{} : it->second;
    };
    std::map<Side, std::vector<double>> sums[2];
    for (const bool first : {true, false}) {
        for (std::size_t k = 0; k < countedKeys.size(); ++k) {
            const std::string& key = countedKeys[k];
            const auto p = countOf(cProgram, key, first);
            if (p.empty())
                continue;
            const auto f = countOf(cWindows, key, first);
            const auto ff = countOf(cWindowsFonts, key, first);
            out << "| " << (first ? "first show: " : "later show: ") << key << " | " << countCell(p) << " | "
                << countCell(f) << " | " << countRatio(p, f) << " | " << countCell(ff) << " | " << countRatio(p, ff)
                << " |\n";
            if (k >= 5)
                continue;
            for (const auto& [side, values] : {std::pair{Side::Program, p}, std::pair{Side::BareWindows, f},
                                               std::pair{Side::BareWindowsFonts, ff}}) {
                if (!values.empty())
                    sums[first ? 0 : 1][side].push_back(quantile(values, 0.5));
            }
        }
    }
    for (const bool first : {true, false}) {
        auto& sum = sums[first ? 0 : 1];
        const auto total = [&](Side side) {
            std::vector<double> v;
            if (sum[side].size() == 5) {
                double t = 0;
                for (double x : sum[side])
                    t += x;
                v.push_back(t);
            }
            return v;
        };
        const auto p = total(Side::Program);
        const auto f = total(Side::BareWindows);
        const auto ff = total(Side::BareWindowsFonts);
        out << "| " << (first ? "first shows" : "later shows") << " of the five routes, together | " << countCell(p)
            << " | " << countCell(f) << " | " << countRatio(p, f) << " | " << countCell(ff) << " | "
            << countRatio(p, ff) << " |\n";
    }

    // ---- clock
    out << "\n#### Clock time\n\nFrom the exec or the key press until the pixels are on the screen, in ms: "
           "medians, quartiles in brackets.\n\n";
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
        std::string("≤ 1.1×: ") + (startP.median <= 1.1 * startF.median ? "met" : "**missed**"));
    row("exec → home menu painted (floor: bare windows, all its controls)", startP, statsOf(windows.startPainted),
        statsOf(windowsFonts.startPainted), "");
    row("exec → home menu mapped (floor: bare window)", statsOf(program.startMapped), statsOf(window.startMapped),
        statsOf(windowFonts.startMapped), "");

    const Stats firstP = statsOf(pooled(program.first));
    const Stats firstF = statsOf(pooled(windows.first));
    row("first show, key press → painted, all routes", firstP, firstF, statsOf(pooled(windowsFonts.first)),
        std::string("median ≤ 1.1×: ") + (firstP.median <= 1.1 * firstF.median ? "met" : "**missed**"));
    const auto high = [](const std::vector<double>& v) {
        Stats s = statsOf(v);
        s.median = quantile(v, 0.95);
        s.q1 = quantile(v, 0.9);
        s.q3 = quantile(v, 0.99);
        return s;
    };
    {
        const Stats p = high(pooled(program.first));
        out << "| first show, all routes, 95th percentile (90th–99th) | " << cell(p) << " | "
            << cell(high(pooled(windows.first))) << " | " << ratio(p, high(pooled(windows.first))) << " | "
            << cell(high(pooled(windowsFonts.first))) << " | " << ratio(p, high(pooled(windowsFonts.first)))
            << " |  |\n";
    }

    const auto routeStats = [](const Samples& s, const std::string& route, bool first) {
        const auto& byRoute = first ? s.first : s.later;
        const auto it = byRoute.find(route);
        return it == byRoute.end() ? Stats{} : statsOf(it->second);
    };
    // The slowest route by its median, among the routes pressed often enough.
    std::string slowest;
    double slowestMedian = -1;
    for (const std::string& key : g_slowestCandidates) {
        const Stats s = routeStats(program, key, true);
        if (s.n >= kSlowestSamples && s.median > slowestMedian) {
            slowestMedian = s.median;
            slowest = key;
        }
    }
    int overFrame = 0;
    for (const auto& [route, values] : program.first)
        overFrame += quantile(values, 0.5) > 14.0;
    if (!slowest.empty()) {
        const Stats s = routeStats(program, slowest, true);
        row("slowest first show: " + slowest + " (" + std::to_string(s.n) + " samples; " +
                countCell(countOf(cProgram, slowest, true)) + " instructions, bare windows " +
                countCell(countOf(cWindows, slowest, true)) + ")",
            s, routeStats(windows, slowest, true), routeStats(windowsFonts, slowest, true),
            "every route ≤ 14 ms: " + (overFrame ? "**" + std::to_string(overFrame) + " over**" : std::string("met")));
    }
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
        std::string("≤ 1.0×: ") + (laterP.median <= laterF.median ? "met" : "**missed**"));
    row("later show, all routes (floor: bare windows letting hidden ones go, first round)", laterP,
        statsOf(pooled(windowsLetGo.later)), Stats{}, "");
    const Stats rssP = statsOf(program.rssKiB);
    const Stats rssF = statsOf(windows.rssKiB);
    row("RSS after all 80 forms shown (floor: bare windows, all kept)", rssP, rssF, statsOf(windowsFonts.rssKiB),
        std::string("≤ 1.0×: ") + (rssP.median <= rssF.median ? "met" : "**missed**"), "MiB", 1024);
    row("RSS after all 80 forms shown (floor: bare windows letting hidden ones go)", rssP,
        statsOf(windowsLetGo.rssKiB), Stats{}, "", "MiB", 1024);

    out << "\nStart-up floors: \"bare window\" is one stock label \"Vellimor\" and one stock push button "
           "\"心理測驗\" at the home menu's places in the default font; \"bare windows\" has stock controls for all "
           "of the home menu's. Show and memory floors: for every form a bare window with stock labels and push "
           "buttons, same captions and rectangles, shown by the same key presses; the second floor column gives "
           "them the forms' fonts. The bare windows keep every window they have shown; the floor that lets hidden "
           "ones go destroys, at each press, the native window and backing store of every hidden window but the "
           "one pressed and the one about to be shown.\n";

    // ---- later shows by group
    out << "\n#### Later shows by kind of route\n\nKey press → painted, medians in ms.\n\n";
    out << "| routes | samples | program | bare windows | ratio | bare windows letting hidden ones go | ratio |\n";
    out << "|---|---|---|---|---|---|---|\n";
    std::map<std::string, std::vector<double>> groups[3];
    const Samples* groupSides[3] = {&program, &windows, &windowsLetGo};
    for (int i = 0; i < 3; ++i) {
        for (const Route* route : programCatalogue().routes()) {
            const auto it = groupSides[i]->later.find(routeKey(*route));
            if (it != groupSides[i]->later.end())
                groups[i][routeGroup(*route)].insert(groups[i][routeGroup(*route)].end(), it->second.begin(),
                                                     it->second.end());
        }
    }
    for (const auto& [group, values] : groups[0]) {
        const Stats p = statsOf(values);
        const Stats f = statsOf(groups[1][group]);
        const Stats g = statsOf(groups[2][group]);
        out << "| " << group << " | " << p.n << " | " << cell(p) << " | " << cell(f) << " | " << ratio(p, f) << " | "
            << cell(g) << " | " << ratio(p, g) << " |\n";
    }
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
        } else if (auto v = value("--resample")) {
            g_options.resample = std::atoi(v->c_str()) != 0;
        } else if (auto v = value("--sides")) {
            g_options.sides = "," + *v + ",";
        } else if (auto v = value("--counts")) {
            g_options.counts = std::max(0, std::atoi(v->c_str()));
        } else {
            std::fprintf(stderr, "usage: vellimor-xbench [--rounds=N] [--quiet=MS] [--output=FILE] [--program=PATH] "
                                 "[--floor=PATH] [--wrap=COMMAND] [--log=FILE] [--counts=N]\n"
                                 "                      [--resample=0|1] [--sides=program,window,...]\n"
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

    g_mapExposeFresh = screen.mapToExpose(true, 15);
    g_mapExposeAgain = screen.mapToExpose(false, 15);

    // One warm-up of each, so that every figure sees warm file caches.
    runStartUp(screen, session, Side::Program);
    runStartUp(screen, session, Side::BareWindow);
    runStartUp(screen, session, Side::BareWindows);
    g_samples.clear();

    // Interleaved: every walk of every round is run by the program and its
    // floors in turn, the start-up floors in between; the floor that lets
    // hidden windows go takes its turns in the first round, whose walks
    // show every form.
    for (int round = 0; round < g_options.rounds; ++round) {
        std::vector<Side> order = {Side::Program, Side::BareWindow, Side::BareWindows, Side::BareWindowFonts,
                                   Side::BareWindowsFonts};
        if (round == 0)
            order.push_back(Side::BareWindowsLetGo);
        std::erase_if(order, [](Side side) { return !wanted(side); });
        const auto& walks = plans[round == 0 ? 0 : 1];
        for (std::size_t w = 0; w < walks.size(); ++w) {
            for (std::size_t s = 0; s < order.size(); ++s) {
                const Side side = order[(s + w + std::size_t(round)) % order.size()];
                if (side == Side::BareWindow || side == Side::BareWindowFonts)
                    runStartUp(screen, session, side);
                else
                    runOnce(screen, session, side, walks[w]);
            }
        }
        std::fprintf(stderr, "xbench: round %d of %d done, %.0f s\n", round + 1, g_options.rounds,
                     (nowMs() - began) / 1000);
    }
    if (g_options.resample)
        g_slowestCandidates = resampleSlowest(screen, session);
    std::fprintf(stderr, "xbench: slowest routes pressed again, %.0f s\n", (nowMs() - began) / 1000);

    // Instructions: the start-ups, the counted walk, and the slowest route's
    // first show where the counted walk does not have it.
    std::set<std::size_t> countedPresses;
    const std::vector<const Route*> counted = countedWalk(countedPresses);
    std::vector<const Route*> slowestWalk;
    std::set<std::size_t> slowestPress;
    {
        std::string slowest;
        double slowestMedian = -1;
        for (const std::string& key : g_slowestCandidates) {
            const auto& values = g_samples[Side::Program].first[key];
            if (values.size() >= kSlowestSamples && quantile(values, 0.5) > slowestMedian) {
                slowestMedian = quantile(values, 0.5);
                slowest = key;
            }
        }
        bool among = false;
        for (const Route* route : countedRoutes())
            among = among || routeKey(*route) == slowest;
        for (const Route* route : programCatalogue().routes()) {
            if (!among && !slowest.empty() && pressable(route) && routeKey(*route) == slowest)
                slowestWalk = walkThrough({route}, slowestPress);
        }
    }
    for (int run = 0; run < g_options.counts; ++run) {
        for (const Side side : {Side::Program, Side::BareWindow, Side::BareWindowsFonts}) {
            if (wanted(side))
                countStartUp(screen, session, side);
        }
        for (const Side side : {Side::Program, Side::BareWindows, Side::BareWindowsFonts}) {
            if (!wanted(side))
                continue;
            countWalk(screen, session, side, counted, countedPresses);
            if (!slowestWalk.empty())
                countWalk(screen, session, side, slowestWalk, slowestPress);
        }
        std::fprintf(stderr, "xbench: instructions counted, run %d of %d, %.0f s\n", run + 1, g_options.counts,
                     (nowMs() - began) / 1000);
    }
    g_countRuns = g_options.counts;
    char plan[160];
    std::snprintf(plan, sizeof plan, "one round of %zu walks with %zu timed presses, then %d of %zu walks with %zu",
                  plans[0].size(), presses[0], g_options.rounds - 1, plans[1].size(), presses[1]);
    const std::string table = report(plan, (nowMs() - began) / 1000);
    std::fputs(table.c_str(), stdout);
    if (!g_options.output.empty())
        writeInto(g_options.output, table);
    return g_failures.empty() ? 0 : 1;
}
