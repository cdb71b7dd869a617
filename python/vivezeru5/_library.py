"""The companion library (vivezeru5/vivezeru5_reading.h) through ctypes.

Everything the package knows of the formats, the reading checks and the
quality flags comes from there: a reading returns the block exactly as the
format's reader returns it, the problems of the reading in sentences, and the
outcome of every derived value. The library writes nothing unless asked to;
with progress=True the analysis's progress lines come back through a callback
and go to sys.stdout, in order with what Python prints.
"""
import ctypes
import ctypes.util
import functools
import os
import sys
import threading
from dataclasses import dataclass, field
from pathlib import Path
from typing import Any, List, Optional, Tuple

try:
    import numpy as _numpy
except ImportError:  # the package works without numpy, with lists
    _numpy = None

_NAMES = ("libvivezeru5_reading.so", "libvivezeru5_reading.so.0", "libvivezeru5_reading.dylib",
          "vivezeru5_reading.dll")

# enum vivezeru5_status
READ, CANNOT_OPEN, UNRECOGNISED, REJECTED, NO_MEMORY, READ_FAILED = range(6)
# enum vivezeru5_outcome: 0 is a computed value, the flags follow without a
# gap; past the last one the library names no flag (""). More than this many
# would be a library out of step with the package.
_OUTCOME_LIMIT = 256
# enum vivezeru5_value_group
STATION_VALUES, LEVEL_VALUES, DERIVED_VALUES, SURFACE_VALUES, PARCEL_INDEX_VALUES, FORECAST_PARAMETER_VALUES = range(
    1, 7)
# The number of forecasters' parameters, and of their outcomes
# (enum vivezeru5_parameter_outcome).
FORECAST_PARAMETER_COUNT = 45
PARAMETER_OUTCOME_COUNT = 7
# enum vivezeru5_block_fit
BLOCK_WHOLE = 0
# enum vivezeru5_parcel_kind
PARCEL_SURFACE_BASED, PARCEL_MIXED_LAYER, PARCEL_MOST_UNSTABLE = range(3)
# enum vivezeru5_walk_kind
WALK_FOUND, WALK_NAMED, WALK_REPEATED, WALK_LOOP, WALK_LINK_NOT_FOLLOWED, WALK_FAILURE, WALK_NOT_REGULAR = range(7)

_lock = threading.Lock()
# The library twice: the calls that read a file release the GIL while they
# run (CDLL), so that threads read files at once; the calls that only look
# at a reading (PyDLL) keep it, since giving the GIL up and taking it back
# costs more than they do, and between threads far more.
_loaded = None
_readers = None
PROGRESS_SINK = ctypes.CFUNCTYPE(None, ctypes.c_char_p, ctypes.c_void_p)


class VivezeruError(OSError):
    """A file the library cannot read, or a library that cannot be loaded.

    A file that cannot be opened raises one of the subclasses below, which
    are also the built-in error of their errno (FileNotFoundError, ...), with
    `errno`, `strerror` and `filename` set."""


class VivezeruFileNotFoundError(VivezeruError, FileNotFoundError):
    """A file to read that does not exist (errno ENOENT)."""


class VivezeruPermissionError(VivezeruError, PermissionError):
    """A file to read that the process may not open (errno EACCES or EPERM)."""


class VivezeruIsADirectoryError(VivezeruError, IsADirectoryError):
    """A directory given as the file to read (errno EISDIR)."""


class VivezeruNotADirectoryError(VivezeruError, NotADirectoryError):
    """A path through something that is not a directory (errno ENOTDIR)."""


_OPEN_ERRORS = {
    FileNotFoundError: VivezeruFileNotFoundError,
    PermissionError: VivezeruPermissionError,
    IsADirectoryError: VivezeruIsADirectoryError,
    NotADirectoryError: VivezeruNotADirectoryError,
}


def cannot_open(code: int, path) -> VivezeruError:
    """The error for a file that cannot be opened with errno `code`: the
    subclass of VivezeruError that is also Python's error of that errno."""
    kind = _OPEN_ERRORS.get(type(OSError(code, "")), VivezeruError)
    return kind(code, os.strerror(code), os.fsdecode(path))


def library_path() -> str:
    """The companion library that is, or will be, used.

    Returns
    -------
    str
        Its path, or the name the system's loader is given: the first of
        VIVEZERU5_READING_LIBRARY; the companion beside VIVEZERU5_LIBRARY (the
        main library); one next to this package; the system's loader.
    """
    explicit = os.environ.get("VIVEZERU5_READING_LIBRARY")
    if explicit:
        return explicit
    beside = os.environ.get("VIVEZERU5_LIBRARY")
    folders = [Path(beside).parent] if beside else []
    folders.append(Path(__file__).resolve().parent)
    for folder in folders:
        for name in _NAMES:
            if (folder / name).exists():
                return str(folder / name)
    if beside:
        return str(Path(beside).parent / _NAMES[0])
    return ctypes.util.find_library("vivezeru5_reading") or "libvivezeru5_reading.so.0"


