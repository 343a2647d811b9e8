// SPDX-License-Identifier: MIT
#include "desktop.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifndef VELLIMOR_PROGRAM
// A bare name, so execvp in spawn() searches PATH for it. A build that defines the macro with a
// slash in it names one file instead.
#define VELLIMOR_PROGRAM "vellimor"
#endif

namespace vellimor::x11 {
namespace {

using Clock = std::chrono::steady_clock;

// Throws rather than exits, so destructors and the catch block in the Desktop constructor still
// get to end the child processes.
[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what);
}

// Windows come and go while the driver looks at them (a form closed, the
// program ended): a request on a window that is gone is not an error here.
int ignoreErrors(Display*, XErrorEvent*)
{
    // Xlib ignores the value. What counts is that the handler returns, because Xlib's default one
    // prints the error and ends the process. The call that failed then reports it through its own
    // result, which callers here check.
    return 0;
}

// mkdtemp replaces the six X characters inside the string itself and creates the directory with
// access for the owner alone, so the returned path is the changed pattern.
std::filesystem::path makeScratch()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vellimor-x11-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        fail("cannot make a scratch directory: " + std::string(std::strerror(errno)));
    return pattern;
}

// Forks a child that runs `argv` with its output in `log` and the given
// environment changes (name, value; an empty value removes the variable).
pid_t spawn(const std::vector<std::string>& argv, const std::filesystem::path& log,
            const std::vector<std::pair<std::string, std::string>>& environment, int keepFd = -1)
{
    // Taken before the fork, so that the child has a value to compare its parent with.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        fail("fork: " + std::string(std::strerror(errno)));
    if (pid > 0)
        return pid;
    // The child dies with the test, also when a time limit kills the test.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal covers a parent that ends after prctl. If the parent ended between fork and
    // prctl, no signal will come, but the child already has another parent, and this comparison
    // notices it.
    if (getppid() != parent)
        _exit(127);
    // Appending keeps earlier text when a second process gets the same log, as a window manager
    // started again after killWindowManager() does with wm.log.
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (out >= 0) {
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
    }
    const int null = open("/dev/null", O_RDONLY);
    if (null >= 0)
        dup2(null, STDIN_FILENO);
    // Drops what the child inherited from the test, such as its X connection and the reading end
    // of the display pipe. With the default keepFd of -1 no descriptor matches and the whole range
    // is closed; the standard three stay.
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd != keepFd)
            close(fd);
    }
    // Applied in order, so a later entry for the same name wins over an earlier one.
    for (const auto& [name, value] : environment) {
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
    // execvp wants an array of mutable pointers that ends in a null. The pointers refer to the
    // strings in `argv`, which live until the exec replaces the process.
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp failed. Standard error already goes to the log, so the reason shows
    // up where the caller reads the output.
    std::fprintf(stderr, "cannot run %s: %s\n", args[0], std::strerror(errno));
    // _exit rather than exit: the child must not run the test's exit handlers or flush copies of
    // its buffered output.
    _exit(127);
}

