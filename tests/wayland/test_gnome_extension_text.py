"""The pure part of the extension's sign that a window has handled its keys
(gnome-shell/quickpick.js, QpShownText), run under node without a shell: the characters before
the cursor of the text a window reports (its cursor a UTF-8 byte offset), and whether they end
with the last commit followed by as many characters as keys were typed since; and the bound on
reading the user's clipboard before a paste, whose owner may never answer."""
import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "gnome-shell",
                      "quickpick.js")
FUNCTIONS = ["qpUtf8Bytes", "qpCharactersBeforeCursor", "qpShowsTypedAfter", "qpWithin"]


def function_text(body, name):
    """The text of the top-level function `name` in `body`: from its line to the first closing
    brace at the start of a line."""
    match = re.search(r"(?ms)^function " + name + r"\(.*?^}$", body)
    if match is None:
        raise AssertionError(f"quickpick.js has no top-level function {name}")
    return match.group(0)


@unittest.skipIf(shutil.which("node") is None, "node is not installed (scripts/setup.sh does)")
class ShownText(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(SOURCE, encoding="utf-8") as f:
            body = f.read()
        cls.functions = "\n".join(function_text(body, name) for name in FUNCTIONS)

    def run_js(self, expression):
        """What `expression` gives (a promise: what it resolves to), with the extension's
        functions in scope."""
        with tempfile.TemporaryDirectory() as scratch:
            path = os.path.join(scratch, "shown.cjs")
            with open(path, "w", encoding="utf-8") as f:
                f.write(self.functions + "\nPromise.resolve(" + expression + ").then(v => "
                        "process.stdout.write(JSON.stringify(v)));\n")
            result = subprocess.run(["node", path], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        return json.loads(result.stdout)

    def before(self, text, cursor):
        return self.run_js(f"qpCharactersBeforeCursor({json.dumps(text)}, {cursor}).join('')")

    def test_the_cursor_counts_utf8_bytes_over_characters_of_every_width(self):
        text = "aé€😀b"  # 1, 2, 3 and 4 bytes
        self.assertEqual(self.before(text, 0), "")
        self.assertEqual(self.before(text, 1), "a")
        self.assertEqual(self.before(text, 3), "aé")
        self.assertEqual(self.before(text, 6), "aé€")
        self.assertEqual(self.before(text, 10), "aé€😀")
        self.assertEqual(self.before(text, 11), text)

    def test_the_commit_must_stand_as_many_characters_before_the_cursor_as_keys_were_typed(self):
        cases = {
            # (characters before the cursor, last commit, keys since): shows
            ("xyжab", "ж", 2): True,
            ("xyжa", "ж", 2): False,       # a key still queued
            ("xyжabc", "ж", 2): False,
            ("xyж", "ж", 0): True,         # the commit itself applied
            ("xy", "ж", 0): False,         # not yet
            ("😀🎉a", "😀🎉", 1): True,    # a commit of characters beyond the BMP
            ("🎉a", "😀🎉", 1): False,
            ("a", "ж", 1): False,          # fewer characters than commit and keys
        }
        for (before, committed, typed), shows in cases.items():
            with self.subTest(before=before, committed=committed, typed=typed):
                self.assertEqual(
                    self.run_js(f"qpShowsTypedAfter(Array.from({json.dumps(before)}), "
                                f"{json.dumps(committed)}, {typed})"), shows)


    def test_a_clipboard_read_that_never_answers_gives_up_when_its_timer_runs_out(self):
        timer = "new Promise(r => setTimeout(r, 20))"
        cases = {
            "never answers": ("new Promise(() => {})", None),
            "answers at once": ("Promise.resolve('saved text')", "saved text"),
            "answers empty": ("Promise.resolve('')", ""),
        }
        for name, (reading, expected) in cases.items():
            with self.subTest(name):
                self.assertEqual(self.run_js(f"qpWithin({reading}, {timer}, null)"), expected)


if __name__ == "__main__":
    unittest.main()
