// SPDX-License-Identifier: MIT
#include "application.h"

#include "catalogue.h"
#include "formtable.h"
#include "formwindow.h"
#include "homemenu.h"
#include "labelwidget.h"
#include "programicon.h"
#include "units.h"
#include "x11desktop.h"

#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

// The compiled-in assets live in a static library; their registration has
// to be named outside any namespace.
static void initAssets()
{
    Q_INIT_RESOURCE(vellimor_assets);
}

namespace vellimor {
namespace {

constexpr const char* kNoDisplayHint =
    "vellimor: needs a graphical display; start it in a desktop session, or without one as: xvfb-run -a vellimor\n";

// While the application object starts, the toolkit's own messages are held
// back. If it cannot start, the user gets its reason in a line or two
// instead of a page of plugin diagnostics and an abort.
QList<std::pair<QtMsgType, QString>>* g_heldMessages = nullptr;

void reportFailedStart()
{
    bool noDisplay = false;
    bool said = false;
    if (g_heldMessages) {
        for (const auto& [type, message] : *g_heldMessages) {
            if (type != QtWarningMsg && type != QtCriticalMsg)
                continue;
            // The toolkit's reason names the platform it could not load or
            // the display it could not open.
            if (message.contains(QLatin1String("connect to display"), Qt::CaseInsensitive))
                noDisplay = true;
            std::fprintf(stderr, "vellimor: cannot start: %s\n", qPrintable(message.trimmed()));
            said = true;
        }
    }
    if (!said)
        std::fputs("vellimor: cannot start: the windowing toolkit could not initialise its platform\n", stderr);
    if (noDisplay)
        std::fputs(kNoDisplayHint, stderr);
    std::fflush(stderr);
}

void holdStartUpMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        reportFailedStart();
        std::_Exit(1);
    }
    if (g_heldMessages)
        g_heldMessages->append({type, message});
}

// The program places every window by the screen's geometry and scales by
// its pixel ratio, and it paints in true colour; a screen without any of
// them cannot show a form.
bool canPlaceWindows(const Catalogue& catalogue, const char** reason)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        *reason = "there is no screen";
        return false;
    }
    const qreal ratio = screen->devicePixelRatio();
    if (!std::isfinite(ratio) || ratio <= 0) {
        *reason = "the screen's device pixel ratio is not a positive number (check QT_SCALE_FACTOR)";
        return false;
    }
    // A form with less than one pixel of the screen to its side is no
    // window at all.
    const double dpi = screen->logicalDotsPerInchY();
    for (const Form* form : catalogue.forms()) {
        const int side = std::min(twipsToPixels(form->client.width, dpi), twipsToPixels(form->client.height, dpi));
        if (side * ratio < 1) {
            *reason = "the scale factor leaves a window less than one pixel (check QT_SCALE_FACTOR)";
            return false;
        }
    }
    if (screen->availableGeometry().isEmpty()) {
        *reason = "the screen has no area to place a window in";
        return false;
    }
    // Colours are painted as they are given, red, green and blue; a screen
    // of a colour palette (256 colours or fewer) cannot show them.
    if (screen->depth() < 15) {
        *reason = "the screen shows 256 colours or fewer; it needs at least 15 bits a pixel";
        return false;
    }
    return true;
}

}  // namespace

void setUpApplication(QApplication& app)
{
    initAssets();
    app.setApplicationName(QStringLiteral("vellimor"));
    app.setApplicationDisplayName(QString());
    app.setDesktopFileName(QStringLiteral("org.vellimor.Vellimor"));
    app.setWindowIcon(programIcon());
    // Windows are only ever closed on purpose; the form table decides when
    // that ends the program.
    app.setQuitOnLastWindowClosed(false);
    installFontSubstitutes();
    // The controls that describe no font take the toolkit's default; the
    // forms' boxes are measured for the Ming face at 9 points, not for
    // whatever the desktop's font is, so that is the default here.
    QApplication::setFont(userInterfaceFont());
    static bool factoryInstalled = false;
    if (!factoryInstalled) {
        QAccessible::installFactory(FormWindow::accessibleInterface);
        QAccessible::installFactory(LabelWidget::accessibleInterface);
        factoryInstalled = true;
    }
}

int runProgram(int argc, char** argv, const Catalogue& catalogue)
{
    QList<std::pair<QtMsgType, QString>> held;
    g_heldMessages = &held;
    const QtMessageHandler previousHandler = qInstallMessageHandler(holdStartUpMessages);
    preferX11WhereReachable(argc, argv);
    std::optional<QApplication> app;
    app.emplace(argc, argv);
    qInstallMessageHandler(previousHandler);
    g_heldMessages = nullptr;
    for (const auto& [type, message] : held) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    }

    const char* reason = nullptr;
    if (!canPlaceWindows(catalogue, &reason)) {
        std::fprintf(stderr, "vellimor: cannot show a window: %s\n", reason);
        return 1;
    }

    int status = 0;
    {
        FormTable table(catalogue);
        // The window manager is asked for the home menu's frame first, and
        // answers while the rest of start-up runs.
        table.prepare(kHomeMenu);
        setUpApplication(*app);
        // The home menu's window was made before the default font was set,
        // and the toolkit tells it of the new font only from the event
        // loop: told now, the controls are made in the new font and laid out
        // once, not first in the old one and then again at the first paint.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationFontChange);
        table.show(kHomeMenu);
        status = app->exec();
    }
    return status;
}

}  // namespace vellimor
