#!/usr/bin/env python3
"""Writes the soak level: FixedPath's field (its platforms, towers, abilities and perks) with
Infinite's endless waves, a million lives so that it lasts however the towers fare, and the
wave generator growing three times as fast, so that the waves are at full strength by wave 50
(Infinite's reach theirs near wave 150): from wave 50 on every wave is the same load, and memory
that still grows is a leak. Usage: make_soak_level.py ASSETS OUT.json"""
import re
import sys


def component(text, kind, source):
    """The span of the component whose "type" is kind, braces and all."""
    at = text.find('"type": "%s"' % kind)
    if at < 0:
        sys.exit("make_soak_level: %s has no %s" % (source, kind))
    start = text.rindex("{", 0, at)
    depth = 0
    for end in range(start, len(text)):
        depth += {"{": 1, "}": -1}.get(text[end], 0)
        if depth == 0:
            return start, end + 1
    sys.exit("make_soak_level: %s: unbalanced braces" % source)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    assets, out = sys.argv[1], sys.argv[2]
    field_file = assets + "/Scenes/Vessar_Demo_FixedPath.json"
    waves_file = assets + "/Scenes/Infinite.json"
    field = open(field_file, encoding="utf-8").read()
    waves = open(waves_file, encoding="utf-8").read()
    a, b = component(field, "SpawnManager", field_file)
    c, d = component(waves, "SpawnManager", waves_file)
    spawner = re.sub(r'"incMultiplier": (-?[0-9.]+)',
                     lambda m: '"incMultiplier": %g' % (3 * float(m.group(1))), waves[c:d])
    level = field[:a] + spawner + field[b:]
    level, lives = re.subn(r'"playerLife": [0-9]+', '"playerLife": 1000000', level, count=1)
    level = re.sub(r'\n *"nextScene": "[^"]*",', "", level, count=1)
    if lives != 1:
        sys.exit("make_soak_level: %s has no playerLife" % field_file)
    open(out, "w", encoding="utf-8").write(level)


main()
