#!/bin/bash
# Set-up of a fresh Debian 12 machine, run as root or with sudo:
#   scripts/setup.sh run    install, build the release programs, run zarn_client
#   scripts/setup.sh test   install, check the layers, build with assertions and release (which
#                           writes the scenario sums), run every test
#                           (each alone, then every test program whole) and fuzz target briefly,
#                           compare the scenario sums of the clang build with the release's,
#                           run the tests again under the address and undefined-behaviour
#                           sanitizers and the network tests under the thread sanitizer; the
#                           last line gives the result and the run's time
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

# Runs every fuzz target for a bounded time; prints one line per target and
# sets fuzz_failed to the number of targets that found something.
fuzz_seconds=20
fuzz_targets=0
fuzz_failed=0
fuzz_failed_names=""
run_fuzzers() {
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  local t
  for t in build/fuzz/fuzz/fuzz_*; do
    [ -x "$t" ] || continue
    local name corpus work
    name=$(basename "$t")
    corpus="fuzz/corpus/${name#fuzz_}"
    work=build/fuzz/work/"$name"
    mkdir -p "$work"
    fuzz_targets=$((fuzz_targets + 1))
    # The map stream target makes units over the debug build's rules.
    if ZARN_FUZZ_DATA="$root/build/debug/game/Data1.kqp" "$t" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -print_final_stats=0 \
         -artifact_prefix="$work"- "$work" $( [ -d "$corpus" ] && echo "$corpus" ) \
         2>"$work".log; then
      echo "fuzz: $name ran $fuzz_seconds s, nothing found"
    else
      tail -50 "$work".log
      echo "fuzz: $name FAILED (log $work.log, inputs $work-*)"
      fuzz_failed=$((fuzz_failed + 1))
      # The finding's kind and the first frame of the project's code, for the summary line.
      local why where
      why=$(grep -m1 -oE 'SUMMARY: [A-Za-z]+: [^(]*' "$work".log | sed 's/^SUMMARY: //; s/ *$//')
      where=$(grep -E '^ *#[0-9]+ ' "$work".log | grep -m1 -oE "$root/[a-z_]+/[^ :]+:[0-9]+" | sed "s@^$root/@@")
      why="$why${where:+ at $where}"
      fuzz_failed_names="$fuzz_failed_names $name${why:+ ($why)}"
    fi
  done
}