class FormatShape(ctypes.Structure):
    """struct vivezeru5_format_shape: where a format's blocks hold what."""

    _fields_ = [(name, ctypes.c_int) for name in (
        "soundings", "analysed", "carries_elevation", "header_values", "time_at", "station_count_at",
        "position_values", "station_header_values", "level_values", "derived_values", "surface_stride")]


class StationView(ctypes.Structure):
    """struct vivezeru5_station_view: where one station stands in its block."""

    _fields_ = [(name, ctypes.c_size_t) for name in ("start", "levels", "level_count", "derived", "end")]


class ValueNameStruct(ctypes.Structure):
    """struct vivezeru5_value_name: how tables, JSON and people name one value."""

    _fields_ = [("key", ctypes.c_char_p), ("unit", ctypes.c_char_p), ("label", ctypes.c_char_p),
                ("description", ctypes.c_char_p), ("temperature_difference", ctypes.c_int)]


class WalkOptions(ctypes.Structure):
    """struct vivezeru5_walk_options: the patterns a walk chooses files by."""

    _fields_ = [("include", ctypes.c_void_p), ("include_count", ctypes.c_size_t), ("exclude", ctypes.c_void_p),
                ("exclude_count", ctypes.c_size_t), ("flags", ctypes.c_uint)]


_DOUBLES = ctypes.POINTER(ctypes.c_double)


class ProfileStruct(ctypes.Structure):
    """struct vivezeru5_profile: one sounding as arrays of doubles."""

    _fields_ = [(name, _DOUBLES) for name in ("pressure_hpa", "height_m", "temperature_c", "dewpoint_c",
                                              "wind_direction_deg", "wind_speed_ms")] + [
        ("count", ctypes.c_size_t), ("latitude_deg", ctypes.c_double)]


class ParcelValuesStruct(ctypes.Structure):
    """struct vivezeru5_parcel_values: a parcel lifted from one pressure."""

    _fields_ = [(name, ctypes.c_double) for name in ("cape_jkg", "cin_jkg", "lcl_height_m", "lfc_height_m",
                                                     "el_height_m", "lifted_index_k", "cape_3km_jkg")] + [
        ("outcome", ctypes.c_int)]


class ValueClassesStruct(ctypes.Structure):
    """struct vivezeru5_value_classes: how pictures show a value and class it."""

    _fields_ = [("decimals", ctypes.c_int), ("open_ended", ctypes.c_int), ("bound_count", ctypes.c_int),
                ("bounds", ctypes.c_double * 9)]


class StationPlotStruct(ctypes.Structure):
    """struct vivezeru5_station_plot: the station model's texts and barb at a level."""

    _fields_ = [("temperature", ctypes.c_char * 8), ("depression", ctypes.c_char * 8), ("height", ctypes.c_char * 8),
                ("near_saturation", ctypes.c_int), ("wind", ctypes.c_int), ("direction_deg", ctypes.c_double),
                ("pennants", ctypes.c_int), ("full_barbs", ctypes.c_int), ("half_barbs", ctypes.c_int)]


