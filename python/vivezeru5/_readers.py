"""The four readers, and `read`, which lets the library recognise the format."""
import dataclasses
import os
import threading
import warnings
import zlib
from concurrent.futures import ThreadPoolExecutor
from typing import BinaryIO, Iterable, List, NamedTuple, Optional, Union

from . import _blocks, _library, _schema
from ._names import written_name
from ._blocks import Archive, Skipped
from ._library import VivezeruError, cannot_open

_GZIP_MAGIC = b"\x1f\x8b"

PathLike = Union[str, bytes, os.PathLike]
# What `read` takes: a path, the contents of a file, or a binary file object.
Source = Union[PathLike, bytearray, memoryview, BinaryIO]
Result = Union[_blocks.Sounding, _blocks.SurfaceReport]


def _format_list() -> str:
    return ", ".join(_schema.format_names())


def _check_format(format_name: Optional[str]):
    """ValueError for a format name that names none of the library's formats."""
    if format_name is not None and format_name not in _schema.format_names():
        raise ValueError(f"unknown format {format_name!r}; one of {_format_list()}")


class VivezeruWarning(UserWarning):
    """A problem with a file that was read all the same (also in the result's `problems`)."""


class _NoStationData(VivezeruError):
    """A file found in a folder or by a pattern in which the library
    recognises no format (empty, binary, a README): passed over."""


def _read(path, format_name: Optional[str], shown: str, progress: bool = False) -> _library.Reading:
    """The library's reading of `path`; VivezeruError when it returns no block."""
    return _checked(_library.read_file(path, format_name, progress), shown)


def _checked(reading: _library.Reading, shown: str) -> _library.Reading:
    """`reading`, when it holds a block; VivezeruError otherwise."""
    if reading.status == _library.CANNOT_OPEN:
        raise cannot_open(reading.open_error, shown)
    if reading.status == _library.UNRECOGNISED and reading.foreign_kind:
        # what the file is instead, in the companion's sentence: "compressed
        # with an unsupported method (bzip2): decompress it first"
        raise VivezeruError(f"{shown}: {_library.no_station_data_text(reading.foreign_kind)}")
    if reading.status == _library.UNRECOGNISED:
        raise VivezeruError(f"{shown}: format not recognised; name it with format= ({_format_list()})")
    if reading.status != _library.READ:
        reasons = "".join(f": {problem}" for problem in reading.problems)
        raise VivezeruError(f"{shown}: {_library.format_reader(reading.format)} could not read the file "
                            f"({_library.status_text(reading.status)}){reasons}")
    return reading


def _result(source, format_name, shown, missing, honest, progress, warn=True, found=False, broken_off=None):
    """Reads `source` (a path, or the bytes of a file) as `format_name` (recognised when None) and builds the
    result; with `warn`, issues each problem as a VivezeruWarning. A file
    `found` in a folder or by a pattern that holds no station data raises
    _NoStationData, whether its reader took it or not. `broken_off`: why
    the gzip stream the text came from ends early, a problem of the reading
    when its stations are read, the failure when none is."""
    reading = _library.read_file(source, format_name, progress)
    if broken_off is not None and reading.status != _library.READ:
        raise VivezeruError(f"{shown}: {broken_off}")
    if found and not _library.holds_station_data(reading):
        raise _NoStationData(f"{shown}: {_library.no_station_data_text(reading.foreign_kind)}")
    reading = _checked(reading, shown)
    shape = _schema.format_shape(reading.format)
    problems = [f"{shown}: {problem}" for problem in reading.problems]
    if broken_off is not None:
        problems.append(f"{shown}: {broken_off}")
    if shape.soundings:
        result = _blocks.sounding(
            reading.block,
            reading.format,
            missing=missing,
            honest=honest and bool(shape.analysed),
            outcomes=reading.outcomes,
            parcel_indices=reading.parcel_indices,
            ids=reading.station_ids,
            year_as_written=reading.year_as_written,
            format=reading.format,
            source=shown,
            problems=problems,
        )
    else:
        result = _blocks.surface(reading.block, reading.format, missing=missing, ids=reading.surface_ids)
        time = result.time
        if time is not None and reading.year_as_written is not None:
            time = dataclasses.replace(time, year_as_written=reading.year_as_written)
        result = dataclasses.replace(result, format=reading.format, source=shown, problems=problems, time=time)
    for problem in problems if warn else ():
        warnings.warn(problem, VivezeruWarning, stacklevel=4)  # the caller of read*
    return result


def read_type5(path: Source, missing: Optional[float] = None, *, honest: bool = True,
               progress: bool = False) -> _blocks.Sounding:
    """Type-5 soundings with integer levels, analysed (readVelmorData5).

    Parameters are those of `read`; with honest=False the derived values that
    mean nothing keep the block's numbers.

    Returns
    -------
    Sounding
    """
    return _read_source(path, "type5", missing, honest, progress, warn=True)


