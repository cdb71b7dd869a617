"""The Python view of the readers' blocks (layouts in vivezeru5/vivezeru5.h)."""
import collections.abc
import ctypes
import datetime
import functools
import math
import os
import struct
import warnings
from array import array
from dataclasses import dataclass, field
from typing import Any, Dict, List, NamedTuple, Optional, Sequence, Tuple

from . import _datasets, _flags, _frames, _library, _schema, _whole_files

try:
    import numpy as _numpy
except ImportError:  # the package works without numpy, with lists
    _numpy = None

@dataclass(frozen=True)
class ObservationTime:
    """Date and hour (UTC) as the block carries them: a type-5 year below 100
    has 2000 added by the reader, so a file's "99" is the year 2099 here.
    `year_as_written` is the year as the file writes it (None when unknown);
    the time shown and converted (`str`, `to_datetime`, the frames' `time`)
    takes `calendar_year`."""

    year: int
    month: int
    day: int
    hour: int
    year_as_written: Optional[int] = None

    @property
    def calendar_year(self) -> int:
        """The year shown: one the file writes with two digits (0 to 99) by
        the POSIX %y rule, 69 to 99 as 1969 to 1999 and 0 to 68 as 2000 to
        2068, as the library reckons it; otherwise the block's year."""
        written = self.year_as_written
        calendar = _library.calendar_year(written) if written is not None else None
        return self.year if calendar is None else calendar

    def to_datetime(self) -> datetime.datetime:
        """The time as a datetime in UTC (time-zone aware), in `calendar_year`;
        ValueError when the fields are not a valid date."""
        return datetime.datetime(self.calendar_year, self.month, self.day, self.hour, tzinfo=datetime.timezone.utc)

    def __str__(self):
        return f"{self.calendar_year:04d}-{self.month:02d}-{self.day:02d}T{self.hour:02d}:00Z"


def _shown_name(source: Optional[str]) -> str:
    return repr(os.path.basename(source) if source else source)


@dataclass(frozen=True, repr=False)
class SoundingStation:
    """One station's sounding: position, levels and, for the analysed formats,
    the derived values with their quality flags (empty mappings for a
    format that is not analysed). Unless read with honest=False, a derived
    value whose flag says it means nothing is NaN. `sounding` is its place in
    the file (0 for the first station), which tells apart soundings of the
    same station id."""

    id: Any  # int when the file's id is a whole number
    lon: float
    lat: float
    elevation: Optional[float]  # None when the format carries none (characteristic-level)
    levels: Any  # numpy (n, len(LEVEL_COLUMNS)) float32 array, or list of tuples; columns LEVEL_COLUMNS
    derived: Dict[str, float]  # DERIVED_NAMES -> value; empty when not analysed
    # DERIVED_NAMES -> flag name (FLAG_NAMES) or None; empty when not analysed
    flags: Dict[str, Optional[str]] = field(default_factory=dict)
    sounding: int = 0  # position in the file's block, from 0
    # DERIVED_NAMES -> the method's number as the block holds it, whatever its flag; empty when not analysed
    raw: Dict[str, float] = field(default_factory=dict)

    @property
    def level_count(self) -> int:
        """The number of levels, the surface included."""
        return len(self.levels)

    def __repr__(self):
        return (f"<SoundingStation {self.id}, sounding {self.sounding}, lat {self.lat} lon {self.lon}, "
                f"{self.level_count} levels>")


class _Sequence:
    """A result read as the sequence of the list named by `_items`: len,
    iteration, indexing."""

    _items = "stations"

    def __len__(self):
        return len(getattr(self, self._items))

    def __iter__(self):
        return iter(getattr(self, self._items))

    def __getitem__(self, index):
        return getattr(self, self._items)[index]

    def _repr(self, kind: str) -> str:
        time = f" {self.time}" if self.time is not None else ""
        count = len(self.stations)
        return f"<{kind} {self.format} {_shown_name(self.source)}{time}, {count} station{'s' * (count != 1)}>"


