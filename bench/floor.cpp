// SPDX-License-Identifier: MIT
// vellimor-floor: the floors the X benchmark measures the program against,
// each a plain toolkit program that a user could start in its place.
//
//   vellimor-floor window         one window with a stock label "Vellimor" and a
//                                 stock push button "心理測驗" at the home menu's
//                                 places, in the default font
//   vellimor-floor window-fonts   the same two controls in the home menu's fonts
//   vellimor-floor windows        for every form a bare window with stock labels
//                                 and push buttons, same captions, same rectangles,
//                                 default font; the home menu's is shown, and
//                                 the buttons run the same routes
//   vellimor-floor windows-fonts  the same with the fonts the controls take
//   vellimor-floor windows-let-go the bare windows in the default font, where
//                                 every hidden window but the one just pressed
//                                 and the one about to be shown gives up its
//                                 native window and backing store at each press
//
// Every window carries its form's name as its window role, as the program's
// do, so that the benchmark finds them the same way. Buttons are made in tab
// order and Enter presses the focused one, as in the program. Closing the
// only window on screen ends the floor, as it ends the program.
#include "vellimor.h"
#include "screens/homemenu.h"
#include "screens/units.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

using namespace vellimor;

namespace {

constexpr double kDpi = 96;

QFont fontOf(const std::optional<Font>& own, const Form& form)
{
    return toQFont(own ? *own : *form.font);
}

void placeFirstShow(QWidget& window, const Form& form)
{
    if (form.startUpPosition == StartUpPosition::CentreScreen) {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
    } else {
        window.move(twipsToPixels(form.client.left, kDpi), twipsToPixels(form.client.top, kDpi));
    }
}

QPushButton* stockButton(const CommandButton& button, const Form& form, bool fonts, QWidget* parent)
{
    auto* widget = new QPushButton(toQString(button.caption), parent);
    widget->setObjectName(toQString(button.name));
    // A stock push button outside a dialog takes Enter only as an auto-default.
    widget->setAutoDefault(true);
    if (fonts && (button.font || form.font))
        widget->setFont(fontOf(button.font, form));
    widget->setGeometry(twipsToPixels(button.rect, kDpi));
    return widget;
}

QLabel* stockLabel(const Label& label, const Form& form, bool fonts, QWidget* parent)
{
    auto* widget = new QLabel(toQString(label.caption), parent);
    widget->setWordWrap(true);
    widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (fonts && (label.font || form.font))
        widget->setFont(fontOf(label.font, form));
    widget->setGeometry(twipsToPixels(label.rect, kDpi));
    return widget;
}

// A stock top-level widget that can be told to give up its native window.
// Closed while no other window is on screen, it ends the floor.
class BareWindow : public QWidget {
public:
    BareWindow()
        : QWidget(nullptr, Qt::Window)
    {
    }
    void letGo() { destroy(true, true); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        QWidget::closeEvent(event);
        const QWidgetList windows = QApplication::topLevelWidgets();
        if (std::none_of(windows.begin(), windows.end(), [this](QWidget* w) { return w != this && w->isVisible(); }))
            QCoreApplication::exit(0);
    }
};

std::unique_ptr<QWidget> bareWindow(const Form& form)
{
    auto window = std::make_unique<BareWindow>();
    window->setObjectName(toQString(form.name));
    window->setWindowTitle(toQString(form.caption));
    window->setWindowRole(toQString(form.name));
    window->resize(twipsToPixels(TwipRect{0, 0, form.client.width, form.client.height}, kDpi).size());
    return window;
}

int startUpWindow(QApplication& app, bool fonts)
{
    const Form& home = *programCatalogue().form(kHomeMenu);
    std::unique_ptr<QWidget> window = bareWindow(home);
    const Label& title = home.labels.front();
    stockLabel(title, home, fonts, window.get());
    QPushButton* button = stockButton(*buttonsInTabOrder(home).front(), home, fonts, window.get());
    placeFirstShow(*window, home);
    button->setFocus();
    window->show();
    return app.exec();
}

class BareForms {
public:
    BareForms(bool fonts, bool letGo)
        : m_fonts(fonts)
        , m_letGo(letGo)
    {
    }

    void show(std::string_view name)
    {
        auto it = m_windows.find(name);
        const bool first = it == m_windows.end();
        if (first)
            it = m_windows.emplace(name, build(*programCatalogue().form(name))).first;
        QWidget& window = *it->second;
        if (first) {
            placeFirstShow(window, *programCatalogue().form(name));
            if (QWidget* button = window.findChild<QPushButton*>())
                button->setFocus();
        }
        window.show();
        window.raise();
        window.activateWindow();
    }

    void hide(std::string_view name)
    {
        if (auto it = m_windows.find(name); it != m_windows.end())
            it->second->hide();
    }

private:
    std::unique_ptr<QWidget> build(const Form& form)
    {
        std::unique_ptr<QWidget> window = bareWindow(form);
        for (const Label& label : form.labels)
            stockLabel(label, form, m_fonts, window.get());
        for (const CommandButton* button : buttonsInTabOrder(form)) {
            QPushButton* widget = stockButton(*button, form, m_fonts, window.get());
            const std::string_view formName = form.name;
            const std::string_view control = button->name;
            QObject::connect(widget, &QPushButton::clicked, window.get(),
                             [this, formName, control] { click(formName, control); });
        }
        return window;
    }

    void click(std::string_view form, std::string_view control)
    {
        const Route* route = programCatalogue().route(form, control);
        if (!route)
            return;
        if (m_letGo) {
            for (const auto& [name, window] : m_windows) {
                if (name != form && name != route->target && !window->isVisible())
                    static_cast<BareWindow*>(window.get())->letGo();
            }
        }
        runRouteSteps(
            *route, [&] { hide(form); }, [&] { show(route->target); }, [] { QCoreApplication::exit(0); });
    }

    bool m_fonts;
    bool m_letGo;
    std::map<std::string_view, std::unique_ptr<QWidget>, std::less<>> m_windows;
};

}  // namespace

int main(int argc, char** argv)
{
    const std::string_view mode = argc > 1 ? argv[1] : "";
    const bool fonts = mode.ends_with("-fonts");
    int appArgc = 1;
    QApplication app(appArgc, argv);
    // Hiding every window on the way to the next is no reason to end.
    app.setQuitOnLastWindowClosed(false);
    if (fonts)
        installFontSubstitutes();
    if (mode == "window" || mode == "window-fonts")
        return startUpWindow(app, fonts);
    if (mode == "windows" || mode == "windows-fonts" || mode == "windows-let-go") {
        BareForms forms(fonts, mode == "windows-let-go");
        forms.show(kHomeMenu);
        return app.exec();
    }
    std::fprintf(stderr, "usage: vellimor-floor window|window-fonts|windows|windows-fonts|windows-let-go\n");
    return 2;
}
