#!/usr/bin/env bash
# Writes the demo's connection file ZQDEMO.INI for an SQLite database, with the program's own
# tool (built first by scripts/build.sh).
# Usage: scripts/demo-conexao.sh DATABASE [FOLDER]   (FOLDER defaults to demo/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZQ_BUILD_DIR:-$root/build}"
if [ $# -lt 1 ]; then
  echo "usage: $0 DATABASE [FOLDER]" >&2
  exit 2
fi
database="$(realpath -m "$1")"
folder="${2:-$root/demo}"
mkdir -p "$folder"
# The connect string goes through standard input, never on a command line. The path in braces
# (a '}' in it doubled), so that a folder's ';' stays in it.
printf 'DRIVER=SQLite3;Database={%s};\n' "${database//\}/\}\}}" | "$build/bin/zqconexao" "$folder/ZQDEMO.INI" SQLITE .