class _NetCDF:
    """A result written as netCDF through its `to_xarray()`."""

    def to_netcdf(self, path, parameters: bool = False, padded: Optional[bool] = None, **options):
        """Writes `to_xarray()` to a netCDF file, missing values as the fill value -9999.

        Parameters
        ----------
        path : path
        parameters : bool, default False
            With the forecasters' parameters, as ``to_xarray(parameters=True)``.
        padded : bool, optional
            Soundings: the layout, as ``to_xarray(padded=...)`` takes it
            (padded unless False).
        **options
            Those of xarray's ``Dataset.to_netcdf``.

        The file is written whole or not at all, as the tool's ``-o``
        writes: into a temporary file beside `path`, renamed to it once
        complete; on failure (a full disk, say) it is removed and a file
        already at `path` is left as it was. With `path` None, the bytes
        are returned, as xarray does.
        """
        layout = {} if padded is None else {"padded": padded}
        with warnings.catch_warnings():
            # xarray tries the times as integers, which a missing time (NaN) is not
            warnings.filterwarnings("ignore", "invalid value encountered in cast", RuntimeWarning)
            dataset = self.to_xarray(parameters=True, **layout) if parameters else self.to_xarray(**layout)
            if path is None or not isinstance(path, (str, bytes, os.PathLike)) or options.get("mode") == "a":
                return dataset.to_netcdf(path, **options)  # bytes, a file object, or a file added to
            return _whole_files.write_whole(path, lambda temporary: dataset.to_netcdf(temporary, **options))


class _Tables(_NetCDF):
    """Frames and datasets of every station of the soundings `_soundings()`."""

    _problems_column = False  # whether the station frame ends in a `problems` column

    def _soundings(self):
        return [self]

    def to_dataframe(self, raw: bool = False, parameters: bool = False):
        """One row per station (pandas): file, sounding, format, time (UTC),
        station_id, lon, lat, elevation, level_count, then the derived
        values as the stations hold them (NaN for a value that means nothing,
        unless read with honest=False), with `raw` one `<name>_raw` column
        each (the method's number as the block holds it, whatever its flag:
        the tool's --raw), then one `<name>_flag` column each (None when
        unflagged); with parameters=True, then the forecasters' parameters
        (`vivezeru5.calc`), NaN where not computed, and a `<key>_flag` column
        each (None when computed); for an Archive, then `problems`: the
        file's problems, joined by "; " ("" when it has none), as the tool's
        problems column.

        Returns
        -------
        pandas.DataFrame
            `attrs["units"]` gives each column's unit as pint's default
            registry reads it.
        """
        return _frames.stations_frame(self._soundings(), problems=self._problems_column, raw=raw,
                                      parameters=parameters)

    def levels_dataframe(self, pressure_levels: Optional[Sequence[float]] = None):
        """One row per level (pandas): file, sounding, station_id, level (0 is
        the surface), then LEVEL_COLUMNS; a missing height (the levels' mark
        9999) is NaN. `attrs["units"]` gives the units, as pint reads them.

        Parameters
        ----------
        pressure_levels : sequence of float, optional
            Pressures (hPa): each station gets one row per pressure, `level`
            numbering them, its values interpolated linearly in ln p between
            the nearest of its levels that have each value (the wind as u and
            v), by the library's one rule; NaN below the surface and above the
            top of the levels that have a value. See docs/python.md.

        Returns
        -------
        pandas.DataFrame
        """
        return _frames.levels_frame(self._soundings(), pressure_levels)

    def to_xarray(self, pressure_levels: Optional[Sequence[float]] = None, parameters: bool = False,
                  padded: Optional[bool] = None):
        """The stations as a CF discrete-sampling-geometry dataset (xarray).

        FeatureType profile: one profile per station, `station_id` and `time`
        coordinates along `profile` (so ``ds.sel(profile=ds.station_id ==
        72357)`` selects a station's soundings), the levels padded to
        (profile, level) (CF's incomplete multidimensional array: level 0 the
        surface, NaN after each profile's last level), which any selection
        along `profile` keeps whole, so that xarray's own ``to_netcdf`` of a
        selection writes a CF file of its profiles' levels alone; with
        padded=False an indexed ragged array on `obs` instead
        (`profile_index` naming each level's profile), which holds no
        padding; pressure the vertical coordinate, each flag an integer
        variable with flag_values and flag_meanings, missing values (and
        missing heights) NaN.

        Parameters
        ----------
        pressure_levels : sequence of float, optional
            Pressures (hPa) to put every profile on instead of its own levels:
            the level variables then have the dimensions (profile,
            pressure_hpa), interpolated as `levels_dataframe` says.
        parameters : bool, default False
            Add the forecasters' parameters as variables along `profile`, with
            their units, long names and (where CF has one) standard names, and
            an integer flag variable each.
        padded : bool, optional
            True (the default without `pressure_levels`): the levels on
            (profile, level). False: the indexed ragged array, for archives
            whose padding would not fit in memory (a few soundings of many
            levels among many short ones); write a selection of it through
            `vivezeru5.repack`. Not with `pressure_levels`, whose levels are
            on (profile, pressure_hpa).

        Returns
        -------
        xarray.Dataset
        """
        return _datasets.profiles_dataset(self._soundings(), pressure_levels, parameters=parameters, padded=padded)

    def profile_view(self):
        """The dataset of `to_xarray()` with the levels padded to (profile,
        level), NaN after each profile's last level (`vivezeru5.profile_view`).

        Returns
        -------
        xarray.Dataset
        """
        return self.to_xarray(padded=True)


