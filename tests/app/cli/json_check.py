#!/usr/bin/python3
"""Checks the JSON on standard input against a schema of docs/json with python3-jsonschema, a
reader of its own: strict JSON (no NaN, no repeated key), one document, or with --lines one
document per line. Prints each fault and exits 1 when there is one.

usage: json_check.py SCHEMA_FOLDER SCHEMA_FILE [--lines] < output
"""
import json
import pathlib
import sys

import jsonschema


def strict_object(pairs):
    keys = [key for key, _ in pairs]
    if len(keys) != len(set(keys)):
        raise ValueError("repeated key in " + repr(keys))
    return dict(pairs)


def no_constant(name):
    raise ValueError("not JSON: " + name)


def parse(text):
    return json.loads(text, object_pairs_hook=strict_object, parse_constant=no_constant)


def main():
    folder = pathlib.Path(sys.argv[1]).resolve()
    name = sys.argv[2]
    lines = "--lines" in sys.argv[3:]
    store = {path.as_uri(): json.loads(path.read_text(encoding="utf-8"))
             for path in folder.glob("*.schema.json")}
    schema_path = folder / name
    schema = store[schema_path.as_uri()]
    jsonschema.Draft202012Validator.check_schema(schema)
    resolver = jsonschema.RefResolver(base_uri=schema_path.as_uri(), referrer=schema, store=store)
    validator = jsonschema.Draft202012Validator(schema, resolver=resolver)

    text = sys.stdin.buffer.read().decode("utf-8")
    try:
        if lines:
            documents = [parse(line) for line in text.split("\n") if line != ""]
            if not text.endswith("\n"):
                raise ValueError("the last line has no line end")
        else:
            documents = [parse(text)]
    except ValueError as error:
        print("not valid JSON:", error)
        return 1
    faults = 0
    for number, document in enumerate(documents, 1):
        for error in validator.iter_errors(document):
            faults += 1
            where = "/".join(str(part) for part in error.absolute_path)
            print(f"document {number}, at /{where}: {error.message}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
