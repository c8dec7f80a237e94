#pragma once
// The help file's topics of the details window: its own and one for each page. The window
// asks for them and the help file's test checks them in the shipped file, both from here.

#include <array>
#include <cstdint>

namespace details {

// The window as a whole: the main window's help and each page's topic lead to it, and it to
// each page's topic. The window itself always has a page in view, so F1 there shows the
// page's topic.
constexpr std::int32_t kDetailsHelpTopic = 410;
// The pages' topics, which F1 and the Help button show for the page in view.
constexpr std::int32_t kSummaryHelpTopic = 411;
constexpr std::int32_t kAcrossRatesHelpTopic = 412;
constexpr std::int32_t kYearsHelpTopic = 413;

struct NamedHelpTopic {
    std::int32_t Number;
    const char* TitleWords;  // what its title says, in lower case, blank-separated
};
// The window's topic and the pages' topics in the order of the tabs (the window checks
// that its pages ask for these). A new page's topic goes here too.
constexpr NamedHelpTopic kWindowHelpTopic{kDetailsHelpTopic, "details"};
constexpr std::array<NamedHelpTopic, 3> kPageHelpTopics{{
    {kSummaryHelpTopic, "summary"},
    {kAcrossRatesHelpTopic, "across rates"},
    {kYearsHelpTopic, "year by year"},
}};

}  // namespace details
