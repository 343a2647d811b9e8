// SPDX-License-Identifier: MIT
#include "x11desktop.h"

#include <QGuiApplication>
#include <QWindow>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vellimor {
namespace {

// Owns one reply that xcb allocated with malloc and frees it at scope end, null included. It must
// stay the reply's sole owner, and pointers into the reply, such as a property's value, last only
// as long as it does.
template <typename Reply>
struct Freed {
    Reply* reply;
    ~Freed() { std::free(reply); }
    Reply* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

// The atoms of the names, asked for together.
template <std::size_t N>
std::array<xcb_atom_t, N> internAtoms(xcb_connection_t* c, const std::array<std::string, N>& names)
{
    std::array<xcb_intern_atom_cookie_t, N> cookies;
    // Sending every request before waiting for the first reply costs one round trip to the server
    // instead of N. Passing false makes the server create a missing atom, so a selection name can
    // be watched before anyone has owned it.
    for (std::size_t i = 0; i < N; ++i)
        cookies[i] = xcb_intern_atom(c, false, std::uint16_t(names[i].size()), names[i].c_str());
    std::array<xcb_atom_t, N> atoms;
    for (std::size_t i = 0; i < N; ++i) {
        const Freed<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(c, cookies[i], nullptr)};
        // A failed request leaves XCB_ATOM_NONE in its own slot, so the other atoms keep the
        // positions of their names.
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    return atoms;
}

// Defined at the end of the file, after Xlib's header; the reopened unnamed namespace is the same
// one, so both declare one function.
int defaultScreen(Display* display);

// winId() creates the native window if there is none yet, so a call can have that side effect.
xcb_window_t nativeWindow(QWindow& window)
{
    return xcb_window_t(window.winId());
}

// The program's top-level window of that native window, if it has one.
QWindow* topLevelWindow(xcb_window_t native)
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        // The handle is tested first so that a mere search never creates a native window.
        if (window->handle() && nativeWindow(*window) == native)
            return window;
    }
    return nullptr;
}

}  // namespace

// Has to run before the application object is constructed, because the toolkit picks its platform
// then. A platform already set in the environment or given on the command line wins.
void preferX11WhereReachable(int argc, char** argv)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "-platform" || argument == "--platform")
            return;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
}

// The connection is borrowed from the toolkit and is never closed here.
struct X11Desktop::Connection {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t windowManagerSelection = XCB_ATOM_NONE;  // WM_S<screen>
    xcb_atom_t supported = XCB_ATOM_NONE;
    xcb_atom_t requestFrameExtents = XCB_ATOM_NONE;
    xcb_atom_t frameExtents = XCB_ATOM_NONE;
    xcb_atom_t manager = XCB_ATOM_NONE;
    // The first event number of XFixes, when the server has it (the
    // toolkit has already asked for its version on this connection).
    int xfixesEvent = -1;
};

// Needs a living application object. Returns null on any platform but xcb, so callers must be
// ready to do without it.
std::unique_ptr<X11Desktop> X11Desktop::create()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return nullptr;
    auto connection = std::make_unique<Connection>();
    xcb_connection_t* c = connection->c = x11->connection();
    // The toolkit's screen is the display's default screen.
    const int screenNumber = defaultScreen(x11->display());
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Stops on the last screen even if the number is too high: with two screens, rem starts at 2,
    // and one step brings it to 1.
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    if (!screens.data)
        return nullptr;
    connection->root = screens.data->root;
    // The order of the names must match the indices read below. For screen 0 the first name is
    // WM_S0.
    const auto atoms = internAtoms<5>(c, {"WM_S" + std::to_string(screenNumber), "_NET_SUPPORTED",
                                          "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS", "MANAGER"});
    connection->windowManagerSelection = atoms[0];
    connection->supported = atoms[1];
    connection->requestFrameExtents = atoms[2];
    connection->frameExtents = atoms[3];
    connection->manager = atoms[4];
    if (const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
        xfixes && xfixes->present) {
        connection->xfixesEvent = xfixes->first_event;
        // Subscribed before the constructor reads the window manager's state, so a change that
        // falls between the two still arrives as an event.
        xcb_xfixes_select_selection_input(c, connection->root, connection->windowManagerSelection,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    }
    std::unique_ptr<X11Desktop> desktop(new X11Desktop(std::move(connection)));
    qGuiApp->installNativeEventFilter(desktop.get());
    return desktop;
}

X11Desktop::X11Desktop(std::unique_ptr<Connection> connection)
    : m_x(std::move(connection))
{
    readWindowManager();
}

// Defined here because the unique_ptr can only delete Connection where that type is complete.
X11Desktop::~X11Desktop() = default;

bool X11Desktop::hasWindowManager() const
{
    // A window manager of the ICCCM's second edition owns WM_S<screen>; an
    // older one (twm) shows only by redirecting the root's children.
    xcb_connection_t* c = m_x->c;
    const xcb_get_selection_owner_cookie_t ownerCookie = xcb_get_selection_owner(c, m_x->windowManagerSelection);
    const xcb_get_window_attributes_cookie_t rootCookie = xcb_get_window_attributes(c, m_x->root);
    const Freed<xcb_get_selection_owner_reply_t> owner{xcb_get_selection_owner_reply(c, ownerCookie, nullptr)};
    const Freed<xcb_get_window_attributes_reply_t> root{xcb_get_window_attributes_reply(c, rootCookie, nullptr)};
    // X lets only one client at a time select substructure redirection on a window, so finding it
    // in the root's combined mask reveals a manager.
    return (owner && owner->owner != XCB_WINDOW_NONE)
           || (root && (root->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT));
}