def read_type5_plain(path: Source, missing: Optional[float] = None) -> _blocks.Sounding:
    """Type-5 soundings with levels read as decimals, not analysed (readVelmor5Only).

    Returns
    -------
    Sounding
        With empty `derived` and `flags` for every station.
    """
    return _read_source(path, "type5-plain", missing, False, False, warn=True)


def read_rozedu(path: Source, missing: Optional[float] = None, *, honest: bool = True,
                progress: bool = False) -> _blocks.Sounding:
    """Characteristic-level soundings, analysed (readRozeduData).

    Parameters are those of `read`.

    Returns
    -------
    Sounding
        Without a time and without elevations: the format carries neither.
    """
    return _read_source(path, "rozedu", missing, honest, progress, warn=True)


def read_surface(path: Source, missing: Optional[float] = None) -> _blocks.SurfaceReport:
    """Type-1 surface reports (ReadVelmorData1).

    Returns
    -------
    SurfaceReport
        The stations with their values.
    """
    return _read_source(path, "surface", missing, False, False, warn=True)


def _source_contents(source):
    """(path or None, contents or None, name shown in messages) of a path, bytes or binary file object.
    A path's contents are looked at only for the gzip magic bytes."""
    if isinstance(source, (bytes, bytearray, memoryview)):
        return None, bytes(source), "<bytes>"
    if hasattr(source, "read"):
        contents = source.read()
        if not isinstance(contents, (bytes, bytearray)):
            raise TypeError("read() takes a binary file object (opened with 'rb')")
        name = getattr(source, "name", "<file object>")
        return None, bytes(contents), written_name(name) if isinstance(name, (str, bytes)) else str(name)
    path = os.fspath(source)
    try:
        descriptor = os.open(path, os.O_RDONLY | getattr(os, "O_BINARY", 0))
        try:
            magic = os.read(descriptor, len(_GZIP_MAGIC))
        finally:
            os.close(descriptor)
        if magic == _GZIP_MAGIC:
            with open(path, "rb") as file:
                return None, file.read(), written_name(path)
    except IsADirectoryError:
        pass  # the library says it cannot read it
    except OSError as error:
        raise cannot_open(error.errno, path) from error
    return path, None, written_name(path)


def read(
    source: Source,
    format: Optional[str] = None,
    missing: Optional[float] = None,
    *,
    honest: bool = True,
    progress: bool = False,
) -> Result:
    """Reads a file of any of the four formats.

    Parameters
    ----------
    source : path, bytes or binary file object
        Gzip-compressed contents (a .gz file) are decompressed. Contents that
        are not a plain file on disk are read by the library from memory, as
        the file holding them would be read.
    format : {"type5", "type5-plain", "rozedu", "surface"}, optional
        Recognised as the command-line tool does when not given.
    missing : float, optional
        What stands for a missing value (and a missing height) in the
        stations; -9999.0 (MISSING) when not given.
    honest : bool, default True
        A derived value whose flag says it means nothing is NaN, in the
        stations and in their frames and datasets; False keeps the block's
        numbers, for those who pass them on. The flags are there either way.
    progress : bool, default False
        Write the analysis's progress lines to sys.stdout.

    Returns
    -------
    Sounding or SurfaceReport
        Its `problems` lists what the file declares but the reader did not
        get, each also issued as a VivezeruWarning.

    Raises
    ------
    VivezeruError
        For a file that cannot be read: for one that cannot be opened, the
        subclass that is also FileNotFoundError, PermissionError, ... as its
        errno says.
    """
    return _read_source(source, format, missing, honest, progress, warn=True)


def _read_source(source, format, missing, honest, progress, warn, found=False):
    path, contents, shown = _source_contents(source)
    broken_off = None
    if contents is not None and contents.startswith(_GZIP_MAGIC):
        contents, broken_off = _gunzip(contents)
    _check_format(format)
    return _result(path if path is not None else contents, format, shown, missing, honest, progress, warn, found,
                   broken_off)


def _gunzip(contents: bytes):
    """The text of gzip `contents`, member after member, and None; or, for a
    stream that breaks off (cut short, damaged past its start), the text up
    to the break and why, in the words of the tool: "cannot decompress:
    unexpected end of file". Bytes after the last member, zeros or not, are
    passed over, as the tool passes them."""
    text, chunk = [], 1 << 16
    while contents.startswith(_GZIP_MAGIC):
        member = zlib.decompressobj(wbits=31)
        try:
            for start in range(0, len(contents), chunk):
                text.append(member.decompress(contents[start:start + chunk]))
                if member.eof:
                    break
        except zlib.error as error:
            reason = str(error).split(": ", 1)[-1]
            return b"".join(text), f"cannot decompress: {reason}"
        if not member.eof:
            return b"".join(text), "cannot decompress: unexpected end of file"
        contents = member.unused_data
    return b"".join(text), None


