// PLACEHOLDER: replaced by the real implementation in its own issue.
#include "actions/menu_action.h"
Text ActionOfLine(const Text&) { return Text(); }
LaunchSplit SplitLaunchText(const Text&) { return LaunchSplit(); }
MenuAction DecideMenuAction(const Text&, const Text&) { return MenuAction(); }
