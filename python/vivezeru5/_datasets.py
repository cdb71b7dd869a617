"""Readers' results as CF discrete-sampling-geometry datasets (xarray):
soundings as profiles, as a contiguous ragged array (the levels on `obs`),
padded to (profile, level), or on pressure levels; surface reports as
points. Units and names as CF and udunits spell them (_cf.py)."""
from typing import Optional, Sequence

from . import _cf, _flags, _frames, _library, _parameter_columns, _schema
from ._schema import MISSING

_PROFILE, _OBS, _LEVEL = "profile", "obs", "level"


def _xarray():
    try:
        import xarray
    except ImportError as error:
        raise ImportError("to_xarray needs xarray (apt-get install python3-xarray, or pip install xarray)") from error
    return xarray


def _without(numpy, values, missing):
    """`values` as float32, those equal to `missing` NaN."""
    values = numpy.asarray(values, dtype=numpy.float32).copy()
    values[values == numpy.asarray(missing, dtype=numpy.float32)] = numpy.nan
    return values


def _flag_variable(numpy, flags, name: str):
    """The flags of derived value `name` as numbers (0 when unflagged)."""
    numbers = _flags.flag_numbers()
    codes = numpy.array([0 if flag is None else numbers[flag] for flag in flags], dtype=numpy.int8)
    return (_PROFILE, codes, {"long_name": f"quality flag of {name}", **_cf.flag_attributes(numpy)})


def _dataset(xarray, numpy, variables, coordinates, feature_type):
    """The dataset of `variables`: its `coordinates` those of them that are
    there (a result without a time has none), the time in hours, float
    variables' missing values written as -9999, coordinate variables without."""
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
            variable.encoding["_FillValue"] = None if name in dataset.dims else numpy.float32(MISSING)
    return dataset


def _utc_times(pandas, times):
    """UTC datetimes (or None) as numpy datetime64 without a time zone, NaT for None."""
    return pandas.to_datetime(times, utc=True, errors="coerce").tz_convert(None).to_numpy()


def _on_profile(values, **attributes):
    return (_PROFILE, values, attributes)


def _profile_variables(columns, numpy, pandas):
    """The variables of each profile: who, where and when, the derived values and their flags."""
    count, names, flag_columns = len(columns.file), _schema.derived_names(), _frames.flag_columns()
    missing = numpy.array(columns.missing, dtype=numpy.float32)
    derived = numpy.array(columns.derived, dtype=numpy.float32).reshape(count, len(names))
    derived[derived == missing[:, None]] = numpy.nan
    data = _frames.station_data(columns, numpy, pandas)
    station_id = _schema.station_names()[_schema.station_index(_schema.STATION_ID)]
    time_attributes = {"standard_name": "time", "long_name": "time of the sounding (UTC)"}
    if any(time is None for time in columns.time):
        time_attributes["comment"] = ("a file whose format carries no date (characteristic-level) gives its "
                                      "profiles the time the file was last modified")
    variables = {
        _PROFILE: _on_profile(numpy.arange(count, dtype=numpy.int32), cf_role="profile_id",
                              long_name="profile number, in file order"),
        "file": _on_profile(data["file"].astype(str), long_name="file the profile was read from"),
        "sounding": _on_profile(data["sounding"], long_name="position of the sounding in its file, from 0"),
        "format": _on_profile(data["format"].astype(str), long_name="format of the file"),
        _schema.STATION_ID: _on_profile(data[_schema.STATION_ID], long_name=station_id.description),
        "time": _on_profile(_utc_times(pandas, columns.profile_time), **time_attributes),
        **{name.key: _on_profile(_without(numpy, data[name.key], missing), **_cf.attributes(name))
           for name in _schema.position_names()},
    }
    for slot, name in enumerate(names):
        variables[name.key] = _on_profile(derived[:, slot], **_cf.attributes(name),
                                          ancillary_variables=flag_columns[slot])
        variables[flag_columns[slot]] = _flag_variable(numpy, data[flag_columns[slot]], name.key)
    return variables


def _profile_coordinates():
    return ("time", _schema.STATION_ID, *_schema.POSITION, _schema.PRESSURE)


def _level_variables(levels, dimensions):
    """The level columns of `levels` (the last axis) on `dimensions`, with
    pressure as the vertical coordinate."""
    variables = {name.key: (dimensions, levels[..., column], _cf.attributes(name))
                 for column, name in enumerate(_schema.level_names())}
    variables[_schema.PRESSURE][2].update(axis="Z", positive="down")
    return variables


def _locate_levels(dataset):
    """The levels' coordinates: their profile's time and place, and pressure."""
    located = " ".join(name for name in ("time", _schema.LON, _schema.LAT, _schema.PRESSURE)
                       if name in dataset.variables)
    for name in _schema.level_columns():
        if name != _schema.PRESSURE:
            dataset[name].encoding["coordinates"] = located
    return dataset


