// details_probe: opens the details window by the loader's own search, from wherever this
// program is placed (the build tree, an installed tree), and says what it found. Exit code
// 0 when the window is shown, 1 when the loader refused. With --stay the window stays up
// until it is closed, for looking at it; with --dark as well, under a dark palette.

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>
#include <QWidget>
#include <cstdio>
#include <cstring>

#include "SettingsFixtures.h"
#include "SnapshotFixtures.h"
#include "details/loader/DetailsLoader.h"
#include "platform/runtime/Guard.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const bool stay = argc > 1 && std::strcmp(argv[1], "--stay") == 0;
    if (argc > 2 && std::strcmp(argv[2], "--dark") == 0) {
        // Fusion follows the palette everywhere, as a dark desktop theme would.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
        dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
        dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
        dark.setColor(QPalette::AlternateBase, QColor(0x2b, 0x2b, 0x2b));
        dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
        dark.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
        dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
        dark.setColor(QPalette::Highlight, QColor(0x3d, 0x6e, 0xb4));
        dark.setColor(QPalette::HighlightedText, Qt::white);
        QApplication::setPalette(dark);
    }
    SetErrorBoxCaption(QStringLiteral("Tallimer"));
    SetErrorBoxPresenter([](const QString& caption, const QString& text) {
        std::printf("box %s: %s\n", qPrintable(caption), qPrintable(text));
    });
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("Tallimer by Quorvel Software"));
    std::printf("module %s\n", qPrintable(details::DetailsModuleFile()));
    if (!details::ShowDetails(&owner, fixtures::SnapshotOf(fixtures::DefaultFieldTexts(), fixtures::UnitedStates())))
        return 1;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("DetailsWindow") && widget->isVisible())
            std::printf("window %s\n", qPrintable(widget->windowTitle()));
    std::fflush(stdout);
    return stay ? application.exec() : 0;
}
