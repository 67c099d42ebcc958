#!/usr/bin/env python3
"""What deciding the encoding costs a 100,000-row CSV conversion.

    bench/encoding_cost.py GUMSHEET FORM_FILE OUT_DIR

Writes a Windows-1252, a Shift_JIS (CP932) and a UTF-8 export of 100,000 rows to OUT_DIR and
converts each with its encoding given (--encoding=) and decided from its bytes, interleaved, 21
times each. Prints the least CPU time (user + system) of each way, which is the least disturbed by
whatever else the machine runs, and the difference.
"""
import os
import random
import resource
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import encoding_corpus as corpus  # noqa: E402


def cpu_seconds(args):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def main():
    gumsheet, form, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    rng = random.Random(1)
    files = [
        ("windows-1252", "rows1252.csv", corpus.export(rng, "european", 100000, ";", True), "cp1252"),
        ("shift_jis", "rows932.csv", corpus.export(rng, "extensions", 100000, ",", True), "cp932"),
        ("utf-8", "rowsutf8.csv", corpus.export(rng, "european", 50000, ",", True)
         + corpus.export(rng, "extensions", 50000, ",", False), "utf-8"),
    ]
    print("| export (100,000 rows) | --encoding= given | decided | cost |")
    print("|---|---|---|---|")
    for encoding, name, text, codec in files:
        path = os.path.join(out, name)
        with open(path, "wb") as f:
            f.write(text.encode(codec))
        given = [gumsheet, "--csv", "--encoding=" + encoding, "-f", form, "bench-3x8", path]
        decided = [gumsheet, "--csv", "-f", form, "bench-3x8", path]
        times_given, times_decided = [], []
        for _ in range(21):
            times_given.append(cpu_seconds(given))
            times_decided.append(cpu_seconds(decided))
        a, b = min(times_given), min(times_decided)
        print("| {} | {:.3f} s | {:.3f} s | {:+.1f}% |".format(encoding, a, b, 100 * (b - a) / a))


if __name__ == "__main__":
    main()