def signatures():
    """The argument and result types of each function of the companion the
    package calls, by name, as ctypes declares them (held against
    vivezeru5/vivezeru5_reading.h by the tests)."""
    c = ctypes
    return {
        "vivezeru5_format_reader": ([c.c_int], c.c_char_p),
        "vivezeru5_get_format_shape": ([c.c_int, c.POINTER(FormatShape)], c.c_int),
        "vivezeru5_block_stations": ([c.c_char_p, c.c_size_t, c.c_int, c.POINTER(StationView), c.c_size_t,
                                      c.POINTER(c.c_size_t)], c.c_int),
        "vivezeru5_block_fit_text": ([c.c_int], c.c_char_p),
        "vivezeru5_value_count": ([c.c_int], c.c_int),
        "vivezeru5_get_value_name": ([c.c_int, c.c_int, c.POINTER(ValueNameStruct)], c.c_int),
        "vivezeru5_calendar_year": ([c.c_int, c.POINTER(c.c_int)], c.c_int),
        "vivezeru5_format_name": ([c.c_int], c.c_char_p),
        "vivezeru5_format_named": ([c.c_char_p], c.c_int),
        "vivezeru5_format_analysed": ([c.c_int], c.c_int),
        "vivezeru5_recognise": ([c.c_char_p, c.POINTER(c.c_int), c.POINTER(c.c_int)], c.c_int),
        "vivezeru5_recognise_buffer": ([c.c_char_p, c.c_size_t, c.POINTER(c.c_int)], c.c_int),
        "vivezeru5_read": ([c.c_char_p, c.c_int, c.c_uint], c.c_void_p),
        "vivezeru5_read_with_progress": ([c.c_char_p, c.c_int, PROGRESS_SINK, c.c_void_p], c.c_void_p),
        "vivezeru5_read_buffer": ([c.c_char_p, c.c_size_t, c.c_int, c.c_uint], c.c_void_p),
        "vivezeru5_read_buffer_with_progress": ([c.c_char_p, c.c_size_t, c.c_int, PROGRESS_SINK, c.c_void_p],
                                                c.c_void_p),
        "vivezeru5_status_text": ([c.c_int], c.c_char_p),
        "vivezeru5_reading_free": ([c.c_void_p], None),
        "vivezeru5_reading_status": ([c.c_void_p], c.c_int),
        "vivezeru5_reading_open_error": ([c.c_void_p], c.c_int),
        "vivezeru5_reading_format": ([c.c_void_p], c.c_int),
        "vivezeru5_reading_foreign": ([c.c_void_p], c.c_int),
        "vivezeru5_reading_recognised": ([c.c_void_p], c.c_int),
        "vivezeru5_reading_block": ([c.c_void_p, c.POINTER(c.c_size_t)], c.c_void_p),
        "vivezeru5_reading_problem_count": ([c.c_void_p], c.c_size_t),
        "vivezeru5_reading_problem": ([c.c_void_p, c.c_size_t], c.c_char_p),
        "vivezeru5_reading_station_count": ([c.c_void_p], c.c_size_t),
        "vivezeru5_reading_station_values": ([c.c_void_p, c.c_size_t, c.POINTER(c.c_int64), c.POINTER(c.c_int64)],
                                             c.c_int),
        "vivezeru5_reading_stations_read": ([c.c_void_p], c.c_int64),
        "vivezeru5_reading_station_id": ([c.c_void_p, c.c_size_t, c.POINTER(c.c_int64)], c.c_int),
        "vivezeru5_reading_year_as_written": ([c.c_void_p, c.POINTER(c.c_int)], c.c_int),
        "vivezeru5_reading_outcomes": ([c.c_void_p, c.c_size_t, c.POINTER(c.c_int)], c.c_int),
        "vivezeru5_reading_parcel_index": ([c.c_void_p, c.c_size_t, c.c_int, c.POINTER(c.c_float),
                                            c.POINTER(c.c_int)], c.c_int),
        "vivezeru5_reading_station_table": ([c.c_void_p, c.c_size_t, c.c_size_t, c.POINTER(c.c_int64),
                                             c.POINTER(c.c_int), c.POINTER(c.c_float), c.POINTER(c.c_int)],
                                            c.c_size_t),
        "vivezeru5_shortest_decimals": ([c.POINTER(c.c_float), c.c_size_t, _DOUBLES], None),
        "vivezeru5_missing_height": ([], c.c_float),
        "vivezeru5_missing_value": ([], c.c_float),
        "vivezeru5_outcome_flag": ([c.c_int], c.c_char_p),
        "vivezeru5_outcome_reason": ([c.c_int], c.c_char_p),
        "vivezeru5_outcome_meaningless": ([c.c_int], c.c_int),
        "vivezeru5_version_string": ([], c.c_char_p),
        "vivezeru5_foreign_text": ([c.c_int], c.c_char_p),
        "vivezeru5_no_station_data_text": ([c.c_int], c.c_char_p),
        "vivezeru5_walk_archive": ([c.c_char_p, c.POINTER(WalkOptions)], c.c_void_p),
        "vivezeru5_walk_count": ([c.c_void_p], c.c_size_t),
        "vivezeru5_walk_kind": ([c.c_void_p, c.c_size_t], c.c_int),
        "vivezeru5_walk_path": ([c.c_void_p, c.c_size_t], c.c_char_p),
        "vivezeru5_walk_relative": ([c.c_void_p, c.c_size_t], c.c_char_p),
        "vivezeru5_walk_reason": ([c.c_void_p, c.c_size_t], c.c_char_p),
        "vivezeru5_walk_error": ([c.c_void_p, c.c_size_t], c.c_int),
        "vivezeru5_walk_free": ([c.c_void_p], None),
        "vivezeru5_parameter_outcome_flag": ([c.c_int], c.c_char_p),
        "vivezeru5_parameter_outcome_reason": ([c.c_int], c.c_char_p),
        "vivezeru5_parameter_outcome_meaningless": ([c.c_int], c.c_int),
        "vivezeru5_get_value_standard_name": ([c.c_int, c.c_int, c.POINTER(c.c_char_p), c.POINTER(c.c_char_p)],
                                              c.c_int),
        "vivezeru5_forecast_parameters": ([c.POINTER(ProfileStruct), _DOUBLES, c.POINTER(c.c_int)], c.c_int),
        "vivezeru5_levels_forecast_parameters": ([c.c_void_p, c.c_size_t, c.c_float, _DOUBLES, c.POINTER(c.c_int)],
                                                 c.c_int),
        "vivezeru5_parameter_calculation_new": ([], c.c_void_p),
        "vivezeru5_parameter_calculation_free": ([c.c_void_p], None),
        "vivezeru5_calculate_levels_forecast_parameters": ([c.c_void_p, c.c_void_p, c.c_size_t, c.c_float, _DOUBLES,
                                                            c.POINTER(c.c_int)], c.c_int),
        "vivezeru5_storm_relative_helicity": ([_DOUBLES, _DOUBLES, _DOUBLES, c.c_size_t, c.c_double, c.c_double,
                                               c.c_double, c.c_double, _DOUBLES, _DOUBLES, _DOUBLES], c.c_int),
        "vivezeru5_bulk_shear": ([_DOUBLES, _DOUBLES, _DOUBLES, c.c_size_t, c.c_double, c.c_double, _DOUBLES,
                                  _DOUBLES], c.c_int),
        "vivezeru5_mean_wind": ([_DOUBLES, _DOUBLES, _DOUBLES, c.c_size_t, c.c_double, c.c_double, _DOUBLES,
                                 _DOUBLES], c.c_int),
        "vivezeru5_bunkers_motion": ([_DOUBLES, _DOUBLES, _DOUBLES, c.c_size_t, _DOUBLES, _DOUBLES, _DOUBLES,
                                      _DOUBLES], c.c_int),
        "vivezeru5_precipitable_water": ([_DOUBLES, _DOUBLES, c.c_size_t, c.c_double, c.c_double], c.c_double),
        "vivezeru5_lift_parcel": ([c.POINTER(ProfileStruct), c.c_double, c.POINTER(ParcelValuesStruct)], c.c_int),
        "vivezeru5_profile_problem": ([c.POINTER(ProfileStruct)], c.c_int),
        "vivezeru5_profile_problem_text": ([c.c_int], c.c_char_p),
        "vivezeru5_parcel_trace": ([c.POINTER(ProfileStruct), c.c_int, _DOUBLES, c.c_size_t, _DOUBLES, _DOUBLES,
                                    _DOUBLES], c.c_int),
        "vivezeru5_significant_tornado": ([c.c_double] * 4, c.c_double),
        "vivezeru5_significant_tornado_effective": ([c.c_double] * 5, c.c_double),
        "vivezeru5_supercell_composite": ([c.c_double] * 3, c.c_double),
        "vivezeru5_get_value_classes": ([c.c_int, c.c_int, c.c_double, c.c_double, c.POINTER(ValueClassesStruct)],
                                        c.c_int),
        "vivezeru5_station_plot_of": ([c.c_double] * 5 + [c.POINTER(StationPlotStruct)], c.c_int),
        "vivezeru5_sounding_quantity_named": ([c.c_char_p], c.c_int),
        "vivezeru5_wind_components": ([c.c_double, c.c_double, _DOUBLES, _DOUBLES], c.c_int),
        "vivezeru5_profile_value_at_pressure": ([c.POINTER(ProfileStruct), c.c_int, _DOUBLES, c.c_size_t,
                                                 _DOUBLES], c.c_int),
        "vivezeru5_profile_value_at_height": ([c.POINTER(ProfileStruct), c.c_int, _DOUBLES, c.c_size_t, _DOUBLES],
                                              c.c_int),
        "vivezeru5_levels_value_at_pressure": ([c.c_void_p, c.c_size_t, c.c_int, _DOUBLES, c.c_size_t, _DOUBLES],
                                               c.c_int),
        "vivezeru5_levels_level_at_pressure": ([c.c_void_p, c.c_size_t, c.c_double, c.c_int, _DOUBLES,
                                                c.POINTER(c.c_float)], c.c_int),
    }


