#!/usr/bin/python3
"""An independent reference for the thermodynamic forecast parameters.

Written from the definitions in docs/parameters.md, not from the C++: the
pseudo-adiabat is integrated by SciPy's solve_ivp to a relative tolerance of
1e-10, buoyancy is sampled every 0.5 hPa or closer and integrated by the
trapezoidal rule, the condensation level and every crossing are found by
root-finding on the sampled curves, layer means and precipitable water by
fine-step quadrature. It reads the JSON lines of vivezeru5_parameters_dump
(the levels the calculation received, as arrays, and its values), computes
every thermodynamic value again from the arrays alone, and compares:

    forecast_parameters_reference.py DUMP.jsonl [DUMP.jsonl ...]

A sounding that ends below 100 hPa with a parcel buoyant at its top, or
able to become buoyant above it (were the air above to cool at 10 K/km),
leaves that parcel's CAPE out without an LFC so far (its CIN the negative
area up to the top), and the effective layer undecided where such a parcel
would decide it. Precipitable water is counted up to 400 hPa.

CAPE, CIN and downdraft CAPE within 1 % or 5 J/kg, heights within 20 m,
lifted indices and lapse rates within 0.05 K (K/km), precipitable water
within 1 %, the most-unstable start pressure exactly; the parcels' traces
(what the skew-T draws) within 0.05 K of virtual temperature at every level
and at 500 hPa. Exit status 1 on any disagreement, listing each.
"""

import hashlib
import json
import math
import os
import sys

import numpy as np
from scipy.integrate import solve_ivp
from scipy.optimize import brentq

RD = 287.04          # J/(kg K), dry air
CP = 1005.7          # J/(kg K), dry air at constant pressure
KAPPA = RD / CP
EPS = 0.62197        # Rd / Rv
LV = 2.501e6         # J/kg, latent heat held constant
G = 9.80665          # m/s2
ZERO_C = 273.15
FASTEST_COOLING = 10.0  # K/km: no air above a sounding's top is taken to cool faster
PATH_TOP = 100.0     # hPa: buoyancy is followed up to here
WATER_TOP = 400.0    # hPa: precipitable water is counted up to here

# The order of the values in the dump (the calculation's order).
NAMES = ("sb_cape_jkg sb_cin_jkg sb_lcl_height_m sb_lfc_height_m sb_el_height_m sb_lifted_index_k sb_cape_3km_jkg "
         "ml_cape_jkg ml_cin_jkg ml_lcl_height_m ml_lfc_height_m ml_el_height_m ml_lifted_index_k ml_cape_3km_jkg "
         "mu_cape_jkg mu_cin_jkg mu_lcl_height_m mu_lfc_height_m mu_el_height_m mu_lifted_index_k mu_cape_3km_jkg "
         "mu_start_pressure_hpa dcape_jkg lapse_rate_0_3km_kkm lapse_rate_3_6km_kkm lapse_rate_850_500_kkm "
         "lapse_rate_700_500_kkm precipitable_water_mm wet_bulb_zero_height_m bulk_shear_0_1km_ms "
         "bulk_shear_0_3km_ms bulk_shear_0_6km_ms bunkers_right_u_ms bunkers_right_v_ms bunkers_left_u_ms "
         "bunkers_left_v_ms srh_0_1km_m2s2 srh_0_3km_m2s2 effective_inflow_bottom_m effective_inflow_top_m "
         "effective_srh_m2s2 effective_bulk_shear_ms stp_fixed stp_effective scp").split()


# --- moist air -------------------------------------------------------------

def es_hpa(t_k):
    """Bolton (1980) eq. 10."""
    tc = t_k - ZERO_C
    return 6.112 * np.exp(17.67 * tc / (tc + 243.5))


def mixing_ratio(td_k, p_hpa):
    e = es_hpa(td_k)
    return EPS * e / (p_hpa - e)


def dewpoint_of_mixing_ratio(w, p_hpa):
    e = w * p_hpa / (EPS + w)
    return brentq(lambda t: es_hpa(t) - e, 100.0, 400.0, xtol=1e-12)


def virtual(t_k, w):
    return t_k * (1.0 + w / EPS) / (1.0 + w)


