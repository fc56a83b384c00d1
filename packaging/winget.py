#!/usr/bin/env python3
"""The package-manager manifest of the installer, schema 1.10.0: three files.

winget.py write OUT_DIR MSI VERSION PRODUCT_CODE RELEASE_URL
    writes Quorvane.Dinglets.yaml, .installer.yaml and .locale.en-US.yaml into OUT_DIR
winget.py validate DIR [SCHEMA_DIR]
    checks the three files against the schemas (packaging/winget-schema/1.10.0 unless given);
    prints each fault and exits 1 when there is one

The schemas are the package manager's own, kept beside this file so that the check needs no
network and no copy of them elsewhere.
"""
import hashlib
import json
import sys
from pathlib import Path

import jsonschema
import yaml

IDENTIFIER = "Quorvane.Dinglets"
MANIFEST_VERSION = "1.10.0"
SCHEMAS = Path(__file__).resolve().parent / "winget-schema" / MANIFEST_VERSION
# The file of each kind, and the schema that describes it.
KINDS = {
    "version": (f"{IDENTIFIER}.yaml", "manifest.version.1.10.0.json"),
    "installer": (f"{IDENTIFIER}.installer.yaml", "manifest.installer.1.10.0.json"),
    "defaultLocale": (f"{IDENTIFIER}.locale.en-US.yaml", "manifest.defaultLocale.1.10.0.json"),
}


def manifests(msi, version, product_code, release_url):
    common = {"PackageIdentifier": IDENTIFIER, "PackageVersion": version}
    tail = {"ManifestVersion": MANIFEST_VERSION}
    return {
        "version": {**common, "DefaultLocale": "en-US", "ManifestType": "version", **tail},
        "installer": {
            **common,
            "InstallerLocale": "en-US",
            "MinimumOSVersion": "6.1.0.0",
            "InstallerType": "msi",
            # Per user: the package installs into the user's own program folder, without elevation.
            "Scope": "user",
            "InstallModes": ["interactive", "silent", "silentWithProgress"],
            # The package replaces an older version itself (a major upgrade that keeps the settings).
            "UpgradeBehavior": "install",
            "ProductCode": product_code,
            "AppsAndFeaturesEntries": [{"DisplayName": "Dinglets", "Publisher": "Quorvane",
                                        "DisplayVersion": version, "ProductCode": product_code,
                                        "InstallerType": "msi"}],
            "Installers": [{
                "Architecture": "x86",
                "InstallerUrl": f"{release_url.rstrip('/')}/{msi.name}",
                "InstallerSha256": hashlib.sha256(msi.read_bytes()).hexdigest().upper(),
            }],
            "ManifestType": "installer", **tail,
        },
        "defaultLocale": {
            **common,
            "PackageLocale": "en-US",
            "Publisher": "Quorvane",
            "PublisherUrl": "https://www.quorvane.com/",
            "PackageName": "Dinglets",
            "License": "MIT",
            "Copyright": "Copyright (c) 2026 Quorvane",
            "ShortDescription": "Named countdown timers with sounds and reminders in the notification area.",
            "Tags": ["timer", "countdown", "alarm", "reminder", "tray"],
            "ManifestType": "defaultLocale", **tail,
        },
    }


def write(out, msi, version, product_code, release_url):
    out.mkdir(parents=True, exist_ok=True)
    for kind, content in manifests(msi, version, product_code, release_url).items():
        name, _ = KINDS[kind]
        header = f"# yaml-language-server: $schema=https://aka.ms/winget-manifest.{kind}.{MANIFEST_VERSION}.schema.json\n"
        (out / name).write_text(header + yaml.safe_dump(content, sort_keys=False, allow_unicode=True),
                                encoding="utf-8")


def faults(directory, schemas=SCHEMAS):
    """Every way the three files miss their schemas, as texts naming the file and the field."""
    found = []
    for kind, (name, schema_name) in KINDS.items():
        path = directory / name
        if not path.is_file():
            found.append(f"{name}: missing")
            continue
        schema = json.loads((schemas / schema_name).read_text(encoding="utf-8"))
        # The package manager reads every value as text: YAML's dates and numbers would not pass.
        document = yaml.load(path.read_text(encoding="utf-8"), Loader=yaml.BaseLoader)
        validator = jsonschema.Draft7Validator(schema)
        for error in sorted(validator.iter_errors(document), key=lambda e: list(e.path)):
            where = "/".join(str(p) for p in error.path) or "(top)"
            found.append(f"{name}: {where}: {error.message}")
        if isinstance(document, dict) and document.get("ManifestType") != kind:
            found.append(f"{name}: ManifestType is {document.get('ManifestType')!r}, not {kind!r}")
    return found


def main(argv):
    if len(argv) == 7 and argv[1] == "write":
        write(Path(argv[2]), Path(argv[3]), argv[4], argv[5], argv[6])
        return 0
    if len(argv) in (3, 4) and argv[1] == "validate":
        found = faults(Path(argv[2]), Path(argv[3]) if len(argv) == 4 else SCHEMAS)
        for text in found:
            print(f"winget: {text}", file=sys.stderr)
        return 1 if found else 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
