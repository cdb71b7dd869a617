"""Readers' results as CF discrete-sampling-geometry datasets (xarray):
soundings as profiles, as an indexed ragged array (the levels on `obs`, each
naming its profile), padded to (profile, level), or on pressure levels;
surface reports as points. Units and names as CF and udunits spell them
(_cf.py)."""
from typing import Optional, Sequence

from . import _cf, _flags, _frames, _library, _parameter_columns, _schema
from . import _schema

_PROFILE, _OBS, _LEVEL = "profile", "obs", "level"
# Each level's profile, by the profile's number in `profile` (CF's indexed
# ragged array); `row_size` is the count of a contiguous ragged array, as
# files written before the index have it.
_PROFILE_INDEX, _ROW_SIZE = "profile_index", "row_size"
_LEVEL_COUNT_NAME = "number of levels of the profile"

# What `time` says of a missing time, in every dataset alike so that
# open_mfdataset keeps it whatever files it combines.
TIME_COMMENT = ("NaT where the file gives no time: the characteristic-level format carries none, "
                "and no time is made up for it")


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
    there, the time in hours (NaT written as NaN), float variables' missing
    values written as -9999, coordinate variables without."""
    dataset = xarray.Dataset(variables, attrs={"Conventions": "CF-1.8", "featureType": feature_type,
                                               "source": f"read by vivezeru5 {_library.version()}"})
    dataset["time"].encoding.update(units="hours since 1970-01-01 00:00:00", calendar="standard", dtype="float64")
    dataset = dataset.set_coords([name for name in coordinates if name in dataset.variables])
    for name, variable in dataset.variables.items():
        if variable.dtype.kind == "f":
            variable.encoding["_FillValue"] = None if name in dataset.dims else numpy.float32(_schema.MISSING)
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
    variables = {
        _PROFILE: _on_profile(numpy.arange(count, dtype=numpy.int32), cf_role="profile_id",
                              long_name="profile number, in file order"),
        "file": _on_profile(data["file"].astype(str), long_name="file the profile was read from"),
        "sounding": _on_profile(data["sounding"], long_name="position of the sounding in its file, from 0"),
        "format": _on_profile(data["format"].astype(str), long_name="format of the file"),
        _schema.STATION_ID: _on_profile(data[_schema.STATION_ID], long_name=station_id.description),
        "time": _on_profile(_utc_times(pandas, columns.time), standard_name="time",
                            long_name="time of the sounding (UTC)", comment=TIME_COMMENT),
        **{name.key: _on_profile(_without(numpy, data[name.key], missing), **_cf.attributes(name))
           for name in _schema.position_names()},
    }
    for slot, name in enumerate(names):
        variables[name.key] = _on_profile(derived[:, slot], **_cf.attributes(name),
                                          ancillary_variables=flag_columns[slot])
        variables[flag_columns[slot]] = _flag_variable(numpy, data[flag_columns[slot]], name.key)
    return variables


def _profile_index_attributes():
    return {"long_name": "the profile of the level, by its number in profile", "instance_dimension": _PROFILE}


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


def profiles_dataset(results, pressure_levels: Optional[Sequence[float]] = None, parameters: bool = False,
                     padded: Optional[bool] = None):
    """The stations of the sounding results as CF profiles (featureType
    profile): per-profile variables on `profile`, `station_id` and `time`
    among the coordinates; the levels as an indexed ragged array on `obs`
    (`profile_index` naming each level's profile by its number), or with
    `pressure_levels` on those pressures (dimension `pressure_hpa`),
    interpolated. Missing values NaN (-9999 as _FillValue in a file).
    Padded (the default without `pressure_levels`): the levels on (profile,
    level), as `profile_view` puts them."""
    import numpy

    if padded and pressure_levels is not None:
        raise ValueError("padded=True or pressure_levels: the levels padded, or on pressures, not both")
    if padded is None:
        padded = pressure_levels is None

    xarray, pandas = _xarray(), _frames.pandas_module()
    columns = _frames.Columns(results)
    variables = _profile_variables(columns, numpy, pandas)
    if parameters:
        variables.update(_parameter_columns.dataset_variables(columns, numpy, _on_profile))
    if pressure_levels is None:
        counts = numpy.array(columns.level_count, dtype=numpy.int64)
        variables[_schema.LEVEL_COUNT] = _on_profile(counts.astype(numpy.int32), long_name=_LEVEL_COUNT_NAME)
        variables[_PROFILE_INDEX] = (_OBS, numpy.repeat(numpy.arange(len(counts), dtype=numpy.int32), counts),
                                     _profile_index_attributes())
        variables.update(_level_variables(columns.missing_as_nan(numpy), (_OBS,)))
        if padded:
            return profile_view(_locate_levels(_dataset(xarray, numpy, variables, _profile_coordinates(), "profile")))
    else:
        levels = columns.on_pressure_levels(numpy, pressure_levels)
        variables.update(_level_variables(levels, (_PROFILE, _schema.PRESSURE)))
        pressures = numpy.asarray(pressure_levels, dtype=numpy.float32)
        variables[_schema.PRESSURE] = (_schema.PRESSURE, pressures, variables[_schema.PRESSURE][2])
    return _locate_levels(_dataset(xarray, numpy, variables, _profile_coordinates(), "profile"))


def _owners(numpy, dataset):
    """Per level on `obs`, the place along `profile` of the profile it
    belongs to, or -1 for a level of a profile the dataset no longer holds
    (a selection along `profile` keeps every level)."""
    if _PROFILE_INDEX not in dataset.variables:
        return _contiguous_owners(numpy, dataset)
    numbers, owners = dataset[_PROFILE].values, dataset[_PROFILE_INDEX].values
    order = numpy.argsort(numbers, kind="stable")
    ranked = numbers[order]
    if (ranked[1:] == ranked[:-1]).any():
        raise ValueError("profile numbers repeat (datasets put together?): the levels cannot tell their profiles "
                         "apart; use the padded view (vivezeru5.profile_view) of each before combining them")
    if len(ranked) == 0:
        return numpy.full(len(owners), -1, dtype=numpy.int64)
    at = numpy.searchsorted(ranked, owners).clip(0, len(ranked) - 1)
    return numpy.where(ranked[at] == owners, order[at], -1)


def _contiguous_owners(numpy, dataset):
    """`_owners` of a contiguous ragged array (`row_size`), which holds only
    when its levels are all there: a selection along `profile` keeps every
    level, and nothing says whose they are."""
    sizes = dataset[_ROW_SIZE].values.astype(numpy.int64)
    if sizes.sum() != dataset.sizes[_OBS]:
        raise ValueError(f"{_ROW_SIZE} counts {sizes.sum()} levels, {_OBS} holds {dataset.sizes[_OBS]}: a selection "
                         f"of a contiguous ragged array no longer tells whose levels are whose")
    return numpy.repeat(numpy.arange(len(sizes)), sizes)


def _levels_in_order(numpy, dataset):
    """The levels that belong to a profile of `dataset`, profile by profile
    in the order of `profile`, each profile's in file order: (their places
    on `obs`, their profile's place along `profile`, each one's place in its
    profile, the levels of each profile)."""
    owners = _owners(numpy, dataset)
    kept = numpy.flatnonzero(owners >= 0)
    order = numpy.argsort(owners[kept], kind="stable")
    kept, rows = kept[order], owners[kept][order]
    counts = numpy.bincount(rows, minlength=dataset.sizes[_PROFILE]).astype(numpy.int64)
    places = numpy.arange(len(rows)) - numpy.repeat(numpy.cumsum(counts) - counts, counts)
    return kept, rows, places, counts


def repack(dataset):
    """A profiles dataset holding only the levels of its own profiles: an
    indexed ragged array that any CF reader reads, also after a selection.

    Parameters
    ----------
    dataset : xarray.Dataset
        A ragged profiles dataset, or any selection of it along `profile`
        (which keeps every level of the dataset selected from).

    Returns
    -------
    xarray.Dataset
        The same profiles in the same order, numbered again from 0 in
        `profile` (`file` and `sounding` still name each sounding), with
        their own levels on `obs`, profile after profile, and
        `profile_index` their places along `profile`.
    """
    import numpy

    if _OBS not in dataset.dims:
        return dataset  # levels on (profile, level): any selection holds only its own
    kept, rows, _, counts = _levels_in_order(numpy, dataset)
    packed = dataset.isel({_OBS: kept}).drop_vars([_ROW_SIZE], errors="ignore")
    packed[_PROFILE] = (_PROFILE, numpy.arange(len(counts), dtype=numpy.int32), dataset[_PROFILE].attrs)
    packed[_schema.LEVEL_COUNT] = (_PROFILE, counts.astype(numpy.int32), {"long_name": _LEVEL_COUNT_NAME})
    packed[_PROFILE_INDEX] = (_OBS, rows.astype(numpy.int32), _profile_index_attributes())
    return packed


def profile_view(dataset):
    """A profiles dataset with its levels padded to (profile, level).

    Parameters
    ----------
    dataset : xarray.Dataset
        As `to_xarray()` or ``xarray.open_dataset(..., engine="vivezeru5")``
        gives it, or any selection of it along `profile`, or such a dataset
        written as netCDF and read back: the levels as a ragged array on
        `obs`, each naming its profile in `profile_index` (or counted by
        `row_size`, as files written by earlier versions have them).

    Returns
    -------
    xarray.Dataset
        The level variables on (profile, level), each profile's own levels
        in file order (level 0 the surface), NaN after its last level; the
        per-profile variables as they were; `level_count` the number of
        levels of each profile. ``xarray.open_mfdataset`` concatenates such
        datasets along `profile` (``preprocess=vivezeru5.profile_view``, or
        the backend's ``padded=True``).
    """
    import numpy

    if _OBS not in dataset.dims:
        return dataset  # its levels are on (profile, level) or on pressures already
    xarray = _xarray()
    kept, rows, places, counts = _levels_in_order(numpy, dataset)
    width = int(counts.max()) if len(counts) else 0
    padded = dataset.drop_vars([name for name, variable in dataset.variables.items()
                                if _OBS in variable.dims or name in (_ROW_SIZE, _schema.LEVEL_COUNT)])
    for name in _schema.level_columns():
        values = numpy.full((len(counts), width), numpy.nan, dtype=dataset[name].dtype)
        values[rows, places] = dataset[name].values[kept]
        padded[name] = xarray.Variable((_PROFILE, _LEVEL), values, dataset[name].attrs, dataset[name].encoding)
    padded[_schema.LEVEL_COUNT] = xarray.Variable(_PROFILE, counts.astype(numpy.int32),
                                                  {"long_name": _LEVEL_COUNT_NAME})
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
