// SPDX-License-Identifier: MIT
#include "formwindow.h"

#include "catalogue.h"
#include "formbutton.h"
#include "labelwidget.h"
#include "units.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace vellimor {
namespace {

// Where two labels overlap, the lower one lies on top, and of two side by
// side the right-hand one: labels are stacked by their place, top to bottom
// and then left to right, whatever their tab order; ties keep description
// order.
std::vector<const Label*> inStackingOrder(std::span<const Label> labels)
{
    std::vector<const Label*> sorted;
    for (const Label& label : labels)
        sorted.push_back(&label);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Label* a, const Label* b) {
        return std::pair(a->rect.top, a->rect.left) < std::pair(b->rect.top, b->rect.left);
    });
    return sorted;
}

QString controlName(std::string_view name, std::optional<int> index)
{
    QString result = toQString(name);
    if (index)
        result += QStringLiteral("(%1)").arg(*index);
    return result;
}

// The start of a span of `inner` centred in `outer` from `start`, kept in
// range whatever the screen reports.
int centredStart(int start, int outer, int inner)
{
    const qint64 value = qint64(start) + (qint64(outer) - qint64(inner)) / 2;
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2));
}

}  // namespace

FormWindow::FormWindow(const Form& form, double dpi, Controls controls)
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
    m_clientSize = twipsToPixels(TwipRect{0, 0, form.client.width, form.client.height}, dpi).size();
    resize(m_clientSize);
    if (controls == Controls::WithTheWindow)
        buildControls();
}

bool FormWindow::buildControls()
{
    if (m_controlsBuilt)
        return false;
    m_controlsBuilt = true;
    if (!m_form.picture.empty())
        m_picture = QImage(QStringLiteral(":/") + toQString(m_form.picture));

    // Children are stacked in creation order, so the labels come first and
    // every button lies above every label. Made after the window is on its
    // way to the screen, they are shown one by one.
    const bool shown = isVisible();
    for (const Label* label : inStackingOrder(m_form.labels)) {
        auto* widget = new LabelWidget(*label, this);
        widget->setObjectName(controlName(label->name, label->index));
        widget->setGeometry(twipsToPixels(label->rect, m_dpi));
        if (shown)
            widget->show();
        m_labels.push_back(widget);
    }
    for (const CommandButton* button : buttonsInTabOrder(m_form)) {
        auto* widget = new FormButton(*button, this);
        widget->setObjectName(toQString(button->name));
        widget->setGeometry(twipsToPixels(button->rect, m_dpi));
        if (shown)
            widget->show();
        m_buttons.push_back(widget);
    }
    for (std::size_t i = 1; i < m_buttons.size(); ++i)
        setTabOrder(m_buttons[i - 1], m_buttons[i]);
    return true;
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

void FormWindow::placeForFirstShow(const QMargins& frame)
{
    if (centredOnFirstShow()) {
        placeClientAt(placeOnScreen(frame));
        m_centreWithRealFrame = true;
    } else {
        placeClientAt(QPoint(twipsToPixels(m_form.client.left, m_dpi), twipsToPixels(m_form.client.top, m_dpi)));
    }
}

void FormWindow::focusFirstButton()
{
    if (!m_buttons.empty())
        m_buttons.front()->setFocus(Qt::OtherFocusReason);
}

namespace {

// A form's picture as a screen reader meets it: an image named by the form's
// caption (on the animal pages, the animal), standing where it is painted.
// It is no widget of its own, since the form paints it: the form's
// accessible window holds it as its first child.
class PictureAccessibility : public QAccessibleInterface, public QAccessibleImageInterface {
public:
    explicit PictureAccessibility(FormWindow* form) : m_form(form) {}

    bool isValid() const override { return m_form && !m_form->pictureRect().isEmpty(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_form ? m_form->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_form.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && m_form ? m_form->windowTitle() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !m_form || !m_form->isVisible();
        return state;
    }
    QRect rect() const override
    {
        if (!m_form)
            return {};
        const QRect area = m_form->pictureRect();
        return QRect(m_form->mapToGlobal(area.topLeft()), area.size());
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ImageInterface ? static_cast<QAccessibleImageInterface*>(this) : nullptr;
    }

    QString imageDescription() const override { return text(QAccessible::Name); }
    QSize imageSize() const override { return m_form ? m_form->pictureRect().size() : QSize(); }
    QPoint imagePosition() const override { return rect().topLeft(); }

private:
    QPointer<FormWindow> m_form;
};

class FormAccessibility : public QAccessibleWidget {
public:
    explicit FormAccessibility(FormWindow* form)
        : QAccessibleWidget(form, QAccessible::Window)
    {
    }
    ~FormAccessibility() override
    {
        if (m_picture)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(m_picture));
    }

    // Its caption is its window title, which the toolkit gives as the name.
    //
    // Its children come in one order, whatever their stacking: the focused
    // button is raised above its neighbours, and a screen reader's reading
    // order must not follow the focus. The picture first, then the labels
    // top to bottom, then the buttons in tab order.

    int childCount() const override
    {
        return (picture() ? 1 : 0) + int(form()->labels().size() + form()->buttons().size());
    }
    QAccessibleInterface* child(int index) const override
    {
        QAccessibleInterface* image = picture();
        if (image && index == 0)
            return image;
        if (index < 0)
            return nullptr;
        const auto& labels = form()->labels();
        const auto& buttons = form()->buttons();
        std::size_t i = std::size_t(image ? index - 1 : index);
        if (i < labels.size())
            return QAccessible::queryAccessibleInterface(labels[i]);
        i -= labels.size();
        return i < buttons.size() ? QAccessible::queryAccessibleInterface(buttons[i]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        QAccessibleInterface* image = picture();
        if (image && child == image)
            return 0;
        int index = image ? 1 : 0;
        for (LabelWidget* label : form()->labels()) {
            if (child->object() == label)
                return index;
            ++index;
        }
        for (FormButton* button : form()->buttons()) {
            if (child->object() == button)
                return index;
            ++index;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The one on top where they overlap: buttons above labels, labels
        // above the picture, a lower label above a higher one.
        for (int i = childCount() - 1; i >= 0; --i) {
            QAccessibleInterface* control = child(i);
            if (control && control->isValid() && control->rect().contains(x, y))
                return control;
        }
        return nullptr;
    }

private:
    FormWindow* form() const { return static_cast<FormWindow*>(widget()); }

    // Made when it is first asked for, and kept while the form exists.
    QAccessibleInterface* picture() const
    {
        if (!m_picture) {
            if (form()->pictureRect().isEmpty())
                return nullptr;
            m_picture = new PictureAccessibility(form());
            QAccessible::registerAccessibleInterface(m_picture);
        }
        return m_picture;
    }

    mutable QAccessibleInterface* m_picture = nullptr;
};

}  // namespace

QAccessibleInterface* FormWindow::accessibleInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String(staticMetaObject.className()))
        return new FormAccessibility(static_cast<FormWindow*>(object));
    return nullptr;
}

QRect FormWindow::pictureRect() const
{
    if (m_picture.isNull())
        return {};
    // One bitmap pixel is 15 twips: natural size at 96 dots per inch.
    return QRect(0, 0, twipsToPixels(m_picture.width() * 15, m_dpi), twipsToPixels(m_picture.height() * 15, m_dpi));
}

void FormWindow::placeClientAt(const QPoint& topLeft)
{
    m_placedAt = topLeft;
    setGeometry(QRect(topLeft, m_clientSize));
}

QPoint FormWindow::placeOnScreen(const QMargins& frame) const
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    const QSize outer = m_clientSize.grownBy(frame);
    // Centred where the window fits; where it does not, its frame's left or
    // top edge stays at the area's, so that the title bar can always be
    // reached to move the window.
    const int left = outer.width() <= area.width() ? centredStart(area.x(), area.width(), outer.width()) : area.x();
    const int top = outer.height() <= area.height() ? centredStart(area.y(), area.height(), outer.height()) : area.y();
    return QPoint(left + frame.left(), top + frame.top());
}

