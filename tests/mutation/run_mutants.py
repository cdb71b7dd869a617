#!/usr/bin/env python3
"""Mutation check: applies the single small faults of mutants.txt to a copy of
the library, one at a time, rebuilds the unit-test binary incrementally and
runs it. A fault the tests notice is killed; one they miss survived.

    tests/mutation/run_mutants.py [--only analysis|readers] [--build DIR] [--jobs N]
                                  [--check-list] [--check-equivalent]

mutants.txt is read section by section: "[path/of/file.cpp]" names the file,
then each line is "ORIGINAL => REPLACEMENT", optionally followed by
" @N/M" (the N-th of exactly M occurrences) and by " ## equivalent: REASON"
for a mutant shown to change no result. "\\n" in a pattern stands for a line
break. A pattern must match exactly once (or exactly M times with @N/M), so a
refactoring that moves the code makes this script fail until the list is
updated. Exit status 0 only when every non-equivalent mutant was killed.
"""
import argparse
import concurrent.futures
import glob
import os
import re
import resource
import shutil
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LIST = os.path.join(ROOT, "tests", "mutation", "mutants.txt")
TARGET = "vivezeru5_tests"
# The forecasters' parameters have their own unit tests (thermodynamics and
# parcels with hand-worked values) and the comparison with the independent
# reference; their mutants run those and the main ones.
FORECAST_TARGET = "vivezeru5_forecast_parameters_tests"
FORECAST_SOURCES = "forecast_parameters/"
# A sounding's usable levels, which the parameters stand on: their mutants
# run the parameters' tests and the reference as well.
SOUNDING_SOURCES = "sounding/"
REFERENCE_SCRIPT = os.path.join(ROOT, "tests", "forecast_parameters", "compare_with_reference.sh")
REAL_SOUNDINGS = os.path.join(os.path.dirname(ROOT), "shared", "data", "real")
# The reference's values depend on the soundings alone, never on the library:
# each worker keeps them in this file of its build tree, so that the
# reference computes a sounding once (in the baseline) and every mutant's
# run only compares (forecast_parameters_reference.py).
REFERENCE_CACHE = "reference_values.json"
CCACHE = shutil.which("ccache")
# The generator of realistic files shares no code with the library (it
# builds on the straightforward implementation), so the default build's
# serves every mutant; the private copy is built without it.
GENERATOR = os.path.join(ROOT, "build", "default", "tests", "witness", "vivezeru5_generate")


def reference_available():
    """Whether Debian's Python has what the independent reference needs."""
    return os.path.exists("/usr/bin/python3") and subprocess.run(
        ["/usr/bin/python3", "-c", "import numpy, scipy"], capture_output=True).returncode == 0


def test_runs(path):
    """(the targets to build, the command that tests them, relative to the
    build tree where it names a program built) for a mutant of `path`."""
    gtest = ["--gtest_brief=1", "--gtest_fail_fast"]
    main = ([TARGET], [os.path.join("tests", TARGET)] + gtest)
    if not path.startswith((FORECAST_SOURCES, SOUNDING_SOURCES)):
        return [main]
    runs = [([FORECAST_TARGET], [os.path.join("tests", "forecast_parameters", FORECAST_TARGET)] + gtest), main]
    # On the real soundings and generated ones, whichever are there.
    generator = GENERATOR if os.access(GENERATOR, os.X_OK) else "none"
    if reference_available() and (os.path.isdir(REAL_SOUNDINGS) or generator != "none"):
        runs.append((["vivezeru5_parameters_dump"],
                     ["bash", REFERENCE_SCRIPT, os.path.join("tests", "forecast_parameters", "vivezeru5_parameters_dump"),
                      generator, REAL_SOUNDINGS]))
    return runs


class Mutant:
    def __init__(self, path, original, replacement, occurrence, expected_count, equivalent, line):
        self.path, self.original, self.replacement = path, original, replacement
        self.occurrence, self.expected_count = occurrence, expected_count
        self.equivalent, self.line = equivalent, line

    def describe(self):
        where = "" if self.expected_count == 1 else " @%d/%d" % (self.occurrence, self.expected_count)
        return "%s: %s => %s%s" % (self.path, self.original.replace("\n", "\\n"),
                                  self.replacement.replace("\n", "\\n"), where)


