// SPDX-License-Identifier: MIT
#include "support/scenario.h"

#include "vellimor.h"
#include "screens/application.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vellimor::test {
namespace {

std::map<std::string, std::function<int()>>& scenarios()
{
    static std::map<std::string, std::function<int()>> registry;
    return registry;
}

}  // namespace

Scenario::Scenario(const char* name, std::function<int()> body)
{
    scenarios().emplace(name, std::move(body));
}

int runInEventLoop(std::function<void()> steps)
{
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(steps));
    return QCoreApplication::exec();
}

namespace {

ChildExit runChild(const QStringList& arguments, const QStringList& environment, int timeoutMs)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    if (!environment.isEmpty()) {
        QProcessEnvironment changed = QProcessEnvironment::systemEnvironment();
        for (const QString& entry : environment) {
            const qsizetype equals = entry.indexOf(u'=');
            if (equals < 0)
                changed.remove(entry);
            else
                changed.insert(entry.left(equals), entry.mid(equals + 1));
        }
        child.setProcessEnvironment(changed);
    }
    child.start(QCoreApplication::applicationFilePath(), arguments);
    ChildExit result;
    if (!child.waitForFinished(timeoutMs)) {
        child.kill();
        child.waitForFinished();
        result.crashed = true;
        result.timedOut = true;
        result.output = QStringLiteral("timed out: ") + QString::fromLocal8Bit(child.readAll());
        return result;
    }
    result.crashed = child.exitStatus() == QProcess::CrashExit;
    result.status = child.exitCode();
    result.output = QString::fromLocal8Bit(child.readAll());
    return result;
}

}  // namespace

ChildExit runScenario(const QString& name, int timeoutMs)
{
    return runChild({QStringLiteral("--scenario"), name}, {}, timeoutMs);
}

ChildExit runScenario(const QString& name, const QStringList& environment, int timeoutMs)
{
    return runChild({QStringLiteral("--scenario"), name}, environment, timeoutMs);
}

ChildExit runProgram(const QStringList& environment, int timeoutMs)
{
    return runChild({QStringLiteral("--program")}, environment, timeoutMs);
}

ChildExit runProgramWithArguments(const QStringList& arguments, const QStringList& environment, int timeoutMs)
{
    return runChild(QStringList{QStringLiteral("--program")} + arguments, environment, timeoutMs);
}

}  // namespace vellimor::test

int main(int argc, char** argv)
{
    // The program's own start-up, as its executable runs it.
    if (argc >= 2 && std::string(argv[1]) == "--program") {
        // The program sees its own name and whatever follows "--program".
        argv[1] = argv[0];
        return vellimor::runProgram(argc - 1, argv + 1, vellimor::programCatalogue());
    }
    // The tests' own surroundings, whatever the shell's: the offscreen
    // platform unless one is asked for (this is the one place that chooses
    // it, also when ctest lists the cases), no platform theme, a UTF-8
    // locale. Child scenarios inherit them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only the faces the setup script installs, whatever else the machine
    // has: which fallback face draws the default font's Chinese decides line
    // heights, and the tests must see the same ones everywhere. (A child
    // given a font setup of its own keeps it.)
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE", VELLIMOR_TEST_FONTS_CONF);
    qputenv("QT_QPA_PLATFORMTHEME", "");
    qputenv("LC_ALL", "C.UTF-8");
    // The offscreen platform has no stacking order and says so each time a
    // window is raised; the tests choose it on purpose.
    static const QtMessageHandler toolkitHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message == QLatin1String("This plugin does not support raise()"))
            return;
        toolkitHandler(type, context, message);
    });
    QApplication app(argc, argv);
    vellimor::setUpApplication(app);
    if (argc == 3 && std::string(argv[1]) == "--scenario") {
        auto& registry = vellimor::test::scenarios();
        const auto it = registry.find(argv[2]);
        if (it == registry.end())
            return 101;
        return it->second();
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