def _declare(library):
    for name, (arguments, result) in signatures().items():
        function = getattr(library, name)
        function.argtypes = arguments
        function.restype = result


def _load():
    """The library, its calls holding the GIL."""
    global _loaded, _readers
    if _loaded is not None:
        return _loaded
    with _lock:
        if _loaded is None:
            path = library_path()
            try:
                library, readers = ctypes.PyDLL(path), ctypes.CDLL(path)
                _declare(library)
                _declare(readers)
            except (OSError, AttributeError) as error:
                raise VivezeruError(f"cannot load the vivezeru5 companion library from {path!r}: {error}") from error
            _loaded, _readers = library, readers
        return _loaded


def _load_readers():
    """The library, its calls releasing the GIL."""
    _load()
    return _readers


def format_names() -> tuple:
    """The formats' short names, in the library's order: formats 1 onwards,
    up to the first number that names none."""
    library = _load()
    names = []
    while library.vivezeru5_format_name(len(names) + 1):
        names.append(library.vivezeru5_format_name(len(names) + 1).decode())
    return tuple(names)


def status_text(status: int) -> str:
    """The library's phrase for a reading's status ("rejected by the reader", "out of memory")."""
    return (_load().vivezeru5_status_text(status) or b"").decode()


def format_reader(name: str) -> str:
    """The name of the reader of vivezeru5.h that reads format `name`."""
    library = _load()
    return library.vivezeru5_format_reader(library.vivezeru5_format_named(name.encode())).decode()


