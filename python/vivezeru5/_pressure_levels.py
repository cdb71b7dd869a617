"""A sounding's levels on pressures of one's choosing.

Each value is interpolated linearly in ln p between the two levels of the
sounding that enclose the pressure asked for, the first such pair from the
surface up: the height, the temperature, the dew point, and the wind as its
components u and v, turned back into a direction and a speed. A pressure
below the surface or above the top of the sounding gets NaN, and so does a
value one of whose two levels lacks it: nothing is extrapolated, and no
interpolation reaches over a missing value to a level further on. At a
pressure the sounding has a level at, the level's own values stand, exactly.
"""
import math
from typing import Sequence, Tuple

from . import _schema



def _columns() -> Tuple[int, ...]:
    """Where each level value stands in a level, by the library's names."""
    return tuple(_schema.level_index(key) for key in (_schema.PRESSURE, _schema.HEIGHT, _schema.TEMPERATURE,
                                                       _schema.DEW_POINT, _schema.WIND_DIRECTION,
                                                       _schema.WIND_SPEED))


def _enclosing(pressures, wanted: float):
    """(i, weight): the levels i and i + 1 enclose `wanted` and the value
    there is value_i + weight (value_i+1 - value_i); (i, 0.0) at a level's
    own pressure; None outside the sounding."""
    for i in range(len(pressures)):
        if pressures[i] == wanted:
            return i, 0.0
        if i + 1 < len(pressures) and pressures[i] > wanted > pressures[i + 1] > 0:
            low, high = math.log(pressures[i]), math.log(pressures[i + 1])
            return i, (math.log(wanted) - low) / (high - low)
    return None


def _between(values, i: int, weight: float) -> float:
    """The value at `weight` between levels i and i + 1; NaN when either lacks it."""
    if weight == 0.0:
        return float(values[i])
    first, second = float(values[i]), float(values[i + 1])
    return first + weight * (second - first)


def _wind(directions, speeds, i: int, weight: float) -> Tuple[float, float]:
    """Direction and speed at `weight` between levels i and i + 1, through u and v."""
    if weight == 0.0:
        return float(directions[i]), float(speeds[i])
    components = []
    for level in (i, i + 1):
        towards = math.radians(float(directions[level]))
        components.append((-float(speeds[level]) * math.sin(towards), -float(speeds[level]) * math.cos(towards)))
    u = components[0][0] + weight * (components[1][0] - components[0][0])
    v = components[0][1] + weight * (components[1][1] - components[0][1])
    speed = math.hypot(u, v)
    if not math.isfinite(speed):
        return math.nan, math.nan
    direction = math.degrees(math.atan2(-u, -v)) % 360.0 if speed > 0 else 0.0  # calm: from 0
    return direction, speed


def interpolate(numpy, levels, wanted: Sequence[float]):
    """The level table (rows of LEVEL_COLUMNS, float32; a missing value NaN)
    of one sounding on the pressures `wanted` (hPa): one row per pressure,
    float32, NaN where the sounding gives no value."""
    pressure, height, temperature, dew_point, direction, speed = _columns()
    result = numpy.full((len(wanted), levels.shape[1]), numpy.nan, dtype=numpy.float32)
    pressures = levels[:, pressure].astype(numpy.float64)
    for row, target in enumerate(wanted):
        result[row, pressure] = target
        found = _enclosing(pressures, float(target)) if math.isfinite(target) and target > 0 else None
        if found is None:
            continue
        i, weight = found
        for column in (height, temperature, dew_point):
            result[row, column] = _between(levels[:, column], i, weight)
        result[row, direction], result[row, speed] = _wind(levels[:, direction], levels[:, speed], i, weight)
    return result
