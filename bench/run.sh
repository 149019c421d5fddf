#!/bin/sh
# The benchmark suite: generates the largest shop into a temporary folder, then
# runs the whole-process benchmarks of the real program under a pseudo-terminal,
# on that shop and on the sample shop in examples/, and the in-process ones.
# Every figure is printed beside a floor measured in the same run; the goals
# are reported, never enforced.
#
#   bench/run.sh [--quick] [BUILD_DIR]     (BUILD_DIR: build by default)
#
# --quick runs everything briefly, to check that the suite works (CTest).
set -e
quick=0
if [ "$1" = "--quick" ]; then
  quick=1
  shift
fi
build=${1:-build}
examples=$(dirname "$0")/../examples/shop
for tool in "$build/quorven" "$build/bench/make_shop" "$build/bench/terminal_bench" "$build/bench/core_bench" \
    "$build/bench/purse_bench"; do
  [ -x "$tool" ] || { echo "bench: $tool is missing; build first (make build)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quorven-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

if [ $quick -eq 1 ]; then
  runs=3 sessions=1 records=30 min_time=0.001 files=2000 saves=3
else
  runs=31 sessions=7 records=1500 min_time=0.2 files=200000 saves=201
fi

echo "== The shop: 50 category files of 50 item lines of 255 characters"
"$build/bench/make_shop" "$work/shop" 50 50
echo
"$build/bench/terminal_bench" startup "$build/quorven" "$work/shop" $runs
echo
"$build/bench/terminal_bench" sample "$build/quorven" "$examples" $runs
echo
"$build/bench/terminal_bench" output "$build/quorven" "$work/shop" $sessions
echo
if [ $quick -eq 0 ] && command -v valgrind > /dev/null; then
  mkdir "$work/callgrind"
  "$build/bench/terminal_bench" output "$build/quorven" "$work/shop" --callgrind "$work/callgrind"
  echo
fi
"$build/bench/terminal_bench" memory "$build/quorven" "$work/shop" $records
echo
mkdir "$work/huge"
"$build/bench/terminal_bench" hugefile "$build/quorven" "$work/huge" $runs
echo
mkdir "$work/folder"
"$build/bench/terminal_bench" bigfolder "$build/quorven" "$work/folder" $files $runs
rm -rf "$work/folder"
echo
mkdir "$work/purse"
"$build/bench/purse_bench" "$work/purse" $saves
echo
"$build/bench/terminal_bench" pursestartup "$build/quorven" "$examples" "$work/purse/bench.purse" $runs
echo
"$build/bench/core_bench" --benchmark_min_time=$min_time --benchmark_color=false
