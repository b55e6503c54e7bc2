#!/usr/bin/env bash
# Installs the Debian packages named in packages.txt that are missing.
# Sourced by run.sh and test.sh.
qor_install_packages() {
  local root list missing=()
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  list=$(grep -v '^\s*#' "$root/packages.txt" | grep -v '^\s*$')
  for p in $list; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run as root:"
    echo "  apt-get update && apt-get install -y ${missing[*]}"
    return 1
  fi
  echo "Installing: ${missing[*]}"
  apt-get update -qq || return 1
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" || return 1
}
