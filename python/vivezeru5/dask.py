"""Whole archives of sounding files as one Dask dataframe of station rows,
or of level rows.

    >>> import vivezeru5.dask
    >>> frame = vivezeru5.dask.read_archive("archive")   # a folder, a pattern or a list
    >>> frame.compute()
    >>> levels = vivezeru5.dask.read_archive("archive", levels=True)

Each task reads `files_per_partition` files with `vivezeru5.read_many` on the
worker, which loads the shared library itself, so workers need the package and
the library but nothing is shipped from the client. The rows and columns are
those of `Archive.to_dataframe()`: the columns of `Sounding.to_dataframe()`
and `problems`, each file's problems one per line; with levels=True those of
`Archive.levels_dataframe()`, partitioned alike. With return_problems=True
a second, delayed, result gathers the problems and the skipped files for the
client; compute both at once (`dask.compute(frame, problems)`) so that the
files are read once.
"""
import os
from typing import Iterable, List, NamedTuple, Optional, Union

import dask
import dask.dataframe

from ._blocks import Skipped
from ._frames import levels_frame, stations_frame
from ._readers import expand_paths, read_archive_files

# Measured on 400 and 4,000 one-station files with two worker processes
# (BENCHMARKS.md): fewer, larger tasks cost less scheduling and transfer,
# but 400 files want a partition per worker to keep both busy.
FILES_PER_PARTITION = 200


class Problems(NamedTuple):
    """What the tasks of `read_archive` met: each file's problems (as in
    `Sounding.problems`) and, with errors="skip", the files left out."""

    problems: List[str]
    skipped: List[Skipped]


def _meta(levels: bool, parameters: bool):
    return levels_frame([]) if levels else stations_frame([], problems=True, parameters=parameters)


def _partition(files, format: Optional[str], missing: Optional[float], honest: bool, errors: str, levels: bool,
               parameters: bool):
    archive = read_archive_files(files, format, missing, honest, 1, errors)
    frame = archive.levels_dataframe() if levels else archive.to_dataframe(parameters=parameters)
    return frame, Problems(archive.problems, archive.skipped)


def _gathered(reports) -> Problems:
    return Problems([p for report in reports for p in report.problems],
                    [s for report in reports for s in report.skipped])


def read_archive(
    paths_or_glob: Union[str, os.PathLike, Iterable[Union[str, os.PathLike]]],
    format: Optional[str] = None,
    missing: Optional[float] = None,
    honest: bool = True,
    *,
    files_per_partition: int = FILES_PER_PARTITION,
    errors: str = "raise",
    return_problems: bool = False,
    levels: bool = False,
    parameters: bool = False,
):
    """A Dask dataframe with one row per station of every sounding file
    named, or with levels=True one row per level.

    Parameters
    ----------
    paths_or_glob : path, glob pattern, or list of paths
        A folder, a file, a glob pattern ("**" descends into folders) or a
        list of files and folders, walked as `vivezeru5.read_many` walks
        them: files found in a folder or by a pattern that hold no station
        data are skipped. Files are taken in the order given (those of a
        folder or a pattern sorted).
    format, missing, honest, errors
        Those of `vivezeru5.read_many`: by default a derived value that means
        nothing is NaN; with errors="raise" a file that cannot be read fails
        the computation, with errors="skip" it is left out.
    files_per_partition : int, default FILES_PER_PARTITION
        Files to a partition (one task).
    return_problems : bool, default False
        Return (frame, problems), where `problems` is a dask Delayed of a
        `Problems` (every file's problems, the skipped files): compute it
        with the frame, ``dask.compute(frame, problems)``.
    levels : bool, default False
        Rows and columns of ``vivezeru5.read_many(...).levels_dataframe()``
        (no `problems` column: ask for them with return_problems=True), the
        files partitioned as for the stations.
    parameters : bool, default False
        The stations' rows with the forecasters' parameters and their flags,
        as ``Archive.to_dataframe(parameters=True)`` has them.

    Returns
    -------
    dask.dataframe.DataFrame, or (DataFrame, Delayed)
        The stations' rows have the columns of ``Archive.to_dataframe()``,
        `problems` holding each file's problems.
    """
    if files_per_partition < 1:
        raise ValueError(f"files_per_partition={files_per_partition}; at least 1")
    files = expand_paths(paths_or_glob)
    groups = [files[start:start + files_per_partition] for start in range(0, len(files), files_per_partition)]
    task = dask.delayed(_partition, pure=False, nout=2)  # the files may change between computations
    parts = [task(group, format, missing, honest, errors, levels, parameters) for group in groups]
    frame = dask.dataframe.from_delayed([frame for frame, _ in parts], meta=_meta(levels, parameters),
                                        verify_meta=False)
    if not return_problems:
        return frame
    return frame, dask.delayed(_gathered, pure=False)([report for _, report in parts])
