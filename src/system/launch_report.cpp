#include "system/launch_report.h"

#include <vector>

namespace {

// The name in the text stands between curly double quotes, as the desktop's own messages put
// names.
Text Quoted(const Text& name) {
    return "\xE2\x80\x9C" + name + "\xE2\x80\x9D";
}

// Why nothing opened the target: the system's reason when it gave one (the file is missing or
// cannot be read), else what was looked for and not found.
Text WhyNothingOpens(const LaunchReport& report) {
    if (!report.Reason.empty()) {
        return report.Reason + ".";
    }
    std::vector<Text> missing;
    if (!report.ContentType.empty()) {
        missing.push_back("no application is set up for " + report.ContentType);
    }
    if (report.BrowsersTried) {
        missing.push_back("no web browser was found");
    }
    if (report.EditorsTried) {
        missing.push_back("no editor could be started in x-terminal-emulator");
    }
    Text why;
    for (size_t i = 0; i < missing.size(); ++i) {
        why += i == 0 ? "" : ", and ";
        why += missing[i];
    }
    if (why.empty()) {
        return why;
    }
    why[0] = static_cast<char>(why[0] - 'a' + 'A');
    return why + ".";
}

}  // namespace

LaunchMessage MessageOfLaunch(const LaunchReport& report) {
    switch (report.Result) {
        case LaunchResult::Started:
            break;
        case LaunchResult::NothingToStart:
            return {"Error", "Nothing to start", ""};
        case LaunchResult::ProgramFailed:
            return {"Error", "Cannot start " + Quoted(report.Target),
                    report.Reason.empty() ? Text() : report.Reason + "."};
        case LaunchResult::NothingOpens:
            return {"Error", "Nothing can open " + Quoted(report.Target), WhyNothingOpens(report)};
    }
    return {};
}
