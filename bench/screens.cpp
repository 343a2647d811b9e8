// SPDX-License-Identifier: MIT
#include "screens.h"

#include "screens/formbutton.h"
#include "screens/formwindow.h"
#include "screens/units.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace vellimor::bench {
namespace {

// Falls back to 96 dpi when there is no primary screen. The vertical figure alone is used, so one
// scale serves both axes.
double screenDpi()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

}  // namespace

ProgramScreens::ProgramScreens(const Catalogue& catalogue)
    : m_table(catalogue)
{
}

void ProgramScreens::show(std::string_view form)
{
    m_table.show(form);
}

void ProgramScreens::hide(std::string_view form)
{
    if (FormWindow* window = m_table.find(form))
        m_table.hide(*window);
}

QWidget* ProgramScreens::window(std::string_view form) const
{
    return m_table.find(form);
}

QPoint ProgramScreens::buttonCentre(std::string_view form, std::string_view control) const
{
    FormWindow* window = m_table.find(form);
    FormButton* button = window ? window->button(control) : nullptr;
    // (-1, -1) stands for "no such window or button", a point outside the window's area.
    return button ? button->geometry().center() : QPoint(-1, -1);
}

bool ProgramScreens::hasEnded() const
{
    return m_table.hasEnded();
}

std::unique_ptr<QWidget> bareWindow(const Form& form, bool sameFonts)
{
    const double dpi = screenDpi();
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window);
    // The object names carry the look-ups: PaintWatch matches the window's, while BareScreens
    // finds and wires buttons by theirs.
    window->setObjectName(toQString(form.name));
    window->setWindowTitle(toQString(form.caption));
    for (const Label& label : form.labels) {
        auto* widget = new QLabel(toQString(label.caption), window.get());
        widget->setWordWrap(true);
        // The control's own font wins over the form's; with neither, or without sameFonts, the
        // label keeps Qt's default.
        if (sameFonts && (label.font || form.font))
            widget->setFont(toQFont(label.font ? *label.font : *form.font));
        widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget->setGeometry(twipsToPixels(label.rect, dpi));
    }
    for (const CommandButton& button : form.buttons) {
        auto* widget = new QPushButton(toQString(button.caption), window.get());
        widget->setObjectName(toQString(button.name));
        if (sameFonts && (button.font || form.font))
            widget->setFont(toQFont(button.font ? *button.font : *form.font));
        widget->setGeometry(twipsToPixels(button.rect, dpi));
    }
    // The client size goes through the same conversion as the controls' rectangles, so it is
    // rounded by the same rule.
    window->resize(twipsToPixels(TwipRect{0, 0, form.client.width, form.client.height}, dpi).size());
    return window;
}

BareScreens::BareScreens(const Catalogue& catalogue, bool sameFonts)
    : m_catalogue(catalogue)
    , m_sameFonts(sameFonts)
{
}

BareScreens::~BareScreens() = default;

void BareScreens::show(std::string_view name)
{
    // A window is built on the first show and kept, so a later show only brings it back to the
    // front. A name the catalogue lacks shows nothing.
    auto it = m_windows.find(name);
    if (it == m_windows.end()) {
        const Form* form = m_catalogue.form(name);
        if (!form)
            return;
        std::unique_ptr<QWidget> window = bareWindow(*form, m_sameFonts);
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            const QByteArray control = button->objectName().toUtf8();
            for (const CommandButton& described : form->buttons) {
                if (described.name == std::string_view(control.constData(), std::size_t(control.size()))) {
                    // The lambda outlives this call, so it captures views of the catalogue's
                    // names, never of the local `control` bytes. The catalogue must therefore
                    // outlive the windows.
                    const std::string_view formName = form->name;
                    const std::string_view controlName = described.name;
                    QObject::connect(button, &QPushButton::clicked, window.get(),
                                     [this, formName, controlName] { click(formName, controlName); });
                }
            }
        }
        // The key views the catalogue's name, not the argument, whose characters may be gone once
        // the caller returns.
        it = m_windows.emplace(form->name, std::move(window)).first;
    }
    it->second->show();
    it->second->raise();
    it->second->activateWindow();
}

