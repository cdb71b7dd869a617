"""Tables of readers' results, built column by column for any number of
files at once: pandas frames (stations as rows, levels as rows) and CF
discrete-sampling-geometry datasets (xarray) of profiles and of points.

Frames name their units as pint's default registry reads them; datasets as
CF and udunits spell them."""
import math

from . import _library
from ._blocks import DERIVED_DESCRIPTIONS, DERIVED_NAMES, DERIVED_UNITS, LEVEL_COLUMNS, LEVEL_UNITS, MISSING

FLAG_COLUMNS = tuple(f"{name}_flag" for name in DERIVED_NAMES)
STATION_COLUMNS = ("file", "sounding", "format", "time", "station_id", "lon", "lat", "elevation", "level_count")
LEVEL_KEYS = ("file", "sounding", "station_id", "level")
PROBLEMS_COLUMN = "problems"
SURFACE_VALUE_COLUMNS = tuple(f"value_{n}" for n in range(5, 27))
# pint has no east or north: a frame's longitude and latitude are in degrees.
POSITION_UNITS = {"lon": "degree", "lat": "degree", "elevation": "m"}
_LEVEL_WIDTH = len(LEVEL_COLUMNS)
_HEIGHT_COLUMN = LEVEL_COLUMNS.index("height_dam")


def _pandas():
    try:
        import pandas
    except ImportError as error:  # the rest of the package works without pandas
        raise ImportError("tables need pandas (apt-get install python3-pandas, or pip install pandas)") from error
    return pandas


def _utc(time):
    """The result's time as a UTC datetime, or None when it has none or its
    fields are no valid date."""
    if time is None:
        return None
    try:
        return time.to_datetime()
    except ValueError:
        return None


class _Columns:
    """The stations of sounding results, column by column, in file order."""

    def __init__(self, results):
        self.file, self.sounding, self.format, self.time, self.station_id = [], [], [], [], []
        self.lon, self.lat, self.elevation, self.level_count = [], [], [], []
        self.derived, self.flags, self.problems, self.levels, self.missing = [], [], [], [], []
        no_values, no_flags = [math.nan] * len(DERIVED_NAMES), [None] * len(DERIVED_NAMES)
        for result in results:
            time, problems = _utc(result.time), "\n".join(result.problems)
            for station in result.stations:
                self.file.append(result.source)
                self.sounding.append(station.sounding)
                self.format.append(result.format)
                self.time.append(time)
                self.station_id.append(station.id)
                self.lon.append(station.lon)
                self.lat.append(station.lat)
                self.elevation.append(math.nan if station.elevation is None else station.elevation)
                self.level_count.append(station.level_count)
                self.derived.append(list(station.derived.values()) if station.derived else no_values)
                self.flags.append(list(station.flags.values()) if station.flags else no_flags)
                self.problems.append(problems)
                self.levels.append(station.levels)
                self.missing.append(result.missing)

    def level_table(self, numpy):
        """Every level of every station as one float32 array of shape (n, 6),
        a missing height (the levels' mark, 9999 dam) NaN."""
        tables = [numpy.asarray(levels, dtype=numpy.float32).reshape(-1, _LEVEL_WIDTH) for levels in self.levels]
        table = numpy.concatenate(tables) if tables else numpy.empty((0, _LEVEL_WIDTH), numpy.float32)
        heights = table[:, _HEIGHT_COLUMN]  # a view: concatenate made the table a copy
        heights[heights == numpy.float32(_library.missing_height())] = numpy.nan
        return table

    def per_level(self, numpy, values):
        """A per-station column repeated for each of the station's levels."""
        return numpy.repeat(numpy.asarray(values), self.level_count)


def decimals(numpy, values):
    """float32 values as float64 holding each one's shortest decimal (36.12,
    not 36.119998931884766), converting each distinct value once."""
    distinct, where = numpy.unique(values, return_inverse=True)
    return distinct.astype(str).astype(numpy.float64)[where].reshape(values.shape)


def _station_data(columns, numpy, pandas):
    count = len(columns.file)
    derived = numpy.array(columns.derived, dtype=numpy.float64).reshape(count, len(DERIVED_NAMES))
    flags = numpy.array(columns.flags, dtype=object).reshape(count, len(DERIVED_NAMES))
    data = {
        "file": numpy.array(columns.file, dtype=object),
        "sounding": numpy.array(columns.sounding, dtype=numpy.int64),
        "format": numpy.array(columns.format, dtype=object),
        "time": pandas.to_datetime(columns.time, utc=True, errors="coerce"),
        "station_id": numpy.array(columns.station_id, dtype=numpy.int64),
        "lon": numpy.array(columns.lon, dtype=numpy.float64),
        "lat": numpy.array(columns.lat, dtype=numpy.float64),
        "elevation": numpy.array(columns.elevation, dtype=numpy.float64),
        "level_count": numpy.array(columns.level_count, dtype=numpy.int64),
    }
    data.update((name, derived[:, slot]) for slot, name in enumerate(DERIVED_NAMES))
    data.update((name, flags[:, slot]) for slot, name in enumerate(FLAG_COLUMNS))
    return data