def theta_e_bolton(t_k, td_k, p_hpa):
    r = 1000.0 * mixing_ratio(td_k, p_hpa)
    tl = 1.0 / (1.0 / (td_k - 56.0) + math.log(t_k / td_k) / 800.0) + 56.0
    return t_k * (1000.0 / p_hpa) ** (0.2854 * (1 - 0.28e-3 * r)) * math.exp((3.376 / tl - 0.00254) * r * (1 + 0.81e-3 * r))


def moist_slope(lnp, t):
    """dT/d ln p along the pseudo-adiabat (AMS glossary form)."""
    p = math.exp(lnp)
    e = es_hpa(t[0])
    rs = EPS * e / (p - e)
    return [(RD * t[0] + LV * rs) / (CP + LV * LV * rs * EPS / (RD * t[0] * t[0]))]


def moist_curve(t_k, p_from, p_to):
    """The pseudo-adiabat from (t_k, p_from) as a callable of ln p."""
    sol = solve_ivp(moist_slope, (math.log(p_from), math.log(p_to)), [t_k], method="DOP853",
                    rtol=1e-10, atol=1e-10, dense_output=True)
    return lambda lnp: sol.sol(lnp)[0]


def lcl(t_k, td_k, p_hpa):
    """The condensation level by root-finding: dew point of the kept mixing ratio = dry adiabat."""
    if td_k >= t_k:
        return p_hpa, t_k
    w = mixing_ratio(td_k, p_hpa)
    theta = t_k * (1000.0 / p_hpa) ** KAPPA

    def gap(p):
        return dewpoint_of_mixing_ratio(w, p) - theta * (p / 1000.0) ** KAPPA
    p_l = brentq(gap, 50.0, p_hpa, xtol=1e-9)
    return p_l, theta * (p_l / 1000.0) ** KAPPA


def wet_bulb(t_k, td_k, p_hpa):
    p_l, t_l = lcl(t_k, td_k, p_hpa)
    if p_l >= p_hpa:
        return t_k
    return float(moist_curve(t_l, p_l, p_hpa)(math.log(p_hpa)))


# --- the profile ------------------------------------------------------------

def clean(station):
    """The usable levels by the stated rules; heights rebuilt hypsometrically."""
    def col(name):
        return [float("nan") if v is None else v for v in station[name]]
    p, z, t, td, d, s = (col(n) for n in ("pressure", "height", "temperature", "dewpoint", "direction", "speed"))
    kept = []
    last_p, last_z = float("inf"), -float("inf")
    for i in range(len(p)):
        if not (0 < p[i] <= 1100 and p[i] < last_p):
            continue
        last_p = p[i]
        zi = z[i] if (-1000 <= z[i] <= 60000 and z[i] > last_z) else float("nan")
        if not math.isnan(zi):
            last_z = zi
        ti = t[i] if -150 <= t[i] <= 70 else float("nan")
        tdi = td[i] if -150 <= td[i] <= 70 else float("nan")
        if tdi > ti:
            tdi = ti
        kept.append([p[i], zi, ti, tdi])
    rebuilt = False
    if kept and any(math.isnan(k[1]) for k in kept):
        lnp = np.log([k[0] for k in kept])
        tv = []
        for k in kept:
            if math.isnan(k[2]):
                tv.append(float("nan"))
            else:
                w = 0.0 if math.isnan(k[3]) else mixing_ratio(k[3] + ZERO_C, k[0])
                tv.append(virtual(k[2] + ZERO_C, w))
        tv = np.array(tv)
        good = ~np.isnan(tv)
        if good.any():
            tv = np.interp(-lnp, -lnp[good], tv[good])
            known = [i for i, k in enumerate(kept) if not math.isnan(k[1])]
            if not known:
                kept[0][1] = 0.0
                first = 0
            else:
                first = known[0]
            for i in range(first - 1, -1, -1):
                kept[i][1] = kept[i + 1][1] - RD / G * 0.5 * (tv[i] + tv[i + 1]) * (lnp[i] - lnp[i + 1])
            for i in range(first + 1, len(kept)):
                if math.isnan(kept[i][1]):
                    kept[i][1] = kept[i - 1][1] + RD / G * 0.5 * (tv[i - 1] + tv[i]) * (lnp[i - 1] - lnp[i])
            rebuilt = True
    if not kept or math.isnan(kept[0][1]):
        return None
    ground = kept[0][1]
    surface_p = kept[0][0]
    thermo = [(k[0], k[1] - ground, k[2] + ZERO_C, k[3] + ZERO_C) for k in kept
              if not (math.isnan(k[1]) or math.isnan(k[2]) or math.isnan(k[3]))]
    if len(thermo) < 2:
        return None
    arr = np.array(thermo)
    env = Environment(arr[:, 0], arr[:, 1], arr[:, 2], arr[:, 3], surface_p, rebuilt)
    # The levels with a temperature, with or without a dew point: what the
    # lapse rates take their temperatures and heights from.
    temps = np.array([(k[0], k[1] - ground, k[2] + ZERO_C) for k in kept
                      if not (math.isnan(k[1]) or math.isnan(k[2]))])
    env.temps = Temperatures(temps[:, 0], temps[:, 1], temps[:, 2])
    return env