def parse_list(path):
    mutants, current = [], None
    with open(path, encoding="utf-8") as lines:
        for number, raw in enumerate(lines, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            section = re.fullmatch(r"\[(.+)\]", line.strip())
            if section:
                current = section.group(1)
                continue
            if current is None or not re.search(r" =>( |$)", line):
                sys.exit("%s:%d: expected [file] or 'ORIGINAL => REPLACEMENT'" % (path, number))
            equivalent = None
            if " ## equivalent: " in line:
                line, equivalent = line.split(" ## equivalent: ", 1)
            occurrence, expected = 1, 1
            where = re.search(r" @(\d+)/(\d+)$", line)
            if where:
                occurrence, expected = int(where.group(1)), int(where.group(2))
                line = line[:where.start()]
            original, replacement = re.split(r" =>(?: |$)", line, maxsplit=1)
            unescape = lambda text: text.strip().replace("\\n", "\n")
            mutants.append(Mutant(current, unescape(original), unescape(replacement), occurrence,
                                  expected, equivalent, number))
    return mutants


def apply(mutant, source):
    count = source.count(mutant.original)
    if count != mutant.expected_count:
        raise LookupError("%s (list line %d): the pattern matches %d times, expected %d" %
                          (mutant.describe(), mutant.line, count, mutant.expected_count))
    at = -1
    for _ in range(mutant.occurrence):
        at = source.index(mutant.original, at + 1)
    return source[:at] + mutant.replacement + source[at + len(mutant.original):]


def run(command, cwd, timeout=None, env=None):
    return subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          timeout=timeout, text=True, errors="replace", env=env)


def sync_tree(source, destination):
    """Copies the work tree, leaving files whose contents did not change untouched
    so that a second run rebuilds only what changed."""
    for directory, subdirectories, files in os.walk(source):
        subdirectories[:] = [d for d in subdirectories if d not in ("build", ".git", "__pycache__")]
        target = os.path.join(destination, os.path.relpath(directory, source))
        os.makedirs(target, exist_ok=True)
        for name in files:
            origin, copy = os.path.join(directory, name), os.path.join(target, name)
            with open(origin, "rb") as f:
                contents = f.read()
            if os.path.exists(copy):
                with open(copy, "rb") as f:
                    if f.read() == contents:
                        continue
            with open(copy, "wb") as f:
                f.write(contents)


def prepare(build):
    """A private copy of the sources, configured once, so the work tree is never touched."""
    source, binary = os.path.join(build, "src"), os.path.join(build, "bin")
    sync_tree(ROOT, source)
    # A run that was stopped while a mutant was built leaves that object behind.
    marker = os.path.join(build, "mutant-in-progress")
    if os.path.exists(marker):
        with open(marker) as f:
            for stale in f.read().split("\n"):
                for name in (stale, stale + ".unmutated"):
                    if name and os.path.exists(name):
                        os.remove(name)
        os.remove(marker)
    # With ccache, a worker's first build takes what another worker (or an
    # earlier run) compiled: paths are taken relative to the worker's tree
    # (CCACHE_BASEDIR, set for each build), where every worker's are alike.
    launcher = ["-DCMAKE_%s_COMPILER_LAUNCHER=%s" % (language, CCACHE)
                for language in ("C", "CXX")] if CCACHE else []
    configure = run(["cmake", "-S", source, "-B", binary, "-DCMAKE_BUILD_TYPE=Release",
                     "-DVIVEZERU5_BUILD_TOOLS=OFF", "-DVIVEZERU5_BUILD_BENCHMARKS=OFF"] + launcher, ROOT)
    if configure.returncode != 0:
        sys.exit("configure failed:\n" + configure.stdout)
    # The test binary and the static test-support archive (which copies the
    # library's objects) may hold the last mutant of an earlier run.
    # The parameters' dump links the objects directly, so it too. The
    # reference's cached values are made again by the baseline.
    for stale in [os.path.join(binary, "tests", TARGET),
                  os.path.join(binary, "tests", "forecast_parameters", FORECAST_TARGET),
                  os.path.join(binary, "tests", "forecast_parameters", "vivezeru5_parameters_dump"),
                  os.path.join(build, REFERENCE_CACHE)] + glob.glob(os.path.join(binary, "tests", "*.a")):
        if os.path.exists(stale):
            os.remove(stale)
    return source, binary, marker