@dataclass(frozen=True, repr=False)
class Sounding(_Sequence, _Tables):
    """The stations of one sounding file, in file order; a sequence of
    SoundingStation (len, iteration, indexing)."""

    time: Optional[ObservationTime]  # None for characteristic-level files
    stations: Sequence[SoundingStation]  # a StationList when read, made station by station when asked for
    analysed: bool
    format: Optional[str] = None  # type5, type5-plain or rozedu
    source: Optional[str] = None  # the file read, as given, written as UTF-8 text can hold it (_names.py)
    problems: List[str] = field(default_factory=list)  # what the file declares but the reader did not get
    # the value that stands for a missing one (MISSING unless read with missing=)
    missing: float = field(default_factory=lambda: _schema.MISSING, compare=False)
    # the reading as it came (SoundingBlock), what the frames are built from;
    # None for a result read without numpy
    block: Any = field(default=None, compare=False, repr=False)

    def __repr__(self):
        return self._repr("Sounding")


@dataclass(frozen=True, repr=False)
class SurfaceStation:
    """One station of a surface report: position and the report's values."""

    id: Any
    lon: float
    lat: float
    elevation: float
    values: Tuple[float, ...]  # the report's values, numbered from 1: value n is values[n - 1]

    def value(self, n: int) -> float:
        """Value n (from 1) of the report, numbered as in the file."""
        if not 1 <= n <= len(self.values):
            raise IndexError(f"surface values are numbered 1 to {len(self.values)}, not {n}")
        return self.values[n - 1]

    def __repr__(self):
        return f"<SurfaceStation {self.id}, lat {self.lat} lon {self.lon}>"


@dataclass(frozen=True, repr=False)
class SurfaceReport(_Sequence, _NetCDF):
    """The stations of one surface file; a sequence of SurfaceStation."""

    time: ObservationTime  # year as written in the file
    stations: List[SurfaceStation]
    format: str = "surface"
    source: Optional[str] = None
    problems: List[str] = field(default_factory=list)
    missing: float = field(default_factory=lambda: _schema.MISSING, compare=False)

    def __repr__(self):
        return self._repr("SurfaceReport")

    def to_dataframe(self):
        """One row per station (pandas): file, format, time (UTC), station_id,
        lon, lat, elevation (values 1 to 4 of the report), then value_5 to
        value_26 numbered as in the file. `attrs["units"]` gives the units of
        the position, as pint reads them."""
        return _frames.surface_frame(self)

    def to_xarray(self):
        """The stations as a CF discrete-sampling-geometry dataset (xarray,
        featureType point): one point per station on the dimension `obs`, with
        the variables of `to_dataframe()`, missing values NaN."""
        return _datasets.points_dataset(self)


class Skipped(NamedTuple):
    """A file left out of an archive, and why: one found in a folder or by a
    pattern that holds no station data, or, with errors="skip", one that
    cannot be read."""

    file: str
    reason: str