class Temperatures:
    """Levels with a temperature; T and z linear in ln p between them."""
    def __init__(self, p, z, t):
        self.p, self.z, self.t = p, z, t
        self.lnp = np.log(p)

    def inside(self, p):
        return len(self.p) >= 2 and self.p[-1] <= p <= self.p[0]

    def at(self, p):
        x = -math.log(p)
        return float(np.interp(x, -self.lnp, self.t)), float(np.interp(x, -self.lnp, self.z))

    def pressure_at_height(self, z):
        if not (len(self.p) >= 2 and self.z[0] <= z <= self.z[-1]):
            return float("nan")
        return float(np.exp(np.interp(z, self.z, self.lnp)))


class Environment:
    def __init__(self, p, z, t, td, surface_p, rebuilt):
        self.p, self.z, self.t, self.td = p, z, t, td
        self.lnp = np.log(p)
        self.surface_p = surface_p
        self.rebuilt = rebuilt

    def inside(self, p):
        return self.p[-1] <= p <= self.p[0]

    def at(self, p):
        """T, Td (K), Tv (K), z (m) at pressures, linear in ln p between levels."""
        x = -np.log(p)
        t = np.interp(x, -self.lnp, self.t)
        td = np.interp(x, -self.lnp, self.td)
        z = np.interp(x, -self.lnp, self.z)
        return t, td, virtual(t, mixing_ratio(td, p)), z

    def virtual_at(self, p):
        """The environment's Tv that buoyancy is measured against: the levels' own, linear in ln p."""
        tv = virtual(self.t, mixing_ratio(self.td, self.p))
        return np.interp(-np.log(p), -self.lnp, tv)

    def height(self, p):
        return float(np.interp(-math.log(p), -self.lnp, self.z))

    def pressure_at_height(self, z):
        if not (self.z[0] <= z <= self.z[-1]):
            return float("nan")
        return float(np.exp(np.interp(z, self.z, self.lnp)))


# --- parcels -----------------------------------------------------------------

def fine_grid(p_from, p_to, extras):
    n = max(2, int(math.ceil((p_from - p_to) / 0.5)) + 1)
    grid = np.concatenate([np.linspace(p_from, p_to, n), [e for e in extras if p_to < e < p_from]])
    return np.unique(grid)[::-1]


