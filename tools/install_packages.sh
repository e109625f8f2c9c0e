#!/usr/bin/env bash
# Installs the Debian packages of tools/debian-packages.txt that are not installed yet, so
# that a fresh machine can build and run the project with one command. Does nothing when
# all are there (no root, no network needed then). Run by the two build scripts and by CI.
set -euo pipefail
cd "$(dirname "$0")/.."

list=tools/debian-packages.txt
missing=()
while read -r line; do
    package=${line%%#*}
    package=${package//[[:space:]]/}
    [ -n "$package" ] || continue
    # A name that apt-get could read as an option or a pattern is a broken list, not a package.
    if ! [[ $package =~ ^[a-z0-9][a-z0-9+.-]+$ ]]; then
        echo "install_packages: not a Debian package name in $list: $package" >&2
        exit 1
    fi
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$package")
done < "$list"

[ ${#missing[@]} -gt 0 ] || exit 0

if ! command -v apt-get >/dev/null 2>&1; then
    echo "install_packages: these packages are missing and there is no apt-get to install them: ${missing[*]}" >&2
    exit 1
fi
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "install_packages: missing packages need root (no sudo here): ${missing[*]}" >&2
        exit 1
    fi
    sudo_cmd=(sudo)
fi
echo "install_packages: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends -- "${missing[@]}" >/dev/null
