#pragma once
// The money text of a result value: what the format "%14.2m" gives with the current
// regional settings (two decimals, the currency layouts, at least 14 characters).

#include <string>

#include "money/RegionalSettings.h"

std::u32string FormatMoney(double value, const RegionalSettings& settings);
