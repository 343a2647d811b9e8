// SPDX-License-Identifier: MIT
// The real-X test driver: a virtual X server of the test's own (Xvfb on a
// free display), a window manager on it (openbox) when the test wants one,
// the program as a child process, and everything the tests do to them from
// outside: read which forms' windows are mapped and where, grab the screen,
// type and click through XTEST, and act as another client would (map a
// window, ask it to close, move it).
//
// Forms are found by their window role, which is the form's name: many
// forms share a caption.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// Xlib's own header defines macros (None, Bool, Status) that clash with the
// test framework's names: tests see only these two of its types.
struct _XDisplay;

namespace vellimor::x11 {

using XDisplay = ::_XDisplay;
using WindowId = unsigned long;  // an X window id

using namespace std::chrono_literals;
using Millis = std::chrono::milliseconds;

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    Point topLeft() const { return {x, y}; }
    Point centre() const { return {x + width / 2, y + height / 2}; }
    Point at(Point offset) const { return {x + offset.x, y + offset.y}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A window manager's frame around a client window, in pixels.
struct Extents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    bool empty() const { return !left && !right && !top && !bottom; }
};

// One form's window as another client sees it.
struct FormWindow {
    std::string role;  // the form's name
    WindowId window = 0;
    bool mapped = false;    // the window itself is mapped
    bool viewable = false;  // mapped, and so is every ancestor: on screen
    Rect client;            // the client area, in root coordinates
    friend bool operator==(const FormWindow&, const FormWindow&) = default;
};

// A screen grab, pixels as 0xRRGGBB.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t pixel(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// A key as xdotool writes it: a keysym name, with "shift+" for Shift
// ("Return", "space", "Tab", "shift+Tab", "Escape").
using Key = std::string;

// The window managers a desktop can run. openbox comes in two setups: the
// system's default one, and one whose placement does not centre windows.
// twm knows nothing of the extended hints (no frame extents, no active
// window); icewm is run only where it is installed (scripts/setup does not
// install it).
enum class Manager { Absent, Openbox, OpenboxNotCentring, Twm, IceWM };
const char* managerName(Manager manager);
// Whether the window manager's program is installed.
bool installed(Manager manager);

class Desktop {
public:
    struct Options {
        int width = 1024;
        int height = 768;
        int depth = 24;  // bits a pixel
        Manager manager = Manager::Openbox;
    };
    explicit Desktop(Options options);
    Desktop() : Desktop(Options{}) {}
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Starts a window manager (if none runs yet) and waits until it manages
    // the screen: openbox, or the desktop's own manager if it has one.
    void startWindowManager();
    void startWindowManager(Manager manager);
    // Kills the window manager (SIGKILL: no clean-up of its own) and waits
    // until the display has let it go.
    void killWindowManager();
    bool windowManagerRunning() const;

    const std::string& displayName() const { return m_displayName; }
    XDisplay* connection() const { return m_display; }
    int width() const { return m_options.width; }
    int height() const { return m_options.height; }
    const std::filesystem::path& scratch() const { return m_scratch; }

    // Every window that carries a form's role, mapped or not.
    std::vector<FormWindow> forms() const;
    std::optional<FormWindow> form(std::string_view role) const;
    // The roles of the forms on screen, and of those whose window is mapped
    // at all, sorted.
    std::vector<std::string> visibleForms() const;
    std::vector<std::string> mappedForms() const;
    // A line per form window, for failure messages.
    std::string describe() const;

    // The frame the window manager put around a client (empty if none).
    Extents frameExtents(WindowId window) const;
    // The sizes of the images in a window's icon (_NET_WM_ICON), in the
    // order given, as width x height.
    std::vector<std::pair<int, int>> iconSizes(WindowId window) const;
    // The outer rectangle of a form's window: its client area plus frame.
    Rect outer(const FormWindow& form) const;
    WindowId inputFocus() const;

    Image grab(Rect area) const;

    // Input as a user's keyboard and mouse give it, through XTEST. Each key
    // is pressed and released, then `delay` passes before the next.
    void key(const Key& key);
    void keys(const std::vector<Key>& keys, Millis delay);
    void movePointer(Point at);
    void click(Point at);
    // Drags a managed window by its title bar, as a user moves it.
    void dragTitleBar(const FormWindow& form, int dx, int dy);

