#include "formwindow.h"

#include "formbutton.h"
#include "labelwidget.h"
#include "units.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace vellimor {
namespace {

// The frame of the last window the window manager framed: every form has
// the same frame, so it is the best guess for the next one.
QMargins g_lastKnownFrame;

template<typename T>
std::vector<const T*> inTabOrder(std::span<const T> controls)
{
    std::vector<const T*> sorted;
    for (const T& control : controls)
        sorted.push_back(&control);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const T* a, const T* b) { return a->tabIndex < b->tabIndex; });
    return sorted;
}

QString controlName(std::string_view name, std::optional<int> index)
{
    QString result = toQString(name);
    if (index)
        result += QStringLiteral("(%1)").arg(*index);
    return result;
}

}  // namespace

FormWindow::FormWindow(const Form& form, double dpi)
    : QWidget(nullptr, Qt::Window)
    , m_form(form)
    , m_dpi(dpi)
{
    setObjectName(toQString(form.name));
    setWindowTitle(toQString(form.caption));
    // Many forms share a caption; the window role names the form itself, so
    // that a session manager (and anything else outside) can tell them apart.
    setWindowRole(toQString(form.name));
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (form.font)
        setFont(toQFont(*form.font));
    if (!form.picture.empty())
        m_picture = QImage(QStringLiteral(":/") + toQString(form.picture));

    // Children are stacked in creation order, so the labels come first and
    // every button lies above every label.
    for (const Label* label : inTabOrder(form.labels)) {
        auto* widget = new LabelWidget(*label, this);
        widget->setObjectName(controlName(label->name, label->index));
        widget->setGeometry(twipsToPixels(label->rect, dpi));
        m_labels.push_back(widget);
    }
    for (const CommandButton* button : inTabOrder(form.buttons)) {
        auto* widget = new FormButton(*button, this);
        widget->setObjectName(toQString(button->name));
        widget->setGeometry(twipsToPixels(button->rect, dpi));
        QObject::connect(widget, &QPushButton::clicked, this, [this, button] {
            if (onClick)
                onClick(*this, *button);
        });
        m_buttons.push_back(widget);
    }
    for (std::size_t i = 1; i < m_buttons.size(); ++i)
        setTabOrder(m_buttons[i - 1], m_buttons[i]);

    const QRect client = twipsToPixels(TwipRect{0, 0, form.client.width, form.client.height}, dpi);
    m_clientSize = client.size();
    resize(m_clientSize);
}

FormWindow::~FormWindow() = default;

FormButton* FormWindow::button(std::string_view name) const
{
    for (FormButton* button : m_buttons) {
        if (button->description().name == name)
            return button;
    }
    return nullptr;
}

LabelWidget* FormWindow::label(std::string_view name, std::optional<int> index) const
{
    for (LabelWidget* label : m_labels) {
        if (label->description().name == name && label->description().index == index)
            return label;
    }
    return nullptr;
}

void FormWindow::prepareFirstShow()
{
    resize(m_clientSize);
    if (m_form.startUpPosition == kStartUpCentreScreen) {
        m_frameGuess = g_lastKnownFrame;
        centreOnScreen(m_frameGuess);
        m_centreWithRealFrame = true;
    } else {
        const QPoint place(twipsToPixels(m_form.client.left, m_dpi), twipsToPixels(m_form.client.top, m_dpi));
        setGeometry(QRect(place, m_clientSize));
    }
    if (!m_buttons.empty())
        m_buttons.front()->setFocus(Qt::OtherFocusReason);
}

void FormWindow::centreOnScreen(const QMargins& frame)
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    const QSize outer = m_clientSize.grownBy(frame);
    const QPoint outerTopLeft(area.x() + (area.width() - outer.width()) / 2,
                              area.y() + (area.height() - outer.height()) / 2);
    setGeometry(QRect(outerTopLeft + QPoint(frame.left(), frame.top()), m_clientSize));
}

void FormWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_hasBeenShown = true;
}

void FormWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    adoptRealFrame();
}

void FormWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        adoptRealFrame();
}

void FormWindow::adoptRealFrame()
{
    // The window manager tells the frame's size only once it has framed the
    // window, some time after it was first shown.
    if (!m_centreWithRealFrame || !isVisible() || !windowHandle())
        return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull())
        return;
    g_lastKnownFrame = frame;
    m_centreWithRealFrame = false;
    if (frame != m_frameGuess)
        centreOnScreen(frame);
}

void FormWindow::paintEvent(QPaintEvent*)
{
    adoptRealFrame();
    QPainter painter(this);
    painter.fillRect(rect(), resolveColor(m_form.backColor.value_or(kButtonFace), palette()));
    if (!m_picture.isNull()) {
        // One bitmap pixel is 15 twips: natural size at 96 dots per inch.
        const QSize size(twipsToPixels(m_picture.width() * 15, m_dpi),
                         twipsToPixels(m_picture.height() * 15, m_dpi));
        painter.drawImage(QRect(QPoint(0, 0), size), m_picture);
    }
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (onClose)
        onClose(*this);
}

}  // namespace vellimor
