#!/usr/bin/env python3
"""Installs, upgrades and removes the installer under Wine's msiexec, as users and scripts do.

InstallerTest.py SOURCE_DIR BUILD_TREE WORK_DIR PROJECT_VERSION ARCH

ARCH (x86 or x64) is the machine of the tree's Dinglets.exe, which the installer is built around
with packaging/build-msi.sh: the project's version and one newer in its third part (the parts
Windows Installer compares). Everything runs silently (/qn) in a Wine prefix of the test's own,
made afresh, so nothing another test left can make a step pass. Wine records a per-user
package's entry among the installed apps under HKLM, which is where it is read.
"""
import glob
import os
import shutil
import subprocess
import sys
import time
from pathlib import Path

UNINSTALL = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
SETTINGS = r"HKCU\Software\Quorvane\Dinglets"
RUN = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"

failures = []

# How long the removal waits in all for a running copy to close (packaging/InstallerActions.cpp).
CLOSE_DEADLINE_S = 60


def check(ok, text):
    if not ok:
        failures.append(text)
    return ok


class Prefix:
    def __init__(self, path, arch):
        self.path = path
        self.loader = "/usr/lib/wine/wine64" if arch == "x64" else "/usr/lib/wine/wine"
        self.env = {**os.environ, "WINEPREFIX": str(path), "WINEDEBUG": "-all",
                    "WINEDLLOVERRIDES": "mscoree,mshtml="}

    def run(self, *args):
        done = subprocess.run([self.loader, *args], env=self.env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, errors="replace")
        return done.returncode, done.stdout

    def msiexec(self, *args):
        # Wine passes msiexec's result on in eight bits: 1603 (the install failed) arrives as 67.
        return self.run("msiexec", *args)[0]

    def values(self, key):
        """The values of a key as {name: data}, or None when the key is not there."""
        rc, out = self.run("reg", "query", key)
        if rc != 0:
            return None
        found = {}
        for line in out.splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) >= 2 and parts[1].startswith("REG_"):
                found[parts[0]] = parts[2] if len(parts) == 3 else ""
        return found

    def entries(self):
        """The installed apps' entries named Dinglets, by key."""
        rc, out = self.run("reg", "query", UNINSTALL)
        keys = [line.strip() for line in out.splitlines() if line.strip().upper().startswith("HKEY_")]
        found = {}
        for key in keys:
            values = self.values(key) or {}
            if values.get("DisplayName") == "Dinglets":
                found[key] = values
        return found

    def user_dir(self, *parts):
        homes = glob.glob(str(self.path / "drive_c" / "users" / "*" / "AppData"))
        homes = [h for h in homes if "Public" not in h]
        return Path(homes[0]).joinpath(*parts) if homes else Path("/nonexistent")


def build(source, stage, arch, version, out):
    done = subprocess.run(["bash", str(source / "packaging" / "build-msi.sh"), arch, version, str(stage), str(out)],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        print(done.stdout)
        raise SystemExit(f"FAIL: building the {version} installer failed")


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def title_pattern(title):
    """xdotool's pattern (a POSIX regular expression) for a title taken literally."""
    return "".join("\\" + c if c in "\\.[]()*+?{}|^$" else c for c in title)


def wait_for_window(title_start, present=True):
    """Waits (at most 30 s) until a window whose title starts so is shown, or is gone."""
    for _ in range(150):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + title_pattern(title_start)],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).returncode == 0
        if found == present:
            return True
        time.sleep(0.2)
    return False


def answer_question(title, key):
    """Waits (at most 60 s) for a message box of that title and answers it with a key."""
    for _ in range(300):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title_pattern(title)}$"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout.split()
        if found:
            subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], stderr=subprocess.DEVNULL)
            subprocess.run(["xdotool", "key", key])
            return True
        time.sleep(0.2)
    return False