def build_and_test(binary, timeout, runs, environment=None, jobs=1):
    targets = [target for run_targets, _ in runs for target in run_targets]
    built = run(["cmake", "--build", binary, "-j%d" % jobs, "--target"] + targets, binary, env=environment)
    if built.returncode != 0:
        return "did not compile", built.stdout
    for _, command in runs:
        command = [os.path.join(binary, part) if part.startswith("tests" + os.sep) else part for part in command]
        try:
            tested = run(command, binary, timeout, environment)
        except subprocess.TimeoutExpired:
            return "killed", "timeout"
        if tested.returncode != 0:
            return "killed", tested.stdout
    return "survived", tested.stdout


class Worker:
    """One private source copy and build tree; mutants run one after another in it."""

    def __init__(self, build):
        self.source, self.binary, self.marker = prepare(build)
        self.originals = {}
        self.dependents = {}
        self.environment = dict(os.environ, VIVEZERU5_REFERENCE_CACHE=os.path.join(build, REFERENCE_CACHE),
                                CCACHE_BASEDIR=os.path.abspath(build))

    def original(self, path):
        if path not in self.originals:
            with open(os.path.join(self.source, path), encoding="utf-8") as f:
                self.originals[path] = f.read()
        return self.originals[path]

    def objects_of(self, path):
        """The objects compiled from `path` or including it, by the compiler's
        dependency files of the baseline build (whose paths are relative to the
        directory the compiler ran in when ccache made them so)."""
        if path not in self.dependents:
            source = os.path.normpath(os.path.join(self.source, path))
            found = []
            for depfile in glob.glob(os.path.join(self.binary, "**", "*.o.d"), recursive=True):
                directory = depfile[:depfile.rindex(os.sep + "CMakeFiles" + os.sep)]
                with open(depfile, encoding="utf-8", errors="replace") as f:
                    names = f.read().replace("\\\n", " ").split()[1:]
                if any(os.path.normpath(os.path.join(directory, name)) == source for name in names):
                    found.append(depfile[:-len(".d")])
            self.dependents[path] = [o for o in found if os.path.exists(o)]
        return self.dependents[path]

    def baseline(self, jobs=1):
        every = test_runs(FORECAST_SOURCES)
        outcome, log = build_and_test(self.binary, None, every, self.environment, jobs)
        if outcome != "survived":
            sys.exit("the unmutated library fails its tests (%s):\n%s" % (outcome, log))
        # A mutant that makes the tests run far longer than the unmutated
        # library has hung: killed. The time is of a run without the
        # reference's cache, as a mutant of the levels has it.
        uncached = {k: v for k, v in self.environment.items() if k != "VIVEZERU5_REFERENCE_CACHE"}
        started = time.time()
        build_and_test(self.binary, None, every, uncached)
        self.timeout = max(30.0, 20 * (time.time() - started))

    def try_mutant(self, mutant):
        path = os.path.join(self.source, mutant.path)
        mutated = apply(mutant, self.original(mutant.path))
        # Every object the mutated file goes into (a header's includers too)
        # is kept and put back afterwards with its old time, so that the
        # unmutated file is never compiled again: the next mutant's build
        # compiles its own file and links these.
        objects = self.objects_of(mutant.path)
        for obj in objects:
            shutil.copy2(obj, obj + ".unmutated")
        stat = os.stat(path)
        with open(self.marker, "w") as f:
            f.write("\n".join(objects))
        try:
            with open(path, "w", encoding="utf-8") as f:
                f.write(mutated)
            return build_and_test(self.binary, self.timeout, test_runs(mutant.path), self.environment)
        finally:
            with open(path, "w", encoding="utf-8") as f:
                f.write(self.original(mutant.path))
            os.utime(path, ns=(stat.st_atime_ns, stat.st_mtime_ns))
            for obj in objects:
                os.replace(obj + ".unmutated", obj)
            os.remove(self.marker)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--only", help="only the mutants of files under this directory")
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "mutation"))
    parser.add_argument("--jobs", type=int, default=2, help="mutants built and tested at once")
    parser.add_argument("--check-list", action="store_true",
                        help="only check that every pattern matches, then stop")
    parser.add_argument("--check-equivalent", action="store_true",
                        help="also run the mutants listed as equivalent (each must survive)")
    args = parser.parse_args()

    mutants = [m for m in parse_list(LIST) if not args.only or m.path.startswith(args.only.rstrip("/") + "/")]
    stale = []
    for mutant in mutants:  # every pattern is checked before anything is built
        with open(os.path.join(ROOT, mutant.path), encoding="utf-8") as f:
            try:
                apply(mutant, f.read())
            except LookupError as error:
                stale.append(str(error))
    if stale:
        sys.exit("mutation list out of date:\n  " + "\n  ".join(stale))
    if args.check_list:
        print("%d mutants, every pattern matches" % len(mutants))
        return 0

    run_started = time.time()
    chosen = [m for m in mutants if args.check_equivalent or not m.equivalent]
    jobs = max(1, min(args.jobs, len(chosen)))
    workers = [Worker(os.path.join(os.path.abspath(args.build), "worker%d" % k)) for k in range(jobs)]
    # The first worker builds on every core; with ccache the others then
    # mostly copy its objects.
    if CCACHE:
        workers[0].baseline(jobs)
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        list(pool.map(Worker.baseline, workers[1:] if CCACHE else workers))
    # Each worker takes a contiguous share, so that consecutive mutants mostly
    # touch the same file and the rebuilds stay small.
    shares = [chosen[k * len(chosen) // jobs:(k + 1) * len(chosen) // jobs] for k in range(jobs)]
    lock = threading.Lock()
    outcomes = {}

    def work(worker, share):
        for mutant in share:
            started = time.time()
            outcome, log = worker.try_mutant(mutant)
            with lock:
                outcomes[id(mutant)] = (outcome, log)
                label = "NOBUILD" if outcome == "did not compile" else outcome.upper()
                print("%-9s %5.1f s  %s" % (label, time.time() - started, mutant.describe()), flush=True)

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for future in [pool.submit(work, w, share) for w, share in zip(workers, shares)]:
            future.result()

    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    print("\n%d mutants in %.0f s, %.0f s of processor time (builds and tests)" %
          (len(chosen), time.time() - run_started, used.ru_utime + used.ru_stime))
    results, problems = [], []
    for mutant in chosen:
        outcome, log = outcomes[id(mutant)]
        results.append((mutant, outcome))
        if outcome == "did not compile":
            problems.append("does not compile: %s\n%s" % (mutant.describe(), log[-2000:]))
        elif mutant.equivalent and outcome == "killed":
            problems.append("listed as equivalent but killed: %s" % mutant.describe())
    return report(mutants, results, problems)


def report(mutants, results, problems):
    print("\nper file (non-equivalent mutants):")
    files = {}
    for mutant, outcome in results:
        if not mutant.equivalent:
            files.setdefault(mutant.path, []).append(outcome)
    directories = {}
    for path, outcomes in sorted(files.items()):
        killed = outcomes.count("killed")
        print("  %-45s %3d killed, %3d survived" % (path, killed, outcomes.count("survived")))
        total = directories.setdefault(path.split("/")[0], [0, 0])
        total[0] += killed
        total[1] += len(outcomes)
    for directory, (killed, total) in sorted(directories.items()):
        print("  %-45s %3d of %d killed (%.1f%%)" % (directory + "/", killed, total, 100.0 * killed / total))
    equivalent = [m for m in mutants if m.equivalent]
    if equivalent:
        print("\nequivalent mutants (not counted):")
        for mutant in equivalent:
            print("  %s\n      %s" % (mutant.describe(), mutant.equivalent))
    survivors = [m for m, outcome in results if outcome == "survived" and not m.equivalent]
    if survivors:
        print("\nsurvivors: a test should notice each of these faults")
        for mutant in survivors:
            print("  " + mutant.describe())
    for problem in problems:
        print("\nerror: " + problem)
    killed = sum(1 for m, outcome in results if outcome == "killed" and not m.equivalent)
    counted = sum(1 for m, outcome in results if outcome in ("killed", "survived") and not m.equivalent)
    print("\nmutation: %d passed, %d failed" % (killed, counted - killed))
    return 1 if survivors or problems else 0


if __name__ == "__main__":
    sys.exit(main())
