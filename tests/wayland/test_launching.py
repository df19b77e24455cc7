"""Launch entries, pop-edit and the two messages under sway with foot in front
(launching_cases.py), and "No Keystroke Sent!!!" for a window that another one has replaced in
front while the menu was open."""
from launching_cases import LaunchingCases
from wle2e import Scenario, wait_until


class Launching(LaunchingCases, Scenario):
    def front(self):
        _, read = self.foot()
        return self.started[-1], read

    def close_front(self, process):
        self.session.end_processes([process])
        wait_until(lambda: not self.session.focused(), 30, what="foot's window gone")

    def start_another(self, _):
        # sway activates a new window, the overlay holding the keyboard meanwhile (so no
        # window has the focus until the overlay has gone).
        self.started.append(self.session.start(["foot", "--app-id", "qp-other"]))
        wait_until(lambda: b'"qp-other"' in self.session.swaymsg("-t", "get_tree").stdout, 30,
                   what="the other window mapped")

    def gone_cases(self):
        return super().gone_cases() + [("replaced by another", self.start_another)]