def profiles_dataset(results, pressure_levels: Optional[Sequence[float]] = None, parameters: bool = False):
    """The stations of the sounding results as CF profiles (featureType
    profile): per-profile variables on `profile`, `station_id` and `time`
    among the coordinates; the levels as a contiguous ragged array on `obs`,
    or with `pressure_levels` on those pressures (dimension `pressure_hpa`),
    interpolated. Missing values NaN (-9999 as _FillValue in a file)."""
    import numpy

    xarray, pandas = _xarray(), _frames.pandas_module()
    columns = _frames.Columns(results)
    variables = _profile_variables(columns, numpy, pandas)
    if parameters:
        variables.update(_parameter_columns.dataset_variables(columns, numpy, _on_profile))
    if pressure_levels is None:
        variables["row_size"] = _on_profile(numpy.array(columns.level_count, dtype=numpy.int32),
                                            long_name="number of levels of the profile", sample_dimension=_OBS)
        variables.update(_level_variables(columns.missing_as_nan(numpy), (_OBS,)))
    else:
        levels = columns.on_pressure_levels(numpy, pressure_levels)
        variables.update(_level_variables(levels, (_PROFILE, _schema.PRESSURE)))
        pressures = numpy.asarray(pressure_levels, dtype=numpy.float32)
        variables[_schema.PRESSURE] = (_schema.PRESSURE, pressures, variables[_schema.PRESSURE][2])
    return _locate_levels(_dataset(xarray, numpy, variables, _profile_coordinates(), "profile"))


def profile_view(dataset):
    """A profiles dataset with its levels padded to (profile, level).

    Parameters
    ----------
    dataset : xarray.Dataset
        As `to_xarray()` or ``xarray.open_dataset(..., engine="vivezeru5")``
        gives it: the levels as a contiguous ragged array on `obs`.

    Returns
    -------
    xarray.Dataset
        The level variables on (profile, level), level 0 the surface, NaN
        after a profile's last level; the per-profile variables as they
        were; the level counts as `level_count` instead of `row_size`.
        ``xarray.open_mfdataset`` concatenates such datasets along `profile`
        (``preprocess=vivezeru5.profile_view``, or the backend's ``padded=True``).
    """
    import numpy

    xarray = _xarray()
    sizes = dataset["row_size"].values.astype(numpy.int64)
    width = int(sizes.max()) if len(sizes) else 0
    rows = numpy.repeat(numpy.arange(len(sizes)), sizes)
    places = numpy.arange(sizes.sum()) - numpy.repeat(numpy.cumsum(sizes) - sizes, sizes)
    padded = dataset.drop_vars([name for name, variable in dataset.variables.items() if _OBS in variable.dims])
    padded = padded.drop_vars("row_size")
    for name in _schema.level_columns():
        values = numpy.full((len(sizes), width), numpy.nan, dtype=dataset[name].dtype)
        values[rows, places] = dataset[name].values
        padded[name] = xarray.Variable((_PROFILE, _LEVEL), values, dataset[name].attrs, dataset[name].encoding)
    padded[_schema.LEVEL_COUNT] = xarray.Variable(_PROFILE, sizes.astype(numpy.int32),
                                                  {"long_name": "number of levels of the profile"})
    padded[_LEVEL] = xarray.Variable(_LEVEL, numpy.arange(width, dtype=numpy.int32),
                                     {"long_name": "level of the profile, from 0 at the surface"})
    return padded.set_coords(_schema.PRESSURE)


def points_dataset(report):
    """The stations of a surface report as CF points (featureType point), one
    per station on `obs`: the report's values by their position in it,
    missing values NaN (-9999 as _FillValue in a file)."""
    import numpy

    xarray, pandas = _xarray(), _frames.pandas_module()
    count = len(report.stations)
    values = numpy.array([station.values for station in report.stations], dtype=numpy.float32).reshape(count, -1)
    station_id = _schema.surface_names()[_schema.surface_index(_schema.STATION_ID)]

    def on_obs(column, **attributes):
        return (_OBS, column, attributes)

    variables = {
        "file": on_obs(numpy.array([str(report.source)] * count), long_name="file the station was read from"),
        "format": on_obs(numpy.array([report.format] * count), long_name="format of the file"),
        station_id.key: on_obs(numpy.array([station.id for station in report.stations], dtype=numpy.int64),
                               long_name=f"{station_id.description} (value 1 of the report)"),
        "time": on_obs(_utc_times(pandas, [_frames.utc(report.time)] * count), standard_name="time",
                       long_name="time of the report (UTC)"),
        **{name.key: on_obs(_without(numpy, values[:, _schema.surface_index(name.key)], report.missing),
                            **_cf.attributes(name))
           for name in _schema.position_names()},
    }
    for name in _frames.surface_value_names():
        variables[name.key] = on_obs(_without(numpy, values[:, _schema.surface_index(name.key)], report.missing),
                                     long_name=name.description, comment="the format names none")
    return _dataset(xarray, numpy, variables, ("time", *_schema.POSITION), "point")