@dataclass(frozen=True, repr=False)
class Archive(_Sequence, _Tables):
    """The soundings of many files read at once (`read_many`), in the order
    the files were given; a sequence of Sounding, one per sounding file read.
    Its frames and dataset hold every station of every sounding file, `file`
    and `sounding` telling them apart; the surface files read are in
    `surfaces`, their stations in `surfaces_dataframe()`."""

    soundings: List[Sounding]
    skipped: List[Skipped] = field(default_factory=list)  # the files left out
    surfaces: List[SurfaceReport] = field(default_factory=list)  # the surface files read, in order

    _items = "soundings"
    _problems_column = True

    def _soundings(self):
        return self.soundings

    def __repr__(self):
        stations = sum(len(sounding) for sounding in self.soundings)
        surfaces = f", {len(self.surfaces)} surface files" if self.surfaces else ""
        return f"<Archive {len(self.soundings)} files, {stations} stations{surfaces}, {len(self.skipped)} skipped>"

    @property
    def problems(self) -> List[str]:
        """The problems of every file read: the sounding files' in file order, then the surface files'."""
        return [problem for result in [*self.soundings, *self.surfaces] for problem in result.problems]

    def surfaces_dataframe(self):
        """One row per station of every surface file read (pandas), with the
        columns of `SurfaceReport.to_dataframe()`, files in order; no row
        when none was read."""
        import pandas

        frames = [report.to_dataframe() for report in self.surfaces]
        if not frames:
            return pandas.DataFrame()
        frame = pandas.concat(frames, ignore_index=True)
        frame.attrs = dict(frames[0].attrs)
        return frame


def _identifier(value: float):
    return int(value) if math.isfinite(value) and value == math.floor(value) else value


def float32(value: float) -> float:
    """`value` rounded to the nearest float32 (overflow gives infinity)."""
    try:
        return struct.unpack("f", struct.pack("f", value))[0]
    except OverflowError:
        return math.copysign(math.inf, value)


@functools.lru_cache(maxsize=1 << 16)
def shortest_decimal(value: float) -> float:
    """The float32 `value` as the shortest decimal that reads back as the same
    float32: 36.12 for the float32 nearest 36.12, not 36.119998931884766."""
    if not math.isfinite(value):
        return value
    for digits in range(1, 10):
        candidate = float("%.*g" % (digits, value))
        if float32(candidate) == value:
            return candidate
    return value


class _Values:
    """Floats copied out of a block, with the missing value replaced on request;
    each value surfaces as the shortest decimal of its float32."""

    def __init__(self, raw: bytes, missing: Optional[float]):
        self.floats = array("f", raw)
        self.missing = missing

    def __len__(self):
        return len(self.floats)

    def scalar(self, index: int) -> float:
        value = self.floats[index]
        if self.missing is not None and value == _schema.MISSING:
            return self.missing
        return shortest_decimal(value)

    def run(self, start: int, count: int) -> List[float]:
        return [self.scalar(i) for i in range(start, start + count)]

    def table(self, start: int, rows: int, columns: int):
        """Level rows; with `missing`, a height of the levels' missing-height
        mark (9999) is replaced as the missing value is."""
        if _numpy is not None:
            table = _numpy.frombuffer(self.floats, dtype=_numpy.float32, count=rows * columns, offset=start * 4)
            table = table.reshape(rows, columns).copy()
            if self.missing is not None:
                heights = table[:, _schema.height_column()]
                heights[heights == _numpy.float32(_library.missing_height())] = self.missing
                table[table == _numpy.float32(_schema.MISSING)] = self.missing
            return table
        values = self.run(start, rows * columns)
        rows_ = [list(values[r * columns:(r + 1) * columns]) for r in range(rows)]
        if self.missing is not None:
            mark = shortest_decimal(_library.missing_height())
            for row in rows_:
                if row[_schema.height_column()] == mark:
                    row[_schema.height_column()] = self.missing
        return [tuple(row) for row in rows_]


def _time(floats, first: int, year_as_written: Optional[int] = None) -> Optional[ObservationTime]:
    fields = [float(floats[first + i]) for i in range(4)]
    if all(value == _schema.MISSING for value in fields):
        return None
    return ObservationTime(*(_identifier(value) for value in fields), year_as_written=year_as_written)