def format_shape(name: str) -> FormatShape:
    """Where blocks of format `name` hold what."""
    library = _load()
    shape = FormatShape()
    if not library.vivezeru5_get_format_shape(library.vivezeru5_format_named(name.encode()), ctypes.byref(shape)):
        raise ValueError(f"unknown format {name!r}")
    return shape


@dataclass(frozen=True)
class ValueName:
    """How tables, JSON and people name one value of a block."""

    key: str  # column and JSON key
    unit: str  # as people read it ("°C", "deg", "J/kg"); "" for a plain number
    label: str  # short, for a table
    description: str  # a long name
    temperature_difference: bool  # a difference of temperatures, not a temperature


def value_names(group: int) -> tuple:
    """The ValueName of every value of `group` (STATION_VALUES, ...), in block order."""
    library = _load()
    names = []
    for index in range(library.vivezeru5_value_count(group)):
        name = ValueNameStruct()
        library.vivezeru5_get_value_name(group, index, ctypes.byref(name))
        names.append(ValueName(name.key.decode(), name.unit.decode(), name.label.decode(),
                               name.description.decode(), bool(name.temperature_difference)))
    return tuple(names)


def value_standard_name(group: int, index: int) -> Optional[Tuple[str, str]]:
    """The CF standard name of value `index` of `group` and the units a CF
    file writes it in (vivezeru5_get_value_standard_name), or None when the
    CF table names none for it."""
    standard_name, units = ctypes.c_char_p(), ctypes.c_char_p()
    if not _load().vivezeru5_get_value_standard_name(group, index, ctypes.byref(standard_name), ctypes.byref(units)):
        return None
    return standard_name.value.decode(), units.value.decode()


def block_stations(block: bytes, format_name: str) -> List[StationView]:
    """Where each station of `block`, a block of `format_name`, stands;
    ValueError when the block does not follow its layout."""
    library = _load()
    number, length, count = library.vivezeru5_format_named(format_name.encode()), len(block) // 4, ctypes.c_size_t(0)
    library.vivezeru5_block_stations(block, length, number, None, 0, ctypes.byref(count))
    views = (StationView * count.value)()
    fit = library.vivezeru5_block_stations(block, length, number, views, count.value, ctypes.byref(count))
    if fit != BLOCK_WHOLE:
        raise ValueError(f"block: {(library.vivezeru5_block_fit_text(fit) or b'').decode()}")
    return list(views)


@functools.lru_cache(maxsize=None)
def _format_number(name: str) -> int:
    return _load().vivezeru5_format_named(name.encode())


def block_station_array(block: bytes, format_name: str):
    """`block_stations` as the ctypes array of StationView the library filled."""
    library = _load()
    number, length, count = _format_number(format_name), len(block) // 4, ctypes.c_size_t(0)
    library.vivezeru5_block_stations(block, length, number, None, 0, ctypes.byref(count))
    views = (StationView * count.value)()
    fit = library.vivezeru5_block_stations(block, length, number, views, count.value, ctypes.byref(count))
    if fit != BLOCK_WHOLE:
        raise ValueError(f"block: {(library.vivezeru5_block_fit_text(fit) or b'').decode()}")
    return views


def calendar_year(year_as_written: int) -> Optional[int]:
    """The calendar year of a year the file writes with two digits; None for
    any other year, which stands as the block holds it."""
    year = ctypes.c_int(0)
    return year.value if _load().vivezeru5_calendar_year(year_as_written, ctypes.byref(year)) else None


