#!/usr/bin/env python3
"""Runs scripts/package.sh as a user would and checks the download it writes.

PackageScriptTest.py SOURCE_DIR BUILD_TREE WORK_DIR PROJECT_VERSION

Two runs: one started from WORK_DIR with the build tree and the download's folder given as
relative paths, and one from a copy of the script in a checkout whose texts have Windows line
ends (what a checkout with CRLF line ends gives). Each download must be whole, with CRLF texts,
and carry the CMake project's version in its name, the version resource and the manifest.

The program is read here with a PE reader of its own, not with the tools the script used, so
that a mistake in how the script reads the version cannot hide itself.
"""
import hashlib
import os
import re
import tempfile
import shutil
import struct
import subprocess
import sys
import zipfile
import zlib
from pathlib import Path

failures = []


class Pe:
    """The parts of a PE image the download's checks need."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        (self.machine, count, _, symbols, nsymbols, optsize, _) = struct.unpack_from("<HHIIIHH", data, pe + 4)
        opt = pe + 24
        self.magic = struct.unpack_from("<H", data, opt)[0]
        self.subsystem = struct.unpack_from("<H", data, opt + 68)[0]
        # PE32 keeps its data directories 96 bytes into the optional header.
        self.resource_rva = struct.unpack_from("<I", data, opt + 96 + 2 * 8)[0] if self.magic == 0x10B else 0
        strings = symbols + 18 * nsymbols if symbols else None
        self.sections = []
        for i in range(count):
            at = opt + optsize + 40 * i
            raw = data[at:at + 8].rstrip(b"\0").decode("latin-1")
            vsize, va, rsize, rptr = struct.unpack_from("<IIII", data, at + 8)
            name = raw
            # Long names ("/4") live in the string table after the symbols.
            if raw.startswith("/") and raw[1:].isdigit() and strings is not None:
                start = strings + int(raw[1:])
                name = data[start:data.index(b"\0", start)].decode("latin-1")
            self.sections.append((name, va, vsize, rptr, rsize))

    def at_rva(self, rva):
        for _, va, vsize, rptr, rsize in self.sections:
            if va <= rva < va + max(vsize, rsize):
                return rptr + rva - va
        raise ValueError(f"RVA {rva:#x} is in no section")

    def section(self, wanted):
        for name, _, vsize, rptr, rsize in self.sections:
            if name == wanted:
                return self.data[rptr:rptr + (min(vsize, rsize) if vsize else rsize)]
        return None

    def resource(self, kind):
        """The bytes of the first resource of a type (16 the version, 24 the manifest)."""
        if not self.resource_rva:
            return None
        base = self.at_rva(self.resource_rva)

        def entries(directory):
            named, ids = struct.unpack_from("<HH", self.data, base + directory + 12)
            for i in range(named + ids):
                ident, target = struct.unpack_from("<II", self.data, base + directory + 16 + 8 * i)
                yield ident, target

        for ident, target in entries(0):
            if ident == kind and target & 0x80000000:
                _, names = next(entries(target & 0x7FFFFFFF))
                _, languages = next(entries(names & 0x7FFFFFFF))
                rva, size = struct.unpack_from("<II", self.data, base + languages)
                at = self.at_rva(rva)
                return self.data[at:at + size]
        return None


def fixed_versions(block):
    """The file and product versions of VS_FIXEDFILEINFO, as dotted texts."""
    at = block.find(struct.pack("<I", 0xFEEF04BD))
    if at < 0:
        return None, None
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIII", block, at + 8)
    dotted = lambda ms, ls: f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"
    return dotted(file_ms, file_ls), dotted(product_ms, product_ls)


def version_strings(block):
    """Walks VS_VERSIONINFO and returns the StringFileInfo values by key."""
    found = {}

    def walk(at, end, depth):
        while at + 6 <= end:
            length, value_length, kind = struct.unpack_from("<HHH", block, at)
            if length == 0:
                break
            key_end = at + 6
            while block[key_end:key_end + 2] != b"\0\0":
                key_end += 2
            key = block[at + 6:key_end].decode("utf-16-le")
            value = (key_end + 2 + 3) & ~3
            if depth == 0:  # VS_VERSIONINFO: the fixed part, then its children
                walk((value + value_length + 3) & ~3, at + length, 1)
            elif depth in (1, 2) and value_length == 0:  # StringFileInfo, then each string table
                walk(value, at + length, depth + 1)
            elif depth == 3 and kind == 1:
                found[key] = block[value:value + 2 * value_length].decode("utf-16-le").rstrip("\0")
            at = (at + length + 3) & ~3

    walk(0, len(block), 0)
    return found


def windows_lines(data):
    """Whether every line ends in CRLF: no bare LF, and no CR doubled before one."""
    return b"\r\n" in data and b"\n" not in data.replace(b"\r\n", b"") and b"\r\r" not in data


def check_download(dist, license_text, version, run):
    """Checks the download in dist; failures name the run they come from."""
    def fail(text):
        failures.append(f"{run}: {text}")

    zips = sorted(dist.glob("Dinglets-*-win32.zip"))
    if len(zips) != 1:
        fail(f"expected one Dinglets-<version>-win32.zip in {dist}, found {[z.name for z in zips]}")
        return
    zip_path = zips[0]
    name_version = re.fullmatch(r"Dinglets-(.+)-win32\.zip", zip_path.name).group(1)
    if name_version != version:
        fail(f"the zip is named for version {name_version}, the CMake project's version is {version}")

    with zipfile.ZipFile(zip_path) as archive:
        if archive.testzip() is not None:
            fail("the zip has a damaged member")
        names = sorted(archive.namelist())
        if names != ["Dinglets.exe", "LICENSE", "README.txt"]:
            fail(f"the zip holds {names}, not Dinglets.exe, README.txt and LICENSE")
        member = lambda name: archive.read(name) if name in names else b""
        exe, readme, license_in_zip = member("Dinglets.exe"), member("README.txt"), member("LICENSE")

    if license_in_zip.replace(b"\r\n", b"\n") != license_text.replace(b"\r\n", b"\n"):
        fail("LICENSE in the zip is not the repository's LICENSE")
    if not windows_lines(license_in_zip):
        fail("LICENSE in the zip does not have Windows line ends throughout")
    if not windows_lines(readme):
        fail("README.txt in the zip does not have Windows line ends throughout")
    text = readme.decode("latin-1")
    # What a user needs to find in it: which version, the switch, and everything that removing it takes.
    for needed in (f"Dinglets {version}\r\n", "/?", "HKEY_CURRENT_USER\\Software\\Quorvane\\Dinglets",
                   "DynProperties", "%TEMP%\\Dinglets",
                   "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"):
        if needed not in text:
            fail(f"README.txt does not mention {needed.strip()}")
    if "@" in text:
        fail("README.txt still holds a placeholder")

    try:
        pe = Pe(exe)
    except (ValueError, struct.error) as e:
        fail(f"Dinglets.exe in the zip is not a PE program: {e}")
        return
    if pe.machine != 0x14C:
        fail(f"Dinglets.exe is for machine {pe.machine:#06x}, not i386 (0x014c)")
    if pe.magic != 0x10B:
        fail(f"Dinglets.exe's optional header has magic {pe.magic:#06x}, not PE32 (0x010b)")
    if pe.subsystem != 2:
        fail(f"Dinglets.exe's subsystem is {pe.subsystem}, not the Windows GUI (2)")
    names = [s[0] for s in pe.sections]
    debug = [n for n in names if n.startswith(".debug") or re.fullmatch(r"/\d+", n)]
    if debug:
        fail(f"Dinglets.exe carries debug sections: {debug}")

    # Every place the program states its version says the project's version.
    block = pe.resource(16) if pe.magic == 0x10B else None
    strings = version_strings(block) if block else {}
    fixed_file, fixed_product = fixed_versions(block) if block else (None, None)
    manifest = (pe.resource(24) or b"").decode("utf-8", "replace") if pe.magic == 0x10B else ""
    identity = re.search(r'<assemblyIdentity[^>]*name="Quorvane\.Dinglets"[^>]*version="([^"]*)"', manifest)
    stated = {"FileVersion": strings.get("FileVersion"), "ProductVersion": strings.get("ProductVersion"),
              "the fixed file version": fixed_file, "the fixed product version": fixed_product,
              "the manifest's version": identity.group(1) if identity else None}
    for where, found in stated.items():
        if found != version:
            fail(f"{where} is {found!r}, the CMake project's version is {version}")

    # The debug information beside the zip must be the one the program names.
    link = pe.section(".gnu_debuglink")
    debug_file = dist / "Dinglets.exe.debug"
    if link is None:
        fail("Dinglets.exe names no debug information (no .gnu_debuglink)")
    elif not debug_file.is_file():
        fail(f"no {debug_file.name} beside the zip")
    else:
        linked_name = link[:link.index(b"\0")].decode("latin-1")
        crc = struct.unpack_from("<I", link, (len(linked_name) + 4) & ~3)[0]
        if linked_name != debug_file.name:
            fail(f"Dinglets.exe names {linked_name}, not {debug_file.name}")
        if zlib.crc32(debug_file.read_bytes()) != crc:
            fail(f"{debug_file.name} beside the zip is not the debug information of the Dinglets.exe in it")
    print(f"{run}: {zip_path.name}: Dinglets.exe (PE32 i386 GUI, version {name_version}, no debug sections),"
          f" README.txt, LICENSE; {debug_file.name} beside it")


def msi_table(msi, table):
    """The rows of an MSI table as dicts, read back with msiinfo."""
    out = subprocess.run(["msiinfo", "export", str(msi), table], stdout=subprocess.PIPE, text=True).stdout
    lines = out.replace("\r", "").split("\n")
    header = lines[0].split("\t")
    return [dict(zip(header, line.split("\t"))) for line in lines[3:] if line]


def check_installer(dist, version, run):
    """The i386 installer beside the zip and its manifest, read with msitools and the schemas."""
    def fail(text):
        failures.append(f"{run}: {text}")

    msi = dist / f"Dinglets-{version}-win32.msi"
    if not msi.is_file():
        fail(f"no {msi.name} beside the zip")
        return
    properties = {row["Property"]: row["Value"] for row in msi_table(msi, "Property")}
    # Per user with no elevation: ALLUSERS 2 with MSIINSTALLPERUSER 1, and the summary's
    # "no elevation" bit (8) in its word count.
    for name, value in {"ALLUSERS": "2", "MSIINSTALLPERUSER": "1", "ProductName": "Dinglets",
                        "Manufacturer": "Quorvane", "ProductVersion": version,
                        "ARPURLINFOABOUT": "https://www.quorvane.com/", "ARPPRODUCTICON": "Dinglets.exe"}.items():
        if properties.get(name) != value:
            fail(f"the installer's {name} is {properties.get(name)!r}, not {value!r}")
    summary = subprocess.run(["msiinfo", "suminfo", str(msi)], stdout=subprocess.PIPE, text=True).stdout
    words = re.search(r"^Source: (\d+)", summary, re.M)
    if not words or not int(words.group(1)) & 8:
        fail(f"the installer's summary asks for elevation (word count {words.group(1) if words else None})")
    if "Template: Intel;" not in summary:
        fail("the installer is not marked for i386 (Template Intel)")
    directories = {row["Directory"]: row for row in msi_table(msi, "Directory")}
    path, at = [], "INSTALLDIR"
    while at in directories and at != "TARGETDIR":
        path.append(directories[at]["DefaultDir"] if at in ("INSTALLDIR", "UserProgramsFolder") else at)
        at = directories[at]["Directory_Parent"]
    if path[::-1] != ["LocalAppDataFolder", "Programs", "Dinglets"]:
        fail(f"the installer installs into {path[::-1]}, not LocalAppDataFolder/Programs/Dinglets")
    shortcuts = msi_table(msi, "Shortcut")
    if [(s["Name"], s["Directory_"], s["Icon_"]) for s in shortcuts] != [("Dinglets", "ProgramMenuFolder", "Dinglets.exe")]:
        fail(f"the installer's shortcuts are {shortcuts}")
    conditions = [row["Description"] for row in msi_table(msi, "LaunchCondition")]
    if not any("newer version of Dinglets" in c for c in conditions) or not any("already installed" in c for c in conditions):
        fail(f"the installer's refusals say {conditions}")

    # The program it installs is the i386 program of the zip.
    with tempfile.TemporaryDirectory() as extracted:
        subprocess.run(["msiextract", "-C", extracted, str(msi)], stdout=subprocess.DEVNULL, check=False)
        exes = list(Path(extracted).rglob("Dinglets.exe"))
        if len(exes) != 1:
            fail(f"the installer holds {len(exes)} Dinglets.exe")
        else:
            header = subprocess.run(["i686-w64-mingw32-objdump", "-f", str(exes[0])], stdout=subprocess.PIPE,
                                    text=True).stdout
            if "file format pei-i386" not in header:
                fail(f"the installer's Dinglets.exe is not an i386 program: {header.strip()}")
            with zipfile.ZipFile(dist / f"Dinglets-{version}-win32.zip") as archive:
                if exes[0].read_bytes() != archive.read("Dinglets.exe"):
                    fail("the installer's Dinglets.exe is not the zip's")

    # The installer's own steps are an i386 DLL too, whose __stdcall entry points carry the plain
    # names the CustomAction table calls (a decorated "CloseRunningCopy@4" would not be found).
    with tempfile.TemporaryDirectory() as extracted:
        dll = Path(extracted) / "InstallerActions.dll"
        with open(dll, "wb") as out:
            subprocess.run(["msiinfo", "extract", str(msi), "Binary.InstallerActions"], stdout=out, check=False)
        dump = subprocess.run(["i686-w64-mingw32-objdump", "-p", str(dll)], stdout=subprocess.PIPE, text=True).stdout
        if "file format pei-i386" not in dump:
            fail("the installer's own steps are not an i386 DLL")
        entries = {row["Target"] for row in msi_table(msi, "CustomAction") if row.get("Source") == "InstallerActions"}
        exported = set(re.findall(r"^\s*\[\s*\d+\] (\S+)$", dump, re.M))
        if not entries or not entries <= exported:
            fail(f"the installer calls {sorted(entries)}, its DLL exports {sorted(exported)}")

    # The manifest passes its schemas, and the same check rejects one broken on purpose.
    # Debian's Python, whose modules the set-up installs, as the script uses it.
    validator = ["/usr/bin/python3" if Path("/usr/bin/python3").exists() else sys.executable,
                 str(Path(__file__).resolve().parents[2] / "packaging" / "winget.py"), "validate"]
    winget = dist / "winget"
    done = subprocess.run(validator + [str(winget)], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        fail(f"the manifest does not validate: {done.stdout.strip()}")
    installer_yaml = winget / "Quorvane.Dinglets.installer.yaml"
    text = installer_yaml.read_text(encoding="utf-8") if installer_yaml.is_file() else ""
    if f"ProductCode: '{properties.get('ProductCode')}'" not in text:
        fail("the manifest does not carry the installer's product code")
    if hashlib.sha256(msi.read_bytes()).hexdigest().upper() not in text:
        fail("the manifest does not carry the installer's SHA-256")
    with tempfile.TemporaryDirectory() as broken:
        for f in winget.glob("*.yaml"):
            shutil.copy(f, broken)
        damaged = Path(broken) / installer_yaml.name
        damaged.write_text(text.replace("Scope: user", "Scope: everyone"), encoding="utf-8")
        done = subprocess.run(validator + [broken], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if done.returncode == 0 or "Scope" not in done.stdout:
            fail(f"a manifest with a wrong Scope passed the check: {done.stdout.strip()}")
    print(f"{run}: {msi.name}: per-user, i386 Dinglets.exe, shortcut, refusals; manifest validates")


def package(script, cwd, env, run):
    """Runs the script; False (and a failure) when it does not succeed."""
    done = subprocess.run(["bash", str(script)], cwd=cwd, env={**os.environ, **env},
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    print(f"{run}: {done.stdout.strip()}")
    if done.returncode != 0:
        failures.append(f"{run}: scripts/package.sh exited {done.returncode}")
    return done.returncode == 0


def main():
    source, tree, work, version = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3]), sys.argv[4]
    license_text = (source / "LICENSE").read_bytes()
    shutil.rmtree(work, ignore_errors=True)

    # Paths as a user types them, relative to where the script is started.
    here = work / "caller"
    here.mkdir(parents=True)
    run = "relative paths"
    if package(source / "scripts" / "package.sh", here,
               {"DL_PACKAGE_TREE": os.path.relpath(tree, here), "DL_DIST": "dist"}, run):
        check_download(here / "dist", license_text, version, run)
        check_installer(here / "dist", version, run)

    # The texts as a checkout with Windows line ends holds them, whatever this checkout holds.
    checkout = work / "crlf-checkout"
    names = ["scripts/env.sh", "scripts/package.sh", "docs/download/README.txt", "LICENSE"]
    names += [str(p.relative_to(source)) for p in (source / "packaging").rglob("*") if p.is_file()]
    for name in names:
        (checkout / name).parent.mkdir(parents=True, exist_ok=True)
        data = (source / name).read_bytes()
        if name.endswith((".txt", "LICENSE")):
            data = data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
        (checkout / name).write_bytes(data)
    run = "CRLF checkout"
    if package(checkout / "scripts" / "package.sh", work,
               {"DL_PACKAGE_TREE": str(tree), "DL_DIST": str(work / "crlf-dist")}, run):
        check_download(work / "crlf-dist", license_text, version, run)

    for text in failures:
        print(f"FAIL: {text}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