def _judged(derived_raw: List[float], flags: List[Optional[str]], values: "_Values", honest: bool):
    """The derived values by name, with their flags; with `honest`, a value
    whose flag says it means nothing is NaN."""
    meaningless = _flags.meaningless_flags()
    names = _schema.derived_keys()
    derived, raws = {}, {}
    for name, raw, flag in zip(names, derived_raw, flags):
        raws[name] = shortest_decimal(raw)
        if honest and flag in meaningless:
            derived[name] = math.nan
        elif values.missing is not None and raw == _schema.MISSING:
            derived[name] = values.missing
        else:
            derived[name] = shortest_decimal(raw)
    return derived, dict(zip(names, flags)), raws


@functools.lru_cache(maxsize=None)
def _shape(format_name: str):
    return _schema.format_shape(format_name)


class SoundingBlock:
    """What the reading of one sounding file gave, kept as it came: the
    block, and each station's outcomes (the slots', then the parcel
    indices'), parcel indices and id as the library gives them in one call
    (numpy arrays). Tables are made of many at once (`station_table`)."""

    __slots__ = ("raw", "format_name", "missing", "honest", "outcomes", "parcel_indices", "ids", "views")

    def __init__(self, raw: bytes, format_name: str, missing: Optional[float], honest: bool, outcomes,
                 parcel_indices, ids):
        self.raw, self.format_name, self.missing, self.honest = raw, format_name, missing, honest
        self.outcomes, self.parcel_indices, self.ids = outcomes, parcel_indices, ids
        self.views = _station_views(raw, format_name)  # where each station stands


class StationTable:
    """Stations as arrays, a row a station in file order, each value as its
    station holds it: what the frames are built from, with no loop over
    stations or values. `levels` holds every station's levels, one after the
    other, `level_count` rows each."""

    def __init__(self, id_numbers, lon, lat, elevation, level_count, levels, analysed, derived, flags, raw):
        self.id_numbers = id_numbers  # int64
        self.lon, self.lat, self.elevation = lon, lat, elevation  # float64; elevation NaN where the format has none
        self.level_count = level_count  # int64
        self.analysed = analysed  # bool: the station has derived values
        # float32 (levels, level values), or what makes them when first asked for
        self._levels = levels
        # float64 (stations, derived values), NaN, and flags None, for a station not analysed
        self.derived, self.flags, self.raw = derived, flags, raw

    @property
    def levels(self):
        """Every station's levels, float32 (levels, level values), made once."""
        if callable(self._levels):
            self._levels = self._levels()
        return self._levels

    def __len__(self):
        return len(self.id_numbers)

    def station_levels(self) -> list:
        """Each station's levels: views of `levels`."""
        ends = _numpy.cumsum(self.level_count).tolist()
        return [self.levels[end - count:end] for end, count in zip(ends, self.level_count.tolist())]


def _station_views(raw: bytes, format_name: str):
    """Where each station of the block stands: int64 of shape (stations, 5),
    the fields of StationView."""
    views = _library.block_station_array(raw, format_name)
    if not len(views):
        return _numpy.zeros((0, 5), dtype=_numpy.int64)
    size = ctypes.sizeof(ctypes.c_size_t)  # no place reaches 2^63: read as int64 where size_t is 64 bits
    found = _numpy.frombuffer(views, dtype=_numpy.dtype(f"i{size}" if size == 8 else f"u{size}")).reshape(-1, 5)
    return found if size == 8 else found.astype(_numpy.int64)


def _per_station(values, counts, dtype):
    return _numpy.repeat(_numpy.array(values, dtype=dtype), counts)