def check_installed(prefix, version, where):
    folder = prefix.user_dir("Local", "Programs", "Dinglets")
    names = sorted(p.name for p in folder.iterdir()) if folder.is_dir() else []
    check(names == ["Dinglets.exe", "LICENSE", "README.txt"], f"{where}: the program folder {folder} holds {names}")
    shortcut = prefix.user_dir("Roaming", "Microsoft", "Windows", "Start Menu", "Programs", "Dinglets.lnk")
    check(shortcut.is_file(), f"{where}: no Start-menu shortcut at {shortcut}")
    entries = prefix.entries()
    if not check(len(entries) == 1, f"{where}: {len(entries)} installed-apps entries named Dinglets"):
        return
    entry = next(iter(entries.values()))
    expected = {"Publisher": "Quorvane", "DisplayVersion": version, "URLInfoAbout": "https://www.quorvane.com/",
                "NoModify": "0x1", "NoRepair": "0x1"}
    for name, value in expected.items():
        check(entry.get(name) == value, f"{where}: the entry's {name} is {entry.get(name)!r}, not {value!r}")
    check(entry.get("Size", "0").isdigit() and int(entry.get("Size", "0")) > 0,
          f"{where}: the entry's Size is {entry.get('Size')!r}")
    check(entry.get("InstallLocation", "").lower().endswith("\\appdata\\local\\programs\\dinglets\\"),
          f"{where}: the entry's InstallLocation is {entry.get('InstallLocation')!r}")
    check("/X{" in entry.get("UninstallString", ""), f"{where}: the entry's UninstallString is {entry.get('UninstallString')!r}")
    print(f"{where}: files, shortcut and one entry ({version}) in place")


def check_removed(prefix, where):
    folder = prefix.user_dir("Local", "Programs", "Dinglets")
    check(not folder.exists(), f"{where}: {folder} is still there")
    shortcut = prefix.user_dir("Roaming", "Microsoft", "Windows", "Start Menu", "Programs", "Dinglets.lnk")
    check(not shortcut.exists(), f"{where}: the shortcut is still there")
    check(not prefix.entries(), f"{where}: the installed-apps entry is still there")
    settings = prefix.values(SETTINGS) or {}
    check("DynProperties" in settings, f"{where}: the settings key lost its DynProperties")