    // What another client can do to a window.
    void requestClose(WindowId window);  // WM_DELETE_WINDOW, as a close box sends it
    void map(WindowId window);
    void move(WindowId window, Point clientTopLeft);
    void resize(WindowId window, int width, int height);
    // Asks the window manager to maximise a managed window, as its title
    // bar's button does, and whether the window is maximised now.
    void maximise(WindowId window);
    bool maximised(WindowId window) const;

    // Sends _NET_WM_PING to a window and waits for its owner's answer: the
    // owner has then read every event that was sent to it before.
    bool ping(WindowId window, Millis timeout);

    void sync() const;
    // Drops what is known about windows (a new program may reuse the ids
    // of one that has ended).
    void forgetWindows() { m_roles.clear(); }

private:
    // The roles of the form windows in that state, sorted.
    std::vector<std::string> rolesWhere(bool FormWindow::*state) const;
    void startServer();
    bool waitForWindowManager(Millis timeout);
    void writeOpenboxConfiguration(bool centre);

    Options m_options;
    std::filesystem::path m_scratch;
    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    Manager m_running = Manager::Absent;
    std::string m_displayName;
    XDisplay* m_display = nullptr;
    long m_pingSerial = 0;
    mutable std::map<WindowId, std::string> m_roles;
};

// The program as a child process on a desktop.
class Program {
public:
    // How it is started: arguments after the program's name, and changes to
    // the environment of a user's start (name, value; an empty value
    // removes the variable).
    using Environment = std::vector<std::pair<std::string, std::string>>;
    struct Launch {
        std::vector<std::string> arguments;
        Environment environment;
    };
    // Starts build/vellimor (or $VELLIMOR_PROGRAM) on the desktop.
    explicit Program(Desktop& desktop) : Program(desktop, Launch{}) {}
    Program(Desktop& desktop, const Launch& launch);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t pid() const { return m_pid; }
    // SIGSTOP and SIGCONT: while stopped, input for it waits in the queue.
    void stop();
    void resume();
    bool stopped() const { return m_stopped; }

    // True while the process has not ended; an ending is collected here.
    bool running();
    // The exit status once it has ended normally; -1 for a signal.
    std::optional<int> exitStatus();
    // Waits for the end; nullopt if it is still running after the timeout.
    std::optional<int> waitForExit(Millis timeout);
    // What the program wrote to stdout and stderr.
    std::string output() const;

    // Waits until the program has handled every event sent to it and its
    // windows have stopped changing (a quiet point). False if it ended, or
    // if it did not come to rest within the timeout.
    bool settle(Millis timeout = 10s);
    // Waits until exactly the named form is visible, has the keyboard focus
    // and the program is quiet. False if that does not happen in time.
    bool waitForForm(std::string_view role, Millis timeout = 5s);

private:
    struct Snapshot {
        std::vector<FormWindow> forms;
        WindowId focus = 0;
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };
    Snapshot snapshot() const;

    Desktop& m_desktop;
    std::filesystem::path m_log;
    pid_t m_pid = -1;
    bool m_stopped = false;
    std::optional<int> m_status;
};

// Watches one form's window from its first map, on a connection of its own,
// and records every place its client area is seen at while it is on screen.
class PlaceWatcher {
public:
    PlaceWatcher(const Desktop& desktop, std::string role);
    ~PlaceWatcher();
    PlaceWatcher(const PlaceWatcher&) = delete;
    PlaceWatcher& operator=(const PlaceWatcher&) = delete;

    // Looks at the window as often as it can for `duration`.
    void watch(Millis duration);
    // Watches until the window has been on screen for `duration`, or until
    // `timeout` has passed.
    bool watchFromFirstMap(Millis duration, Millis timeout);
    // The places seen, in order, each once; the first is where the client
    // area was when the window was first seen on screen.
    const std::vector<Point>& places() const { return m_places; }

private:
    void look();

    XDisplay* m_display = nullptr;
    std::string m_role;
    unsigned long m_window = 0;
    bool m_onScreen = false;
    std::vector<unsigned long> m_candidates;
    std::vector<Point> m_places;
};

// The program under test: $VELLIMOR_PROGRAM, else the path the build gave.
std::string programPath();

// Pixels of a length in twips at 96 dots per inch.
constexpr int px(int twips) { return twips / 15; }
// The centre of a control, given by its rectangle in twips, relative to the
// client area's top-left corner.
constexpr Point controlCentre(int left, int top, int width, int height)
{
    return {px(left) + px(width) / 2, px(top) + px(height) / 2};
}

void sleepFor(Millis duration);

}  // namespace vellimor::x11