def stations_frame(results, problems: bool = False):
    """One row per station of the sounding results, in file order; with
    `problems`, a last column of each file's problems, one per line."""
    import numpy

    pandas = _pandas()
    columns = _Columns(results)
    data = _station_data(columns, numpy, pandas)
    if problems:
        data[PROBLEMS_COLUMN] = numpy.array(columns.problems, dtype=object)
    frame = pandas.DataFrame(data)
    frame.attrs["units"] = {**POSITION_UNITS, **DERIVED_UNITS}
    return frame


def levels_frame(results):
    """One row per level of every station of the sounding results."""
    import numpy

    pandas = _pandas()
    columns = _Columns(results)
    table = decimals(numpy, columns.level_table(numpy))
    counts = numpy.array(columns.level_count, dtype=numpy.int64)
    starts = numpy.cumsum(counts) - counts
    data = {
        "file": columns.per_level(numpy, numpy.array(columns.file, dtype=object)),
        "sounding": columns.per_level(numpy, numpy.array(columns.sounding, dtype=numpy.int64)),
        "station_id": columns.per_level(numpy, numpy.array(columns.station_id, dtype=numpy.int64)),
        "level": numpy.arange(len(table), dtype=numpy.int64) - numpy.repeat(starts, counts),
    }
    data.update((name, table[:, column]) for column, name in enumerate(LEVEL_COLUMNS))
    frame = pandas.DataFrame(data)
    frame.attrs["units"] = dict(LEVEL_UNITS)
    return frame


def surface_frame(report):
    """One row per station of a surface report."""
    pandas = _pandas()
    rows = [
        [report.source, report.format, s.id, float(s.lon), float(s.lat), float(s.elevation), *map(float, s.values[4:])]
        for s in report.stations
    ]
    columns = ["file", "format", "station_id", "lon", "lat", "elevation", *SURFACE_VALUE_COLUMNS]
    frame = pandas.DataFrame(rows, columns=columns)
    frame.insert(2, "time", pandas.to_datetime([_utc(report.time)] * len(rows), utc=True, errors="coerce"))
    frame.attrs["units"] = dict(POSITION_UNITS)
    return frame


# CF standard names and descriptions of the level columns and the position
_STANDARD_NAMES = {
    "pressure_hpa": ("air_pressure", "pressure"),
    "height_dam": ("geopotential_height", "geopotential height in decametres (dam)"),
    "temperature_c": ("air_temperature", "temperature"),
    "dewpoint_c": ("dew_point_temperature", "dew point"),
    "wind_direction_deg": ("wind_from_direction", "direction the wind blows from"),
    "wind_speed_ms": ("wind_speed", "wind speed"),
    "lon": ("longitude", "station longitude"),
    "lat": ("latitude", "station latitude"),
    "elevation": ("surface_altitude", "station elevation"),
}
# CF spellings of the units where pint's differ; a temperature difference is in K
_CF_UNITS = {"m/s": "m s-1", "J/kg": "J kg-1", "dimensionless": "1", "delta_degC": "K"}
_CF_POSITION_UNITS = {"lon": "degrees_east", "lat": "degrees_north", "elevation": "m"}
_VERTICAL = "pressure_hpa"


def _cf_units(unit: str) -> str:
    return _CF_UNITS.get(unit, unit)


def _xarray():
    try:
        import xarray
    except ImportError as error:
        raise ImportError("to_xarray needs xarray (apt-get install python3-xarray, or pip install xarray)") from error
    return xarray


def _position(numpy, values, missing, name, dimension):
    """A position variable (lon, lat, elevation) on `dimension`, the missing value NaN."""
    values = numpy.asarray(values, dtype=numpy.float32).copy()
    values[values == numpy.asarray(missing, dtype=numpy.float32)] = numpy.nan
    standard_name, description = _STANDARD_NAMES[name]
    return (dimension, values, {"standard_name": standard_name, "units": _CF_POSITION_UNITS[name],
                                "long_name": description})


def _flag_variable(numpy, flags, name):
    """The flags of derived value `name` as numbers (0 when unflagged), with
    the library's flags as CF flag_values and flag_meanings."""
    from . import _flags

    numbers = _flags.flag_numbers()
    codes = numpy.array([0 if flag is None else numbers[flag] for flag in flags], dtype=numpy.int8)
    return ("profile", codes, {"long_name": f"quality flag of {name}",
                               "flag_values": numpy.array(list(numbers.values()), dtype=numpy.int8),
                               "flag_meanings": " ".join(numbers), "comment": "0 when unflagged"})


def _dataset(xarray, numpy, variables, coordinates, feature_type):
    """The dataset of `variables`: its `coordinates` those of them that are
    there (a result without a time has none), the time in hours, float
    variables' missing values written as -9999."""
    dataset = xarray.Dataset(variables, attrs={"Conventions": "CF-1.8", "featureType": feature_type,
                                               "source": f"read by vivezeru5 {_library.version()}"})
    if numpy.isnat(dataset["time"].values).all():
        dataset = dataset.drop_vars("time")
    else:
        dataset["time"].encoding.update(units="hours since 1970-01-01 00:00:00", calendar="standard",
                                        dtype="float64")
    dataset = dataset.set_coords([name for name in coordinates if name in dataset.variables])
    for name, variable in dataset.variables.items():
        if variable.dtype.kind == "f":
            variable.encoding["_FillValue"] = numpy.float32(MISSING)
    return dataset


