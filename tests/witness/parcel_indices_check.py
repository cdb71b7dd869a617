"""The parcel lifted and Showalter indices checked against a separate parcel
integration written from textbook formulas, sharing nothing with the library
but the sounding's levels, which the tool lists (show --json).

The parcel: mixing ratio from the dew point (Bolton's saturation vapour
pressure, 6.112 exp(17.67 t / (t + 243.5)) hPa); its condensation level by
Bolton's formula for the LCL temperature, 1 / (1 / (Td - 56) + ln(T / Td) / 800)
+ 56 K, and Poisson's equation (kappa = Rd / cp) for its pressure; above it
the pseudo-adiabat
    dT/dp = (Rd T + Lv rs) / (p (cp + Lv^2 rs eps / (Rd T^2)))
integrated by fourth-order Runge-Kutta in steps of 1 hPa to 500 hPa. The
index is the 500 hPa temperature of the sounding less the parcel's.

The library's moist adiabat is the method's (its own saturation formula and
exponents), so the two agree within TOLERANCE_K, not to the bit. The check
also holds what a forecaster expects of OUN 2011-05-22 (3,061 J/kg of CAPE):
a parcel lifted index below -4 K, a parcel Showalter index within 2 K of 0.

usage: parcel_indices_check.py TOOL REAL_SOUNDINGS_DIR
"""
import json
import math
import os
import subprocess
import sys

RD, CP, LV, EPS = 287.04, 1005.7, 2.501e6, 0.622
KAPPA = RD / CP
TOLERANCE_K = 0.5


def saturation_hpa(celsius):
    return 6.112 * math.exp(17.67 * celsius / (celsius + 243.5))


def lapse(pressure, kelvin):
    vapour = saturation_hpa(kelvin - 273.15)
    rs = EPS * vapour / (pressure - vapour)
    return (RD * kelvin + LV * rs) / (pressure * (CP + LV * LV * rs * EPS / (RD * kelvin * kelvin)))


def parcel_at_500(pressure, celsius, dew_point):
    """The temperature (°C) at 500 hPa of the parcel (hPa, °C, °C)."""
    kelvin, dew_kelvin = celsius + 273.15, dew_point + 273.15
    lcl_kelvin = 1 / (1 / (dew_kelvin - 56) + math.log(kelvin / dew_kelvin) / 800) + 56
    lcl_pressure = pressure * (lcl_kelvin / kelvin) ** (1 / KAPPA)
    if lcl_pressure <= 500:
        return kelvin * (500 / pressure) ** KAPPA - 273.15
    p, t = lcl_pressure, lcl_kelvin
    while p > 500:
        h = -min(1.0, p - 500)
        k1 = lapse(p, t)
        k2 = lapse(p + h / 2, t + h / 2 * k1)
        k3 = lapse(p + h / 2, t + h / 2 * k2)
        k4 = lapse(p + h, t + h * k3)
        t += h / 6 * (k1 + 2 * k2 + 2 * k3 + k4)
        p += h
    return t - 273.15


def level_at(levels, pressure):
    """The last level above the surface at exactly `pressure`, as the analysis picks it."""
    found = [level for level in levels[1:] if level[0] == pressure]
    return found[-1] if found else None


def usable(*values):
    return all(value is not None for value in values)


def check_station(station, shown):
    """The failures of one station, as sentences."""
    failures, levels = [], station["levels"]
    at500, at850 = level_at(levels, 500), level_at(levels, 850)
    surface = levels[0]
    parcels = {
        "parcel_lifted_index_k": (surface[0], surface[2], surface[3]),
        "parcel_showalter_index_k": at850 and (850, at850[2], at850[3]),
    }
    for key, parcel in parcels.items():
        computable = at500 and parcel and usable(at500[2], *parcel)
        if not computable:
            if station[key + "_flag"] != "missing_level":
                failures.append(f"{shown}: {key} lacks an input but is not flagged missing_level")
            continue
        expected = at500[2] - parcel_at_500(*parcel)
        got = station[key]
        if got is None or abs(got - expected) > TOLERANCE_K:
            failures.append(f"{shown}: {key} {got}, the textbook parcel gives {expected:.2f}")
    return failures


def main():
    tool, real = sys.argv[1:3]
    if not os.path.isdir(real):
        print(f"skipped: no real soundings in {real}")
        return 77
    failures, checked = [], 0
    for folder in ("type5_int", "rozedu"):
        for name in sorted(os.listdir(os.path.join(real, folder))):
            path = os.path.join(real, folder, name)
            shown = f"{folder}/{name}"
            output = subprocess.run([tool, "show", "--json", path], capture_output=True, check=False).stdout
            for station in json.loads(output)["stations"]:
                failures += check_station(station, shown)
                checked += 1
                if name.startswith("OUN_2011052212"):
                    lifted, showalter = station["parcel_lifted_index_k"], station["parcel_showalter_index_k"]
                    if not (lifted < -4 and abs(showalter) <= 2):
                        failures.append(f"{shown}: parcel lifted index {lifted}, Showalter {showalter}")
    for failure in failures:
        print(failure)
    print(f"{checked} stations, {len(failures)} failures")
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
