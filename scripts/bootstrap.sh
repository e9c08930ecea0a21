#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those still missing, quietly.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache lld clang libclang-rt-dev
  qt6-base-dev qt6-base-dev-tools
  libqt6sql6-odbc libqt6sql6-sqlite libqt6sql6-psql
  unixodbc unixodbc-dev libsqliteodbc odbc-postgresql
  postgresql-15 libpq-dev libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-dejavu-core poppler-utils
  xdg-utils dbus-daemon
  tigervnc-standalone-server
  iproute2
  locales
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "bootstrap: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The users' own locale, a Brazilian desktop's: the tests run in it too (tests/CMakeLists.txt), and
# a test process of that locale fails where the machine lacks it. Where the system keeps its list
# of locales (/etc/locale.gen, which locale-gen rebuilds every locale from), the locale is listed
# there too, so that a later locale-gen keeps it.
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if [ -f /etc/locale.gen ] && ! grep -qx 'pt_BR.UTF-8 UTF-8' /etc/locale.gen; then
  echo "bootstrap: listing pt_BR.UTF-8 in /etc/locale.gen"
  if grep -qx '# *pt_BR.UTF-8 UTF-8' /etc/locale.gen; then
    $SUDO sed -i 's/^# *pt_BR\.UTF-8 UTF-8$/pt_BR.UTF-8 UTF-8/' /etc/locale.gen
  else
    echo 'pt_BR.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
fi
if ! locale -a 2>/dev/null | grep -qix 'pt_BR.utf8'; then
  echo "bootstrap: generating the locale pt_BR.UTF-8"
  $SUDO localedef -i pt_BR -c -f UTF-8 pt_BR.UTF-8
fi