// Asks the child to end, gives it about a second (100 tries, 10 ms apart), then kills it. The
// child is reaped in both cases, and `pid` becomes -1 so that a second call does nothing.
void endChild(pid_t& pid)
{
    // kill() with 0 or -1 would signal a whole group of processes, so a pid that was not set must
    // not get past here.
    if (pid <= 0)
        return;
    // A stopped process would leave SIGTERM pending until it is continued.
    kill(pid, SIGCONT);
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        sleepFor(10ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// A file that cannot be opened gives an empty string, not an error; writeOpenboxConfiguration()
// relies on that to notice a missing file.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives nothing when the window is gone, has no role yet, or holds one that is not made of 8-bit
// items. Callers treat "no role" as "not a form, at least for now".
std::optional<std::string> windowRole(Display* display, Window window)
{
    const Atom role = XInternAtom(display, "WM_WINDOW_ROLE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts units of 32 bits, so 256 reads up to 1024 bytes of the role. Any property
    // type is accepted, as only the format matters below.
    if (XGetWindowProperty(display, window, role, 0, 256, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) != Success)
        return std::nullopt;
    std::optional<std::string> result;
    if (data && format == 8)
        result = std::string(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    return result;
}

// A property of 32-bit items (CARDINAL, WINDOW, ATOM) as its values, at
// most `length` of them; empty if the window has no such property.
std::vector<long> longProperty(Display* display, Window window, const char* name, Atom type, long length)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> result;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, length, False, type, &actualType,
                           &format, &count, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands out 32-bit items as an array of C long, also where a long has 64 bits.
        // Reading them as 32-bit integers would give wrong values there.
        const long* values = reinterpret_cast<const long*>(data);
        result.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return result;
}

// Direct children only, in stacking order from the bottom up. A window that is gone and one
// without children both give an empty list.
std::vector<Window> children(Display* display, Window window)
{
    Window root = None, parent = None;
    Window* list = nullptr;
    unsigned int count = 0;
    std::vector<Window> result;
    if (XQueryTree(display, window, &root, &parent, &list, &count) && list) {
        result.assign(list, list + count);
        XFree(list);
    }
    return result;
}

// The windows a window manager manages, as it lists them.
std::vector<Window> managedClients(Display* display)
{
    // Stays empty when the root has no such list, which forms() takes as a hint that the manager
    // may be one like twm.
    std::vector<Window> result;
    for (long client : longProperty(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW, 1024))
        result.push_back(Window(client));
    return result;
}

}  // namespace

void sleepFor(Millis duration)
{
    std::this_thread::sleep_for(duration);
}

// The environment variable, read at run time, goes before the name built in; set but empty counts
// as not set.
std::string programPath()
{
    if (const char* path = std::getenv("VELLIMOR_PROGRAM"); path && *path)
        return path;
    return VELLIMOR_PROGRAM;
}

// ---------------------------------------------------------------------------
// Desktop

Desktop::Desktop(Options options)
    : m_options(options)
    , m_scratch(makeScratch())
{
    std::filesystem::create_directories(m_scratch / "config");
    std::filesystem::create_directories(m_scratch / "runtime");
    // The XDG rules want the runtime directory open to its owner alone. Program passes this
    // directory on as XDG_RUNTIME_DIR.
    std::filesystem::permissions(m_scratch / "runtime", std::filesystem::perms::owner_all);
    // The destructor does not run for an object whose constructor throws, so what has been started
    // by then is ended by hand. The endChild() calls skip a process that was not started or has
    // already been reaped.
    try {
        startServer();
        if (m_options.manager != Manager::Absent)
            startWindowManager(m_options.manager);
    } catch (...) {
        endChild(m_windowManager);
        if (m_display)
            XCloseDisplay(m_display);
        endChild(m_server);
        throw;
    }
}

Desktop::~Desktop()
{
    // The order matters: the connection is closed while the server still runs, because Xlib ends
    // the whole process when it finds its server gone.
    endChild(m_windowManager);
    if (m_display)
        XCloseDisplay(m_display);
    endChild(m_server);
    // Last, since the processes ended above write their logs in this directory. The error code
    // form keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_scratch, ignored);
}

// Starts Xvfb, learns its display number through a pipe and opens the connection that the other
// methods use. On failure it throws and leaves the clean-up to the constructor.
void Desktop::startServer()
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        fail("pipe: " + std::string(std::strerror(errno)));
    // -displayfd: the server takes the first free display number and writes
    // it once it accepts connections.
    const std::string size = std::to_string(m_options.width) + "x" + std::to_string(m_options.height) + "x" +
                             std::to_string(m_options.depth);
    // The writing end of the pipe is the one extra descriptor the child keeps, and its number is
    // passed on the command line. -noreset stops the server from resetting itself when its last
    // client disconnects.
    m_server = spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", size, "-dpi", "96",
                      "-nolisten", "tcp", "-noreset"},
                     m_scratch / "xvfb.log", {}, pipeFds[1]);
    // With the test's own copy closed, the server holds the only writing end. If it ends early,
    // read() returns 0 instead of waiting for more.
    close(pipeFds[1]);
    std::string number;
    const auto deadline = Clock::now() + 10s;
    while (Clock::now() < deadline) {
        // Waits at most 100 ms at a time, so that an ended server and the deadline are both
        // noticed without a byte arriving.
        pollfd fd{pipeFds[0], POLLIN, 0};
        if (poll(&fd, 1, 100) > 0) {
            char c = 0;
            const ssize_t n = read(pipeFds[0], &c, 1);
            // The number comes digit by digit up to a newline: "12\n" adds '1', then '2', then
            // stops, and the display name becomes ":12". End of file or an error also stops the
            // loop with what has been read so far.
            if (n <= 0 || c == '\n')
                break;
            number += c;
        } else if (waitpid(m_server, nullptr, WNOHANG) == m_server) {
            // The server has been reaped here, so its pid may soon belong to another process and
            // must not be signalled later.
            m_server = -1;
            break;
        }
    }
    close(pipeFds[0]);
    if (number.empty())
        fail("Xvfb did not start (is it installed? scripts/setup installs it):\n" + readFile(m_scratch / "xvfb.log"));
    m_displayName = ":" + number;
    // The handler belongs to the process, not to one connection, so it also covers the connections
    // PlaceWatcher opens.
    XSetErrorHandler(ignoreErrors);
    m_display = XOpenDisplay(m_displayName.c_str());
    if (!m_display)
        fail("cannot open display " + m_displayName);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(m_display, &event, &error, &major, &minor))
        fail("the X server has no XTEST extension");
    // Answers to pings come to the root window.
    XSelectInput(m_display, DefaultRootWindow(m_display), StructureNotifyMask);
    XSync(m_display, False);
}

// For messages to people. It tells the two openbox setups apart, while managerProgram() maps both
// to the same executable.
const char* managerName(Manager manager)
{
    switch (manager) {
    case Manager::Absent:
        return "no window manager";
    case Manager::Openbox:
        return "openbox";
    case Manager::OpenboxNotCentring:
        return "openbox, not centring";
    case Manager::Twm:
        return "twm";
    case Manager::IceWM:
        return "icewm";
    }
    return "?";
}