def lift(env, p0, t0, w0):
    """CAPE, CIN, LCL, LFC, EL heights, lifted index, 0-3 km CAPE; None where not defined."""
    td0 = dewpoint_of_mixing_ratio(w0, p0)
    p_l, t_l = lcl(t0, td0, p0)
    p3 = env.pressure_at_height(3000.0)
    top = max(env.p[-1], 100.0)  # buoyancy is followed up to 100 hPa
    grid = fine_grid(p0, top, [p_l, 500.0, p3] + list(env.p))
    theta = t0 * (1000.0 / p0) ** KAPPA
    tp = np.empty_like(grid)
    dry = grid >= p_l
    tp[dry] = theta * (grid[dry] / 1000.0) ** KAPPA
    wp = np.full_like(grid, w0)
    if (~dry).any():
        curve = moist_curve(t_l, p_l, top)
        tp[~dry] = curve(np.log(grid[~dry]))
        wp[~dry] = mixing_ratio(tp[~dry], grid[~dry])
    b = virtual(tp, wp) - env.virtual_at(grid)
    lnp = np.log(grid)
    result = {"lcl": env.height(p_l) if p_l >= top else None,
              "li": None, "cape": 0.0, "cin": 0.0, "lfc": None, "el": None, "cape3": 0.0}
    if top <= 500.0 <= p0:
        result["li"] = -float(np.interp(-math.log(500.0), -lnp, b))
    if abs(b[0]) < 1e-9:
        b[0] = 0.0  # the start: parcel and environment are the same air
    result["open"] = open_above(env, theta, w0, p_l, t_l, b[-1] > 0)
    above = np.where(grid <= p_l)[0]
    lfc_i = next((i for i in above if b[i] > 0), None)
    if lfc_i is None:
        result["lfc_found"] = False
        if result["open"]:
            # No LFC yet, one possible above: no CAPE to tell, the
            # inhibition so far.
            negative = np.minimum(b, 0.0)
            result.update(cape=None, cin=float(RD * np.trapz(negative[::-1], lnp[::-1])),
                          cape3=None if math.isnan(p3) else 0.0)
        return result
    result["lfc_found"] = True
    if grid[lfc_i] == p_l or lfc_i == 0:
        ln_lfc = lnp[lfc_i]
    else:
        j = lfc_i - 1
        ln_lfc = lnp[j] + (lnp[lfc_i] - lnp[j]) * b[j] / (b[j] - b[lfc_i])
    # The top of the highest buoyant layer.
    positive = np.where(b > 0)[0]
    last = positive[-1]
    if last == len(b) - 1:
        ln_el = None
    else:
        ln_el = lnp[last] + (lnp[last + 1] - lnp[last]) * b[last] / (b[last] - b[last + 1])
    # Areas on the fine grid with crossings in linear buoyancy.
    cape = cin = cape3 = 0.0
    ln3 = math.log(p3) if not math.isnan(p3) else -math.inf
    for i in range(len(b) - 1):
        a0, a1, l0, l1 = b[i], b[i + 1], lnp[i], lnp[i + 1]
        pieces = []
        if a0 * a1 < 0:
            lc = l0 + (l1 - l0) * a0 / (a0 - a1)
            pieces = [(l0, lc, a0, 0.0), (lc, l1, 0.0, a1)]
        else:
            pieces = [(l0, l1, a0, a1)]
        for (x0, x1, y0, y1) in pieces:
            area = 0.5 * (y0 + y1) * (x0 - x1)
            mid = 0.5 * (x0 + x1)
            if mid > ln_lfc:
                if area < 0:
                    cin += area
            elif area > 0:
                cape += area
                if mid > ln3:
                    cape3 += area
    result.update(cape=RD * cape, cin=RD * cin, cape3=RD * cape3 if not math.isnan(p3) else None,
                  lfc=env.height(math.exp(ln_lfc)),
                  el=env.height(math.exp(ln_el)) if ln_el is not None else None)
    return result


def open_above(env, theta, w0, p_l, t_l, buoyant_at_top):
    """Whether a sounding that ends below 100 hPa leaves the parcel's
    buoyancy above its top unknown: buoyant at the top, or warmer at
    100 hPa than air cooling at FASTEST_COOLING from the top would be."""
    if env.p[-1] <= PATH_TOP:
        return False
    if buoyant_at_top:
        return True
    exponent = RD * FASTEST_COOLING / 1000.0 / G
    coldest = env.t[-1] * (PATH_TOP / env.p[-1]) ** exponent
    if p_l <= PATH_TOP:
        parcel = virtual(theta * (PATH_TOP / 1000.0) ** KAPPA, w0)
    else:
        t = float(moist_curve(t_l, p_l, PATH_TOP)(math.log(PATH_TOP)))
        parcel = virtual(t, mixing_ratio(t, PATH_TOP))
    return parcel >= coldest


def surface_parcel(env):
    if env.p[0] != env.surface_p:
        return None
    return env.p[0], env.t[0], mixing_ratio(env.td[0], env.p[0])


def mixed_parcel(env):
    ps = env.surface_p
    if env.p[0] != ps or env.p[-1] > ps - 100.0:
        return None
    grid = np.linspace(ps, ps - 100.0, 2001)
    t, td, _, _ = env.at(grid)
    theta = t * (1000.0 / grid) ** KAPPA
    w = mixing_ratio(td, grid)
    mean_theta = np.trapz(theta, -grid) / 100.0
    mean_w = np.trapz(w, -grid) / 100.0
    return ps, mean_theta * (ps / 1000.0) ** KAPPA, mean_w


