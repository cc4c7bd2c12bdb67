#!/usr/bin/env python3
"""Rewrites the dictionaries in lang/ with sorted keys, one entry per line,
so that concurrent additions merge cleanly. Usage: tools/sort-lang.py [files]"""
import json
import pathlib
import sys

root = pathlib.Path(__file__).resolve().parent.parent / "lang"
files = [pathlib.Path(f) for f in sys.argv[1:]] or [p for p in root.glob("*.json") if p.name != "lang.json"]
for path in files:
    data = json.loads(path.read_text(encoding="utf-8"))
    path.write_text(json.dumps(data, ensure_ascii=False, indent=4, sort_keys=True) + "\n", encoding="utf-8")
