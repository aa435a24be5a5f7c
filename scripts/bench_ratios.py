#!/usr/bin/env python3
"""Prints the ratios between benchmarks of one run (medians of the repetitions),
each beside the bound the project holds it to, and checks that the long day
stayed flat: its last tenth against its first, in time per order and in live
heap; a ratio of those above its bound fails. Usage: bench_ratios.py RESULT.json"""
import json
import sys

# (what, benchmark, reference benchmark, bound)
RATIOS = [
    ("blank message, newest of 10,000 vs of 10", "BM_BlankMessage/live:10000/newest:1",
     "BM_BlankMessage/live:10/newest:1", 2),
    ("blank message, oldest of 10,000 vs of 10", "BM_BlankMessage/live:10000/newest:0",
     "BM_BlankMessage/live:10/newest:0", 2),
    ("macro STATUS, newest of 10,000 vs of 10", "BM_MacroValue/live:10000/newest:1",
     "BM_MacroValue/live:10/newest:1", 2),
    ("free of an unknown key, 10,000 live vs 10", "BM_FreeUnknownKey/live:10000", "BM_FreeUnknownKey/live:10", 2),
    ("creating 10,000 vs 1,000", "BM_CreateBlanks/blanks:10000", "BM_CreateBlanks/blanks:1000", 15),
    ("freeing 10,000 oldest first vs 1,000", "BM_FreeBlanksOldestFirst/blanks:10000",
     "BM_FreeBlanksOldestFirst/blanks:1000", 15),
    ("freeing 30,000 oldest first vs 10,000", "BM_FreeBlanksOldestFirst/blanks:30000",
     "BM_FreeBlanksOldestFirst/blanks:10000", 3.6),
    ("finalizing with 10,000 left vs 1,000", "BM_FinalizeWithBlanksLeft/blanks:10000",
     "BM_FinalizeWithBlanksLeft/blanks:1000", 15),
    ("history load, 60,000 entries vs 6,000", "BM_HistoryLoad/entries:60000", "BM_HistoryLoad/entries:6000", 15),
    ("history save, 60,000 entries vs 6,000", "BM_HistorySave/entries:60000", "BM_HistorySave/entries:6000", 15),
    ("macro HISTORY, 60,000 entries vs 6,000", "BM_HistoryMacroValue/entries:60000",
     "BM_HistoryMacroValue/entries:6000", 2),
    ("create/save/free vs copy and split", "BM_CreateSaveFree", "BM_BaselineCopyAndSplit", 4),
    ("create/free vs copy and split", "BM_CreateFree", "BM_BaselineCopyAndSplit", 3),
    ("save vs joining the lines", "BM_Save", "BM_BaselineJoinLines", 4),
]

# (what, benchmark, counter, counter of the same benchmark it is divided by, bound)
COUNTER_RATIOS = [
    ("bytes per live blank vs its stored text", "BM_MemoryPerLiveBlank/stored:1/iterations:3",
     "bytes per blank", "text bytes", 2),
]

# (what, benchmark, counter of the day's last tenth, of its first, bound): checked.
FLAT = [
    ("long day: time per order, last tenth vs first", "BM_LongDay", "order_us_10", "order_us_1", 1.5),
    ("long day: live heap, last tenth vs first", "BM_LongDay", "live_kb_10", "live_kb_1", 1.05),
]


def main(path):
    with open(path, encoding="utf-8") as f:
        run = json.load(f)
    medians = {}
    for b in run["benchmarks"]:
        if b.get("aggregate_name", "median") == "median":
            medians[b.get("run_name", b["name"])] = b
    print(f"\n{'ratio (medians)':47} {'real':>8} {'cpu':>8} {'bound':>6}")
    for what, name, reference, bound in RATIOS:
        if name not in medians or reference not in medians:
            continue
        b, r = medians[name], medians[reference]
        real = b["real_time"] / r["real_time"] * unit(b) / unit(r)
        cpu = b["cpu_time"] / r["cpu_time"] * unit(b) / unit(r)
        print(f"{what:47} {real:8.2f} {cpu:8.2f} {bound:6}")
    for what, name, counter, reference, bound in COUNTER_RATIOS:
        b = medians.get(name)
        if not b or counter not in b or not b.get(reference):
            continue
        ratio = b[counter] / b[reference]
        print(f"{what:47} {ratio:8.2f} {'':>8} {bound:6}")
    exceeded = check_flat(medians)
    print(f"\nload average during the run: {run['context'].get('load_avg')}")
    if exceeded:
        sys.exit(f"above the bound: {', '.join(exceeded)}")


def check_flat(medians):
    exceeded = []
    for what, prefix, last, first, bound in FLAT:
        found = [b for name, b in medians.items() if name.split("/")[0] == prefix]
        if not found or last not in found[0] or first not in found[0]:
            continue
        ratio = found[0][last] / found[0][first]
        print(f"{what:47} {ratio:8.2f} {'':>8} {bound:6}")
        if ratio > bound:
            exceeded.append(what)
    return exceeded


def unit(b):
    return {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]


if __name__ == "__main__":
    main(sys.argv[1])
