"""The four readers, and `read`, which lets the library recognise the format."""
import dataclasses
import datetime
import glob
import gzip
import os
import warnings
import zlib
from concurrent.futures import ThreadPoolExecutor
from typing import BinaryIO, Iterable, List, NamedTuple, Optional, Union

from . import _blocks, _library, _schema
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


_NO_STATION_DATA = "no station data"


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
    if reading.status == _library.UNRECOGNISED:
        raise VivezeruError(f"{shown}: format not recognised; name it with format= ({_format_list()})")
    if reading.status != _library.READ:
        reasons = "".join(f": {problem}" for problem in reading.problems)
        raise VivezeruError(f"{shown}: {_library.format_reader(reading.format)} could not read the file "
                            f"({_library.status_text(reading.status)}){reasons}")
    return reading


def _result(source, format_name, shown, missing, honest, progress, warn=True, found=False, file_path=None):
    """Reads `source` (a path, or the bytes of a file) as `format_name` (recognised when None) and builds the
    result; with `warn`, issues each problem as a VivezeruWarning. A file
    `found` in a folder or by a pattern that holds no station data raises
    _NoStationData, whether its reader took it or not. `file_path` is the
    file the contents came from, if any."""
    reading = _library.read_file(source, format_name, progress)
    if found and not _library.holds_station_data(source, format_name, reading):
        raise _NoStationData(f"{shown}: {_NO_STATION_DATA}")
    reading = _checked(reading, shown)
    shape = _schema.format_shape(reading.format)
    if shape.soundings:
        result = _blocks.sounding(
            reading.block,
            reading.format,
            missing=missing,
            honest=honest and bool(shape.analysed),
            flags=reading.flags,
            parcel_indices=reading.parcel_indices,
            ids=reading.station_ids,
        )
    else:
        result = _blocks.surface(reading.block, reading.format, missing=missing)
    problems = [f"{shown}: {problem}" for problem in reading.problems]
    for problem in problems if warn else ():
        warnings.warn(problem, VivezeruWarning, stacklevel=4)  # the caller of read*
    time = result.time
    if time is not None and reading.year_as_written is not None:
        time = dataclasses.replace(time, year_as_written=reading.year_as_written)
    result = dataclasses.replace(result, format=reading.format, source=shown, problems=problems, time=time)
    if shape.soundings and file_path is not None:
        result = dataclasses.replace(result, file_time=_modified(file_path))
    return result


def _modified(path) -> Optional[datetime.datetime]:
    """When the file at `path` was last modified (UTC), to the second; None when it cannot be told."""
    try:
        seconds = int(os.stat(path).st_mtime)
    except (OSError, ValueError):
        return None
    return datetime.datetime.fromtimestamp(seconds, tz=datetime.timezone.utc)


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
        return None, bytes(contents), str(getattr(source, "name", "<file object>"))
    path = os.fspath(source)
    try:
        with open(path, "rb") as file:
            if file.read(len(_GZIP_MAGIC)) == _GZIP_MAGIC:
                file.seek(0)
                return None, file.read(), os.fsdecode(path)
    except IsADirectoryError:
        pass  # the library says it cannot read it
    except OSError as error:
        raise cannot_open(error.errno, path) from error
    return path, None, os.fsdecode(path)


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
    if contents is not None and contents.startswith(_GZIP_MAGIC):
        try:
            contents = gzip.decompress(contents)
        except (EOFError, OSError, zlib.error) as error:
            raise VivezeruError(f"{shown}: not a readable gzip file: {error}") from error
    _check_format(format)
    file_path = None if isinstance(source, (bytes, bytearray, memoryview)) or hasattr(source, "read") else shown
    return _result(path if path is not None else contents, format, shown, missing, honest, progress, warn, found,
                   file_path)


class ArchiveFile(NamedTuple):
    """A file of an archive to read: named, or found in a folder or by a
    pattern; or a folder that could not be walked (`failure`)."""

    path: Union[str, bytes]
    found: bool = False
    failure: str = ""


def _hidden(name) -> bool:
    return os.fsdecode(name).startswith(".")


def _walked(folder) -> List[ArchiveFile]:
    """The regular files under `folder`, sorted, as `vivezeru5 batch` walks a
    folder: names that start with a dot (.git, editor files) are passed over,
    folders and files alike."""
    files, failures = [], []
    for root, folders, names in os.walk(folder, onerror=failures.append):
        folders[:] = [name for name in folders if not _hidden(name)]
        files += [path for path in (os.path.join(root, name) for name in names if not _hidden(name))
                  if os.path.isfile(path)]
    walked = [ArchiveFile(path, found=True) for path in sorted(files)]
    return walked + [ArchiveFile(failure.filename or folder, failure=f"cannot walk the folder: {failure.strerror}")
                     for failure in failures]


