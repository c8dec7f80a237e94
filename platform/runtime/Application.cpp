#include "platform/runtime/Application.h"

#include <cxxabi.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <utility>

#include "platform/display/Display.h"
#include "platform/helpchannel/HelpEngine.h"
#include "platform/runtime/Guard.h"
#include "platform/runtime/Regional.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(display::CheckedArgc("tallimer", argc, argv), argv)
{
    display::Started();
    // Qt sets the C library's locale from the environment; numbers are converted by the
    // program's own rules, never by the C library's locale.
    std::setlocale(LC_NUMERIC, "C");

    setApplicationName(QStringLiteral("Tallimer"));       // the window class the task bar groups by
    setDesktopFileName(QStringLiteral(TALLIMER_APP_ID));  // the installed desktop entry's name
    setQuitOnLastWindowClosed(true);
    SetCurrentRegionalSettings(ReadRegionalSettings());
}

TApplication::~TApplication()
{
    // Controls go before the application object they belong to.
    m_mainForm.reset();
}

void TApplication::SetTitle(const QString& title)
{
    SetErrorBoxCaption(title);
}

void TApplication::SetHelpFile(const QString& fileName)
{
    ::SetHelpFile(fileName);
}

int TApplication::Run()
{
    if (!m_mainForm)
        return 1;
    m_mainForm->show();
    return exec() == 0 ? 0 : 1;
}

bool TApplication::event(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        SetCurrentRegionalSettings(ReadRegionalSettings());
    return QApplication::event(event);
}

void TApplication::AdoptMainForm()
{
    SetErrorBoxOwner(m_mainForm.get());
}

namespace {

// The error's own class, as its source names it ("std::bad_alloc", "EConvertError").
QString ClassName(const std::exception& error)
{
    const char* mangled = typeid(error).name();
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                           std::free);
    return QString::fromUtf8(status == 0 && demangled ? demangled.get() : mangled);
}

}  // namespace

void TApplication::ShowFatalError(const std::exception& error)
{
    const QString kind = ClassName(error);
    const QString message = QString::fromUtf8(error.what());
    std::fprintf(stderr, "tallimer: %s: %s\n", qPrintable(kind), qPrintable(message));
    ShowStopBox(QStringLiteral("Application Error"), QStringLiteral("Exception %1.\n%2.").arg(kind, message));
}
