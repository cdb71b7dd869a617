"""Archives as data engineers meet them: file names that are not UTF-8,
level frames of many files, and Dask partitions of files of unequal sizes."""
import os
import shutil
import subprocess
import sys
import warnings
from pathlib import Path

import pytest

import vivezeru5

pandas = pytest.importorskip("pandas", reason="python3-pandas is not installed")

# b"caf\xe9.txt": "café" in Latin-1, whose \xe9 is no UTF-8; the tool writes
# each byte that is not part of a UTF-8 sequence as U+FFFD, once.
LATIN1_NAME, AS_WRITTEN = b"caf\xe9.txt", "caf\ufffd.txt"

# A type-5 file that declares three stations and holds one: read, with a
# problem that names the file.
DECLARES_MORE = "diamond 5 short\n26 4 2 0 3\n1 118.8 32.0 9 12\n1012 4 18 14 150 4\n925 78 14 10 160 20\n"


@pytest.fixture
def latin1_archive(examples, tmp_path):
    """A folder holding the type-5 example and a short file under names that are not UTF-8."""
    if sys.platform in ("win32", "darwin"):
        pytest.skip("the file system keeps names in Unicode")
    folder = os.fsencode(tmp_path / "archive")
    os.mkdir(folder)
    shutil.copyfile(examples / "sounding_type5.txt", os.path.join(folder, LATIN1_NAME))
    with open(os.path.join(folder, b"short\xff.txt"), "w") as file:
        file.write(DECLARES_MORE)
    return tmp_path / "archive"


def test_names_that_are_not_utf8_are_written_as_the_tool_writes_them(latin1_archive, tmp_path):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", vivezeru5.VivezeruWarning)
        archive = vivezeru5.read_many(latin1_archive)
    stations = archive.to_dataframe()
    folder = str(latin1_archive)
    assert stations["file"].tolist() == [f"{folder}/{AS_WRITTEN}"] * 3 + [f"{folder}/short\ufffd.txt"]
    assert stations["problems"].tolist()[3] == f"{folder}/short\ufffd.txt: declares 3 stations, 1 read"
    # every output writes them
    stations.to_csv(tmp_path / "stations.csv")
    archive.levels_dataframe().to_csv(tmp_path / "levels.csv")
    pytest.importorskip("netCDF4", reason="python3-netcdf4 is not installed")
    archive.to_netcdf(tmp_path / "archive.nc")
    archive.profile_view().to_netcdf(tmp_path / "padded.nc")
    import xarray

    with xarray.open_dataset(tmp_path / "archive.nc") as back:
        assert back["file"].values.tolist() == stations["file"].tolist()


def test_names_that_are_not_utf8_join_the_tools_csv(latin1_archive):
    tool = os.environ.get("VIVEZERU5_TOOL")
    if not tool:
        pytest.skip("VIVEZERU5_TOOL names no command-line tool")
    result = subprocess.run([tool, "batch", "--csv", os.fsencode(latin1_archive)], capture_output=True)
    assert result.returncode == 3, result.stderr  # read, one file with a problem
    import io

    from_tool = pandas.read_csv(io.BytesIO(result.stdout), encoding="utf-8")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", vivezeru5.VivezeruWarning)
        from_python = vivezeru5.read_many(latin1_archive).to_dataframe()
    joined = from_python.merge(from_tool, on=["file", "sounding"], suffixes=("", "_tool"))
    assert len(joined) == len(from_python) == len(from_tool) == 4
    assert (joined["station_id"] == joined["station_id_tool"]).all()


def test_levels_frame_keeps_no_string_per_level(examples, tmp_path):
    """The level frame's `file` is categorical: one string per file, not per
    level, at a fraction of the memory, with the same values."""
    files = []
    for number in range(20):
        for example in ("sounding_type5.txt", "sounding_rozedu.txt"):
            files.append(tmp_path / f"{number:02d}_{example}")
            shutil.copyfile(examples / example, files[-1])
    archive = vivezeru5.read_many(files)
    levels = archive.levels_dataframe()
    assert levels["file"].dtype == "category"
    assert levels["file"].cat.categories.tolist() == [str(file) for file in files]
    as_strings = levels.astype({"file": object})
    # the type-5 example's 15 + 7 + 6 levels, then the characteristic-level one's 9 + 8
    assert as_strings["file"].tolist()[:28 + 17 + 1] == [str(files[0])] * 28 + [str(files[1])] * 17 + [str(files[2])]
    before = as_strings.memory_usage(deep=True).sum()
    after = levels.memory_usage(deep=True).sum()
    assert after < 0.5 * before, (after, before)
    stations = archive.to_dataframe()
    assert len(stations.merge(levels, on=["file", "sounding"])) == len(levels) == 20 * (28 + 17)  # joins as before