class ArchiveFile(NamedTuple):
    """A file of an archive to read: named, or found in a folder or by a
    pattern; a folder that could not be walked (`failure`); or a link the
    walk names instead of reading what it leads to (`passed_over`: a loop, a
    file read by another path)."""

    path: str  # as os.fsdecode gives it: the bytes of a name that is not UTF-8 kept (os.fsencode)
    found: bool = False
    failure: str = ""
    passed_over: str = ""


def _holds_wildcard(path: str) -> bool:
    return any(character in path for character in "*?[")


def _walked(given, include=(), exclude=()) -> List[ArchiveFile]:
    """The entries of the companion's walk of `given` (a folder, a file or a
    pattern), as `vivezeru5 batch --follow-links` walks it: the same files in
    the same order."""
    files = []
    for entry in _library.walk(given, include, exclude):
        path = os.fsdecode(entry.path)
        if entry.kind == _library.WALK_NAMED or (entry.kind == _library.WALK_FAILURE and not entry.relative):
            files.append(ArchiveFile(os.fsdecode(given)))  # read as named: a root not there fails as a file does
        elif entry.kind == _library.WALK_FAILURE:
            files.append(ArchiveFile(path, failure=entry.reason))
        elif entry.kind == _library.WALK_FOUND:
            files.append(ArchiveFile(path, found=True))
        else:
            files.append(ArchiveFile(path, found=True, passed_over=entry.reason))
    return files


def expand_paths(paths_or_glob: Union[str, os.PathLike, Iterable], include=(), exclude=()) -> List[ArchiveFile]:
    """The files of an archive: a list of paths, each a file (named), a folder
    or a pattern (walked by the companion, keeping the files `include`
    chooses, or all, but those `exclude` chooses); or one path or pattern.
    FileNotFoundError when a pattern matches nothing."""
    if isinstance(paths_or_glob, (str, bytes, os.PathLike)):
        given = [os.fspath(paths_or_glob)]
    else:
        given = [os.fspath(path) for path in paths_or_glob]
    files = []
    for path in given:
        walked = _walked(path, include, exclude)
        if not walked and _holds_wildcard(os.fsdecode(path)):
            raise FileNotFoundError(f"no file matches {os.fsdecode(path)!r}")
        files += walked
    # One path: the walk itself passes over a file it reaches a second time
    # (through links), so no file needs its real path (a call per file).
    return files if len(given) == 1 else _read_once(files)


def _read_once(files: List[ArchiveFile]) -> List[ArchiveFile]:
    """`files`, a file reached a second time (named twice, a folder and a
    file in it, links to it) passed over, naming the path it is read by, as
    `vivezeru5 batch` does."""
    read, once = {}, []
    for file in files:
        if file.failure or file.passed_over:
            once.append(file)
            continue
        try:
            identity = os.path.realpath(os.fsencode(file.path), strict=True)
        except (OSError, ValueError):
            once.append(file)  # not there: its reading says so
            continue
        if identity not in read:
            read[identity] = file.path
            once.append(file)
        else:
            once.append(ArchiveFile(file.path, found=True,
                                    passed_over=f"the same file as {written_name(read[identity])}, read there"))
    return once


_ERROR_CHOICES = ("raise", "skip")


class _Failure(NamedTuple):
    """The error of a file that failed, with errors="raise"."""

    error: Exception


class _PassedOver(NamedTuple):
    """A file found that holds no station data: skipped quietly."""

    skipped: Skipped


