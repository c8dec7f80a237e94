#include "details/loader/DetailsLoader.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>

#include "ModuleFile.h"
#include "details/api/DetailsModule.h"
#include "platform/helpchannel/HelpEngine.h"
#include "platform/runtime/Guard.h"

namespace details {

namespace {

struct LoaderState {
    QString moduleFile;
    // Loaded until the process ends (the window and its table live in it): the handle of
    // an accepted module is never closed.
    const DetailsModule* module = nullptr;
};

LoaderState& state()
{
    static LoaderState value;
    return value;
}

const DetailsModule* Load(QString* error)
{
    const QString file = DetailsModuleFile();
    // A relative path would be looked up from the working folder (or the library path),
    // which is not where this program's module is; it comes out so without an application.
    if (!QDir::isAbsolutePath(file)) {
        *error = QStringLiteral("the module's path \"%1\" is not absolute").arg(file);
        return nullptr;
    }
    ModuleFile module;
    *error = module.Open(file);
    if (!error->isEmpty())
        return nullptr;
    void* library = module.Load(error);
    if (!library)
        return nullptr;
    using Entry = decltype(&tallimer_details_module);
    const auto entry = reinterpret_cast<Entry>(::dlsym(library, TALLIMER_DETAILS_ENTRY_NAME));
    if (!entry) {
        *error = QStringLiteral("%1 has no entry point %2")
                     .arg(ModuleNamed(file), QLatin1String(TALLIMER_DETAILS_ENTRY_NAME));
        ::dlclose(library);
        return nullptr;
    }
    static const DetailsHost host{&RequestHelp, &ShowErrorBox, &RunGuarded};
    const DetailsModule* calls = entry(&kDetailsAbiStamp, &host);
    if (!calls) {
        *error = QStringLiteral("%1 was built for another version of the program").arg(ModuleNamed(file));
        ::dlclose(library);
        return nullptr;
    }
    return calls;
}

}  // namespace

QString DetailsModuleFile()
{
    if (!state().moduleFile.isEmpty())
        return state().moduleFile;
#if defined(TALLIMER_DETAILS_MODULE_FROM_BINDIR)
    return QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(TALLIMER_DETAILS_MODULE_FROM_BINDIR)));
#else
    return QStringLiteral(TALLIMER_DETAILS_MODULE);
#endif
}

void SetDetailsModuleFile(const QString& path)
{
    state().moduleFile = path;
}

bool ShowDetails(QWidget* owner, const DetailsSnapshot& snapshot)
{
    LoaderState& loader = state();
    if (!loader.module) {
        QString error;
        loader.module = Load(&error);
        if (!loader.module) {
            ShowErrorBox(QStringLiteral("The comparison details cannot be shown: %1").arg(error));
            return false;
        }
    }
    loader.module->Show(owner, snapshot);
    return true;
}

void UpdateDetails(const DetailsSnapshot& snapshot)
{
    if (state().module)
        state().module->Update(snapshot);
}

}  // namespace details
