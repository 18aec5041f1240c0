#!/usr/bin/env python3
# Builds a benchmark drive: FILES files in nested folders, sizes log-uniform
# from 100 bytes to MAX_BYTES, lower-case 8.3 names (as a Linux tree holds
# them; the programs see them in upper case). Deterministic for one seed.
# Usage: make_tree.py FOLDER FILES MAX_BYTES
import math, os, random, sys

folder, files, max_bytes = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(files)
pool = rng.randbytes(4 << 20)
letters = "abcdefghijklmnopqrstuvwxyz0123456789"

def name(length):
    return rng.choice(letters[:26]) + "".join(rng.choice(letters) for _ in range(length - 1))

# About one folder for every 47 files, each placed under a random earlier
# folder no deeper than 6 levels.
directories = [(folder, 0)]
os.makedirs(folder, exist_ok=True)
taken = set()
for _ in range(max(1, files // 47)):
    parent, depth = rng.choice([d for d in directories if d[1] < 6] or directories[:1])
    while True:
        path = os.path.join(parent, name(rng.randint(3, 8)))
        if path not in taken:
            break
    taken.add(path)
    os.makedirs(path, exist_ok=True)
    directories.append((path, depth + 1))

low, high = math.log(100), math.log(max_bytes)
total = 0
for index in range(files):
    parent = rng.choice(directories)[0]
    while True:
        path = os.path.join(parent, name(rng.randint(1, 8)) + "." + name(3))
        if path not in taken:
            break
    taken.add(path)
    size = int(math.exp(rng.uniform(low, high)))
    start = rng.randrange(0, len(pool) - size)
    with open(path, "wb") as out:
        out.write(pool[start:start + size])
    total += size
print(f"{files} files, {len(directories)} folders, {total} bytes")