def station_table(blocks: Sequence[SoundingBlock]) -> StationTable:
    """The stations of every block, one after the other, in one table: each
    step one array operation over all of them."""
    names, width = _schema.derived_keys(), len(_schema.level_columns())
    shapes = [_shape(block.format_name) for block in blocks]
    arrays = [_numpy.frombuffer(block.raw, dtype=_numpy.float32) for block in blocks]
    views = [block.views for block in blocks]
    counts = _numpy.array([len(each) for each in views], dtype=_numpy.int64)
    count = int(counts.sum())
    block_values = max([shape.derived_values for shape in shapes], default=0)
    # the values the stations' rows take from their blocks, block by block
    # (the blocks are not copied whole): the header's four, then the derived values
    header = _numpy.array([_schema.station_index(key) for key in
                           (_schema.STATION_ID, _schema.LON, _schema.LAT, _schema.ELEVATION)])
    taken = len(header) + block_values
    # from the station's start, then from its derived values' (a station
    # without derived values takes its block's first values: NaN below)
    origin = _numpy.array([0] * len(header) + [3] * block_values)
    step = _numpy.concatenate([header, _numpy.arange(block_values)])
    gathered = [array[_numpy.minimum(view[:, origin] + step, len(array) - 1)]
                if len(view) else _numpy.zeros((0, taken), _numpy.float32) for array, view in zip(arrays, views)]
    gathered = _numpy.concatenate(gathered) if gathered else _numpy.zeros((0, taken), _numpy.float32)
    views = _numpy.concatenate(views) if views else _numpy.zeros((0, 5), dtype=_numpy.int64)
    lengths = _numpy.array([len(each) for each in arrays], dtype=_numpy.int64)
    # each station's block, in the blocks one after the other
    at = _numpy.repeat(_numpy.cumsum(lengths) - lengths, counts)
    first_level, level_count = views[:, 1] + at, views[:, 2]
    analysed = views[:, 3] != 0
    replace = _per_station([block.missing is not None for block in blocks], counts, bool)
    missing = _per_station([_schema.MISSING if block.missing is None else block.missing for block in blocks], counts,
                           _numpy.float64)

    def replaced(decimals, values):
        """`decimals` with the value read as missing where `values` (a row a
        station) is the block's missing value."""
        by_row = (slice(None),) + (None,) * (values.ndim - 1)
        where = (values == _numpy.float32(_schema.MISSING)) & replace[by_row]
        decimals[where] = _numpy.broadcast_to(missing[by_row], values.shape)[where]
        return decimals

    # the ids as the files write them, where the library gives them; as the blocks' floats give them elsewhere
    id_numbers = _numpy.concatenate(
        [_numpy.empty(0, _numpy.int64)] +
        [_numpy.asarray(block.ids, dtype=_numpy.int64) if block.ids is not None and len(block.ids) == n
         else gathered[first:first + n, 0].astype(_numpy.int64)
         for block, first, n in zip(blocks, (_numpy.cumsum(counts) - counts).tolist(), counts.tolist())])

    def position(key):
        values = gathered[:, 1 + (_schema.LON, _schema.LAT, _schema.ELEVATION).index(key)]
        return replaced(_library.shortest_decimals(values), values)

    elevation = position(_schema.ELEVATION)
    elevation[~_per_station([bool(shape.carries_elevation) for shape in shapes], counts, bool)] = _numpy.nan

    def levels():
        """The levels, copied out of the blocks a row at a time, the missing values replaced as asked."""
        floats = arrays[0] if len(arrays) == 1 else _numpy.concatenate([_numpy.empty(0, _numpy.float32), *arrays])
        rows = _numpy.lib.stride_tricks.sliding_window_view(floats, width) if len(floats) >= width else \
            _numpy.empty((0, width), dtype=_numpy.float32)
        firsts = _numpy.cumsum(level_count) - level_count
        # each level's first value: its station's first level, then a row on
        at = _numpy.repeat(first_level - firsts * width, level_count) + width * _numpy.arange(int(level_count.sum()))
        table = rows[at]
        if replace.any():
            by_level = _numpy.repeat(_numpy.arange(count), level_count)
            heights = table[:, _schema.height_column()]
            mark = (heights == _numpy.float32(_library.missing_height())) & replace[by_level]
            heights[mark] = missing[by_level][mark]
            where = (table == _numpy.float32(_schema.MISSING)) & replace[by_level][:, None]
            table[where] = _numpy.broadcast_to(missing[by_level][:, None], table.shape)[where]
        return table

    values = _numpy.full((count, len(names)), _numpy.nan, dtype=_numpy.float32)
    codes = _numpy.zeros((count, len(names)), dtype=_numpy.intc)
    if analysed.any():
        values[analysed, :block_values] = gathered[analysed, len(header):]
        parcels = len(names) - block_values
        values[:, block_values:] = _numpy.concatenate(
            [block.parcel_indices if len(block.parcel_indices) == n else _numpy.full((n, parcels), _numpy.nan)
             for block, n in zip(blocks, counts.tolist())]).astype(_numpy.float32)
        for part, (first, end) in enumerate(((0, block_values), (block_values, len(names)))):
            codes[:, first:end] = _numpy.concatenate(
                [block.outcomes[part] if len(block.outcomes[part]) == n else _numpy.zeros((n, end - first), _numpy.intc)
                 for block, n in zip(blocks, counts.tolist())])
        values[~analysed], codes[~analysed] = _numpy.nan, 0
    names_of_outcomes = _flags.outcome_flags()
    known = (codes > 0) & (codes < len(names_of_outcomes))
    flags = _numpy.array(names_of_outcomes, dtype=object)[_numpy.where(known, codes, 0)]
    raws = _library.shortest_decimals(values)
    derived = replaced(raws.copy(), values)
    honest = _per_station([bool(block.honest) for block in blocks], counts, bool)
    numbers = _flags.flag_numbers()
    meaningless = _numpy.array([numbers[name] for name in _flags.meaningless_flags()], dtype=_numpy.intc)
    derived[_numpy.isin(codes, meaningless) & (analysed & honest)[:, None]] = _numpy.nan
    return StationTable(id_numbers, position(_schema.LON), position(_schema.LAT), elevation, level_count, levels,
                        analysed, derived, flags, raws)


