"""The names of a block's values, as the companion library gives them
(vivezeru5_get_value_name), and their units as pint and CF spell them.

The library names every value once: its key (the column of a frame, the
variable of a dataset, the key of `derived`), its unit as people read it,
and a long name. This module asks it on first use and only respells the
units: pint's default registry and CF/udunits want "degC" for "°C", and a
temperature difference (an index formed of temperatures whose signs cancel)
as delta_degC or K, which no spelling of "°C" says.
"""
import functools
from typing import Dict, Tuple

from . import _library



def __getattr__(name):
    """MISSING, the value a block holds where a value is missing (-9999.0):
    the library's (vivezeru5_missing_value), asked on first use, so that
    importing the package loads no library."""
    if name == "MISSING":
        value = float(_library.missing_value())
        globals()["MISSING"] = value  # asked once
        return value
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")

# The keys the package reads values by, as the library names them
# (vivezeru5_get_value_name): a station's header and a level's columns.
STATION_ID, LON, LAT, ELEVATION, LEVEL_COUNT = "station_id", "lon", "lat", "elevation", "level_count"
PRESSURE, HEIGHT, TEMPERATURE, DEW_POINT, WIND_DIRECTION, WIND_SPEED = (
    "pressure_hpa", "height_dam", "temperature_c", "dewpoint_c", "wind_direction_deg", "wind_speed_ms")
POSITION = (LON, LAT, ELEVATION)

# Units as the library spells them -> as pint's default registry reads them.
_PINT_UNITS = {"\N{DEGREE SIGN}C": "degC", "deg": "degree", "": "dimensionless"}
# pint's spellings -> CF's, where they differ; a temperature difference is in K.
_CF_UNITS = {"m/s": "m s-1", "J/kg": "J kg-1", "dimensionless": "1", "delta_degC": "K"}


def pint_unit(name: _library.ValueName) -> str:
    """The unit of a value as pint reads it."""
    return "delta_degC" if name.temperature_difference else _PINT_UNITS.get(name.unit, name.unit)


def cf_unit(name: _library.ValueName) -> str:
    """The unit of a value as CF and udunits spell it."""
    unit = pint_unit(name)
    return _CF_UNITS.get(unit, unit)


@functools.lru_cache(maxsize=None)
def names(group: int) -> Tuple[_library.ValueName, ...]:
    return _library.value_names(group)


def station_names() -> Tuple[_library.ValueName, ...]:
    """A sounding station's header: id, longitude, latitude, elevation, level count."""
    return names(_library.STATION_VALUES)


def level_names() -> Tuple[_library.ValueName, ...]:
    """A level's values: pressure, height, temperature, dew point, wind direction and speed."""
    return names(_library.LEVEL_VALUES)


def derived_names() -> Tuple[_library.ValueName, ...]:
    """The derived values of an analysed station: the block's, in slot order,
    then the parcel indices, which the library gives beside the block."""
    return names(_library.DERIVED_VALUES) + names(_library.PARCEL_INDEX_VALUES)


def surface_names() -> Tuple[_library.ValueName, ...]:
    """A surface report's values: its position, then the values numbered from 5."""
    return names(_library.SURFACE_VALUES)


def keys(values) -> Tuple[str, ...]:
    return tuple(name.key for name in values)


@functools.lru_cache(maxsize=None)
def index_of(group: int, key: str) -> int:
    """Where the value `key` stands in a value of `group` (STATION_VALUES,
    LEVEL_VALUES, SURFACE_VALUES, ...), as the library orders the group;
    LookupError when the library names no such value."""
    found = keys(names(group))
    if key not in found:
        raise LookupError(f"the vivezeru5 library names no value {key!r} (it names {', '.join(found)})")
    return found.index(key)


def station_index(key: str) -> int:
    """Where the value `key` (STATION_ID, LON, ...) stands in a sounding station's header."""
    return index_of(_library.STATION_VALUES, key)


def level_index(key: str) -> int:
    """Where the value `key` (PRESSURE, HEIGHT, ...) stands in a level."""
    return index_of(_library.LEVEL_VALUES, key)


def surface_index(key: str) -> int:
    """Where the value `key` (STATION_ID, LON, ...) stands in a surface report."""
    return index_of(_library.SURFACE_VALUES, key)


def position_names() -> Tuple[_library.ValueName, ...]:
    """The names of a station's longitude, latitude and elevation."""
    return tuple(station_names()[station_index(key)] for key in POSITION)


@functools.lru_cache(maxsize=None)
def level_columns() -> Tuple[str, ...]:
    """The columns of a level, in block order."""
    return keys(level_names())


@functools.lru_cache(maxsize=None)
def height_column() -> int:
    """The level column that the missing-height mark (9999 dam) stands in."""
    return level_index(HEIGHT)


@functools.lru_cache(maxsize=None)
def level_units() -> Dict[str, str]:
    """Each level column's unit, as pint reads it."""
    return {name.key: pint_unit(name) for name in level_names()}


@functools.lru_cache(maxsize=None)
def derived_keys() -> Tuple[str, ...]:
    """The derived values' keys, in slot order."""
    return keys(derived_names())


@functools.lru_cache(maxsize=None)
def derived_units() -> Dict[str, str]:
    """Each derived value's unit, as pint reads it."""
    return {name.key: pint_unit(name) for name in derived_names()}


@functools.lru_cache(maxsize=None)
def derived_descriptions() -> Dict[str, str]:
    return {name.key: name.description for name in derived_names()}


@functools.lru_cache(maxsize=None)
def format_shape(format_name: str):
    return _library.format_shape(format_name)


@functools.lru_cache(maxsize=None)
def format_names() -> Tuple[str, ...]:
    return _library.format_names()


# The public constants of the package, each asked of the library on first use.
PUBLIC = {
    "DERIVED_NAMES": derived_keys,
    "DERIVED_UNITS": derived_units,
    "DERIVED_DESCRIPTIONS": derived_descriptions,
    "LEVEL_COLUMNS": level_columns,
    "LEVEL_UNITS": level_units,
    "FORMAT_NAMES": format_names,
}
