"""Tables of readers' results, built column by column for any number of
files at once: pandas frames (stations as rows, levels as rows) and CF
discrete-sampling-geometry datasets (xarray) of profiles and of points.

Frames name their units as pint's default registry reads them; datasets as
CF and udunits spell them."""
import math

from . import _flags, _library, _schema
from ._schema import MISSING

PROBLEMS_COLUMN = "problems"


def _station_keys():
    """The keys of a station's id, longitude, latitude, elevation and level count."""
    return _schema.keys(_schema.station_names())


def _flag_columns():
    return tuple(f"{name}_flag" for name in _schema.derived_keys())


def _position_names():
    """The names of a station's longitude, latitude and elevation."""
    return _schema.station_names()[1:4]


def _position_units():
    """pint has no east or north: a frame's longitude and latitude are in degrees."""
    return {name.key: _schema.pint_unit(name) for name in _position_names()}


def _surface_value_names():
    """A surface report's values after its position, numbered as in the file."""
    return _schema.surface_names()[_schema.format_shape("surface").position_values:]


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
        count = len(_schema.derived_keys())
        no_values, no_flags = [math.nan] * count, [None] * count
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
        """Every level of every station as one float32 array, a row per level,
        a missing height (the levels' mark, 9999 dam) NaN."""
        width = len(_schema.level_columns())
        tables = [numpy.asarray(levels, dtype=numpy.float32).reshape(-1, width) for levels in self.levels]
        table = numpy.concatenate(tables) if tables else numpy.empty((0, width), numpy.float32)
        heights = table[:, _schema.height_column()]  # a view: concatenate made the table a copy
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
    count, names = len(columns.file), _schema.derived_keys()
    derived = numpy.array(columns.derived, dtype=numpy.float64).reshape(count, len(names))
    flags = numpy.array(columns.flags, dtype=object).reshape(count, len(names))
    station_id, lon, lat, elevation, level_count = _station_keys()
    data = {
        "file": numpy.array(columns.file, dtype=object),
        "sounding": numpy.array(columns.sounding, dtype=numpy.int64),
        "format": numpy.array(columns.format, dtype=object),
        "time": pandas.to_datetime(columns.time, utc=True, errors="coerce"),
        station_id: numpy.array(columns.station_id, dtype=numpy.int64),
        lon: numpy.array(columns.lon, dtype=numpy.float64),
        lat: numpy.array(columns.lat, dtype=numpy.float64),
        elevation: numpy.array(columns.elevation, dtype=numpy.float64),
        level_count: numpy.array(columns.level_count, dtype=numpy.int64),
    }
    data.update((name, derived[:, slot]) for slot, name in enumerate(names))
    data.update((name, flags[:, slot]) for slot, name in enumerate(_flag_columns()))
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
    frame.attrs["units"] = {**_position_units(), **_schema.derived_units()}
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
        _station_keys()[0]: columns.per_level(numpy, numpy.array(columns.station_id, dtype=numpy.int64)),
        "level": numpy.arange(len(table), dtype=numpy.int64) - numpy.repeat(starts, counts),
    }
    data.update((name, table[:, column]) for column, name in enumerate(_schema.level_columns()))
    frame = pandas.DataFrame(data)
    frame.attrs["units"] = dict(_schema.level_units())
    return frame


def surface_frame(report):
    """One row per station of a surface report."""
    pandas = _pandas()
    first = _schema.format_shape(report.format).position_values
    rows = [
        [report.source, report.format, s.id, float(s.lon), float(s.lat), float(s.elevation),
         *map(float, s.values[first:])]
        for s in report.stations
    ]
    position = _schema.keys(_schema.surface_names()[:first])
    columns = ["file", "format", *position, *_schema.keys(_surface_value_names())]
    frame = pandas.DataFrame(rows, columns=columns)
    frame.insert(2, "time", pandas.to_datetime([_utc(report.time)] * len(rows), utc=True, errors="coerce"))
    frame.attrs["units"] = _position_units()
    return frame


# CF standard names of the level columns and the position, by the library's keys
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
}
# CF's units of a longitude and a latitude, which say east and north
_CF_POSITION_UNITS = {"lon": "degrees_east", "lat": "degrees_north"}


def _vertical():
    """The level column that is the vertical coordinate: pressure, the first."""
    return _schema.level_columns()[0]


def _position_cf_units(name) -> str:
    return _CF_POSITION_UNITS.get(name.key, _schema.cf_unit(name))


def _xarray():
    try:
        import xarray
    except ImportError as error:
        raise ImportError("to_xarray needs xarray (apt-get install python3-xarray, or pip install xarray)") from error
    return xarray


