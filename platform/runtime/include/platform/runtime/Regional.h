#pragma once
// The process's regional settings, as the application object keeps them: read at
// start-up and again whenever Qt reports a change of the locale.

#include <QObject>

#include "money/RegionalSettings.h"

const RegionalSettings& CurrentRegionalSettings();

// Replaces the settings (start-up, a locale change, or a test) and tells the listeners.
void SetCurrentRegionalSettings(const RegionalSettings& settings);

// Emits changed() after every SetCurrentRegionalSettings.
class RegionalSettingsNotifier final : public QObject {
    Q_OBJECT
public:
    static RegionalSettingsNotifier& instance();
signals:
    void changed();
};