void FormWindow::prepareContents()
{
    for (LabelWidget* label : m_labels)
        label->prepare();
}

void FormWindow::releaseWindow()
{
    if (isVisible() || !testAttribute(Qt::WA_WState_Created))
        return;
    // The geometry, the window state and the focus are the widget's own and
    // outlive the window; the next show makes the window from them.
    destroy(true, true);
    for (LabelWidget* label : m_labels)
        label->releaseCache();
}

void FormWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_focusWhenHidden && focusWidget() != m_focusWhenHidden)
        m_focusWhenHidden->setFocus(Qt::OtherFocusReason);
}

void FormWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_focusWhenHidden = focusWidget();
}

void FormWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (m_centreWithRealFrame && isVisible() && windowHandle() && windowHandle()->frameMargins().isNull()
        && geometry().topLeft() != m_placedAt) {
        // Moved before any window manager framed it: that was the user, and
        // a window the user has placed is not moved again.
        m_centreWithRealFrame = false;
        return;
    }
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
    m_centreWithRealFrame = false;
    emit frameKnown(frame);
    // The frame that was expected leaves the window where it is; a window
    // manager that split an odd pixel the other way is no reason to move
    // it.
    const QPoint wanted = placeOnScreen(frame);
    const QPoint now = geometry().topLeft();
    if (std::abs(now.x() - wanted.x()) > 1 || std::abs(now.y() - wanted.y()) > 1)
        placeClientAt(wanted);
}

void FormWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolveColor(m_form.backColor.value_or(kButtonFace), palette()));
    if (!m_picture.isNull())
        painter.drawImage(pictureRect(), m_picture);
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit closed(this);
}

}  // namespace vellimor