void X11Desktop::readWindowManager()
{
    xcb_connection_t* c = m_x->c;
    // The length counts 32-bit units, so up to 1024 atoms are read.
    const xcb_get_property_cookie_t supportedCookie =
        xcb_get_property(c, false, m_x->root, m_x->supported, XCB_ATOM_ATOM, 0, 1024);
    const Freed<xcb_get_property_reply_t> supported{xcb_get_property_reply(c, supportedCookie, nullptr)};
    // Cleared first, so that a failed reply, a missing manager or a list without the atom all
    // leave requests switched off.
    m_answersFrameRequests = false;
    // A window manager that has gone leaves its list behind; one that does
    // not keep its word is met by the fallbacks of the callers.
    if (hasWindowManager() && supported && supported->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.reply));
        // The value's length is in bytes: 240 bytes hold 60 atoms.
        const int count = xcb_get_property_value_length(supported.reply) / 4;
        for (int i = 0; i < count; ++i) {
            if (atoms[i] == m_x->requestFrameExtents)
                m_answersFrameRequests = true;
        }
    }
}

void X11Desktop::requestFrameExtents(QWindow& window)
{
    if (!m_answersFrameRequests)
        return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = nativeWindow(window);
    event.type = m_x->requestFrameExtents;
    // The message names the window but goes to the root, where the mask delivers it to the window
    // manager.
    xcb_send_event(m_x->c, false, m_x->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    // xcb only buffers requests; unflushed, this one could sit until something else is sent.
    xcb_flush(m_x->c);
}

std::optional<QMargins> X11Desktop::frameExtents(QWindow& window) const
{
    if (!m_answersFrameRequests)
        return std::nullopt;

    xcb_connection_t* c = m_x->c;
    const Freed<xcb_get_property_reply_t> reply{xcb_get_property_reply(
        c, xcb_get_property(c, false, nativeWindow(window), m_x->frameExtents, XCB_ATOM_CARDINAL, 0, 4), nullptr)};
    // Four 32-bit values make 16 bytes. A property not yet set has format 0 and also ends here.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.reply) != 16)
        return std::nullopt;
    // Left, right, top, bottom, in the display's pixels.
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.reply));
    const qreal ratio = window.devicePixelRatio() > 0 ? window.devicePixelRatio() : 1.0;
    const auto logical = [ratio](std::uint32_t value) { return int(std::lround(value / ratio)); };
    // QMargins takes left, top, right, bottom, hence the swapped indices. At ratio 2, the values
    // 4, 4, 50, 6 become left 2, top 25, right 2, bottom 3.
    return QMargins(logical(values[0]), logical(values[2]), logical(values[1]), logical(values[3]));
}

bool X11Desktop::isMapped(QWindow& window) const
{
    xcb_connection_t* c = m_x->c;
    const Freed<xcb_get_window_attributes_reply_t> reply{
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, nativeWindow(window)), nullptr)};
    // A window that is mapped under an unmapped ancestor is unviewable, and counts as mapped here.
    return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
}

// Asks the server directly, without going through the toolkit's own show().
void X11Desktop::map(QWindow& window)
{
    xcb_map_window(m_x->c, nativeWindow(window));
    xcb_flush(m_x->c);
}

bool X11Desktop::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client. A sent client message arrives as 161 and is
    // masked to 33, XCB_CLIENT_MESSAGE.
    const int type = event->response_type & 0x7f;
    if (type == XCB_MAP_NOTIFY) {
        // Heard on the window itself, not as a child of another.
        const auto* notify = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        if (QWindow* window = notify->event == notify->window ? topLevelWindow(notify->window) : nullptr)
            emit windowMapped(window);
        // Not consumed, so the toolkit handles the event as well.
        return false;
    }
    bool changed = false;
    // Extension events are numbered from a base the server assigns at run time, so the type can't
    // be a constant.
    if (m_x->xfixesEvent >= 0 && type == m_x->xfixesEvent + XCB_XFIXES_SELECTION_NOTIFY) {
        const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
        changed = notify->selection == m_x->windowManagerSelection;
    } else if (m_x->xfixesEvent < 0 && type == XCB_CLIENT_MESSAGE) {
        // Without XFixes, a new window manager still says so to every
        // client (ICCCM's MANAGER message); one that stops is not heard.
        const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
        // In a MANAGER message the second data word is the selection's atom; the first is a
        // timestamp.
        changed = client->window == m_x->root && client->type == m_x->manager && client->format == 32
                  && client->data.data32[1] == m_x->windowManagerSelection;
    }
    if (!changed)
        return false;
    // Read before the signal, so that its receivers already see the new manager's abilities.
    readWindowManager();
    emit windowManagerChanged();
    return true;
}

}  // namespace vellimor

// Xlib's header comes last: its macros clash with the toolkit's names.
#include <X11/Xlib.h>

namespace vellimor {
namespace {

// Wraps Xlib's macro in a function the code above can call; a null display counts as screen 0.
int defaultScreen(Display* display)
{
    return display ? DefaultScreen(display) : 0;
}

}  // namespace
}  // namespace vellimor
