#!/usr/bin/env python3
"""The files of a compile database that clang-tidy has not yet passed as they stand.

  tidy-cache.py list DATABASE CACHE DEPS_BUILD...   prints, NUL-separated, each file whose key is not in CACHE
  tidy-cache.py pass DATABASE CACHE PASSED DEPS_BUILD...
                                                  records the keys of the files listed in PASSED (NUL-separated)

A file's key is a digest of its compile command, the checks, clang-tidy's version and the bytes of the file and of
every header of this checkout that it includes, as the ninja build folders DEPS_BUILD recorded them. A file whose
headers no build has recorded yet has no key, and is always checked.
"""

import hashlib
import json
import os
import shlex
import subprocess
import sys


def headers_by_source(builds):
    found = {}
    for build in builds:
        if not os.path.isfile(os.path.join(build, "build.ninja")):
            continue
        database = os.path.join(build, "compile_commands.json")
        if not os.path.isfile(database):
            continue
        source_of = {}
        for entry in json.load(open(database)):
            words = shlex.split(entry["command"])
            if "-o" in words:
                source_of[words[words.index("-o") + 1]] = os.path.realpath(entry["file"])
        text = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True).stdout
        target, paths, real = None, [], {}
        for line in text.splitlines() + [""]:
            if line and not line.startswith(" "):
                target, paths = line.split(":")[0], []
                continue
            if line.strip():
                path = line.strip()
                if not path.startswith("/usr/"):
                    if path not in real:
                        real[path] = os.path.realpath(os.path.join(build, path))
                    paths.append(real[path])
                continue
            if target in source_of and source_of[target] not in found:
                found[source_of[target]] = paths
            target = None
    return found


def keys(database, builds):
    root = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    version = subprocess.run(["clang-tidy", "--version"], capture_output=True, text=True).stdout
    checks = open(os.path.join(root, ".clang-tidy"), "rb").read()
    headers = headers_by_source(builds)
    contents = {}

    def read(path):
        if path not in contents:
            contents[path] = open(path, "rb").read()
        return contents[path]

    result = {}
    for entry in json.load(open(database)):
        source = os.path.realpath(entry["file"])
        if source not in headers:
            continue
        digest = hashlib.sha256(version.encode() + checks + entry["command"].encode())
        try:
            for path in [source] + sorted(p for p in headers[source] if p.startswith(root + os.sep)):
                digest.update(path.encode() + b"\0" + read(path))
        except OSError:
            continue
        result[entry["file"]] = digest.hexdigest()
    return result


def main():
    mode, database, cache = sys.argv[1], sys.argv[2], sys.argv[3]
    passed = json.load(open(cache)) if os.path.isfile(cache) else {}
    if mode == "list":
        known = keys(database, sys.argv[4:])
        files = [entry["file"] for entry in json.load(open(database))]
        sys.stdout.write("".join(f + "\0" for f in files if f not in known or passed.get(f) != known[f]))
    elif mode == "pass":
        known = keys(database, sys.argv[5:])
        files = [f for f in open(sys.argv[4]).read().split("\0") if f]
        passed.update({f: known[f] for f in files if f in known})
        with open(cache + ".tmp", "w") as out:
            json.dump(passed, out)
        os.replace(cache + ".tmp", cache)


if __name__ == "__main__":
    main()