def value_classes(group: int, index: int, low: float, high: float) -> Optional[ValueClassesStruct]:
    """How pictures show value `index` of `group` for values from `low` to
    `high`: its decimals and its map classes (vivezeru5_get_value_classes);
    None for a value the group does not have."""
    classes = ValueClassesStruct()
    if _load().vivezeru5_get_value_classes(group, index, low, high, ctypes.byref(classes)) == 0:
        return None
    return classes


QUANTITY_COUNT = 8  # VIVEZERU5_QUANTITY_COUNT: pressure, height, T, Td, direction, speed, u, v


def quantity(name: str) -> int:
    """The companion's number of a sounding quantity ("temperature_c",
    "height_m", "wind_u_ms"...; vivezeru5_sounding_quantity_named)."""
    number = _load().vivezeru5_sounding_quantity_named(name.encode())
    if number < 0:
        raise ValueError(f"no sounding quantity {name!r}")
    return number


def level_at_pressure(levels, level_count: int, pressure_hpa: float, interpolate: bool):
    """A station's level at a pressure, by the library's one rule
    (vivezeru5_levels_level_at_pressure): `levels` a C-contiguous float32
    buffer of `level_count` levels as a block holds them (NaN or the missing
    value where a value is missing). (found, values, level): `values` the
    VIVEZERU5_QUANTITY_COUNT quantities in physical units (height in m),
    `level` the six values as a block holds a level (height in dam), NaN for
    a value lacking."""
    values = (ctypes.c_double * QUANTITY_COUNT)()
    level = (ctypes.c_float * 6)()
    found = _load().vivezeru5_levels_level_at_pressure(levels, level_count, pressure_hpa, 1 if interpolate else 0,
                                                       values, level)
    return found != 0, list(values), list(level)


def wind_components(direction_deg: float, speed: float):
    """(u, v) of a wind from `direction_deg` at `speed`, in the speed's unit
    (vivezeru5_wind_components); NaN for no wind air has."""
    u, v = ctypes.c_double(), ctypes.c_double()
    _load().vivezeru5_wind_components(direction_deg, speed, ctypes.byref(u), ctypes.byref(v))
    return u.value, v.value


def station_plot(height_m: float, temperature_c: float, dewpoint_c: float, direction_deg: float,
                 speed_ms: float) -> StationPlotStruct:
    """The station model's texts and barb at a level (NaN for what the level
    lacks), as the tool's map plots them (vivezeru5_station_plot_of)."""
    plot = StationPlotStruct()
    _load().vivezeru5_station_plot_of(height_m, temperature_c, dewpoint_c, direction_deg, speed_ms,
                                      ctypes.byref(plot))
    return plot


def version() -> str:
    """The companion library's version, "MAJOR.MINOR.PATCH"."""
    return _load().vivezeru5_version_string().decode()


@dataclass(frozen=True)
class Flag:
    outcome: int  # the library's number of the outcome, from 1
    name: str
    reason: str
    meaningless: bool  # the value means nothing: NaN for honest readers


def flags() -> List[Flag]:
    """Every quality flag, in the order of the library's outcomes: outcome 1
    onwards, up to the first that names no flag."""
    library = _load()
    found = []
    for outcome in range(1, _OUTCOME_LIMIT):
        name = (library.vivezeru5_outcome_flag(outcome) or b"").decode()
        if not name:
            break
        found.append(Flag(outcome, name, library.vivezeru5_outcome_reason(outcome).decode(),
                          library.vivezeru5_outcome_meaningless(outcome) != 0))
    return found


def holds_station_data(reading: "Reading") -> bool:
    """Whether the file just read into `reading` holds station data: whether
    the library recognises a format in its first bytes, named one or not
    (vivezeru5_reading_recognised: the file is not opened again), and finds
    more than foreign text there (vivezeru5_reading_foreign). A file the
    reading could not open or hold is not one to pass over quietly."""
    if reading.foreign:
        return False
    return reading.recognised or reading.status not in (READ, REJECTED, UNRECOGNISED)


@dataclass(frozen=True)
class WalkEntry:
    """One entry of the companion's walk of an archive (vivezeru5_walk_archive)."""

    kind: int      # WALK_FOUND, WALK_NAMED, ...
    path: bytes    # to open: the names' bytes as the system holds them (os.fsdecode gives the str)
    relative: bytes  # below the root, b"/" between parts
    reason: str    # why it is not read ("" for a file to read)
    error: int     # the errno of WALK_FAILURE


