#include "platform/runtime/Guard.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScopedValueRollback>
#include <QWidget>
#include <exception>

namespace {

QString& caption()
{
    static QString value;
    return value;
}

ErrorBoxPresenter& presenter()
{
    static ErrorBoxPresenter value;
    return value;
}

QPointer<QWidget>& mainOwner()
{
    static QPointer<QWidget> value;
    return value;
}

// The origin of the guarded handler that is running, innermost first.
QPointer<QWidget>& currentOrigin()
{
    static QPointer<QWidget> value;
    return value;
}

QWidget* boxOwner()
{
    for (QWidget* candidate : {currentOrigin().data(), mainOwner().data()}) {
        if (candidate && candidate->window()->isVisible())
            return candidate->window();
    }
    // Neither is on the screen (during start-up): the window the user works in, if any.
    return QApplication::activeWindow();
}

void showModalBox(const QString& title, const QString& text)
{
    // A window that holds the mouse would keep it while the box is up.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, boxOwner());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace

void SetErrorBoxCaption(const QString& value)
{
    caption() = value;
}
void SetErrorBoxPresenter(ErrorBoxPresenter value)
{
    presenter() = std::move(value);
}
void SetErrorBoxOwner(QWidget* window)
{
    mainOwner() = window;
}

void ShowStopBox(const QString& title, const QString& text)
{
    if (presenter())
        presenter()(title, text);
    else
        showModalBox(title, text);
}

void ShowErrorBox(const QString& message)
{
    ShowStopBox(caption(), message + u'.');
}

void RunGuarded(const std::function<void()>& handler, QWidget* origin) noexcept
{
    // A handler without an origin of its own runs on behalf of the one around it.
    const QScopedValueRollback<QPointer<QWidget>> scope(currentOrigin());
    if (origin)
        currentOrigin() = origin;
    try {
        try {
            handler();
        } catch (const std::exception& error) {
            ShowErrorBox(QString::fromUtf8(error.what()));
        } catch (...) {
            ShowErrorBox(QStringLiteral("Unknown error"));
        }
    } catch (...) {
        // The box itself failed (out of memory): nothing more can be shown.
    }
}
