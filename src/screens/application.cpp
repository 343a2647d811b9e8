#include "application.h"

#include "catalogue.h"
#include "formtable.h"
#include "homemenu.h"
#include "units.h"

#include "labelwidget.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QIcon>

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

constexpr const char* kNoDisplay =
    "vellimor: needs a graphical display; start it in a desktop session, or without one as: xvfb-run -a vellimor\n";

bool hasDisplay()
{
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    // A platform chosen by hand (offscreen, vnc, ...) needs no display.
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// While the application object starts, the toolkit's own messages are held
// back: if it cannot reach the display, the user gets one clear line instead
// of a page of plugin diagnostics and an abort.
QtMessageHandler g_previousHandler = nullptr;
QList<std::pair<QtMsgType, QString>>* g_heldMessages = nullptr;

void holdStartUpMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fputs(kNoDisplay, stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (g_heldMessages)
        g_heldMessages->append({type, message});
}

// A painted label reads to a screen reader as static text with its caption.
QAccessibleInterface* labelAccessibility(const QString&, QObject* object)
{
    if (auto* label = dynamic_cast<LabelWidget*>(object))
        return new QAccessibleWidget(label, QAccessible::StaticText, label->caption());
    return nullptr;
}

}  // namespace

void setUpApplication(QApplication& app)
{
    initAssets();
    app.setApplicationName(QStringLiteral("vellimor"));
    app.setApplicationDisplayName(QString());
    app.setDesktopFileName(QStringLiteral("org.vellimor.Vellimor"));
    app.setWindowIcon(QIcon(QStringLiteral(":/assets/vellimor.ico")));
    // Windows are only ever closed on purpose; the form table decides when
    // that ends the program.
    app.setQuitOnLastWindowClosed(false);
    installFontSubstitutes();
    static bool factoryInstalled = false;
    if (!factoryInstalled) {
        QAccessible::installFactory(labelAccessibility);
        factoryInstalled = true;
    }
}

int runProgram(int argc, char** argv)
{
    if (!hasDisplay()) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }

    QList<std::pair<QtMsgType, QString>> held;
    g_heldMessages = &held;
    g_previousHandler = qInstallMessageHandler(holdStartUpMessages);
    std::optional<QApplication> app;
    app.emplace(argc, argv);
    qInstallMessageHandler(g_previousHandler);
    g_heldMessages = nullptr;
    for (const auto& [type, message] : held) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    }

    setUpApplication(*app);
    int status = 0;
    {
        FormTable table(programCatalogue());
        table.show(kHomeMenu);
        status = app->exec();
    }
    return status;
}

}  // namespace vellimor