def _utc_times(pandas, times):
    """UTC datetimes (or None) as numpy datetime64 without a time zone, NaT for None."""
    return pandas.to_datetime(times, utc=True, errors="coerce").tz_convert(None).to_numpy()


def profiles_dataset(results):
    """The stations of the sounding results as CF profiles (featureType
    profile, contiguous ragged array): per-profile variables on `profile`,
    the levels on `obs` with pressure as the vertical coordinate, missing
    values NaN (-9999 as _FillValue in a file)."""
    import numpy

    xarray, pandas = _xarray(), _pandas()
    columns = _Columns(results)
    count = len(columns.file)
    missing = numpy.array(columns.missing, dtype=numpy.float32)
    levels = columns.level_table(numpy)
    level_missing = numpy.repeat(missing, columns.level_count)[:, None]
    levels[levels == level_missing] = numpy.nan
    derived = numpy.array(columns.derived, dtype=numpy.float32).reshape(count, len(DERIVED_NAMES))
    derived[derived == missing[:, None]] = numpy.nan
    data = _station_data(columns, numpy, pandas)

    def on_profile(values, **attributes):
        return ("profile", values, attributes)

    variables = {
        "profile": on_profile(numpy.arange(count, dtype=numpy.int32), cf_role="profile_id",
                              long_name="profile number, in file order"),
        "file": on_profile(data["file"].astype(str), long_name="file the profile was read from"),
        "sounding": on_profile(data["sounding"], long_name="position of the sounding in its file, from 0"),
        "format": on_profile(data["format"].astype(str), long_name="format of the file"),
        "station_id": on_profile(data["station_id"], long_name="station identifier"),
        "row_size": on_profile(data["level_count"].astype(numpy.int32), long_name="number of levels of the profile",
                               sample_dimension="obs"),
        "time": on_profile(_utc_times(pandas, columns.time), standard_name="time",
                           long_name="time of the sounding (UTC)"),
        **{name: _position(numpy, data[name], missing, name, "profile") for name in ("lon", "lat", "elevation")},
    }
    for column, name in enumerate(LEVEL_COLUMNS):
        standard_name, description = _STANDARD_NAMES[name]
        variables[name] = ("obs", levels[:, column], {"standard_name": standard_name, "long_name": description,
                                                      "units": _cf_units(LEVEL_UNITS[name])})
    variables[_VERTICAL][2].update(axis="Z", positive="down")
    for slot, name in enumerate(DERIVED_NAMES):
        variables[name] = on_profile(derived[:, slot], long_name=DERIVED_DESCRIPTIONS[name],
                                     units=_cf_units(DERIVED_UNITS[name]), ancillary_variables=FLAG_COLUMNS[slot])
        variables[FLAG_COLUMNS[slot]] = _flag_variable(numpy, data[FLAG_COLUMNS[slot]], name)
    dataset = _dataset(xarray, numpy, variables, ("time", "lon", "lat", "elevation", _VERTICAL), "profile")
    # The levels' coordinates: their profile's time and place, and pressure.
    located = " ".join(name for name in ("time", "lon", "lat", _VERTICAL) if name in dataset.variables)
    for name in LEVEL_COLUMNS:
        if name != _VERTICAL:
            dataset[name].encoding["coordinates"] = located
    return dataset


def points_dataset(report):
    """The stations of a surface report as CF points (featureType point), one
    per station on `obs`: the report's values by their position in it,
    missing values NaN (-9999 as _FillValue in a file)."""
    import numpy

    xarray, pandas = _xarray(), _pandas()
    count = len(report.stations)
    values = numpy.array([station.values for station in report.stations], dtype=numpy.float32).reshape(count, -1)

    def on_obs(column, **attributes):
        return ("obs", column, attributes)

    variables = {
        "file": on_obs(numpy.array([str(report.source)] * count), long_name="file the station was read from"),
        "format": on_obs(numpy.array([report.format] * count), long_name="format of the file"),
        "station_id": on_obs(numpy.array([station.id for station in report.stations], dtype=numpy.int64),
                             long_name="station identifier (value 1 of the report)"),
        "time": on_obs(_utc_times(pandas, [_utc(report.time)] * count), standard_name="time",
                       long_name="time of the report (UTC)"),
        **{name: _position(numpy, values[:, column], report.missing, name, "obs")
           for column, name in ((1, "lon"), (2, "lat"), (3, "elevation"))},
    }
    for name in SURFACE_VALUE_COLUMNS:
        number = int(name.split("_")[1])
        column = values[:, number - 1].copy()
        column[column == numpy.asarray(report.missing, dtype=numpy.float32)] = numpy.nan
        variables[name] = on_obs(column, long_name=f"value {number} of the report", comment="the format names none")
    return _dataset(xarray, numpy, variables, ("time", "lon", "lat", "elevation"), "point")