def read_many(
    paths_or_glob: Union[PathLike, Iterable[PathLike]],
    format: Optional[str] = None,
    missing: Optional[float] = None,
    *,
    honest: bool = True,
    threads: Optional[int] = None,
    errors: str = "raise",
    include: Iterable[str] = (),
    exclude: Iterable[str] = (),
) -> Archive:
    """Reads many station files into one Archive, whose `to_dataframe()` and
    `levels_dataframe()` are one frame each for all the soundings, and
    `surfaces_dataframe()` one for all the surface reports.

    Parameters
    ----------
    paths_or_glob : path, pattern, or list of paths
        A folder, a file, a pattern, or a list of files, folders and
        patterns. Folders and patterns are walked by the companion library,
        as `vivezeru5 batch --follow-links` walks them: every file below,
        sorted by its path below the folder compared part by part, names
        that start with a dot passed over; symbolic links followed, a loop
        or a second path to a file named and skipped (with a warning). In a
        pattern `*` and `?` never match "/", and "**" as a whole part matches
        any number of folders ("archive/**/2020*.txt"); a pattern that
        matches a folder takes the files below it. Files are taken in the
        order given. A file found in a folder or by a pattern that holds no
        station data (a README, an empty or binary file, UTF-16 text, a
        bzip2 file) is skipped and listed in the archive's `skipped` with
        the library's reason ("UTF-16 text: save it as UTF-8"), quietly; a
        file named that cannot be read is a failure.
    format, missing, honest
        Those of `read`.
    threads : int, optional
        Files read at a time (default: the number of cores).
    include, exclude : lists of patterns, optional
        In folders and patterns, read only the files that one of `include`
        chooses (all when none is given) and none of `exclude`, as `vivezeru5
        batch --include/--exclude` do: a pattern with no "/" chooses a file
        by its name at any depth ("*.txt"), one with a "/" by its path below
        the folder walked ("2020/*.txt", "**/2020/**").
    errors : {"raise", "skip"}, default "raise"
        "raise": a failure stops the reading at once and raises its error (a
        VivezeruError; of the files read, the first failure in order);
        "skip": such files are left out and listed in `skipped` too, each
        also issued as a VivezeruWarning.

    Returns
    -------
    Archive
        Each problem of a file read is issued as a VivezeruWarning and is in
        the archive's `problems`.
    """
    files = expand_paths(paths_or_glob, list(include), list(exclude))
    archive, warned = _read_files(files, format, missing, honest, threads, errors)
    for problem in archive.problems:
        warnings.warn(problem, VivezeruWarning, stacklevel=2)
    for skipped in warned:
        warnings.warn(f"skipped {skipped.file}: {skipped.reason}", VivezeruWarning, stacklevel=2)
    return archive


def read_archive_files(files: List[ArchiveFile], format, missing, honest, threads, errors) -> Archive:
    """`read_many` of the files of `expand_paths`, issuing no warning."""
    return _read_files(files, format, missing, honest, threads, errors)[0]


def _read_files(files: List[ArchiveFile], format, missing, honest, threads, errors):
    """The archive of `files`, and the files skipped that deserve a warning."""
    if errors not in _ERROR_CHOICES:
        raise ValueError(f"errors={errors!r}; one of {', '.join(map(repr, _ERROR_CHOICES))}")
    _check_format(format)
    stop = threading.Event()  # set at the first failure with errors="raise": no file is begun after it

    def one(file: ArchiveFile):
        if stop.is_set():
            return None
        shown = written_name(file.path)
        if file.passed_over:
            return Skipped(shown, f"{shown}: {file.passed_over}")
        try:
            if file.failure:
                raise VivezeruError(f"{shown}: {file.failure}")
            return _read_source(file.path, format, missing, honest, False, warn=False, found=file.found)
        except _NoStationData as passed_over:
            return _PassedOver(Skipped(shown, str(passed_over)))
        except VivezeruError as error:
            if errors == "raise":
                stop.set()
                return _Failure(error)
            return Skipped(shown, str(error))

    workers = min(threads or os.cpu_count() or 1, len(files))
    if workers <= 1:
        outcomes = []
        for file in files:
            outcomes.append(one(file))
            if stop.is_set():
                break
    else:
        # A task reads a run of files: a task per file costs the pool more
        # than reading a one-station file does.
        size = max(1, min(32, len(files) // (4 * workers)))
        with ThreadPoolExecutor(max_workers=workers) as pool:
            runs = pool.map(lambda start: [one(file) for file in files[start:start + size]], range(0, len(files), size))
            outcomes = [outcome for run in runs for outcome in run]
    for outcome in outcomes:
        if isinstance(outcome, _Failure):
            raise outcome.error
    skipped = [o.skipped if isinstance(o, _PassedOver) else o for o in outcomes if isinstance(o, (Skipped, _PassedOver))]
    archive = Archive(soundings=[o for o in outcomes if isinstance(o, _blocks.Sounding)],
                      skipped=skipped,
                      surfaces=[o for o in outcomes if isinstance(o, _blocks.SurfaceReport)])
    return archive, [o for o in outcomes if isinstance(o, Skipped)]


def read_raw(path: PathLike, format_name: str):
    """The reader's block itself.

    Parameters
    ----------
    path : path
    format_name : {"type5", "type5-plain", "rozedu", "surface"}

    Returns
    -------
    numpy.ndarray or array.array
        Every float the block holds (for a surface block, 5 + 26 per
        declared station): float32 with numpy, an array('f') without.
    """
    if format_name is None:
        raise ValueError(f"unknown format None; one of {_format_list()}")
    _check_format(format_name)
    return _blocks.raw_values(_read(path, format_name, written_name(path)).block)