def most_unstable_parcel(env):
    best, chosen = -math.inf, None
    for i in range(len(env.p)):
        if env.p[i] < env.surface_p - 300.0:
            break
        te = theta_e_bolton(env.t[i], env.td[i], env.p[i])
        if te > best:
            best, chosen = te, i
    if chosen is None:
        return None
    return env.p[chosen], env.t[chosen], mixing_ratio(env.td[chosen], env.p[chosen])


# --- the column ----------------------------------------------------------------

def precipitable_water(env):
    if env.p[0] != env.surface_p:
        return None
    grid = fine_grid(env.p[0], max(env.p[-1], WATER_TOP), list(env.p))
    w = mixing_ratio(env.at(grid)[1], grid)
    return float(np.trapz(w, -grid) * 100.0 / G)


def lapse(env, bottom_p, top_p):
    """Of virtual temperature: T and z from the levels with a temperature,
    the dew point from those with both."""
    temps = env.temps
    if not all(temps.inside(p) and env.inside(p) for p in (bottom_p, top_p)):
        return None

    def bound(p):
        t, z = temps.at(p)
        td = env.at(np.array([p]))[1][0]
        return virtual(t, mixing_ratio(td, p)), z
    tv0, z0 = bound(bottom_p)
    tv1, z1 = bound(top_p)
    return float(1000.0 * (tv0 - tv1) / (z1 - z0))


def wet_bulb_zero(env):
    if env.p[0] != env.surface_p:
        return None

    def excess(p):
        t, td, _, _ = env.at(np.array([p]))
        return wet_bulb(float(t[0]), float(td[0]), p) - ZERO_C
    if excess(env.p[0]) <= 0:
        return 0.0
    # Every 4 hPa, and every level: a wet bulb that touches 0 °C at a level
    # and warms again above it is found there.
    grid = np.unique(np.concatenate([fine_grid(env.p[0], env.p[-1], [])[::8], env.p]))[::-1]
    previous = grid[0]
    for p in grid[1:]:
        if excess(p) <= 0:
            return env.height(brentq(excess, p, previous, xtol=1e-6))
        previous = p
    if excess(env.p[-1]) <= 0:
        return env.height(brentq(excess, env.p[-1], previous, xtol=1e-6))
    return None


def downdraft_cape(env):
    ps = env.surface_p
    if env.p[0] != ps:
        return None
    best, chosen = math.inf, None
    for pb in env.p:
        if pb < ps - 400.0 or pb - 100.0 < env.p[-1]:
            break
        grid = np.linspace(pb, pb - 100.0, 401)
        t, td, _, _ = env.at(grid)
        te = np.array([theta_e_bolton(a, b, c) for a, b, c in zip(t, td, grid)])
        mean = np.trapz(te, -grid) / 100.0
        if mean < best:
            best, chosen = mean, pb
    if chosen is None:
        return None
    pm = chosen - 50.0
    t, td, _, _ = env.at(np.array([pm]))
    tw = wet_bulb(float(t[0]), float(td[0]), pm)
    grid = fine_grid(ps, pm, list(env.p))[::-1]
    curve = moist_curve(tw, pm, ps)
    tp = curve(np.log(grid))
    deficit = env.virtual_at(grid) - virtual(tp, mixing_ratio(tp, grid))
    return max(0.0, float(RD * np.trapz(deficit, np.log(grid))))


def verdict(r):
    """Whether a lifted parcel meets the effective-layer criteria ("meets",
    "fails"), or the sounding ends before that is known ("undecided"): CAPE
    so far only grows, CIN without an LFC so far only deepens."""
    if r["cin"] < -250.0:
        return "fails"
    if r["lfc_found"] and r["cape"] >= 100.0:
        return "meets"
    return "undecided" if r["open"] else "fails"


def effective_layer(env, mu):
    if mu is None or env.p[-1] > env.surface_p - 300.0 or verdict(mu) == "undecided":
        return None
    if verdict(mu) == "fails":
        return None
    bottom = top = None
    for i in range(len(env.p)):
        if bottom is None and env.p[i] < env.surface_p - 300.0:
            break
        decided = verdict(lift(env, env.p[i], env.t[i], mixing_ratio(env.td[i], env.p[i])))
        if decided == "undecided":
            if bottom is None:
                return None
            break
        if decided == "meets":
            bottom = i if bottom is None else bottom
            top = i
        elif bottom is not None:
            break
    if bottom is None:
        return None
    return env.z[bottom], env.z[top]


