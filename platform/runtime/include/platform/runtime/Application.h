#pragma once
// The application object: title, help file, regional settings, the one main form and
// the event loop.

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <memory>

class TApplication final : public QApplication {
public:
    // Ends the process with one line on standard error and exit code 1 when there is no
    // display to show a window on, instead of letting the window system abort it.
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    void SetTitle(const QString& title);
    void SetHelpFile(const QString& fileName);

    // Builds the main form, which then owns every error box. A failure shows the fatal
    // box captioned "Application Error", naming the error and giving its message, and
    // returns false; reference is then null.
    template <class Form> bool CreateForm(Form*& reference)
    {
        reference = nullptr;
        try {
            auto form = std::make_unique<Form>();
            reference = form.get();
            m_mainForm = std::move(form);
            AdoptMainForm();
            return true;
        } catch (const std::exception& error) {
            reference = nullptr;  // a form's constructor may have set it before it threw
            ShowFatalError(error);
            return false;
        }
    }

    // Shows the main form and runs the event loop until it is closed; the exit code.
    int Run();

protected:
    bool event(QEvent* event) override;

private:
    void AdoptMainForm();
    static void ShowFatalError(const std::exception& error);

    std::unique_ptr<QWidget> m_mainForm;
};
