#!/usr/bin/env bash
# Measures SIGWARD's signing on one page-cache-hot file of 1 GiB, in one run:
# the read limit (cat FILE > /dev/null), the kernels alone on memory, the
# whole signing path, and cksum, md5sum and xxhsum -H3 as peers. Run by
# hand; the tests never run it. SIZE_MB, RUNS and BENCH_DIR may be set.
set -euo pipefail
cd "$(dirname "$0")/.."
size_mb=${SIZE_MB:-1024}
runs=${RUNS:-7}
folder=${BENCH_DIR:-$PWD/build/bench-data}
file=$folder/BENCH.BIN

cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSIGWARD_BENCHMARKS=ON \
  -DSIGWARD_TESTS=OFF >/dev/null
cmake --build build/bench --target signing_bench >/dev/null
if ! command -v xxhsum >/dev/null; then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo=sudo
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq xxhash >/dev/null
fi

mkdir -p "$folder"
if [[ ! -f $file || $(stat -c %s "$file") -ne $((size_mb << 20)) ]]; then
  head -c $((size_mb << 20)) /dev/urandom >"$file"
fi
cat "$file" >/dev/null  # into the page cache

json=$(SIGWARD_BENCH_FILE=$file build/bench/signing_bench --benchmark_repetitions="$runs" \
  --benchmark_format=json 2>/dev/null)

BENCH_JSON=$json python3 - "$file" "$runs" <<'PY'
import json, os, subprocess, sys, time
path, runs = sys.argv[1], int(sys.argv[2])
size = os.path.getsize(path)

def best_process(command):
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best

read_limit = best_process(["cat", path])
peers = {name: best_process(command) for name, command in [
    ("cksum", ["cksum", path]),
    ("md5sum", ["md5sum", path]),
    ("xxhsum -H3", ["xxhsum", "-H3", path]),
]}
bench = {}
for entry in json.loads(os.environ["BENCH_JSON"])["benchmarks"]:
    if entry.get("run_type") != "iteration":
        continue
    seconds = entry["real_time"] / 1000  # milliseconds per iteration
    name = entry["run_name"]
    bench[name] = min(bench.get(name, seconds), seconds)
memory = 1 << 30

def row(label, seconds, amount):
    rate = amount / seconds / 1e9
    print(f"{label:34} {seconds * 1000:9.1f} ms {rate:7.2f} GB/s {rate / (size / read_limit / 1e9):6.2f}")

print(f"file {path}: {size >> 20} MiB, best of {runs}; last column: ratio to the read limit")
row("read limit: cat FILE > /dev/null", read_limit, size)
row("read in 128 KiB pieces, in-process", bench["ReadOnly"], size)
row("SIGWARD signing path", bench["SigningPath"], size)
for name, seconds in peers.items():
    row(name, seconds, size)
for kernel in ("best", "sse2", "plain"):
    row(f"kernel {kernel}, 1 GiB in memory", bench[f"Kernel/{kernel}"], memory)
PY
