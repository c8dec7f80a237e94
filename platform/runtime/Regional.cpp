#include "platform/runtime/Regional.h"

namespace {
RegionalSettings& current()
{
    static RegionalSettings value;
    return value;
}
}  // namespace

const RegionalSettings& CurrentRegionalSettings()
{
    return current();
}

void SetCurrentRegionalSettings(const RegionalSettings& settings)
{
    current() = settings;
    emit RegionalSettingsNotifier::instance().changed();
}

RegionalSettingsNotifier& RegionalSettingsNotifier::instance()
{
    static RegionalSettingsNotifier notifier;
    return notifier;
}
