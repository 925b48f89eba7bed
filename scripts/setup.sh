#!/bin/bash
# Set-up of a fresh Debian 12 machine, run as root or with sudo:
#   scripts/setup.sh run    install, build the release programs, run zarn_client
#   scripts/setup.sh test   install, build with assertions, run every test and fuzz target briefly
#   scripts/setup.sh build  install and build the release programs only
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

install_packages() {
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  local pkgs
  pkgs=$(grep -v '^#' scripts/packages.txt | tr '\n' ' ')
  # Skip the package manager when everything is present already.
  if dpkg-query -W -f='${Status}\n' $pkgs 2>/dev/null | grep -qv 'install ok installed' \
     || [ "$(dpkg-query -W -f='${Status}\n' $pkgs 2>/dev/null | wc -l)" -ne "$(echo $pkgs | wc -w)" ]; then
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $pkgs
  fi
}

build_release() {
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$jobs"
}

run_fuzzers() {
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  local t
  for t in build/fuzz/fuzz/fuzz_*; do
    [ -x "$t" ] || continue
    local name corpus
    name=$(basename "$t")
    corpus="fuzz/corpus/${name#fuzz_}"
    mkdir -p build/fuzz/work/"$name"
    echo "fuzzing $name for 20 s"
    "$t" -max_total_time=20 -rss_limit_mb=2048 -print_final_stats=0 \
      build/fuzz/work/"$name" $( [ -d "$corpus" ] && echo "$corpus" ) 2>build/fuzz/work/"$name".log \
      || { tail -50 build/fuzz/work/"$name".log; exit 1; }
  done
}

case "${1:-}" in
  run)
    install_packages
    build_release
    exec build/game/zarn_client "${@:2}"
    ;;
  build)
    install_packages
    build_release
    ;;
  test)
    install_packages
    cmake --preset debug >/dev/null
    cmake --build --preset debug -j "$jobs"
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$jobs"
    ctest --preset debug
    run_fuzzers
    ;;
  *)
    echo "usage: scripts/setup.sh run|build|test" >&2
    exit 2
    ;;
esac