# Runs every test program of the debug build once whole, all its tests in
# one process with no filter, so that a test leaving state behind makes a
# later one fail (CTest runs each test in a process of its own).  Sets
# whole_programs and whole_failed.
whole_programs=0
whole_failed=0
run_whole_programs() {
  local dir=build/debug/whole t name
  mkdir -p "$dir"
  for t in build/debug/tests/*_tests; do
    [ -x "$t" ] || continue
    name=$(basename "$t")
    whole_programs=$((whole_programs + 1))
    if ALSOFT_DRIVERS=null QT_QPA_PLATFORM=offscreen SDL_VIDEODRIVER=offscreen "$t" >"$dir/$name.log" 2>&1; then
      echo "whole: $name passed"
    else
      grep -E '^\[  FAILED  \]' "$dir/$name.log" || tail -30 "$dir/$name.log"
      echo "whole: $name FAILED when run whole (log $dir/$name.log)"
      whole_failed=$((whole_failed + 1))
    fi
  done
}

# The layer check: every include against the table of allowed edges between
# folders (scripts/layer_check.py).  Sets layer_failed when it finds any.
layer_failed=0
layer_summary=""
run_layer_check() {
  local out
  if out=$(python3 scripts/layer_check.py); then
    layer_summary=$(echo "$out" | tail -1)
  else
    echo "$out"
    layer_summary=$(echo "$out" | tail -1)
    layer_failed=1
  fi
}

# The release build plays the scenes of the scenario book and writes their
# checksums to build/scenario_sums.txt; a debug test compares them with its
# own (simulation/tests/scenarios_test.cpp).
write_release_sums() {
  rm -f build/scenario_sums.txt
  build/game/scenario_sums build/scenario_sums.txt
}

# The same scenes played by the clang build of the fuzz preset (with its
# address and undefined-behaviour checks) must give the release build's
# checksums byte for byte: game state depends on no compiler.  Sets
# clang_sums_failed and clang_sums_summary.
clang_sums_failed=0
clang_sums_summary=""
compare_clang_sums() {
  local out=build/fuzz/scenario_sums.txt
  rm -f "$out"
  # The undefined-behaviour checks report and go on: a report fails too.
  if ! build/fuzz/game/scenario_sums "$out" >build/fuzz/scenario_sums.log 2>&1 \
     || grep -q 'runtime error' build/fuzz/scenario_sums.log; then
    tail -30 build/fuzz/scenario_sums.log
    clang_sums_summary="the clang build's scenario_sums FAILED (log build/fuzz/scenario_sums.log)"
    clang_sums_failed=1
  elif ! cmp -s "$out" build/scenario_sums.txt; then
    clang_sums_summary="the clang build's checksums DIFFER from the release build's ($out, build/scenario_sums.txt)"
    clang_sums_failed=1
  else
    clang_sums_summary="the clang build's checksums equal the release build's"
  fi
  echo "scenario sums: $clang_sums_summary"
}

# Builds the asan preset (address and undefined-behaviour sanitizers, gcc)
# and runs its tests.  The long play-throughs in a window are left to the
# debug run: under the sanitizers the client plays them several times slower.
# Sets asan_failed and asan_summary.
asan_failed=0
asan_summary=""
run_asan_tests() {
  cmake --preset asan >/dev/null
  cmake --build --preset asan -j "$jobs"
  local log=build/asan/ctest.log status=0
  ctest --preset asan -E 'zarn_client\.(Play|PlayThrough|Save|Base|Sound|Dialogue|Mods|Skirmish)Window' >"$log" 2>&1 || status=$?
  asan_summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -1 || true)
  [ -n "$asan_summary" ] || asan_summary="ctest ended with status $status before its summary"
  if [ "$status" -ne 0 ]; then
    sed -n '/The following tests FAILED/,$p' "$log"
    asan_failed=1
  fi
  echo "asan tests: $asan_summary (log $log)"
}

# Builds the tsan preset (thread sanitizer, gcc) with the network tests
# program only, to keep the run short, and runs its tests.  Every process
# writes its reports to build/tsan/reports, the helpers the tests start
# included; a report fails the run even when its test passed.  Sets
# tsan_failed and tsan_summary.
tsan_failed=0
tsan_summary=""
run_tsan_tests() {
  cmake --preset tsan >/dev/null
  cmake --build --preset tsan -j "$jobs"
  local log=build/tsan/ctest.log reports=build/tsan/reports status=0 count
  rm -rf "$reports"
  mkdir -p "$reports"
  TSAN_OPTIONS="second_deadlock_stack=1 log_path=$root/$reports/tsan" ctest --preset tsan >"$log" 2>&1 || status=$?
  tsan_summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -1 || true)
  [ -n "$tsan_summary" ] || { tsan_summary="ctest ended with status $status before its summary"; tsan_failed=1; }
  count=$(find "$reports" -type f | wc -l)
  if [ "$status" -ne 0 ]; then
    sed -n '/The following tests FAILED/,$p' "$log"
    tsan_failed=1
  fi
  if [ "$count" -ne 0 ]; then
    head -n 40 "$reports"/*
    tsan_summary="$tsan_summary; $count thread sanitizer reports in $reports"
    tsan_failed=1
  fi
  echo "tsan tests: $tsan_summary (log $log)"
}

# Runs the tests of the debug build and ends with one plain summary line.
run_tests() {
  local log=build/debug/ctest.log status=0
  ctest --preset debug 2>&1 | tee "$log" || status=$?
  local summary
  summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -1 || true)
  [ -n "$summary" ] || summary="ctest ended with status $status before its summary"
  echo
  run_whole_programs
  echo
  echo "Layer check: $layer_summary"
  echo "Fuzz targets: $fuzz_targets ran $fuzz_seconds s each, $fuzz_failed failed${fuzz_failed_names:+:$fuzz_failed_names}"
  echo "Scenario sums: $clang_sums_summary"
  echo "Tests: $summary"
  echo "Tests under the sanitizers: $asan_summary"
  echo "Network tests under the thread sanitizer: $tsan_summary"
  echo "Whole test programs: $whole_programs ran, $whole_failed failed"
  if [ "$status" -ne 0 ] || [ "$fuzz_failed" -ne 0 ] || [ "$layer_failed" -ne 0 ] || [ "$whole_failed" -ne 0 ] \
     || [ "$clang_sums_failed" -ne 0 ] || [ "$asan_failed" -ne 0 ] || [ "$tsan_failed" -ne 0 ]; then
    echo "RESULT: FAILED after $((SECONDS / 60)) min $((SECONDS % 60)) s"
    exit 1
  fi
  echo "RESULT: PASSED after $((SECONDS / 60)) min $((SECONDS % 60)) s"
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
    run_layer_check
    cmake --preset debug >/dev/null
    cmake --build --preset debug -j "$jobs"
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$jobs"
    write_release_sums
    run_fuzzers
    compare_clang_sums
    run_asan_tests
    run_tsan_tests
    run_tests
    ;;
  *)
    echo "usage: scripts/setup.sh run|build|test" >&2
    exit 2
    ;;
esac
