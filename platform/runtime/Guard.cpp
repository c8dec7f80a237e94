#include "platform/runtime/Guard.h"

#include <QApplication>
#include <QMessageBox>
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

void showModalBox(const QString& title, const QString& text)
{
    // A window that holds the mouse would keep it while the box is up.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace

void SetErrorBoxCaption(const QString& value) { caption() = value; }
void SetErrorBoxPresenter(ErrorBoxPresenter value) { presenter() = std::move(value); }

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

void RunGuarded(const std::function<void()>& handler) noexcept
{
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