def _position(numpy, values, missing, name, dimension):
    """A position variable (longitude, latitude, elevation; `name` the
    library's) on `dimension`, the missing value NaN."""
    values = numpy.asarray(values, dtype=numpy.float32).copy()
    values[values == numpy.asarray(missing, dtype=numpy.float32)] = numpy.nan
    return (dimension, values, {"standard_name": _STANDARD_NAMES[name.key], "units": _position_cf_units(name),
                                "long_name": name.description})


def _flag_variable(numpy, flags, name):
    """The flags of derived value `name` as numbers (0 when unflagged), with
    the library's flags as CF flag_values and flag_meanings."""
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
    count, names, flag_columns = len(columns.file), _schema.derived_names(), _flag_columns()
    missing = numpy.array(columns.missing, dtype=numpy.float32)
    levels = columns.level_table(numpy)
    level_missing = numpy.repeat(missing, columns.level_count)[:, None]
    levels[levels == level_missing] = numpy.nan
    derived = numpy.array(columns.derived, dtype=numpy.float32).reshape(count, len(names))
    derived[derived == missing[:, None]] = numpy.nan
    data = _station_data(columns, numpy, pandas)
    station_id, lon, lat, elevation, level_count = _station_keys()
    vertical = _vertical()

    def on_profile(values, **attributes):
        return ("profile", values, attributes)

    variables = {
        "profile": on_profile(numpy.arange(count, dtype=numpy.int32), cf_role="profile_id",
                              long_name="profile number, in file order"),
        "file": on_profile(data["file"].astype(str), long_name="file the profile was read from"),
        "sounding": on_profile(data["sounding"], long_name="position of the sounding in its file, from 0"),
        "format": on_profile(data["format"].astype(str), long_name="format of the file"),
        station_id: on_profile(data[station_id], long_name=_schema.station_names()[0].description),
        "row_size": on_profile(data[level_count].astype(numpy.int32), long_name="number of levels of the profile",
                               sample_dimension="obs"),
        "time": on_profile(_utc_times(pandas, columns.time), standard_name="time",
                           long_name="time of the sounding (UTC)"),
        **{name.key: _position(numpy, data[name.key], missing, name, "profile") for name in _position_names()},
    }
    for column, name in enumerate(_schema.level_names()):
        variables[name.key] = ("obs", levels[:, column], {"standard_name": _STANDARD_NAMES[name.key],
                                                          "long_name": name.description,
                                                          "units": _schema.cf_unit(name)})
    variables[vertical][2].update(axis="Z", positive="down")
    for slot, name in enumerate(names):
        variables[name.key] = on_profile(derived[:, slot], long_name=name.description, units=_schema.cf_unit(name),
                                         ancillary_variables=flag_columns[slot])
        variables[flag_columns[slot]] = _flag_variable(numpy, data[flag_columns[slot]], name.key)
    dataset = _dataset(xarray, numpy, variables, ("time", lon, lat, elevation, vertical), "profile")
    # The levels' coordinates: their profile's time and place, and pressure.
    located = " ".join(name for name in ("time", lon, lat, vertical) if name in dataset.variables)
    for name in _schema.level_columns():
        if name != vertical:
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
    surface_names = _schema.surface_names()
    station_id = surface_names[0]

    def on_obs(column, **attributes):
        return ("obs", column, attributes)

    variables = {
        "file": on_obs(numpy.array([str(report.source)] * count), long_name="file the station was read from"),
        "format": on_obs(numpy.array([report.format] * count), long_name="format of the file"),
        station_id.key: on_obs(numpy.array([station.id for station in report.stations], dtype=numpy.int64),
                               long_name=f"{station_id.description} (value 1 of the report)"),
        "time": on_obs(_utc_times(pandas, [_utc(report.time)] * count), standard_name="time",
                       long_name="time of the report (UTC)"),
        **{name.key: _position(numpy, values[:, column], report.missing, name, "obs")
           for column, name in enumerate(surface_names) if name in _position_names()},
    }
    first = len(surface_names) - len(_surface_value_names())
    for column, name in enumerate(_surface_value_names(), start=first):
        values_of_column = values[:, column].copy()
        values_of_column[values_of_column == numpy.asarray(report.missing, dtype=numpy.float32)] = numpy.nan
        variables[name.key] = on_obs(values_of_column, long_name=name.description, comment="the format names none")
    return _dataset(xarray, numpy, variables, ("time", *_schema.keys(_position_names())), "point")