def walk(root, include=(), exclude=(), follow_folder_links: bool = True) -> List[WalkEntry]:
    """The companion's walk of `root` (a folder, a file or a pattern): the
    files below it in its order, and what it names instead of reading. The
    patterns (str) are matched as vivezeru5/vivezeru5_reading.h says."""
    def texts(patterns):
        encoded = [os.fsencode(pattern) for pattern in patterns]
        return (ctypes.c_char_p * max(1, len(encoded)))(*encoded), len(encoded)

    included, included_count = texts(include)
    excluded, excluded_count = texts(exclude)
    options = WalkOptions(ctypes.cast(included, ctypes.c_void_p), included_count,
                          ctypes.cast(excluded, ctypes.c_void_p), excluded_count, 0 if follow_folder_links else 1)
    library, readers = _load(), _load_readers()
    handle = readers.vivezeru5_walk_archive(os.fsencode(root), ctypes.byref(options))
    if not handle:
        raise MemoryError("the vivezeru5 library ran out of memory")
    try:
        return [WalkEntry(library.vivezeru5_walk_kind(handle, i), library.vivezeru5_walk_path(handle, i),
                          library.vivezeru5_walk_relative(handle, i),
                          library.vivezeru5_walk_reason(handle, i).decode("utf-8", "replace"),
                          library.vivezeru5_walk_error(handle, i))
                for i in range(library.vivezeru5_walk_count(handle))]
    finally:
        library.vivezeru5_walk_free(handle)


def no_station_data_text(kind: int) -> str:
    """Why a file found that holds no station data is passed over: the
    sentence of its kind (enum vivezeru5_foreign), or that no format was
    recognised (vivezeru5_no_station_data_text)."""
    return (_load().vivezeru5_no_station_data_text(kind) or b"").decode()


def recognised_format(source) -> Optional[str]:
    """The format the library recognises in `source` (a path, or the bytes
    of a file), or None: none recognised, or a file that cannot be opened."""
    readers, number = _load_readers(), ctypes.c_int(0)
    if isinstance(source, bytes):
        status = readers.vivezeru5_recognise_buffer(source, len(source), ctypes.byref(number))
    else:
        status = readers.vivezeru5_recognise(os.fsencode(source), ctypes.byref(number), None)
    if status != READ:
        return None
    return _load().vivezeru5_format_name(number.value).decode()


@dataclass
class Reading:
    """What the library returned for one file."""

    status: int
    open_error: int
    format: Optional[str]
    block: bytes  # the floats, native order
    problems: List[str]
    # per analysed station, the outcome of every derived value (the block's
    # slots, then the parcel indices): with numpy, two int arrays of shape
    # (stations, slots) and (stations, parcel indices); a list of lists without
    outcomes: Any
    year_as_written: Optional[int] = None  # the date line's year as the file writes it; None without a date
    # per analysed station, the parcel indices, which no block holds: float32
    # of shape (stations, indices) with numpy, a list of lists without
    parcel_indices: Any = field(default_factory=list)
    foreign: bool = False  # foreign text, no station file (vivezeru5_reading_foreign)
    foreign_kind: int = 0  # what it is (enum vivezeru5_foreign): passed over for no_station_data_text(foreign_kind)
    recognised: bool = False  # a format is recognised in its first bytes, named one or not
    # per sounding station, its id as the file writes it (the block's float
    # rounds one past 2^24): int64 with numpy, a list without
    station_ids: Any = field(default_factory=list)
    # per surface report, its id as the file writes it when a whole number, else None
    surface_ids: List[Optional[int]] = field(default_factory=list)


@functools.lru_cache(maxsize=1)
def _finding_counts() -> Tuple[int, int]:
    """The derived values of a block's station, and the parcel indices."""
    library = _load()
    return library.vivezeru5_value_count(DERIVED_VALUES), library.vivezeru5_value_count(PARCEL_INDEX_VALUES)


def _station_table(library, handle, stations: int, analysed: bool):
    """Per sounding station its id as written; per analysed station the
    outcome of every derived value (the block's slots, then the parcel
    indices) and the parcel indices: one call for every station."""
    derived, parcels = _finding_counts()
    c = ctypes
    ids = (c.c_int64 * stations)()
    derived_outcomes = (c.c_int * (stations * derived))()
    parcel_outcomes = (c.c_int * (stations * parcels))()
    indices = (c.c_float * (stations * parcels))()
    library.vivezeru5_reading_station_table(handle, 0, stations, ids, derived_outcomes, indices, parcel_outcomes)
    if _numpy is not None:
        ids = _numpy.frombuffer(ids, dtype=_numpy.int64)
        if not analysed:
            return (ids, (_numpy.zeros((0, derived), dtype=_numpy.intc), _numpy.zeros((0, parcels), dtype=_numpy.intc)),
                    _numpy.zeros((0, parcels), dtype=_numpy.float32))
        # the two parts apart: the table of many files joins them at once
        outcomes = (_numpy.frombuffer(derived_outcomes, dtype=_numpy.intc).reshape(stations, derived),
                    _numpy.frombuffer(parcel_outcomes, dtype=_numpy.intc).reshape(stations, parcels))
        return ids, outcomes, _numpy.frombuffer(indices, dtype=_numpy.float32).reshape(stations, parcels)
    if not analysed:
        return list(ids), [], []
    outcomes = [derived_outcomes[k * derived:(k + 1) * derived] + parcel_outcomes[k * parcels:(k + 1) * parcels]
                for k in range(stations)]
    return list(ids), outcomes, [indices[k * parcels:(k + 1) * parcels] for k in range(stations)]


