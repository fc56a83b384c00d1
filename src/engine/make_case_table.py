#!/usr/bin/env python3
"""Writes CaseTable.inc: the Unicode case folding of every character that has one, the form in
which two texts that differ only in case are the same. Characters that fold to one character are
kept as runs that move by the same distance; those that fold to several (the German sharp s to
"ss", ligatures) are listed one by one.

Run again only to follow a newer Unicode version: python3 make_case_table.py > CaseTable.inc
"""
import unicodedata

single, several = [], []
for c in range(0x110000):
    folded = chr(c).casefold()
    if folded == chr(c):
        continue
    if len(folded) == 1:
        single.append((c, ord(folded) - c))
    else:
        several.append((c, [ord(f) for f in folded]))

runs = []
i = 0
while i < len(single):
    first, delta = single[i]
    j, stride = i, None
    while j + 1 < len(single) and single[j + 1][1] == delta:
        step = single[j + 1][0] - single[j][0]
        if step not in (1, 2) or (stride is not None and step != stride):
            break
        stride = step
        j += 1
    runs.append((first, single[j][0], delta, stride or 1))
    i = j + 1

print(f"// Made by make_case_table.py from Unicode {unicodedata.unidata_version}; do not edit.")
print("#ifdef DL_CASE_RUNS")
print("// {first, last, distance to the folded character, step between the characters of the run}")
for first, last, delta, stride in runs:
    print(f"{{0x{first:04X}, 0x{last:04X}, {delta}, {stride}}},")
print("#else")
print("// {character, the characters it folds to}")
for c, folded in several:
    print(f"{{0x{c:04X}, {{{', '.join(f'0x{f:04X}' for f in folded)}}}}},")
print("#endif")
