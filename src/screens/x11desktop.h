// SPDX-License-Identifier: MIT
// What the program asks of an X11 desktop beyond what the toolkit does, in
// this one place, used only when the toolkit runs on X11 (xcb):
//
// - the frame the window manager will put around a window, asked for
//   before the window is mapped (_NET_REQUEST_FRAME_EXTENTS), so that a
//   window is centred with its frame from its first map;
// - a window manager that starts or stops while the program runs (the
//   owner of the WM_S<n> selection changes): a window that the program has
//   shown but that the window manager never mapped (it died first) is
//   asked for again;
// - a window of the program that is mapped on the display, also by another
//   client, heard of before the toolkit handles the event.
//
// Everything is event-driven: answers are read when they have arrived, and
// nothing waits for the window manager.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>

#include <memory>
#include <optional>

class QWindow;

namespace vellimor {

// Before the toolkit starts: where an X server can be reached (DISPLAY is
// set, XWayland included) and the user has named no platform (neither
// QT_QPA_PLATFORM nor -platform), the toolkit is to run on X11, where the
// program places its windows itself; a Wayland client cannot.
void preferX11WhereReachable(int argc, char** argv);

class X11Desktop : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // The desktop of the running application, or nullptr when the toolkit
    // does not run on X11.
    static std::unique_ptr<X11Desktop> create();
    ~X11Desktop() override;

    // Whether the window manager says it tells a window's frame before the
    // window is mapped.
    bool answersFrameRequests() const { return m_answersFrameRequests; }
    // Asks the window manager what frame it will give `window`, which must
    // have its native window but need not be mapped. Does nothing unless
    // the window manager answers such requests.
    void requestFrameExtents(QWindow& window);
    // The frame the window manager has said it gives `window`, if it has
    // said so by now.
    std::optional<QMargins> frameExtents(QWindow& window) const;

    // Whether the window is mapped on the display (or, managed, waits in
    // its frame): false for a window whose map request a window manager
    // never carried out.
    bool isMapped(QWindow& window) const;
    // Asks for the window to be mapped again.
    void map(QWindow& window);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // A window manager has started, or the one that ran has stopped.
    void windowManagerChanged();
    // One of the program's top-level windows has been mapped: by the
    // program's own show or by another client. A receiver may destroy the
    // window: the toolkit looks it up afresh when it handles the event.
    void windowMapped(QWindow* window);

private:
    struct Connection;
    explicit X11Desktop(std::unique_ptr<Connection> connection);
    // Whether a window manager runs now (asked of the display).
    bool hasWindowManager() const;
    void readWindowManager();

    std::unique_ptr<Connection> m_x;
    bool m_answersFrameRequests = false;
};

}  // namespace vellimor