def _one_nan(values) -> list:
    """`values` as floats, each NaN the one math.nan: stations that hold the
    same values compare equal, NaN and all."""
    return [math.nan if value != value else value for value in values.tolist()]


class StationList(collections.abc.Sequence):
    """A sounding file's stations, a sequence of SoundingStation made from
    its block when first asked for: reading a file and building its frames
    makes none."""

    __slots__ = ("_block", "_table", "_ids", "_made")

    def __init__(self, block: SoundingBlock, count: int):
        self._block, self._table, self._ids = block, None, None
        self._made = [None] * count

    def table(self) -> StationTable:
        """The file's StationTable, made once."""
        if self._table is None:
            self._table = station_table([self._block])
        return self._table

    def _station(self, k: int) -> SoundingStation:
        made = self._made[k]
        if made is None:
            table, names, block = self.table(), _schema.derived_keys(), self._block
            if self._ids is None:
                if block.ids is not None and len(block.ids) == len(self):
                    self._ids = table.id_numbers.tolist()
                else:  # as the block's floats give them
                    floats = _numpy.frombuffer(block.raw, dtype=_numpy.float32)
                    at = block.views[:, 0]
                    written = floats[at + _schema.station_index(_schema.STATION_ID)].tolist()
                    self._ids = [_identifier(value) for value in written]
            start = int(table.level_count[:k].sum())
            has = bool(table.analysed[k])
            made = SoundingStation(
                id=self._ids[k], lon=float(table.lon[k]), lat=float(table.lat[k]),
                elevation=float(table.elevation[k]) if _shape(block.format_name).carries_elevation else None,
                levels=table.levels[start:start + int(table.level_count[k])],
                derived=dict(zip(names, _one_nan(table.derived[k]))) if has else {},
                flags=dict(zip(names, table.flags[k].tolist())) if has else {}, sounding=k,
                raw=dict(zip(names, _one_nan(table.raw[k]))) if has else {})
            self._made[k] = made
        return made

    def __len__(self):
        return len(self._made)

    def __getitem__(self, index):
        if isinstance(index, slice):
            return [self._station(k) for k in range(*index.indices(len(self)))]
        if not -len(self) <= index < len(self):
            raise IndexError("station index out of range")
        return self._station(index % len(self))

    def __iter__(self):
        return (self._station(k) for k in range(len(self)))

    def __eq__(self, other):
        if not isinstance(other, (list, tuple, StationList)):
            return NotImplemented
        return len(self) == len(other) and all(a == b for a, b in zip(self, other))

    __hash__ = None

    def __repr__(self):
        return repr(list(self))

    def __reduce__(self):  # a list where it is sent (pickle, copy)
        return list, (list(self),)