def reference_values(station):
    env = clean(station)
    out = {}
    if env is None:
        return out
    parcels = {"sb": surface_parcel(env), "ml": mixed_parcel(env), "mu": most_unstable_parcel(env)}
    results = {}
    for name, start in parcels.items():
        if start is None:
            continue
        r = lift(env, *start)
        results[name] = r
        out[name + "_cape_jkg"] = r["cape"]
        out[name + "_cin_jkg"] = r["cin"]
        out[name + "_lcl_height_m"] = r["lcl"]
        out[name + "_lfc_height_m"] = r["lfc"]
        out[name + "_el_height_m"] = r["el"]
        out[name + "_lifted_index_k"] = r["li"]
        out[name + "_cape_3km_jkg"] = r["cape3"]
    if parcels["mu"] is not None:
        out["mu_start_pressure_hpa"] = parcels["mu"][0]
    out["dcape_jkg"] = downdraft_cape(env)
    p0, p3, p6 = env.surface_p, env.temps.pressure_at_height(3000.0), env.temps.pressure_at_height(6000.0)
    out["lapse_rate_0_3km_kkm"] = lapse(env, p0, p3) if not math.isnan(p3) else None
    out["lapse_rate_3_6km_kkm"] = lapse(env, p3, p6) if not (math.isnan(p3) or math.isnan(p6)) else None
    out["lapse_rate_850_500_kkm"] = lapse(env, 850.0, 500.0)
    out["lapse_rate_700_500_kkm"] = lapse(env, 700.0, 500.0)
    out["precipitable_water_mm"] = precipitable_water(env)
    out["wet_bulb_zero_height_m"] = wet_bulb_zero(env)
    layer = effective_layer(env, results.get("mu"))
    out["effective_inflow_bottom_m"] = None if layer is None else layer[0]
    out["effective_inflow_top_m"] = None if layer is None else layer[1]
    return out


def trace_virtual(start, pressures):
    """The parcel's virtual temperature (K) at each pressure: its dry adiabat
    with its own mixing ratio down to its condensation level, the
    pseudo-adiabat saturated above; None below the start."""
    p0, t0, w0 = start
    p_l, t_l = lcl(t0, dewpoint_of_mixing_ratio(w0, p0), p0)
    theta = t0 * (1000.0 / p0) ** KAPPA
    moist_pressures = [p for p in pressures if p < p_l]
    curve = moist_curve(t_l, p_l, min(moist_pressures)) if moist_pressures else None
    result = []
    for p in pressures:
        if p > p0:
            result.append(None)
        elif p >= p_l:
            result.append(virtual(theta * (p / 1000.0) ** KAPPA, w0))
        else:
            t = float(curve(math.log(p)))
            result.append(virtual(t, mixing_ratio(t, p)))
    return result


PARCELS = {"sb": surface_parcel, "ml": mixed_parcel, "mu": most_unstable_parcel}


def reference_trace(station, name, pressures):
    """The reference's virtual temperatures of the parcel at the pressures,
    None when it cannot start the parcel."""
    env = clean(station)
    start = None if env is None else PARCELS[name](env)
    return None if start is None else trace_virtual(start, pressures)


def compare_traces(station):
    """The traces a diagram draws against the reference's parcels, within
    0.05 K; a parcel the reference cannot start has no trace."""
    problems = []
    traces = station.get("traces", {})
    for name in PARCELS:
        if name not in traces:
            continue
        mine = traces[name]
        expected = remembered("traces", [name, mine["pressure"]], station,
                              lambda: reference_trace(station, name, mine["pressure"]))
        if expected is None:
            if any(v is not None for v in mine["virtual_k"]):
                problems.append(f"{name} trace: drawn, but the reference has no such parcel")
            continue
        for p, got, want in zip(mine["pressure"], mine["virtual_k"], expected):
            if (got is None) != (want is None) or (got is not None and abs(got - want) > 0.05):
                problems.append(f"{name} trace at {p} hPa: library {got}, reference {want}")
                break
    return problems


