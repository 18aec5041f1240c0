#!/usr/bin/env bash
# Measures SIGWARD at drive scale, page cache hot, in one run: trees of
# 2,000, 20,000 and 200,000 files (bench/make_tree.py: sizes log-uniform
# from 100 bytes to 1 MiB, lower-case 8.3 names, nested folders), the
# listing made by dirsnap, then for each tree the medians of RUNS runs of:
# SIGWARD's creation and whole-drive validation (bench/sigward_headless_run,
# scripted keys on the headless machine), the open-read-close floor
# (bench/read_floor) and the peers over the same files. Run by hand; the
# tests never run it. BENCH_DIR, RUNS and BIG_MAX_BYTES may be set: the
# largest tree's files go up to BIG_MAX_BYTES (default 100 KiB, about 3 GB
# in all) so that it stays in the page cache of a machine with 23 GB.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-5}
folder=${BENCH_DIR:-/tmp/sigward-bench}
big_max=${BIG_MAX_BYTES:-102400}
build=$PWD/build/bench

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSIGWARD_BENCHMARKS=ON \
  -DSIGWARD_TESTS=OFF >/dev/null
cmake --build "$build" --target sigward_headless_run read_floor dirsnap >/dev/null
for tool in xxhsum:xxhash hashdeep:hashdeep md5sum:coreutils cksum:coreutils; do
  command -v "${tool%%:*}" >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${tool#*:}" >/dev/null
done
df -h "$folder" 2>/dev/null || df -h /tmp

for spec in 2000:1048576 20000:1048576 200000:$big_max; do
  files=${spec%%:*}
  tree=$folder/t$files
  if [[ ! -f $tree/DIR_FILS.LST ]]; then
    rm -rf "$tree"
    python3 bench/make_tree.py "$tree" "$files" "${spec#*:}"
    (cd "$tree" && DOS_DRIVE_C=$tree "$build/dirsnap" >/dev/null)
  fi
  (cd "$tree" && find . -type f ! -name DIR_FILS.LST ! -name 'VALID*' ! -name '*.sums' | sort >files.sums)
  (cd "$tree" && tr '\n' '\0' <files.sums >files0.sums)
  (cd "$tree" && xargs -0 -a files0.sums xxhsum -H3 >xxh.sums 2>/dev/null)
  (cd "$tree" && xargs -0 -a files0.sums md5sum >md5.sums)
  (cd "$tree" && xargs -0 -a files0.sums cat >/dev/null)  # into the page cache
done

python3 - "$folder" "$runs" "$build" <<'PY'
import os, statistics, subprocess, sys, time
folder, runs, build = sys.argv[1], int(sys.argv[2]), sys.argv[3]

def timed(command, tree):
    start = time.perf_counter()
    subprocess.run(command, cwd=tree, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   check=True, shell=isinstance(command, str))
    return time.perf_counter() - start

def sigward(tree, keys, start, remove_reference=False):
    if remove_reference and os.path.exists(os.path.join(tree, "VALID1.REF")):
        os.remove(os.path.join(tree, "VALID1.REF"))
    out = subprocess.run([f"{build}/sigward_headless_run", tree, keys, str(start)], cwd=tree,
                         capture_output=True, text=True, check=True).stdout
    if "Press space bar for report" not in out:
        sys.exit(f"unexpected screen after {keys}:\n{out}")
    return float(out.split()[0])

def floor(tree):
    return float(subprocess.run([f"{build}/read_floor", "files.sums"], cwd=tree, capture_output=True,
                                text=True, check=True).stdout.split()[0])

for name in sorted(os.listdir(folder), key=lambda n: int(n[1:]) if n[1:].isdigit() else 0):
    tree = os.path.join(folder, name)
    if not name.startswith("t") or not os.path.isdir(tree):
        continue
    lines = open(os.path.join(tree, "files.sums")).read().split("\n")
    count = len([l for l in lines if l])
    size = sum(os.path.getsize(os.path.join(tree, l)) for l in lines if l)
    cases = {
        "open-read-close floor (1 buffer)": lambda: floor(tree),
        "SIGWARD creation (CB1 Enter)": lambda: sigward(tree, "CB1{Enter} k", 3, True),
        "SIGWARD whole-drive validation (V 1 B)": lambda: sigward(tree, "V{Enter}1B k", 3),
        "xxhsum -H3 -c (stored list)": lambda: timed(["xxhsum", "-H3", "-q", "-c", "xxh.sums"], tree),
        "hashdeep -r (15 threads)": lambda: timed(["hashdeep", "-r", "."], tree),
        "cksum": lambda: timed("xargs -0 -a files0.sums cksum", tree),
        "md5sum -c (stored list)": lambda: timed(["md5sum", "--quiet", "-c", "md5.sums"], tree),
    }
    medians = {}
    for label, run in cases.items():
        medians[label] = statistics.median(run() for _ in range(runs))
    base = medians["open-read-close floor (1 buffer)"]
    print(f"\n{name}: {count} files, {size / 1e9:.2f} GB; median of {runs}")
    print(f"| What | ms | GB/s | us/file | ratio to floor |\n|---|---|---|---|---|")
    for label, seconds in medians.items():
        print(f"| {label} | {seconds * 1000:.0f} | {size / seconds / 1e9:.2f} | "
              f"{seconds / count * 1e6:.1f} | {seconds / base:.2f} |")
PY