namespace {

const char* managerProgram(Manager manager)
{
    switch (manager) {
    case Manager::Absent:
        return "";
    case Manager::Openbox:
    case Manager::OpenboxNotCentring:
        return "openbox";
    case Manager::Twm:
        return "twm";
    case Manager::IceWM:
        return "icewm";
    }
    return "";
}

}  // namespace

// Walks the folders of PATH much as execvp will when the manager is started. With PATH
// "/usr/local/bin:/usr/bin" and twm it tries /usr/local/bin/twm, then /usr/bin/twm. Empty entries
// are skipped.
bool installed(Manager manager)
{
    const std::string name = managerProgram(manager);
    // No window manager needs no program, so that choice can be used on any machine.
    if (name.empty())
        return true;
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && access((std::filesystem::path(folder) / name).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

void Desktop::writeOpenboxConfiguration(bool centre)
{
    // The system's configuration, with placement told to put a window in
    // the top-left corner of the free area it finds rather than its centre.
    std::string text = readFile("/etc/xdg/openbox/rc.xml");
    if (text.empty())
        fail("no /etc/xdg/openbox/rc.xml to start from");
    const std::string from = centre ? "<center>no</center>" : "<center>yes</center>";
    const std::string to = centre ? "<center>yes</center>" : "<center>no</center>";
    // Changes the first match only. If the text is not found, for instance because the file
    // already has the wanted value, the configuration is written unchanged.
    if (const std::size_t at = text.find(from); at != std::string::npos)
        text.replace(at, from.size(), to);
    // The stream is a temporary that is closed at the end of this statement, so the file is
    // complete before openbox is started with it.
    std::ofstream(m_scratch / "openbox-not-centring.xml") << text;
}

// Starts the manager chosen in the options. A desktop set up without one gets openbox, so a test
// can begin with no manager and bring one in later.
void Desktop::startWindowManager()
{
    startWindowManager(m_options.manager == Manager::Absent ? Manager::Openbox : m_options.manager);
}

void Desktop::startWindowManager(Manager manager)
{
    // A second manager could not take over the root while the first holds it, so the call does
    // nothing when one has been started and not yet ended.
    if (m_windowManager > 0 || manager == Manager::Absent)
        return;
    // A configuration directory of its own: the system's default setup,
    // whatever the user running the tests has configured.
    std::vector<std::string> command;
    switch (manager) {
    case Manager::Openbox:
        command = {"openbox", "--sm-disable"};
        break;
    case Manager::OpenboxNotCentring:
        writeOpenboxConfiguration(false);
        command = {"openbox", "--sm-disable", "--config-file", (m_scratch / "openbox-not-centring.xml").string()};
        break;
    case Manager::Twm:
        command = {"twm"};
        break;
    case Manager::IceWM:
        // Without its task bar, which would take its part of the screen
        // only some time after the window manager has started.
        std::filesystem::create_directories(m_scratch / ".icewm");
        // icewm looks for this under the home directory, which the environment below sets to the
        // scratch directory.
        std::ofstream(m_scratch / ".icewm" / "preferences") << "ShowTaskBar=0\n";
        command = {"icewm"};
        break;
    case Manager::Absent:
        return;
    }
    m_windowManager = spawn(command, m_scratch / "wm.log",
                            {{"DISPLAY", m_displayName},
                             {"XDG_CONFIG_HOME", (m_scratch / "config").string()},
                             {"HOME", m_scratch.string()}});
    // Must come before the wait, because waitForWindowManager() chooses its test by this field.
    m_running = manager;
    if (!waitForWindowManager(10s))
        fail(std::string(managerName(manager)) +
             " did not start (is it installed? scripts/setup installs openbox and twm):\n" +
             readFile(m_scratch / "wm.log"));
}

// Ends the manager with no chance to tidy up, as a crash would. Returns once the root is free
// again or after five seconds, so that a test can go on in a desktop without a manager or start
// the next one.
void Desktop::killWindowManager()
{
    if (m_windowManager <= 0)
        return;
    kill(m_windowManager, SIGKILL);
    waitpid(m_windowManager, nullptr, 0);
    m_windowManager = -1;
    m_running = Manager::Absent;
    // The server lets a client go once it has read the end of its
    // connection.
    const auto deadline = Clock::now() + 5s;
    while (windowManagerRunning() && Clock::now() < deadline)
        sleepFor(1ms);
}

// X lets only one client at a time select SubstructureRedirectMask on a window, and a window
// manager does so on the root. all_event_masks joins the selections of all clients, so the bit
// shows that some manager is there, whichever it is. If the request fails, the zeroed structure
// gives false.
bool Desktop::windowManagerRunning() const
{
    XWindowAttributes root{};
    XGetWindowAttributes(m_display, DefaultRootWindow(m_display), &root);
    return (root.all_event_masks & SubstructureRedirectMask) != 0;
}

// Polls every 10 ms until the manager shows the signs that it is ready. False means that it ended
// by itself or that the time ran out; in the second case the process is still there for
// endChild().
bool Desktop::waitForWindowManager(Millis timeout)
{
    // The 0 is the screen number, matching the "-screen 0" the server was started with.
    const Atom selection = XInternAtom(m_display, "WM_S0", False);
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        // A window manager of the ICCCM's second edition owns WM_S0 and,
        // with the extended hints, names itself on the root; twm only
        // redirects the root's children.
        if (m_running == Manager::Twm) {
            if (windowManagerRunning())
                return true;
        } else if (XGetSelectionOwner(m_display, selection) != None) {
            if (longProperty(m_display, DefaultRootWindow(m_display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1)
                    .size() == 1)
                return true;
        }
        // Notices a manager that ended at once, such as one that is not installed, so the caller
        // can report its log without sitting out the timeout.
        if (waitpid(m_windowManager, nullptr, WNOHANG) == m_windowManager) {
            m_windowManager = -1;
            return false;
        }
        sleepFor(10ms);
    }
    return false;
}

// Gathers every window that could be a form, keeps those with a role, and returns them sorted by
// window id. Most other queries, and Program's waiting, are built on this list.
std::vector<FormWindow> Desktop::forms() const
{
    std::vector<FormWindow> result;
    // A form's window is a child of the root while no window manager has
    // it (hidden, or no window manager running), and a client in the window
    // manager's list while managed (then a child of its frame). Looked at
    // with the server grabbed, so that nothing moves in between.
    XGrabServer(m_display);
    std::vector<Window> candidates = children(m_display, DefaultRootWindow(m_display));
    const std::vector<Window> managed = managedClients(m_display);
    for (Window client : managed) {
        // A client that is still a direct child of the root is in both lists and must be reported
        // once.
        if (std::find(candidates.begin(), candidates.end(), client) == candidates.end())
            candidates.push_back(client);
    }
    // A window manager that lists no clients (twm) holds each in a frame,
    // a child of the root.
    if (managed.empty() && windowManagerRunning()) {
        // The loop appends to the vector it walks, so the count is fixed first. That keeps the
        // search to one level below the top, and indexes stay valid when the vector grows.
        const std::size_t topLevel = candidates.size();
        for (std::size_t i = 0; i < topLevel; ++i) {
            // A window with a known role is itself a form and not a frame around one.
            if (m_roles.count(candidates[i]))
                continue;
            for (Window child : children(m_display, candidates[i]))
                candidates.push_back(child);
        }
    }
    for (Window candidate : candidates) {
        std::optional<std::string> role;
        if (const auto known = m_roles.find(candidate); known != m_roles.end()) {
            role = known->second;
        } else {
            // Only roles that were found are remembered. A window without one is asked again next
            // time, since the program may set the role after creating the window.
            role = windowRole(m_display, candidate);
            if (role)
                m_roles.emplace(candidate, *role);  // a role never changes
        }
        if (!role)
            continue;
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(m_display, candidate, &attributes))
            continue;  // gone meanwhile
        FormWindow form;
        form.role = *role;
        form.window = candidate;
        // The two differ for a window that is mapped inside an unmapped ancestor, as when the
        // frame is hidden: mapped is true, viewable false.
        form.mapped = attributes.map_state != IsUnmapped;
        form.viewable = attributes.map_state == IsViewable;
        Window ignored = None;
        // The position in the attributes is relative to the parent, which is a frame for a managed
        // window. Translating the window's own origin gives its place on the screen in both cases.
        XTranslateCoordinates(m_display, candidate, DefaultRootWindow(m_display), 0, 0, &form.client.x,
                              &form.client.y, &ignored);
        form.client.width = attributes.width;
        form.client.height = attributes.height;
        result.push_back(form);
    }
    XUngrabServer(m_display);
    // The release would otherwise wait in Xlib's output buffer while the server keeps serving this
    // connection alone, with the program and the window manager blocked.
    XFlush(m_display);
    // The stacking order changes when a window is raised. Sorting by id makes two lists of the
    // same windows equal, which settle() needs, and lets form() prefer the later id.
    std::sort(result.begin(), result.end(),
              [](const FormWindow& a, const FormWindow& b) { return a.window < b.window; });
    return result;
}

std::optional<FormWindow> Desktop::form(std::string_view role) const
{
    std::optional<FormWindow> found;
    for (const FormWindow& form : forms()) {
        // If a form was closed and built again, the new window is the mapped
        // one, or the newest.
        if (form.role == role && (!found || form.mapped || !found->mapped))
            found = form;
    }
    return found;
}

// `state` picks which bool of FormWindow to test. The roles come back in alphabetical order, so a
// test can compare them with a fixed list; two windows of one role give two entries.
std::vector<std::string> Desktop::rolesWhere(bool FormWindow::*state) const
{
    std::vector<std::string> result;
    for (const FormWindow& form : forms()) {
        if (form.*state)
            result.push_back(form.role);
    }
    std::sort(result.begin(), result.end());
    return result;
}

std::vector<std::string> Desktop::visibleForms() const
{
    return rolesWhere(&FormWindow::viewable);
}

// Includes the visible forms, as a viewable window is also mapped.
std::vector<std::string> Desktop::mappedForms() const
{
    return rolesWhere(&FormWindow::mapped);
}

// One line for each form, for a failure message. A form might read "  main 0x400007 visible client
// 640x480 at 10,30 focused".
std::string Desktop::describe() const
{
    std::ostringstream out;
    const Window focus = inputFocus();
    for (const FormWindow& form : forms()) {
        out << "  " << form.role << " 0x" << std::hex << form.window << std::dec
            << (form.viewable ? " visible" : form.mapped ? " mapped (not viewable)" : " hidden");
        if (form.mapped)
            out << " client " << form.client.width << "x" << form.client.height << " at " << form.client.x << ","
                << form.client.y;
        if (form.window == focus)
            out << " focused";
        out << "\n";
    }
    return out.str();
}

// Gives the widths of the frame in the order left, right, top, bottom. Falls back to measuring the
// frame when the window has no extents property, and returns a default Extents when there is no
// frame or a window is gone.
Extents Desktop::frameExtents(Window window) const
{
    const std::vector<long> values = longProperty(m_display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
    if (values.size() == 4)
        return {int(values[0]), int(values[1]), int(values[2]), int(values[3])};
    // A window manager without the extended hints (twm) tells no extents:
    // the frame is the window's ancestor right below the root.
    Window frame = window;
    // Climbs from parent to parent until the next one up is the root. The limit of 8 ends the
    // climb in any case.
    for (int depth = 0; depth < 8; ++depth) {
        Window root = None, parent = None;
        Window* list = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_display, frame, &root, &parent, &list, &count))
            return {};
        if (list)
            XFree(list);
        if (parent == root || parent == None)
            break;
        frame = parent;
    }
    // The window sits directly on the root, so nothing surrounds it.
    if (frame == window)
        return {};
    XWindowAttributes client{}, outer{};
    if (!XGetWindowAttributes(m_display, window, &client) || !XGetWindowAttributes(m_display, frame, &outer))
        return {};
    int x = 0, y = 0;
    Window ignored = None;
    XTranslateCoordinates(m_display, window, frame, 0, 0, &x, &y, &ignored);
    // An X window's width and height leave out its border, so the border is added on each side.
    // With a 200x120 frame, border 2, and a 200x100 client at 0,20 inside it: left 2, right
    // 200+2-200-0 = 2, top 22, bottom 120+2-100-20 = 2.
    const int border = outer.border_width;
    return {x + border, outer.width + border - client.width - x, y + border, outer.height + border - client.height - y};
}

