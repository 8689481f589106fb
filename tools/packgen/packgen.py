#!/usr/bin/env python3
"""Writes the object catalogue: assets/Packs/Pack00 ... Pack14, one JSON file per template,
named "NN_name.json" so that sorted file names give the load order.

    python3 tools/packgen/packgen.py            # rewrite every pack
    python3 tools/packgen/packgen.py --check    # fail if a committed file is out of date

The generated files are committed; the build never runs this script.
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from shapes import finish  # noqa: E402
import pack00  # noqa: E402
import packs_a  # noqa: E402
import packs_b  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Packs"))


def packs():
    yield "Pack00", pack00.PACK
    for name, items in packs_a.PACKS + packs_b.PACKS:
        yield name, items


def render(t):
    def dump(v):
        return json.dumps(v, separators=(", ", ": "))
    lines = ["{", '  "name": %s,' % dump(t["name"]), '  "color": %s,' % dump(t["color"]), '  "parts": [']
    lines += ["    %s%s" % (dump(p), "," if i + 1 < len(t["parts"]) else "") for i, p in enumerate(t["parts"])]
    lines += ["  ],", '  "colliders": [']
    lines += ["    %s%s" % (dump(c), "," if i + 1 < len(t["colliders"]) else "") for i, c in enumerate(t["colliders"])]
    lines += ["  ]", "}", ""]
    return "\n".join(lines)


def main():
    check = "--check" in sys.argv
    stale = []
    seen = set()
    for pack, items in packs():
        folder = os.path.join(ROOT, pack)
        os.makedirs(folder, exist_ok=True)
        wanted = set()
        for i, item in enumerate(items):
            name, colour, build = item[:3]
            opts = item[3] if len(item) > 3 else {}
            if name in seen:
                sys.exit("duplicate template name: " + name)
            seen.add(name)
            text = render(finish(name, colour, build(), **opts))
            fname = "%02d_%s.json" % (i, name)
            wanted.add(fname)
            path = os.path.join(folder, fname)
            old = open(path).read() if os.path.exists(path) else None
            if old != text:
                stale.append(path)
                if not check:
                    with open(path, "w") as f:
                        f.write(text)
        for f in os.listdir(folder):
            if f.endswith(".json") and f not in wanted:
                stale.append(os.path.join(folder, f))
                if not check:
                    os.remove(os.path.join(folder, f))
    if check and stale:
        sys.exit("out of date: " + ", ".join(stale))
    print("%d templates, %d files %s" % (len(seen), len(stale), "stale" if check else "written"))


if __name__ == "__main__":
    main()
