"""What the CF conventions say of the package's values: standard names and
their units, long names of heights, and the attributes of a flag variable.
The datasets and netCDF files take their CF attributes from here and
nowhere else.

The standard names, and the units a CF file writes each named value in, are
the companion library's (vivezeru5_get_value_standard_name), asked by the
value's key; a value the CF table has no name for (SWEAT, the bulk
Richardson number, a pressure or temperature of a parcel's level, ...)
carries none, only its long name and its units as udunits spells the
library's unit.
"""
import functools
from typing import Dict, Optional, Tuple

from . import _flags, _library, _schema

# The groups of a block's values and of the method's (the forecasters'
# parameters have their own columns: _parameter_columns).
_BLOCK_GROUPS = (_library.STATION_VALUES, _library.LEVEL_VALUES, _library.DERIVED_VALUES,
                 _library.PARCEL_INDEX_VALUES, _library.SURFACE_VALUES)

# The unit of a geopotential height; every value in it is a height above sea level.
_HEIGHT_UNIT = "dam"
# The standard name of a height measured from sea level, which the long name says.
_ALTITUDE = "surface_altitude"

# The flag variables' meaning of 0, a value with no flag.
UNFLAGGED = "unflagged"


@functools.lru_cache(maxsize=None)
def _standard_names() -> Dict[str, Tuple[str, str]]:
    """The library's standard name and CF units of each value it names, by key."""
    found = {}
    for group in _BLOCK_GROUPS:
        for index, name in enumerate(_schema.names(group)):
            named = _library.value_standard_name(group, index)
            if named is not None:
                found[name.key] = named
    return found


def standard_name(key: str) -> Optional[str]:
    """The CF standard name of the value `key`, or None when the table has none for it."""
    named = _standard_names().get(key)
    return named[0] if named else None


def units(name: _library.ValueName) -> str:
    """The unit of a value as CF and udunits spell it."""
    named = _standard_names().get(name.key)
    return named[1] if named else _schema.cf_unit(name)


def long_name(name: _library.ValueName) -> str:
    """The long name of a value: the library's description, and for a height
    or the elevation where it is measured from."""
    if name.unit == _HEIGHT_UNIT or standard_name(name.key) == _ALTITUDE:
        return f"{name.description} above sea level"
    return name.description


def attributes(name: _library.ValueName) -> Dict[str, str]:
    """standard_name (where the table has one), long_name and units of a value."""
    found = {"long_name": long_name(name), "units": units(name)}
    if standard_name(name.key):
        found["standard_name"] = standard_name(name.key)
    return found


def flag_attributes(numpy) -> Dict[str, object]:
    """flag_values and flag_meanings of a flag variable: 0 unflagged, then
    the library's flags by their numbers."""
    numbers = {UNFLAGGED: 0, **_flags.flag_numbers()}
    return {"flag_values": numpy.array(list(numbers.values()), dtype=numpy.int8),
            "flag_meanings": " ".join(numbers)}