def tolerance(name, reference):
    if name.endswith("_jkg"):
        return max(5.0, 0.01 * abs(reference))
    if name.endswith("_m"):
        return 20.0
    if name.endswith("_mm"):
        return 0.01 * abs(reference)
    if name.endswith("_hpa"):
        return 0.0
    return 0.05


def implausible(mine):
    """What no sounding can give: negative CAPE, positive CIN, heights beyond 20 km."""
    problems = []
    for name, value in mine.items():
        if value is None:
            continue
        if name.endswith("cape_jkg") or name.endswith("cape_3km_jkg") or name == "dcape_jkg":
            if value < 0:
                problems.append(f"{name}: {value} below 0")
        if name.endswith("cin_jkg") and value > 0:
            problems.append(f"{name}: {value} above 0")
        if name.endswith("_m") and not (0 <= value <= 20000):
            problems.append(f"{name}: {value} outside 0-20 km")
    return problems


# The largest difference from the reference seen for each kind of value
# (by its unit), and the value where it was: how much of its tolerance the
# library uses.
LARGEST = {}


def note_difference(name, difference):
    unit = name.rsplit("_", 1)[-1]
    if difference > LARGEST.get(unit, (0.0, ""))[0]:
        LARGEST[unit] = (difference, name)


# VIVEZERU5_REFERENCE_CACHE may name a file that keeps the reference's values
# and traces by the levels (and the trace's pressures) they were computed
# from, under this script's own digest (an edited reference starts afresh): a
# run that checks many builds of the library on the same soundings computes
# each sounding once. Only the reference's side is kept; every comparison is
# made again.
CACHE_PATH = os.environ.get("VIVEZERU5_REFERENCE_CACHE")
LEVEL_COLUMNS = ("pressure", "height", "temperature", "dewpoint", "direction", "speed")
CACHE = {"values": {}, "traces": {}}
CACHE_ADDED = []


def script_digest():
    with open(os.path.abspath(__file__), "rb") as script:
        return hashlib.sha256(script.read()).hexdigest()


def load_cache():
    if not CACHE_PATH or not os.path.exists(CACHE_PATH):
        return
    with open(CACHE_PATH) as cache:
        stored = json.load(cache)
    if stored.get("script") == script_digest():
        for kind in CACHE:
            CACHE[kind].update(stored[kind])


def save_cache():
    if not CACHE_PATH or not CACHE_ADDED:
        return
    temporary = f"{CACHE_PATH}.{os.getpid()}"
    with open(temporary, "w") as cache:
        json.dump(dict(CACHE, script=script_digest()), cache)
    os.replace(temporary, CACHE_PATH)


def remembered(kind, extra, station, compute):
    """compute(), or what it gave before for the station's levels and `extra`."""
    if not CACHE_PATH:
        return compute()
    key = json.dumps([station[name] for name in LEVEL_COLUMNS] + extra)
    if key not in CACHE[kind]:
        CACHE[kind][key] = compute()
        CACHE_ADDED.append(key)
    return CACHE[kind][key]


def compare(station):
    mine = dict(zip(NAMES, station["values"]))
    reference = remembered("values", [], station, lambda: reference_values(station))
    problems = implausible(mine) + compare_traces(station)
    for name, expected in reference.items():
        got = mine[name]
        if expected is None or got is None:
            # The layer-bound values of a parcel near the criteria can differ
            # in whether they exist only when the reference agrees it is close.
            if (expected is None) != (got is None):
                problems.append(f"{name}: library {got}, reference {expected}")
            continue
        note_difference(name, abs(got - expected))
        if abs(got - expected) > tolerance(name, expected):
            problems.append(f"{name}: library {got:.3f}, reference {expected:.3f}")
    return problems


def main(paths):
    load_cache()
    stations = failures = 0
    for path in paths:
        with open(path) as lines:
            for line in lines:
                station = json.loads(line)
                stations += 1
                problems = compare(station)
                if problems:
                    failures += 1
                    print(f"{station['file']} station {station['station']} ({station['id']:.0f}):")
                    for problem in problems:
                        print("   ", problem)
    for unit, (difference, name) in sorted(LARGEST.items()):
        print(f"largest difference in {unit}: {difference:.4g} ({name})")
    print(f"{stations} stations, {failures} disagreeing")
    save_cache()
    return 1 if failures or stations == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
