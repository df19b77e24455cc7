"""What the Debian package tests share: where the package and the built programs are, and the
package unpacked once into a temporary folder with dpkg-deb.

The build passes QP_BIN (the linux build folder), QP_PACKAGE (the .deb that
`cmake --build --preset linux --target package` makes) and QP_VERSION (project(VERSION)).
Only the standard library is used.
"""
import os
import re
import shutil
import subprocess
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
BIN = os.environ.get("QP_BIN", os.path.join(ROOT, "build", "linux"))
DOC = "usr/share/doc/quickpick"
LINUX_EXAMPLES = ("default.pop", "mousepad.pop", "xterm.pop")


def ProjectVersion():
    """project(quickpick VERSION x.y.z) in CMakeLists.txt, unless the build says it."""
    if os.environ.get("QP_VERSION"):
        return os.environ["QP_VERSION"]
    with open(os.path.join(ROOT, "CMakeLists.txt")) as f:
        return re.search(r"project\(quickpick VERSION ([0-9.]+)", f.read()).group(1)


def Architecture():
    return Run(["dpkg", "--print-architecture"]).stdout.strip()


def PackagePath():
    return os.environ.get("QP_PACKAGE") or os.path.join(
        BIN, f"quickpick_{ProjectVersion()}_{Architecture()}.deb")


def MissingPackage():
    """None when the package exists, else what to do about it."""
    path = PackagePath()
    if os.path.exists(path):
        return None
    return f"{path} is missing: build it with 'cmake --build --preset linux --target package'"


def Run(args, **kwargs):
    """Runs a command to its end; its output as text, stderr apart."""
    kwargs.setdefault("stdout", subprocess.PIPE)
    kwargs.setdefault("stderr", subprocess.PIPE)
    if "input" not in kwargs:
        kwargs.setdefault("stdin", subprocess.DEVNULL)
    return subprocess.run(args, text=True, timeout=300, **kwargs)


def Read(path):
    with open(path, "rb") as f:
        return f.read()


class Unpacked:
    """The package's files, unpacked with `dpkg-deb -x` into a temporary folder; close()
    removes it."""

    def __init__(self, package):
        self.root = tempfile.mkdtemp(prefix="quickpick-deb-")
        unpack = Run(["dpkg-deb", "-x", package, self.root])
        if unpack.returncode != 0:
            self.close()
            raise RuntimeError(f"dpkg-deb -x failed: {unpack.stderr}")

    def path(self, relative):
        return os.path.join(self.root, relative)

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)