std::vector<std::pair<int, int>> Desktop::iconSizes(Window window) const
{
    // Each image is its width, its height and then its pixels.
    const std::vector<long> values = longProperty(m_display, window, "_NET_WM_ICON", XA_CARDINAL, 1L << 20);
    std::vector<std::pair<int, int>> sizes;
    // Needs both numbers of a header to be there, so an empty property or a lone trailing value
    // ends the loop.
    for (std::size_t i = 0; i + 1 < values.size();) {
        const long width = values[i];
        const long height = values[i + 1];
        if (width <= 0 || height <= 0)
            break;
        sizes.emplace_back(int(width), int(height));
        // Steps over the header and the pixels: after a 16x16 image at 0 the next header is at 2 +
        // 256 = 258.
        i += 2 + std::size_t(width) * std::size_t(height);
    }
    return sizes;
}

// The client area grown by its frame. A 200x100 client at 10,42 with extents 2, 2, 22, 2 gives
// 204x124 at 8,20.
Rect Desktop::outer(const FormWindow& form) const
{
    const Extents frame = frameExtents(form.window);
    return {form.client.x - frame.left, form.client.y - frame.top, form.client.width + frame.left + frame.right,
            form.client.height + frame.top + frame.bottom};
}

// The answer can also be None or PointerRoot, which are not windows. Comparing it with a form's
// window is fine; using it as a window id needs a check first.
Window Desktop::inputFocus() const
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    return focus;
}

