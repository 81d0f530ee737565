#!/usr/bin/env python3
"""Checks content files against the schema that `vessar-sim --schema` writes.

usage: check_schema.py SCHEMA [--valid DIR_OR_FILE ...] [--invalid FILE ...]

Every file given after --valid (a folder: every .json in it) must pass, every file after
--invalid must fail. Content files may hold // and /* */ comments, which are removed first.
"""
import json
import pathlib
import sys

import jsonschema


def strip_comments(text):
    out, i, n, in_string = [], 0, len(text), False
    while i < n:
        c = text[i]
        if in_string:
            out.append(c)
            if c == "\\" and i + 1 < n:
                out.append(text[i + 1])
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
            out.append(c)
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
            continue
        else:
            out.append(c)
        i += 1
    return "".join(out)


def files(paths):
    # Every kind the game reads: scenes, templates, lists, sound clips, icon recipes, house adverts.
    for p in map(pathlib.Path, paths):
        yield from (sorted(p.rglob("*.json")) if p.is_dir() else [p])


def main(argv):
    schema = json.loads(pathlib.Path(argv[1]).read_text())
    validator_class = jsonschema.validators.validator_for(schema)
    validator_class.check_schema(schema)
    validator = validator_class(schema)
    groups, mode = {"--valid": [], "--invalid": []}, None
    for arg in argv[2:]:
        if arg in groups:
            mode = arg
        elif mode:
            groups[mode].append(arg)
        else:
            sys.exit("check_schema: say --valid or --invalid before " + arg)
    failed, checked = 0, 0
    for expect_valid, key in ((True, "--valid"), (False, "--invalid")):
        for path in files(groups[key]):
            checked += 1
            document = json.loads(strip_comments(path.read_text()))
            errors = sorted(validator.iter_errors(document), key=lambda e: list(e.absolute_path))
            if expect_valid and errors:
                failed += 1
                for error in errors[:10]:
                    where = "/" + "/".join(str(p) for p in error.absolute_path)
                    print(f"{path}: {where}: {error.message}")
            elif not expect_valid and not errors:
                failed += 1
                print(f"{path}: passes the schema but should not")
            elif not expect_valid:
                print(f"{path}: rejected as expected: /{'/'.join(str(p) for p in errors[0].absolute_path)}: "
                      f"{errors[0].message[:200]}")
    print(f"check_schema: {checked} files, {failed} unexpected")
    return 1 if failed or not checked else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