def main():
    source, tree, work, version, arch = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3]), sys.argv[4], sys.argv[5]
    shutil.rmtree(work, ignore_errors=True)
    stage = work / "stage"
    stage.mkdir(parents=True)
    shutil.copy(tree / "src" / "startup" / "Dinglets.exe", stage / "Dinglets.exe")
    readme = (source / "docs" / "download" / "README.txt").read_bytes().replace(b"@VERSION@", version.encode())
    (stage / "README.txt").write_bytes(readme.replace(b"\n", b"\r\n"))
    (stage / "LICENSE").write_bytes((source / "LICENSE").read_bytes().replace(b"\n", b"\r\n"))
    parts = version.split(".")
    newer = ".".join(parts[:2] + [str(int(parts[2]) + 1)] + parts[3:])
    newest_version = ".".join(parts[:2] + [str(int(parts[2]) + 2)] + parts[3:])
    first, second, second_again = work / "first.msi", work / "second.msi", work / "second-again.msi"
    newest = work / "newest.msi"
    build(source, stage, arch, version, first)
    build(source, stage, arch, newer, second)
    # The same version built once more: another package with the same product.
    build(source, stage, arch, newer, second_again)
    build(source, stage, arch, newest_version, newest)

    prefix = Prefix(work / "prefix", arch)
    prefix.run("wineboot", "--init")

    check(prefix.msiexec("/i", windows_path(first), "/qn") == 0, "the silent install did not succeed")
    check_installed(prefix, version, "install")
    installed = prefix.user_dir("Local", "Programs", "Dinglets", "Dinglets.exe")
    installed_win = "C:" + str(installed).split("drive_c", 1)[1].replace("/", "\\")
    # The installed program starts, and its quit stores the settings.
    prefix.run(installed_win, "/quit")
    settings = prefix.values(SETTINGS) or {}
    check("DynProperties" in settings, f"the installed program stored no settings: {settings}")

    # A log-on value for a copy elsewhere is the user's and stays through everything.
    elsewhere = r'"C:\Tools\Dinglets.exe" /tray'
    prefix.run("reg", "add", RUN, "/v", "Dinglets", "/d", elsewhere, "/f")
    # The upgrade removes the older version with that version's own steps: they quit the running
    # copy (it has no countdown, so it asks nothing) before any file is replaced.
    running = subprocess.Popen([prefix.loader, installed_win], env=prefix.env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    check(wait_for_window("Dinglet"), "the installed Dinglets showed no window")
    check(prefix.msiexec("/i", windows_path(second), "/qn") == 0, "the upgrade did not succeed")
    try:
        running.wait(timeout=30)
    except subprocess.TimeoutExpired:
        check(False, "Dinglets still runs after the upgrade")
        running.kill()
    check_installed(prefix, newer, "upgrade")
    check((prefix.values(SETTINGS) or {}) == settings, "the upgrade changed the settings")

    for package, what in ((first, "an older version"), (second_again, "the same version built again")):
        rc = prefix.msiexec("/i", windows_path(package), "/qn")
        check(rc != 0, f"{what} installed over the newer one (exit {rc})")
        check_installed(prefix, newer, f"after {what} was refused")

    check(prefix.msiexec("/x", windows_path(second), "/qn") == 0, "the silent uninstall did not succeed")
    check_removed(prefix, "uninstall")
    check((prefix.values(RUN) or {}).get("Dinglets") == elsewhere,
          "the uninstall removed a log-on value that starts a copy elsewhere")

    # Installed again, started at log-on from the installed folder and counting down, with the
    # user's own Quit question up and not answered: the upgrade closes it the way the end of a
    # session does, within the removal's minute whatever box it shows, and the countdown is kept:
    # the newer version offers it. The uninstall then closes the copy counting down again, and
    # removes everything, the log-on value too.
    check(prefix.msiexec("/i", windows_path(second), "/qn") == 0, "the install after the uninstall did not succeed")
    prefix.run("reg", "add", RUN, "/v", "Dinglets", "/d", f'"{installed_win}" /tray', "/f")
    stored = (prefix.values(SETTINGS) or {}).get("DynProperties", "")
    # A five-minute timer, and the window left up when it starts, so that its caption shows.
    stored = stored.replace("Minutes_0,Value=0>", "Minutes_0,Value=5>")
    stored = stored.replace("MinimizeOnTimerStart,Value=true>", "MinimizeOnTimerStart,Value=false>")
    prefix.run("reg", "add", SETTINGS, "/v", "DynProperties", "/d", stored, "/f")
    running = subprocess.Popen([prefix.loader, installed_win, "/start"], env=prefix.env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # The removal's own minute, and time to start and end around it.
    bound = CLOSE_DEADLINE_S + 60
    try:
        check(wait_for_window("Dinglet - Basic (5 Minutes Left"), "the installed Dinglets started no countdown")
        prefix.run(installed_win, "/quit")
        check(wait_for_window("Dinglets are Running"), "Dinglets did not ask before quitting its countdown")
        for package, what in ((newest, "the upgrade"), (newest, "the uninstall")):
            log = work / f"{what.split()[-1]}-running.log"
            mode = "/i" if what == "the upgrade" else "/x"
            removal = subprocess.Popen([prefix.loader, "msiexec", mode, windows_path(package), "/qn", "/l*v",
                                        windows_path(log)], env=prefix.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                rc = removal.wait(timeout=bound)
            except subprocess.TimeoutExpired:
                check(False, f"{what} over a copy counting down was still waiting after {bound} s")
                removal.kill()
                break
            text = log.read_text(errors="replace") if log.is_file() else ""
            # An upgrade's log holds the newer package's steps; the older one's close is its own.
            check(what == "the upgrade" or "closing the running copy" in text,
                  f"the log of {what} does not say it closed the running copy")
            check(rc == 0, f"{what} over a copy counting down did not succeed (exit {rc})")
            try:
                running.wait(timeout=30)
            except subprocess.TimeoutExpired:
                check(False, f"Dinglets still runs after {what}")
                break
            if what == "the uninstall":
                check_removed(prefix, "uninstall while counting down")
                check("Dinglets" not in (prefix.values(RUN) or {}), "the log-on value into the installed folder is still there")
                continue
            check_installed(prefix, newest_version, "upgrade over a copy counting down")
            check("CountdownState" in (prefix.values(SETTINGS) or {}), "the upgrade did not leave the countdown kept")
            # Started hidden, as at log-on, the question is the one window on the screen.
            running = subprocess.Popen([prefix.loader, installed_win, "/tray"], env=prefix.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            check(answer_question("Dinglet", "y"), "the newer version did not offer the kept countdown")
            status = work / "status.txt"
            prefix.run("cmd", "/c", f"{installed_win} /status > {windows_path(status)}")
            lines = status.read_text(errors="replace").split() if status.is_file() else []
            check("state=running" in lines, f"the countdown taken up after the upgrade does not run: {lines}")
    finally:
        if running.poll() is None:
            running.kill()
        subprocess.run(["/usr/lib/wine/wineserver", "-k"], env=prefix.env)

    for text in failures:
        print(f"FAIL: {text}")
    print(f"{len(failures)} failures" if failures else "the installer installs, upgrades, refuses and removes as it should")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