def sounding(
    raw: bytes,
    format_name: str,
    missing: Optional[float],
    honest: bool = True,
    outcomes=None,
    parcel_indices=None,
    ids=None,
    year_as_written: Optional[int] = None,
    **fields,
) -> Sounding:
    """The stations of a sounding block of `format_name`, where the library
    finds them; `outcomes` holds the library's outcome of every derived
    value of every station of an analysed block, the block's and the parcel
    indices, and `parcel_indices` the parcel indices of every station; `ids`
    the id of every station as the file writes it, when the library gives
    them; `year_as_written` the date line's year as the file writes it.
    `fields` are the Sounding's other fields (format, source, ...)."""
    if _numpy is None:
        return _sounding_without_numpy(raw, format_name, missing, honest, outcomes, parcel_indices, ids,
                                       year_as_written, **fields)
    shape = _shape(format_name)
    block = SoundingBlock(raw, format_name, missing, honest, outcomes, parcel_indices, ids)
    count = len(block.views)
    time = _time(_numpy.frombuffer(raw, dtype=_numpy.float32), shape.time_at, year_as_written)
    return Sounding(time=time, stations=StationList(block, count), analysed=bool(shape.analysed),
                    missing=_marker(missing), block=block, **fields)


def _sounding_without_numpy(raw, format_name, missing, honest, outcomes, parcel_indices, ids, year_as_written,
                            **fields) -> Sounding:
    """`sounding` with lists: station by station, value by value."""
    if isinstance(outcomes, tuple):  # numpy's arrays: the slots', then the parcel indices'
        outcomes = [slots + indices for slots, indices in zip(outcomes[0].tolist(), outcomes[1].tolist())]
    ids, parcel_indices = (each.tolist() if hasattr(each, "tolist") else each for each in (ids, parcel_indices))
    shape = _schema.format_shape(format_name)
    values = _Values(raw, missing)
    stations = []
    views = _library.block_stations(raw, format_name)
    as_written = ids if ids is not None and len(ids) == len(views) else None
    for k, view in enumerate(views):
        start, derived, station_flags, raws = view.start, {}, {}, {}
        if view.derived:
            derived_raw = values.floats[view.derived:view.derived + shape.derived_values].tolist()
            derived_raw += [float(value) for value in parcel_indices[k]]
            flags = [_flags.flag_of(outcome) for outcome in outcomes[k]]
            derived, station_flags, raws = _judged(derived_raw, flags, values, honest)
        stations.append(
            SoundingStation(
                id=as_written[k] if as_written is not None else _identifier(
                    values.floats[start + _schema.station_index(_schema.STATION_ID)]),
                lon=values.scalar(start + _schema.station_index(_schema.LON)),
                lat=values.scalar(start + _schema.station_index(_schema.LAT)),
                elevation=values.scalar(start + _schema.station_index(_schema.ELEVATION))
                if shape.carries_elevation else None,
                levels=values.table(view.levels, view.level_count, shape.level_values),
                derived=derived,
                flags=station_flags,
                sounding=k,
                raw=raws,
            )
        )
    time = _time(values.floats, shape.time_at, year_as_written)
    return Sounding(time=time, stations=stations, analysed=bool(shape.analysed), missing=_marker(missing),
                    **fields)


def surface(raw: bytes, format_name: str, missing: Optional[float],
            ids: Optional[List[Optional[int]]] = None) -> SurfaceReport:
    """The reports of a surface block of `format_name`, where the library finds them; `ids`, when
    given, the ids as the file writes them (None where it writes no whole number)."""
    shape = _schema.format_shape(format_name)
    values = _Values(raw, missing)
    stations = []
    for k, view in enumerate(_library.block_stations(raw, format_name)):
        report = tuple(values.run(view.start, view.end - view.start))
        written = ids[k] if ids is not None and k < len(ids) else None
        stations.append(
            SurfaceStation(
                id=written if written is not None else
                _identifier(values.floats[view.start + _schema.surface_index(_schema.STATION_ID)]),
                lon=report[_schema.surface_index(_schema.LON)],
                lat=report[_schema.surface_index(_schema.LAT)],
                elevation=report[_schema.surface_index(_schema.ELEVATION)],
                values=report,
            )
        )
    return SurfaceReport(time=_time(values.floats, shape.time_at), stations=stations, missing=_marker(missing))


def _marker(missing: Optional[float]) -> float:
    """The value that stands for a missing one in a result read with `missing`."""
    return _schema.MISSING if missing is None else missing


def raw_values(raw: bytes):
    """The block's floats as a numpy float32 array, or an array('f') without numpy."""
    if _numpy is not None:
        return _numpy.frombuffer(raw, dtype=_numpy.float32).copy()
    return array("f", raw)