def shortest_decimals(values):
    """float32 `values` (a numpy array) as float64 holding each one's
    shortest decimal (36.12, not 36.119998931884766), by the library."""
    values = _numpy.ascontiguousarray(values, dtype=_numpy.float32)
    decimals = _numpy.empty(values.shape, dtype=_numpy.float64)
    if values.size:
        _load_readers().vivezeru5_shortest_decimals(values.ctypes.data_as(ctypes.POINTER(ctypes.c_float)), values.size,
                                                    decimals.ctypes.data_as(_DOUBLES))
    return decimals


def missing_height() -> float:
    """The height (dam) that marks a missing height in a sounding's levels."""
    return _load().vivezeru5_missing_height()


def missing_value() -> float:
    """The value a block holds where a value is missing (-9999)."""
    return _load().vivezeru5_missing_value()


def _write_progress(line, _context):
    sys.stdout.write(line.decode())


_progress_to_stdout = PROGRESS_SINK(_write_progress)


@functools.lru_cache(maxsize=None)
def _format_of(number: int) -> Tuple[Optional[str], bool]:
    """The name of format `number` (None for 0) and whether it is analysed."""
    if not number:
        return None, False
    library = _load()
    return library.vivezeru5_format_name(number).decode(), library.vivezeru5_format_analysed(number) != 0


def read_file(source, format_name: Optional[str], progress: bool = False) -> Reading:
    """Reads `source`, a path or the bytes of a file (read from memory), in
    `format_name`, or in the format the library recognises. Paths go to the
    library in UTF-8 (os.fsencode), which it opens on every platform."""
    library, readers = _load(), _load_readers()
    number = library.vivezeru5_format_named(format_name.encode()) if format_name else 0
    in_memory = isinstance(source, bytes)
    if progress:
        sys.stdout.flush()
        if in_memory:
            handle = readers.vivezeru5_read_buffer_with_progress(source, len(source), number,
                                                                 _progress_to_stdout, None)
        else:
            handle = readers.vivezeru5_read_with_progress(os.fsencode(source), number, _progress_to_stdout, None)
        sys.stdout.flush()
    elif in_memory:
        handle = readers.vivezeru5_read_buffer(source, len(source), number, 0)
    else:
        handle = readers.vivezeru5_read(os.fsencode(source), number, 0)
    if not handle:
        raise MemoryError("the vivezeru5 library ran out of memory")
    try:
        status = library.vivezeru5_reading_status(handle)
        format_number = library.vivezeru5_reading_format(handle)
        name, analysed = _format_of(format_number)
        length = ctypes.c_size_t(0)
        pointer = library.vivezeru5_reading_block(handle, ctypes.byref(length))
        block = ctypes.string_at(pointer, length.value * 4) if pointer else b""
        problems = [
            library.vivezeru5_reading_problem(handle, i).decode("utf-8", "replace")
            for i in range(library.vivezeru5_reading_problem_count(handle))
        ]
        stations = library.vivezeru5_reading_station_count(handle) if pointer else 0
        year = ctypes.c_int(0)
        written = year.value if library.vivezeru5_reading_year_as_written(handle, ctypes.byref(year)) else None
        ids, outcomes, parcel_indices = _station_table(library, handle, stations, analysed)
        surface_ids = []
        if pointer and name and not format_shape(name).soundings:
            whole = ctypes.c_int64(0)
            for k in range(library.vivezeru5_reading_stations_read(handle)):
                found = library.vivezeru5_reading_station_id(handle, k, ctypes.byref(whole))
                surface_ids.append(whole.value if found else None)
        foreign = library.vivezeru5_reading_foreign(handle)
        return Reading(status, library.vivezeru5_reading_open_error(handle), name, block,
                       problems, outcomes, year_as_written=written, parcel_indices=parcel_indices,
                       foreign=status == UNRECOGNISED or foreign != 0, foreign_kind=foreign, station_ids=ids,
                       surface_ids=surface_ids,
                       recognised=library.vivezeru5_reading_recognised(handle) != 0)
    finally:
        library.vivezeru5_reading_free(handle)
