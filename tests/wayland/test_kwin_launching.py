"""Launch entries, pop-edit and the two messages under KWin with the key log window in front
(launching_cases.py): the window in front is asked of KWin's script again before the keys go."""
from kwine2e import KWinScenario
from launching_cases import LaunchingCases


class KWinLaunching(LaunchingCases, KWinScenario):
    def front(self):
        _, read, _ = self.keylog()
        return self.started[-1], read
