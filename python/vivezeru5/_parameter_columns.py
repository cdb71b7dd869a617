"""The forecasters' parameters of each station as frame columns and dataset
variables (``parameters=True``): names, units, descriptions and CF standard
names all from the companion library (VIVEZERU5_FORECAST_PARAMETER_VALUES,
vivezeru5_get_value_standard_name); the values through `calc`."""
import functools
import math
from typing import Dict, Tuple

from . import _library, calc

# Units as the library spells them -> as pint's default registry and CF/udunits do.
_PINT_UNITS = {"m2/s2": "m**2/s**2", "": "dimensionless"}
_CF_UNITS = {"J/kg": "J kg-1", "m/s": "m s-1", "m2/s2": "m2 s-2", "K/km": "K km-1", "": "1"}
# The flag variables' meaning of 0, a computed value.
_UNFLAGGED = "unflagged"


@functools.lru_cache(maxsize=None)
def names() -> Tuple[_library.ValueName, ...]:
    """The parameters' names, in the library's order."""
    return _library.value_names(_library.FORECAST_PARAMETER_VALUES)


def flag_column(key: str) -> str:
    return f"{key}_flag"


def pint_units() -> Dict[str, str]:
    """Each parameter's unit, as pint reads it."""
    return {name.key: _PINT_UNITS.get(name.unit, name.unit) for name in names()}


def cf_attributes(index: int) -> Dict[str, str]:
    """long_name, units and (where CF has one) standard_name of parameter `index`."""
    name = names()[index]
    attributes = {"long_name": name.description, "units": _CF_UNITS.get(name.unit, name.unit)}
    standard = _library.value_standard_name(_library.FORECAST_PARAMETER_VALUES, index)
    if standard:
        attributes["standard_name"], attributes["units"] = standard
    return attributes


def _station_parameters(numpy, levels, latitude, missing, calculation=None):
    """The values and flags of one station from its levels as the stations hold them."""
    table = numpy.array(levels, dtype=numpy.float32).reshape(-1, 6)
    table[table == numpy.float32(missing)] = numpy.nan
    latitude = math.nan if latitude == missing else latitude
    return calc._levels_parameters(calculation, table, latitude)


def station_parameters(station, missing):
    """The values and flags of one sounding station (a SoundingStation of a
    file read with `missing=` as its missing value), by key."""
    return _station_parameters(calc._numpy(), station.levels, station.lat, missing)


def frame_columns(columns, numpy) -> Dict[str, object]:
    """The parameters of every station of `columns` (_frames.Columns): a
    float64 column per key (NaN where not computed), then a flag column each
    (None when computed)."""
    keys = [name.key for name in names()]
    values = numpy.full((len(columns.file), len(keys)), numpy.nan)
    flags = numpy.full((len(columns.file), len(keys)), None, dtype=object)
    with calc._Calculation() as calculation:
        for station, (levels, latitude, missing) in enumerate(zip(columns.levels, columns.lat, columns.missing)):
            found, flagged = _station_parameters(numpy, levels, latitude, missing, calculation)
            values[station] = [found[key] for key in keys]
            flags[station] = [flagged[key] for key in keys]
    data = {key: values[:, i] for i, key in enumerate(keys)}
    data.update((flag_column(key), flags[:, i]) for i, key in enumerate(keys))
    return data


def _flag_numbers() -> Dict[str, int]:
    return {_UNFLAGGED: 0, **{calc.parameter_flag(outcome): outcome
                              for outcome in range(1, _library.PARAMETER_OUTCOME_COUNT)}}


def dataset_variables(columns, numpy, on_profile) -> Dict[str, tuple]:
    """The parameters as variables along the profile dimension (`on_profile`
    makes one), each with its CF attributes and an integer flag variable."""
    data = frame_columns(columns, numpy)
    numbers = _flag_numbers()
    variables = {}
    for index, name in enumerate(names()):
        flag = flag_column(name.key)
        variables[name.key] = on_profile(data[name.key], **cf_attributes(index), ancillary_variables=flag)
        codes = numpy.array([numbers[value or _UNFLAGGED] for value in data[flag]], dtype=numpy.int8)
        variables[flag] = on_profile(codes, long_name=f"flag of {name.description}",
                                     flag_values=numpy.array(list(numbers.values()), dtype=numpy.int8),
                                     flag_meanings=" ".join(numbers))
    return variables
