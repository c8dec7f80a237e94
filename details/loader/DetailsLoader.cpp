#include "details/loader/DetailsLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <memory>

#include "details/api/DetailsModule.h"
#include "platform/helpchannel/HelpEngine.h"
#include "platform/runtime/Guard.h"

namespace details {

namespace {

struct LoaderState {
    QString moduleFile;
    // Kept loaded until the process ends: the window and its table live in it. Freeing the
    // handle at the end does not unload the module.
    std::unique_ptr<QLibrary> library;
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
    auto library = std::make_unique<QLibrary>(file);
    if (!library->load()) {
        *error = library->errorString();
        return nullptr;
    }
    using Entry = decltype(&tallimer_details_module_v1);
    const auto entry = reinterpret_cast<Entry>(library->resolve(TALLIMER_DETAILS_ENTRY_NAME));
    static const DetailsHost host{&RequestHelp, &ShowErrorBox, &RunGuarded};
    const DetailsModule* module = entry ? entry(&host) : nullptr;
    if (!module) {
        *error = library->errorString();
        library->unload();
        return nullptr;
    }
    state().library = std::move(library);
    return module;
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
