// SPDX-License-Identifier: MIT
// Which windowing platform the program runs on in a Wayland session that
// also has an X server (XWayland): on X11, where it places its own
// windows, unless the user names a platform. No compositor runs here: the
// session says it is Wayland, and its socket takes connections but never
// answers, so that a program that went to Wayland would wait there for
// ever. (The toolkit's Wayland plugin, which scripts/setup installs, is what
// makes the toolkit choose Wayland by itself.)
#include "realx.h"

#include <ostream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vellimor::x11 {
namespace {

const std::vector<std::pair<std::string, std::string>> kWaylandSession{
    {"QT_QPA_PLATFORM", ""}, {"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-vellimor-test"}};

// A listening socket where the session's compositor would be, in the
// program's runtime folder; it is never accepted from.
class SilentCompositor {
public:
    explicit SilentCompositor(const Desktop& desktop)
    {
        const std::string path = (desktop.scratch() / "runtime" / "wayland-vellimor-test").string();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        m_socket = socket(AF_UNIX, SOCK_STREAM, 0);
        if (m_socket < 0 || bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(m_socket, 8) != 0)
            ADD_FAILURE() << "cannot listen at " << path;
    }
    ~SilentCompositor()
    {
        if (m_socket >= 0)
            close(m_socket);
    }
    SilentCompositor(const SilentCompositor&) = delete;
    SilentCompositor& operator=(const SilentCompositor&) = delete;

private:
    int m_socket = -1;
};

TEST(PlatformChoice, WaylandSessionWithAnXServerShowsAnX11Window)
{
    Desktop desktop;
    SilentCompositor compositor(desktop);
    Program program(desktop, Program::Launch{{}, kWaylandSession});
    EXPECT_TRUE(program.waitForForm("Form00", 10s)) << "no home menu on the X server\n"
                                                     << desktop.describe() << program.output();
}

TEST(PlatformChoice, PlatformNamedByTheUserIsTaken)
{
    Desktop desktop;
    // No compositor at all: Wayland, as asked, cannot start, and nothing
    // appears on the X server instead.
    Program program(desktop, Program::Launch{{"-platform", "wayland"}, kWaylandSession});
    const std::optional<int> status = program.waitForExit(10s);
    ASSERT_TRUE(status) << "still running\n" << desktop.describe() << program.output();
    EXPECT_EQ(*status, 1) << program.output();
    EXPECT_EQ(program.output().rfind("vellimor: cannot start: ", 0), 0u) << program.output();
    EXPECT_TRUE(desktop.forms().empty()) << desktop.describe();
}

}  // namespace
}  // namespace vellimor::x11
