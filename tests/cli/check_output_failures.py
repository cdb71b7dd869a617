"""Output that cannot be written is an error, and -o files appear whole or not at all.

Every command writing into a full device exits 1 naming the system's reason
and reports no success; `-o FILE` that fails (full file system, file size
limit) or is interrupted (SIGINT, SIGTERM) leaves the file as it was before,
or absent, and no temporary file beside it. The full file system is a small
tmpfs when this process may mount one, and is reported skipped otherwise.

usage: check_output_failures.py TOOL SOURCE_DIR SCRATCH_DIR
"""

import os
import resource
import shutil
import signal
import subprocess
import sys
import time

TOOL, SOURCE, SCRATCH = sys.argv[1:4]
FOLDER = os.path.join(SCRATCH, "output_failures")
FULL = "No space left on device"
OLD = b"what the file held before\n"
TYPE5 = "examples/sounding_type5.txt"

# Commands whose standard output is /dev/full: (arguments).
INTO_FULL_STDOUT = [
    ["show", TYPE5],
    ["show", "--csv", TYPE5],
    ["show", "--json", TYPE5],
    ["show", "--jsonl", TYPE5],
    ["dump", TYPE5],
    ["batch", "examples"],
    ["batch", "--json", "examples"],
    ["batch", "--jsonl", "examples"],
    ["skewt", TYPE5],
    ["--help"],
    ["--version"],
    ["show", "--help"],
]
# Commands writing into -o /dev/full, a device: written directly, never replaced.
INTO_FULL_OUTPUT = [
    ["batch", "-o", "/dev/full", "examples"],
    ["skewt", "-o", "/dev/full", TYPE5],
]

failures = []
skipped = []


def fail(message):
    failures.append(message)


def run(arguments, stdout=subprocess.PIPE, **options):
    return subprocess.run([TOOL] + arguments, cwd=SOURCE, stdout=stdout, stderr=subprocess.PIPE, **options)


def expect_write_failure(arguments, result, reason):
    stderr = result.stderr.decode(errors="replace")
    if result.returncode != 1 or f"cannot write: {reason}" not in stderr:
        fail(f"{arguments}: status {result.returncode}, expected 1 and '{reason}':\n{stderr}")
    if " 0 failures, 0 skipped\n" in stderr:
        fail(f"{arguments}: the summary reports success:\n{stderr}")


def leftovers(folder):
    return sorted(name for name in os.listdir(folder) if name != "out.csv")


def expect_untouched(label, folder):
    path = os.path.join(folder, "out.csv")
    held = open(path, "rb").read() if os.path.exists(path) else None
    if held != OLD:
        fail(f"{label}: out.csv holds {held[:60]!r}..., expected what it held before")
    if leftovers(folder):
        fail(f"{label}: left {leftovers(folder)} beside out.csv")


def fresh_folder(name):
    folder = os.path.join(FOLDER, name)
    if os.path.ismount(folder):  # left by a run that was itself interrupted
        subprocess.run(["umount", folder], check=False)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    with open(os.path.join(folder, "out.csv"), "wb") as file:
        file.write(OLD)
    return folder


def check_full_device():
    with open("/dev/full", "wb") as full:
        for arguments in INTO_FULL_STDOUT:
            result = run(arguments, stdout=full)
            expect_write_failure(arguments, result, FULL)
            # batch hands its header (JSON Lines: its first row) to the system at once: the device
            # refuses it before a file (JSON Lines: a second file) is read.
            read = "1 file, " if "--jsonl" in arguments else "0 files, 0 stations,"
            if arguments[0] == "batch" and f"vivezeru5: {read}" not in result.stderr.decode(errors="replace"):
                fail(f"{arguments}: files were read after the first write failed:\n{result.stderr!r}")
    for arguments in INTO_FULL_OUTPUT:
        expect_write_failure(arguments, run(arguments), FULL)


def check_file_size_limit():
    # A file may not grow past 2000 bytes: the rows of examples/ do not fit.
    folder = fresh_folder("size_limit")

    def limit():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (2000, 2000))

    arguments = ["batch", "--csv", "-o", os.path.join(folder, "out.csv"), "examples"]
    expect_write_failure(arguments, run(arguments, preexec_fn=limit), "File too large")
    expect_untouched("file size limit", folder)


def check_full_tmpfs():
    folder = fresh_folder("tmpfs")
    mount = shutil.which("mount")
    if os.geteuid() != 0 or mount is None:
        skipped.append("full tmpfs (not root)")
        return
    if subprocess.run([mount, "-t", "tmpfs", "-o", "size=4k", "tmpfs", folder], capture_output=True).returncode != 0:
        skipped.append("full tmpfs (mount refused)")
        return
    try:
        arguments = ["batch", "--csv", "-o", os.path.join(folder, "out.csv"), "examples", "tests/cli/data"]
        expect_write_failure(arguments, run(arguments), FULL)
        if os.listdir(folder):
            fail(f"full tmpfs: left {os.listdir(folder)}")
        with open(os.path.join(folder, "out.csv"), "wb") as file:
            file.write(OLD)
        expect_write_failure(arguments, run(arguments), FULL)
        expect_untouched("full tmpfs", folder)
    finally:
        subprocess.run(["umount", folder], check=False)


def check_interrupted(signal_number):
    # batch writes the rows of the first file, then waits on standard input,
    # a pipe held open here, until the signal comes.
    folder = fresh_folder(f"signal_{signal_number}")
    output = os.path.join(folder, "out.csv")
    tool = subprocess.Popen([TOOL, "batch", "-o", output, TYPE5, "-"], cwd=SOURCE, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    deadline = time.monotonic() + 20
    while not leftovers(folder) and time.monotonic() < deadline:
        time.sleep(0.01)
    if not leftovers(folder):
        fail(f"signal {signal_number}: no temporary file appeared beside out.csv")
    tool.send_signal(signal_number)
    tool.communicate(timeout=20)
    if tool.returncode != -signal_number:
        fail(f"signal {signal_number}: status {tool.returncode}, expected death by the signal")
    expect_untouched(f"signal {signal_number}", folder)


def check_replaced():
    # A run that succeeds replaces the old file with exactly what stdout gets,
    # keeping its permissions; through a symbolic link it replaces the file
    # the link leads to, and the link stays.
    printed = run(["batch", "examples"])
    for named in ("out.csv", "link.csv"):
        folder = fresh_folder(f"replaced_{named}")
        os.chmod(os.path.join(folder, "out.csv"), 0o640)
        os.symlink("out.csv", os.path.join(folder, "link.csv"))
        written = run(["batch", "-o", os.path.join(folder, named), "examples"])
        held = open(os.path.join(folder, "out.csv"), "rb").read()
        mode = os.stat(os.path.join(folder, "out.csv")).st_mode & 0o777
        others = [name for name in leftovers(folder) if name != "link.csv"]
        if written.returncode != 0 or held != printed.stdout or others or mode != 0o640:
            fail(f"-o {named}: status {written.returncode}, {len(held)} bytes for {len(printed.stdout)}, "
                 f"mode {mode:o}, left {others}")
        if not os.path.islink(os.path.join(folder, "link.csv")):
            fail(f"-o {named}: link.csv is no longer a symbolic link")


check_full_device()
check_file_size_limit()
check_full_tmpfs()
for number in (signal.SIGINT, signal.SIGTERM):
    check_interrupted(number)
check_replaced()

for message in skipped:
    print(f"skipped: {message}")
if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{len(INTO_FULL_STDOUT) + len(INTO_FULL_OUTPUT)} commands into a full device, -o failed and interrupted: all clean")
