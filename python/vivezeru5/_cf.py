"""What the CF conventions say of the package's values: standard names,
units of a position, long names of heights, and the attributes of a flag
variable. The datasets and netCDF files take their CF attributes from here
and nowhere else.

Standard names are those of the CF standard-name table, version 84; a value
the table has no name for (SWEAT, the bulk Richardson number, a pressure or
temperature of a parcel's level, ...) carries none, only its long name and
units.
"""
from typing import Dict, Optional

from . import _flags, _library, _schema

# The CF standard-name table's version the names below were taken from.
STANDARD_NAME_TABLE_VERSION = 84

# CF standard names by the library's keys: the level columns, the position,
# and the derived values the table names.
_STANDARD_NAMES = {
    "pressure_hpa": "air_pressure",
    "height_dam": "geopotential_height",
    "temperature_c": "air_temperature",
    "dewpoint_c": "dew_point_temperature",
    "wind_direction_deg": "wind_from_direction",
    "wind_speed_ms": "wind_speed",
    "lon": "longitude",
    "lat": "latitude",
    "elevation": "surface_altitude",
    "freezing_height_dam": "freezing_level_altitude",
    "k_index_c": "atmosphere_stability_k_index",
    "total_totals_c": "atmosphere_stability_total_totals_index",
    "showalter_index_k": "atmosphere_stability_showalter_index",
    "parcel_showalter_index_k": "atmosphere_stability_showalter_index",
    "cape_jkg": "atmosphere_convective_available_potential_energy",
    "cin_jkg": "atmosphere_convective_inhibition",
}

# CF's units of a longitude and a latitude, which say east and north
_POSITION_UNITS = {"lon": "degrees_east", "lat": "degrees_north"}

# The unit of a geopotential height; every value in it is a height above sea level.
_HEIGHT_UNIT = "dam"

# The flag variables' meaning of 0, a value with no flag.
UNFLAGGED = "unflagged"


def standard_name(key: str) -> Optional[str]:
    """The CF standard name of the value `key`, or None when the table has none for it."""
    return _STANDARD_NAMES.get(key)


def units(name: _library.ValueName) -> str:
    """The unit of a value as CF and udunits spell it."""
    return _POSITION_UNITS.get(name.key, _schema.cf_unit(name))


def long_name(name: _library.ValueName) -> str:
    """The long name of a value: the library's description, and for a height
    or the elevation where it is measured from."""
    if name.unit == _HEIGHT_UNIT or _STANDARD_NAMES.get(name.key) == "surface_altitude":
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