// Reads the root, so the result is the screen as shown, with frames and whatever covers the form.
// A failed request, such as an area reaching off the screen, gives an image without pixels.
Image Desktop::grab(Rect area) const
{
    Image image;
    XImage* grabbed = XGetImage(m_display, DefaultRootWindow(m_display), area.x, area.y, unsigned(area.width),
                                unsigned(area.height), AllPlanes, ZPixmap);
    if (!grabbed)
        return image;
    image.width = area.width;
    image.height = area.height;
    image.pixels.resize(std::size_t(area.width) * std::size_t(area.height));
    // Pixels are stored row by row: in an area 10 wide, x 3 and y 2 land at 2 * 10 + 3 = 23. The
    // mask keeps the low 24 bits, so unused high bits cannot make equal colours differ.
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x)
            image.pixels[std::size_t(y) * std::size_t(area.width) + std::size_t(x)] =
                std::uint32_t(XGetPixel(grabbed, x, y)) & 0xFFFFFFu;
    }
    XDestroyImage(grabbed);
    return image;
}

// Takes an X key name with an optional prefix: "shift+Tab" holds Shift and presses Tab. The prefix
// is needed for capitals too, because "A" and "a" lead to the same key and the key alone types the
// small letter.
void Desktop::key(const Key& key)
{
    std::string_view name = key;
    bool shift = false;
    if (name.starts_with("shift+")) {
        shift = true;
        name.remove_prefix(6);
    }
    const KeySym symbol = XStringToKeysym(std::string(name).c_str());
    const KeyCode code = XKeysymToKeycode(m_display, symbol);
    // Zero stands both for a name X does not know and for a symbol that no key produces.
    if (!code)
        fail("no key code for " + key);
    const KeyCode shiftCode = XKeysymToKeycode(m_display, XK_Shift_L);
    // Shift goes down before the key and comes up after it, so the key's press and release both
    // carry it.
    if (shift)
        XTestFakeKeyEvent(m_display, shiftCode, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(m_display, shiftCode, False, CurrentTime);
    // On return the server has taken the events, but the program may not have read them yet;
    // Program::settle() waits for that.
    XSync(m_display, False);
}

// The delay also follows the last key, so the program has that time before the caller looks.
void Desktop::keys(const std::vector<Key>& keys, Millis delay)
{
    for (const Key& k : keys) {
        key(k);
        sleepFor(delay);
    }
}

void Desktop::movePointer(Point at)
{
    // Screen -1 means the one the pointer is on. The coordinates are those of the root, as in
    // FormWindow::client.
    XTestFakeMotionEvent(m_display, -1, at.x, at.y, CurrentTime);
    XSync(m_display, False);
}

void Desktop::click(Point at)
{
    movePointer(at);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    XSync(m_display, False);
}

// Moves a window the way a user does, through the window manager, and returns when the manager has
// let go of the input or after five seconds.
void Desktop::dragTitleBar(const FormWindow& form, int dx, int dy)
{
    const Extents frame = frameExtents(form.window);
    if (frame.top <= 0)
        fail(form.role + " has no title bar to drag");
    // The middle of the title bar, away from its buttons.
    const Point start{form.client.x + form.client.width / 2, form.client.y - frame.top / 2};
    movePointer(start);
    sleepFor(20ms);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XSync(m_display, False);
    sleepFor(20ms);
    constexpr int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        // Each point is worked out from the start, so rounding does not add up. With dx 100 the
        // offsets run 12, 25, 37 and so on, and the last is exactly 100.
        movePointer({start.x + dx * i / steps, start.y + dy * i / steps});
        sleepFor(10ms);
    }
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    XSync(m_display, False);
    // The window manager holds the keyboard and the pointer while it moves
    // a window, and would take keys typed next for itself: wait until it
    // has seen the release and let both go.
    const Window root = DefaultRootWindow(m_display);
    const auto deadline = Clock::now() + 5s;
    while (Clock::now() < deadline) {
        // A grab succeeds only when no other client holds the device, so trying one is the test.
        // It is undone at once, or the driver itself would keep the keys from the program.
        const bool keyboardFree =
            XGrabKeyboard(m_display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
        if (keyboardFree)
            XUngrabKeyboard(m_display, CurrentTime);
        const bool pointerFree = XGrabPointer(m_display, root, False, 0, GrabModeAsync, GrabModeAsync, None, None,
                                              CurrentTime) == GrabSuccess;
        if (pointerFree)
            XUngrabPointer(m_display, CurrentTime);
        // Also sends the releases above, so they are done before the caller types.
        XSync(m_display, False);
        if (keyboardFree && pointerFree)
            return;
        sleepFor(2ms);
    }
}

// Sends what a window manager sends when the user presses the close button. The program decides
// what to do with it, so the window may still be there afterwards.
void Desktop::requestClose(Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(m_display, window, False, NoEventMask, &event);
    XSync(m_display, False);
}

// While a window manager runs, the server may pass the request to it instead of mapping the
// window, so the form can appear some time after this returns. The same holds for move() and
// resize().
void Desktop::map(Window window)
{
    XMapWindow(m_display, window);
    XSync(m_display, False);
}

void Desktop::move(Window window, Point clientTopLeft)
{
    XMoveWindow(m_display, window, clientTopLeft.x, clientTopLeft.y);
    XSync(m_display, False);
}

void Desktop::resize(Window window, int width, int height)
{
    XResizeWindow(m_display, window, unsigned(width), unsigned(height));
    XSync(m_display, False);
}

void Desktop::maximise(Window window)
{
    // _NET_WM_STATE: 1 adds the two states named, 1 says a normal
    // application asks.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;
    event.xclient.data.l[1] = long(XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    event.xclient.data.l[2] = long(XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    event.xclient.data.l[3] = 1;
    // Goes to the root with the masks a window manager listens for. Without a manager nobody acts
    // on it, and with one the change comes later; maximised() shows when it has.
    XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XSync(m_display, False);
}

// True only when both directions are set; a window stretched in height alone does not count.
bool Desktop::maximised(Window window) const
{
    const std::vector<long> states = longProperty(m_display, window, "_NET_WM_STATE", XA_ATOM, 64);
    const auto has = [&](const char* state) {
        return std::find(states.begin(), states.end(), long(XInternAtom(m_display, state, False))) != states.end();
    };
    return has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ");
}

// Asks the program's window for a sign of life and waits for the answer. The program reads its
// events in order, so an answer also shows that it has read what was sent to it before the ping.
bool Desktop::ping(Window window, Millis timeout)
{
    const Atom protocols = XInternAtom(m_display, "WM_PROTOCOLS", False);
    const Atom pingAtom = XInternAtom(m_display, "_NET_WM_PING", False);
    // A new number for each ping, so a late answer to one that timed out is not taken for this
    // one's.
    const long serial = ++m_pingSerial;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(pingAtom);
    event.xclient.data.l[1] = serial;  // the ping's timestamp: any value the answer will carry back
    event.xclient.data.l[2] = long(window);
    XSendEvent(m_display, window, False, NoEventMask, &event);
    XFlush(m_display);

    const auto deadline = Clock::now() + timeout;
    while (true) {
        // Events already in Xlib's queue must be used up before the poll below, which sees only
        // the socket and would wait although the answer is here. Events that are not the answer
        // are dropped.
        while (XPending(m_display)) {
            XEvent answer;
            XNextEvent(m_display, &answer);
            if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
                Atom(answer.xclient.data.l[0]) == pingAtom && answer.xclient.data.l[1] == serial)
                return true;
        }
        const auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
        // Sleeps until something arrives, 50 ms at most: with 130 ms left it waits up to 50, then
        // looks at the queue and the clock again.
        poll(&fd, 1, int(std::min<long>(left, 50)));
    }
}

void Desktop::sync() const
{
    XSync(m_display, False);
}

// ---------------------------------------------------------------------------
// Program

Program::Program(Desktop& desktop, const Launch& launch)
    : m_desktop(desktop)
    , m_log(desktop.scratch() / ("program-" + std::to_string(Clock::now().time_since_epoch().count()) + ".log"))
{
    // Window ids of a program that has ended may come back with this one.
    desktop.forgetWindows();
    // The program as a user starts it on this display, at 96 dots per inch,
    // with none of the toolkit's scaling variables of the caller.
    std::vector<std::string> argv{programPath()};
    argv.insert(argv.end(), launch.arguments.begin(), launch.arguments.end());
    std::vector<std::pair<std::string, std::string>> environment{
        {"DISPLAY", desktop.displayName()},
        {"QT_QPA_PLATFORM", "xcb"},
        {"QT_QPA_PLATFORMTHEME", ""},
        {"QT_SCALE_FACTOR", ""},
        {"QT_SCREEN_SCALE_FACTORS", ""},
        {"QT_AUTO_SCREEN_SCALE_FACTOR", ""},
        {"QT_ENABLE_HIGHDPI_SCALING", ""},
        {"QT_FONT_DPI", ""},
        {"WAYLAND_DISPLAY", ""},
        {"XDG_SESSION_TYPE", ""},
        {"XDG_RUNTIME_DIR", (desktop.scratch() / "runtime").string()},
        {"LC_ALL", "C.UTF-8"}};
    // Placed after the defaults, so a test can override any of them: spawn() applies the list in
    // order and the last value stays.
    environment.insert(environment.end(), launch.environment.begin(), launch.environment.end());
    m_pid = spawn(argv, m_log, environment);
}

// Kills without a polite request, so a program that hangs or is stopped cannot hold up the test. A
// status already stored means the process was reaped and its pid may be someone else's, so nothing
// is sent.
Program::~Program()
{
    if (m_pid > 0 && !m_status) {
        kill(m_pid, SIGCONT);
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

// Freezes the program so that a test can send it input that piles up unread until resume().
void Program::stop()
{
    if (!running())
        return;
    kill(m_pid, SIGSTOP);
    // Wait until it really is stopped, so that nothing sent from now on is
    // read before the resume (this also takes the stop's report, so that
    // the next stop waits for its own).
    int status = 0;
    if (waitpid(m_pid, &status, WUNTRACED) == m_pid) {
        if (WIFSTOPPED(status))
            m_stopped = true;
        else
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
}

void Program::resume()
{
    if (m_stopped)
        kill(m_pid, SIGCONT);
    m_stopped = false;
}

// Also collects the exit status, and the other methods rely on that. Once it is stored no further
// wait is made, since the process can be reaped only once. A stopped program counts as running.
bool Program::running()
{
    if (m_status)
        return false;
    int status = 0;
    const pid_t done = waitpid(m_pid, &status, WNOHANG);
    if (done == m_pid) {
        // A program ended by a signal has no exit code and gets -1.
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    return true;
}

std::optional<int> Program::exitStatus()
{
    // Called for its effect of fetching the status if the program has just ended. The result is
    // empty while it runs.
    running();
    return m_status;
}

// Empty if the program is still running when the time is up; it is not ended then.
std::optional<int> Program::waitForExit(Millis timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (running() && Clock::now() < deadline)
        sleepFor(5ms);
    return m_status;
}

std::string Program::output() const
{
    return readFile(m_log);
}

// The forms with their places and states, plus the focus: what has to stay the same for settle()
// to call the screen quiet.
Program::Snapshot Program::snapshot() const
{
    return {m_desktop.forms(), m_desktop.inputFocus()};
}

// Waits until the program answers pings and three snapshots in a row are equal: the first is
// stored, the second counts 1, the third counts 2. Each comes after an answered ping and 15 ms for
// the window manager to act. False means that the program ended or the time ran out.
bool Program::settle(Millis timeout)
{
    const auto deadline = Clock::now() + timeout;
    std::optional<Snapshot> last;
    int still = 0;
    while (Clock::now() < deadline) {
        if (!running())
            return false;
        const std::vector<FormWindow> forms = m_desktop.forms();
        if (forms.empty()) {
            // Not started yet: no window to ask.
            sleepFor(10ms);
            continue;
        }
        // Ask the form on screen if there is one: a hidden form's window may
        // be gone by the time the ping arrives (a closed form).
        const auto onScreen =
            std::find_if(forms.begin(), forms.end(), [](const FormWindow& form) { return form.viewable; });
        // Without a visible form the one with the highest id is asked. The deadline is checked
        // only between rounds, so an unanswered ping can stretch the wait past it by up to a
        // second.
        if (!m_desktop.ping(onScreen != forms.end() ? onScreen->window : forms.back().window, 1s))
            continue;
        sleepFor(15ms);
        Snapshot now = snapshot();
        if (last && now == *last) {
            if (++still >= 2)
                return true;
        } else {
            // Something changed, so the count starts again from this snapshot.
            still = 0;
            last = std::move(now);
        }
    }
    return false;
}

// True when the form is visible, is the only visible one and has the input focus, all after things
// have settled. If the screen is quiet but different, it tries again until the deadline.
bool Program::waitForForm(std::string_view role, Millis timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        // Hands over only the time that is left, so that the whole wait stays near the caller's
        // timeout.
        if (!settle(std::chrono::duration_cast<Millis>(deadline - Clock::now())))
            return false;
        const std::optional<FormWindow> form = m_desktop.form(role);
        if (form && form->viewable && m_desktop.visibleForms() == std::vector<std::string>{std::string(role)} &&
            m_desktop.inputFocus() == form->window)
            return true;
        sleepFor(10ms);
    }
    return false;
}

}  // namespace vellimor::x11

// ---------------------------------------------------------------------------
// PlaceWatcher

namespace vellimor::x11 {

// Uses a connection of its own, apart from the desktop's queue of events. The server must outlive
// it, so a watcher has to be destroyed before its Desktop.
PlaceWatcher::PlaceWatcher(const Desktop& desktop, std::string role)
    : m_display(XOpenDisplay(desktop.displayName().c_str()))
    , m_role(std::move(role))
{
    if (!m_display)
        fail("cannot open display " + desktop.displayName());
}

PlaceWatcher::~PlaceWatcher()
{
    if (m_display)
        XCloseDisplay(m_display);
}

// Takes one sample. It searches for the window until one with the role is found, then notes its
// place whenever it is on screen. It does not grab the server, so the program and the window
// manager run on undisturbed.
void PlaceWatcher::look()
{
    if (!m_window) {
        std::vector<Window> candidates = children(m_display, DefaultRootWindow(m_display));
        // Fixed before the loop appends, so the search covers the root's children and their
        // children, where a framed window would be.
        const std::size_t topLevel = candidates.size();
        for (std::size_t i = 0; i < topLevel; ++i) {
            for (Window child : children(m_display, candidates[i]))
                candidates.push_back(child);
        }
        for (Window candidate : candidates) {
            // Windows whose role is known to be another are not asked again, which keeps each look
            // short.
            if (std::find(m_candidates.begin(), m_candidates.end(), candidate) != m_candidates.end())
                continue;
            const std::optional<std::string> role = windowRole(m_display, candidate);
            // A window without its role yet is looked at again.
            if (!role)
                continue;
            m_candidates.push_back(candidate);
            if (*role == m_role) {
                // Kept from now on: later looks skip the search, also if this window is closed and
                // another with the role appears.
                m_window = candidate;
                break;
            }
        }
        if (!m_window)
            return;
    }
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(m_display, m_window, &attributes))
        return;
    m_onScreen = attributes.map_state == IsViewable;
    if (!m_onScreen)
        return;
    Point place;
    Window ignored = None;
    XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), 0, 0, &place.x, &place.y, &ignored);
    // Only changes are stored: samples at 0,0, again 0,0 and then 50,40 leave two places. A window
    // that goes back to an earlier place adds it once more.
    if (m_places.empty() || !(m_places.back() == place))
        m_places.push_back(place);
}

// This is sampling: a place held for less than the time between two looks can be missed, hence the
// short pause.
void PlaceWatcher::watch(Millis duration)
{
    const auto deadline = Clock::now() + duration;
    while (Clock::now() < deadline) {
        look();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
}

// The timeout limits only the wait for the window to appear; `duration` starts after that. The
// look that first sees the window has already stored its place, so the list begins with the
// earliest one seen.
bool PlaceWatcher::watchFromFirstMap(Millis duration, Millis timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (!m_onScreen && Clock::now() < deadline) {
        look();
        if (!m_onScreen)
            std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    if (!m_onScreen)
        return false;
    watch(duration);
    return true;
}

}  // namespace vellimor::x11