def _matched(pattern) -> List[ArchiveFile]:
    """The files a glob pattern matches ("**" descends into folders) and
    those under the folders it matches, each once, sorted."""
    matches = glob.glob(pattern, recursive=True)
    if not matches:
        raise FileNotFoundError(f"no file matches {pattern!r}")
    files = {}
    for match in matches:
        for file in _walked(match) if os.path.isdir(match) else [ArchiveFile(match, found=True)]:
            files.setdefault(file.path, file)
    return [files[path] for path in sorted(files)]


def expand_paths(paths_or_glob: Union[str, os.PathLike, Iterable]) -> List[ArchiveFile]:
    """The files of an archive: a list of paths, each a file (named) or a
    folder (walked); or one path, or one glob pattern when no file has that
    name. FileNotFoundError when a pattern matches nothing."""
    if isinstance(paths_or_glob, (str, bytes, os.PathLike)):
        given = os.fspath(paths_or_glob)
        if not os.path.lexists(given) and glob.has_magic(given):
            return _matched(given)
        paths = [given]
    else:
        paths = [os.fspath(path) for path in paths_or_glob]
    return [file for path in paths for file in (_walked(path) if os.path.isdir(path) else [ArchiveFile(path)])]


_ERROR_CHOICES = ("raise", "skip")


def _passed_over(skipped: Skipped) -> bool:
    """Whether a file was skipped for holding no station data, not as a failure."""
    return skipped.reason == f"{skipped.file}: {_NO_STATION_DATA}"


def read_many(
    paths_or_glob: Union[PathLike, Iterable[PathLike]],
    format: Optional[str] = None,
    missing: Optional[float] = None,
    *,
    honest: bool = True,
    threads: Optional[int] = None,
    errors: str = "raise",
) -> Archive:
    """Reads many sounding files into one Archive, whose `to_dataframe()` and
    `levels_dataframe()` are one frame each for all files.

    Parameters
    ----------
    paths_or_glob : path, glob pattern, or list of paths
        A folder, a file, a glob pattern ("**" descends into folders), or a
        list of files and folders. A folder is walked as `vivezeru5 batch`
        walks one: every regular file below it, sorted, names that start with
        a dot passed over. Files are taken in the order given (those of a
        folder or a pattern sorted). A file found in a folder or by a pattern
        in which the library recognises no format (a README, an empty or
        binary file) is skipped and listed in the archive's `skipped`,
        quietly; a file named that cannot be read is a failure.
    format, missing, honest
        Those of `read`.
    threads : int, optional
        Files read at a time (default: the number of cores).
    errors : {"raise", "skip"}, default "raise"
        "raise": the first failure in order raises its error; "skip": such
        files are left out and listed in `skipped` too, each also issued as a
        VivezeruWarning. Surface files count as failures.

    Returns
    -------
    Archive
        Each problem of a file read is issued as a VivezeruWarning and is in
        the archive's `problems`.
    """
    archive = read_archive_files(expand_paths(paths_or_glob), format, missing, honest, threads, errors)
    for problem in archive.problems:
        warnings.warn(problem, VivezeruWarning, stacklevel=2)
    for skipped in archive.skipped:
        if not _passed_over(skipped):
            warnings.warn(f"skipped {skipped.file}: {skipped.reason}", VivezeruWarning, stacklevel=2)
    return archive


def read_archive_files(files: List[ArchiveFile], format, missing, honest, threads, errors) -> Archive:
    """`read_many` of the files of `expand_paths`, issuing no warning."""
    if errors not in _ERROR_CHOICES:
        raise ValueError(f"errors={errors!r}; one of {', '.join(map(repr, _ERROR_CHOICES))}")
    _check_format(format)

    def one(file: ArchiveFile):
        shown = os.fsdecode(file.path)
        try:
            if file.failure:
                raise VivezeruError(f"{shown}: {file.failure}")
            result = _read_source(file.path, format, missing, honest, False, warn=False, found=file.found)
            if not isinstance(result, _blocks.Sounding):
                raise ValueError(f"{result.source}: {result.format} files hold no soundings")
            return result
        except _NoStationData as passed_over:
            return Skipped(shown, str(passed_over))
        except (VivezeruError, ValueError) as error:
            if errors == "raise":
                raise
            return Skipped(shown, str(error))

    workers = min(threads or os.cpu_count() or 1, len(files))
    if workers <= 1:
        outcomes = [one(file) for file in files]
    else:
        # A task reads a run of files: a task per file costs the pool more
        # than reading a one-station file does.
        size = max(1, min(32, len(files) // (4 * workers)))
        with ThreadPoolExecutor(max_workers=workers) as pool:
            runs = pool.map(lambda start: [one(file) for file in files[start:start + size]], range(0, len(files), size))
            outcomes = [outcome for run in runs for outcome in run]
    return Archive(soundings=[o for o in outcomes if not isinstance(o, Skipped)],
                   skipped=[o for o in outcomes if isinstance(o, Skipped)])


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
    return _blocks.raw_values(_read(path, format_name, os.fsdecode(path)).block)