void BareScreens::hide(std::string_view name)
{
    if (QWidget* w = window(name))
        w->hide();
}

QWidget* BareScreens::window(std::string_view name) const
{
    const auto it = m_windows.find(name);
    return it == m_windows.end() ? nullptr : it->second.get();
}

QPoint BareScreens::buttonCentre(std::string_view form, std::string_view control) const
{
    QWidget* w = window(form);
    QWidget* button = w ? w->findChild<QPushButton*>(toQString(control)) : nullptr;
    // geometry() is relative to the parent, which is the window itself, so no mapping is needed. A
    // button at (10, 20) sized 100x30 gives (59, 34).
    return button ? button->geometry().center() : QPoint(-1, -1);
}

void BareScreens::click(std::string_view form, std::string_view control)
{
    // Once an end route has run, further clicks do nothing.
    if (m_ended)
        return;
    const Route* route = m_catalogue.route(form, control);
    if (!route)
        return;
    runRouteSteps(
        *route, [&] { hide(form); }, [&] { show(route->target); },
        [&] {
            m_ended = true;
            // The windows are hidden, not destroyed: the button whose click is being handled
            // belongs to one of them.
            for (const auto& [name, w] : m_windows)
                w->hide();
        });
}

PaintWatch::PaintWatch()
{
    // A filter on the application object sees events before their receivers do, so the application
    // must exist before the watch and outlive it.
    QCoreApplication::instance()->installEventFilter(this);
}

PaintWatch::~PaintWatch()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

// Call this before the show or press: a paint that comes earlier is not remembered. A watch never
// armed counts as painted, and its wait() returns at once.
void PaintWatch::arm(std::string_view form)
{
    m_form = toQString(form);
    m_painted = false;
}

bool PaintWatch::eventFilter(QObject* watched, QEvent* event)
{
    // isWidgetType() has to pass before the cast, and isWindow() keeps out paints of child
    // widgets. The flag is set just before the window paints itself; returning false lets that
    // paint go ahead.
    if (!m_painted && event->type() == QEvent::Paint && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->isWindow() && watched->objectName() == m_form)
        m_painted = true;
    return false;
}

bool PaintWatch::wait()
{
    QElapsedTimer timer;
    timer.start();
    while (!m_painted) {
        if (timer.elapsed() > 1000)
            return false;
        // This call does not sleep when the queue is empty, so the loop spins and adds no wake-up
        // delay to a timing. The limit is checked only between calls, so one long handler can
        // overrun it.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

void settle()
{
    // Handling events can cause new ones, which a later pass picks up.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

bool showAndPaint(Screens& screens, PaintWatch& watch, std::string_view form)
{
    watch.arm(form);
    screens.show(form);
    const bool painted = watch.wait();
    settle();
    return painted;
}

double timePress(Screens& screens, PaintWatch& watch, std::string_view form, std::string_view control,
                 std::string_view target)
{
    // The form must have been shown before, since windowHandle() is null until the native window
    // exists.
    QWidget* window = screens.window(form);
    if (!window)
        return -1;
    const QPoint at = screens.buttonCentre(form, control);
    QWindow* handle = window->windowHandle();
    // Armed before the clock starts, so the name's conversion is not timed, and before the click,
    // whose own event handling may already paint the target.
    if (!target.empty())
        watch.arm(target);
    const auto start = std::chrono::steady_clock::now();
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, at);
    // An end route has no paint to wait for, so its flag is read as soon as the click returns.
    const bool done = target.empty() ? screens.hasEnded() : watch.wait();
    const auto end = std::chrono::steady_clock::now();
    // Left-over events are handled after the end time is taken, so they count neither here nor in
    // the next press.
    settle();
    return done ? std::chrono::duration<double>(end - start).count() : -1;
}

long residentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        // The second field is the resident size in pages: 5000 pages of 4096 bytes give
        // 20,480,000. If the file cannot be opened or parsed, the result is 0.
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace vellimor::bench
