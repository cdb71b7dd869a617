// The calculation on arrays: profiles built by hand whose answers are known
// in closed form or by a property that needs no expected value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "forecast_parameters/kinematics.h"
#include "forecast_parameters/moist_thermodynamics.h"
#include "forecast_parameters/moisture.h"
#include "forecast_parameters/parameter_set.h"
#include "forecast_parameters/parcel.h"
#include "forecast_parameters/parcel_lift.h"
#include "forecast_parameters/profile.h"
#include "forecast_parameters/thermo_constants.h"

namespace vivezeru5::forecast_parameters {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A sounding as columns the test can change level by level.
struct Sounding {
    std::vector<double> pressure, height, temperature, dewpoint, direction, speed;
    double latitude = 45.0;

    ProfileArrays arrays() const {
        ProfileArrays a;
        a.pressureHpa = pressure.data();
        a.heightM = height.data();
        a.temperatureC = temperature.data();
        a.dewpointC = dewpoint.data();
        a.windDirectionDeg = direction.data();
        a.windSpeedMs = speed.data();
        a.count = pressure.size();
        a.latitudeDeg = latitude;
        return a;
    }
};

// Levels every `stepM` from the ground at 1000 hPa up to `topM`, cooling at
// `lapseKkm`, dew point `dewpointC` everywhere, pressures from the
// hypsometric equation (dry: the dew points used are far below freezing).
Sounding layeredSounding(double lapseKkm, double dewpointC, double stepM, double topM) {
    Sounding s;
    double pressure = 1000.0;
    for (double z = 0.0; z <= topM + 1e-9; z += stepM) {
        const double celsius = 30.0 - lapseKkm * z / 1000.0;
        if (z > 0.0) {
            const double meanK = kZeroCelsiusK + 0.5 * (celsius + s.temperature.back());
            pressure *= std::exp(-kGravity * stepM / (kDryAirGasConstant * meanK));
        }
        s.pressure.push_back(pressure);
        s.height.push_back(350.0 + z);
        s.temperature.push_back(celsius);
        s.dewpoint.push_back(dewpointC);
        s.direction.push_back(270.0);
        s.speed.push_back(10.0);
    }
    return s;
}

const ParameterValue& at(const ParameterSet& set, Parameter p) { return set[index(p)]; }

void expectSameValues(const ParameterSet& a, const ParameterSet& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(std::memcmp(&a[i].value, &b[i].value, sizeof(double)), 0) << "value " << i;
        EXPECT_EQ(a[i].outcome, b[i].outcome) << "value " << i;
    }
}

TEST(ForecastParameters, DryAdiabaticLayerLapsesAtItsRate) {
    // A layer cooling 9.8 K/km with no moisture (Tv = T to 1e-6 K).
    const Sounding s = layeredSounding(9.8, -100.0, 500.0, 8000.0);
    const ParameterSet values = computeParameters(s.arrays());
    for (Parameter p : {Parameter::LapseRate0To3km, Parameter::LapseRate3To6km}) {
        EXPECT_NEAR(at(values, p).value, 9.8, 1e-4);
        EXPECT_EQ(at(values, p).outcome, ParameterOutcome::Computed);
    }
}

TEST(ForecastParameters, LapseRatesKeepTheTemperatureOfALevelLackingItsDewPoint) {
    // Five levels, dew point -100 °C (Tv = T to 1e-5 K): 1000 hPa 0 m 20 °C,
    // 850 hPa 1500 m 8 °C, 700 hPa 3000 m 2 °C, 500 hPa 5600 m -20 °C,
    // 400 hPa 7200 m -30 °C; 700 hPa lacks its dew point, or its temperature.
    // Worked by hand. Dew point lacking, its 2 °C stands: 0-3 km
    // (20 - 2)/3 = 6.0; 3-6 km 6000 m is -20 - 10 * 400/1600 = -22.5 °C,
    // (2 + 22.5)/3 = 8.1667; 700-500 (2 + 20)/2.6 = 8.4615 K/km.
    // Temperature lacking, 850-500 hPa is one segment, T and z linear in
    // ln p: 3000 m is 8 - 28 * 1500/4100 = -2.2439 °C, 0-3 km
    // 22.2439/3 = 7.4146, 3-6 km 20.2561/3 = 6.7520, 700-500 the segment's
    // own 28/4.1 = 6.8293 K/km. 850-500 is 6.8293 in both.
    struct Row {
        const char* lacking;
        double temperature700, dewpoint700;
        double expected0To3, expected3To6, expected850To500, expected700To500;
    } rows[] = {
        {"dew point", 2.0, kNaN, 6.0, 8.1667, 6.8293, 8.4615},
        {"temperature", kNaN, kNaN, 7.4146, 6.7520, 6.8293, 6.8293},
    };
    for (const Row& r : rows) {
        Sounding s;
        s.pressure = {1000.0, 850.0, 700.0, 500.0, 400.0};
        s.height = {0.0, 1500.0, 3000.0, 5600.0, 7200.0};
        s.temperature = {20.0, 8.0, r.temperature700, -20.0, -30.0};
        s.dewpoint = {-100.0, -100.0, r.dewpoint700, -100.0, -100.0};
        s.direction.assign(5, 270.0);
        s.speed.assign(5, 10.0);
        const ParameterSet values = computeParameters(s.arrays());
        const std::pair<Parameter, double> expected[] = {{Parameter::LapseRate0To3km, r.expected0To3},
                                                         {Parameter::LapseRate3To6km, r.expected3To6},
                                                         {Parameter::LapseRate850To500, r.expected850To500},
                                                         {Parameter::LapseRate700To500, r.expected700To500}};
        for (const auto& [parameter, rate] : expected) {
            EXPECT_NEAR(at(values, parameter).value, rate, 1e-4) << r.lacking << ", value " << index(parameter);
            EXPECT_EQ(at(values, parameter).outcome, ParameterOutcome::Computed) << r.lacking;
        }
    }
}

TEST(ForecastParameters, ProfileThatNeverSaturatesHasNoLfc) {
    // Dew point -100 °C: the parcels condense far above the top.
    const Sounding s = layeredSounding(6.5, -100.0, 500.0, 12000.0);
    const ParameterSet values = computeParameters(s.arrays());
    struct Row {
        Parameter cape, cin, lfc, el;
    } rows[] = {{Parameter::SbCape, Parameter::SbCin, Parameter::SbLfcHeight, Parameter::SbElHeight},
                {Parameter::MlCape, Parameter::MlCin, Parameter::MlLfcHeight, Parameter::MlElHeight},
                {Parameter::MuCape, Parameter::MuCin, Parameter::MuLfcHeight, Parameter::MuElHeight}};
    for (const Row& r : rows) {
        EXPECT_EQ(at(values, r.cape).value, 0.0);
        EXPECT_EQ(at(values, r.cape).outcome, ParameterOutcome::NoLfc);
        EXPECT_EQ(at(values, r.cin).value, 0.0);
        EXPECT_TRUE(std::isnan(at(values, r.lfc).value));
        EXPECT_TRUE(std::isnan(at(values, r.el).value));
    }
    EXPECT_EQ(at(values, Parameter::EffectiveInflowBottom).outcome, ParameterOutcome::NoEffectiveLayer);
    EXPECT_EQ(at(values, Parameter::EffectiveSrh).value, 0.0);
    // No CAPE, no layer: the supercell composite is 0 and says why.
    EXPECT_EQ(at(values, Parameter::Scp).value, 0.0);
    EXPECT_EQ(at(values, Parameter::Scp).outcome, ParameterOutcome::NoEffectiveLayer);
}

TEST(ForecastParameters, SaturatedPseudoAdiabaticColumnHasNoDowndraftEnergy) {
    // Temperatures along one pseudo-adiabat, saturated: the sinking parcel
    // is the environment's own air, so its area is 0 but for the linear
    // interpolation between levels.
    Sounding s;
    for (double p = 1000.0; p >= 300.0; p -= 25.0) {
        const double t = followPseudoAdiabatK(295.0, 1000.0, p) - kZeroCelsiusK;
        s.pressure.push_back(p);
        s.height.push_back(kNaN);
        s.temperature.push_back(t);
        s.dewpoint.push_back(t);
        s.direction.push_back(kNaN);
        s.speed.push_back(kNaN);
    }
    const ParameterSet values = computeParameters(s.arrays());
    EXPECT_NEAR(at(values, Parameter::Dcape).value, 0.0, 2.0);
    EXPECT_EQ(at(values, Parameter::Dcape).outcome, ParameterOutcome::Computed);
    // Heights all rebuilt: the values formed from them say so.
    EXPECT_EQ(at(values, Parameter::SbLclHeight).outcome, ParameterOutcome::HeightsReconstructed);
    EXPECT_EQ(at(values, Parameter::SbLclHeight).value, 0.0);
    // No wind anywhere: every wind value is missing.
    EXPECT_EQ(at(values, Parameter::BulkShear0To6km).outcome, ParameterOutcome::MissingInput);
}

TEST(ForecastParameters, SparseSoundingAgreesWithTheFineIntegration) {
    // A summer sounding given at the mandatory levels only, so that a lift
    // takes steps of 0.2 in ln p and the LCL falls inside a long segment.
    // Expected: the independent reference
    // (forecast_parameters_reference.py: SciPy's pseudo-adiabat, buoyancy on
    // a 0.5 hPa grid; precipitable water up to 400 hPa). The plain
    // trapezoid on the same points is 24 J/kg
    // short of its CAPE; the dry slope taken above the LCL too makes CIN
    // 1.1 J/kg deeper.
    Sounding s;
    s.pressure = {1000, 925, 850, 700, 500, 400, 300, 250, 200, 150, 100};
    s.height = {110, 800, 1520, 3130, 5830, 7500, 9560, 10800, 12250, 14050, 16600};
    s.temperature = {31.0, 25.0, 20.0, 9.0, -8.0, -18.5, -33.0, -42.5, -53.0, -60.0, -68.0};
    s.dewpoint = {22.0, 19.0, 14.0, 0.0, -20.0, -32.0, -45.0, -55.0, -65.0, -75.0, -85.0};
    s.direction = {180, 200, 220, 240, 250, 255, 260, 260, 265, 265, 270};
    s.speed = {5, 10, 15, 20, 25, 30, 35, 40, 35, 30, 20};
    s.latitude = 40.0;
    const ParameterSet values = computeParameters(s.arrays());
    struct Expected {
        Parameter parameter;
        double reference, tolerance;
    };
    constexpr Expected kExpected[] = {
        {Parameter::SbCape, 2567.765, 1.0},     {Parameter::SbCin, -28.087, 0.05},
        {Parameter::MlCape, 1965.004, 1.0},     {Parameter::MlCin, -32.100, 0.05},
        {Parameter::SbLclHeight, 1137.46, 0.1}, {Parameter::MlLfcHeight, 1880.01, 2.0},
        {Parameter::MlElHeight, 12373.24, 2.0}, {Parameter::PrecipitableWater, 43.3216, 0.01},
        {Parameter::Dcape, 983.642, 1.0},
    };
    for (const Expected& e : kExpected) {
        EXPECT_NEAR(at(values, e.parameter).value, e.reference, e.tolerance) << index(e.parameter);
        EXPECT_EQ(at(values, e.parameter).outcome, ParameterOutcome::Computed) << index(e.parameter);
    }
}

// A regression guard on the sounding above: its CAPE to the last bit, which
// the path's step (0.2 in ln p) and the crossing search settle; within a
// J/kg of the reference either way, so only the bits notice a change.
TEST(ForecastParameters, SparseSoundingCapeToTheLastBit) {
    Sounding s;
    s.pressure = {1000, 925, 850, 700, 500, 400, 300, 250, 200, 150, 100};
    s.height = {110, 800, 1520, 3130, 5830, 7500, 9560, 10800, 12250, 14050, 16600};
    s.temperature = {31.0, 25.0, 20.0, 9.0, -8.0, -18.5, -33.0, -42.5, -53.0, -60.0, -68.0};
    s.dewpoint = {22.0, 19.0, 14.0, 0.0, -20.0, -32.0, -45.0, -55.0, -65.0, -75.0, -85.0};
    s.direction = {180, 200, 220, 240, 250, 255, 260, 260, 265, 265, 270};
    s.speed = {5, 10, 15, 20, 25, 30, 35, 40, 35, 30, 20};
    s.latitude = 40.0;
    const ParameterSet values = computeParameters(s.arrays());
    EXPECT_EQ(at(values, Parameter::SbCape).value, 0x1.40ef2f9e6c902p+11);  // 2567.47 J/kg
    EXPECT_EQ(at(values, Parameter::MlCape).value, 0x1.eb303896ca4b2p+10);  // 1964.75 J/kg
}

// The wet-bulb zero between two levels the first of which is passed by
// (its dew point above 0 °C, its wet bulb not formed on the way up): it lies
// between 1850 m above ground (800 hPa, wet bulb near 8 °C) and 2900 m (700 hPa, near
// -2 °C); to the last bit, a regression guard on the search's start.
TEST(ForecastParameters, WetBulbZeroAboveALevelPassedBy) {
    Sounding s;
    s.pressure = {1000, 900, 800, 700, 600, 500};
    s.height = {100, 1000, 1950, 3000, 4200, 5600};
    s.temperature = {25.0, 18.0, 10.0, -1.0, -6.0, -15.0};
    s.dewpoint = {20.0, 14.0, 6.0, -4.0, -12.0, -25.0};
    s.direction = {180, 200, 220, 240, 250, 255};
    s.speed = {5, 10, 15, 20, 25, 30};
    const ParameterValue height = at(computeParameters(s.arrays()), Parameter::WetBulbZeroHeight);
    EXPECT_GT(height.value, 1950.0 - 100.0);
    EXPECT_LT(height.value, 3000.0 - 100.0);
    EXPECT_EQ(height.value, 0x1.4c28d3b6f70ep+11);  // 2657.28 m
}

// South of the equator the storm is the left mover: the sounding above
// with its hodograph mirrored (wind from 180° - d, v reversed) at 40° S
// has the helicity of the original at 40° N with its sign turned, and the
// two movers mirrored into each other.
TEST(ForecastParameters, SouthOfTheEquatorTheLeftMoverIsTheStorm) {
    Sounding north;
    north.pressure = {1000, 925, 850, 700, 500, 400, 300, 250, 200, 150, 100};
    north.height = {110, 800, 1520, 3130, 5830, 7500, 9560, 10800, 12250, 14050, 16600};
    north.temperature = {31.0, 25.0, 20.0, 9.0, -8.0, -18.5, -33.0, -42.5, -53.0, -60.0, -68.0};
    north.dewpoint = {22.0, 19.0, 14.0, 0.0, -20.0, -32.0, -45.0, -55.0, -65.0, -75.0, -85.0};
    north.direction = {180, 200, 220, 240, 250, 255, 260, 260, 265, 265, 270};
    north.speed = {5, 10, 15, 20, 25, 30, 35, 40, 35, 30, 20};
    north.latitude = 40.0;
    Sounding south = north;
    south.latitude = -40.0;
    for (double& direction : south.direction) {
        direction = std::fmod(540.0 - direction, 360.0);
    }
    const ParameterSet n = computeParameters(north.arrays());
    const ParameterSet s = computeParameters(south.arrays());
    for (const Parameter p : {Parameter::Srh0To1km, Parameter::Srh0To3km, Parameter::EffectiveSrh}) {
        ASSERT_GT(std::fabs(at(n, p).value), 1.0) << index(p);
        EXPECT_NEAR(at(s, p).value, -at(n, p).value, 1e-6 * std::fabs(at(n, p).value)) << index(p);
    }
    EXPECT_NEAR(at(s, Parameter::BunkersLeftU).value, at(n, Parameter::BunkersRightU).value, 1e-9);
    EXPECT_NEAR(at(s, Parameter::BunkersLeftV).value, -at(n, Parameter::BunkersRightV).value, 1e-9);
}

TEST(ForecastParameters, PrecipitableWaterOfUniformMixingRatio) {
    // w = 10 g/kg from 1000 to 500 hPa: 0.01 · 50000 Pa / 9.80665 = 50.986 mm.
    Sounding s;
    for (double p = 1000.0; p >= 500.0; p -= 10.0) {
        s.pressure.push_back(p);
        s.height.push_back(kNaN);
        s.temperature.push_back(30.0);
        s.dewpoint.push_back(dewpointOfMixingRatioK(0.01, p) - kZeroCelsiusK);
    }
    EXPECT_NEAR(precipitableWaterMm(s.arrays(), kNaN, kNaN), 50.986, 0.01);
    EXPECT_NEAR(precipitableWaterMm(s.arrays(), 900.0, 700.0), 50.986 * 200.0 / 500.0, 0.01);
    EXPECT_TRUE(std::isnan(precipitableWaterMm(s.arrays(), 1050.0, 700.0)));  // below the ground
    EXPECT_TRUE(std::isnan(precipitableWaterMm(s.arrays(), 900.0, 400.0)));   // above the top
}

TEST(ForecastParameters, HeightsRebuiltHypsometrically) {
    // Two dry levels at 1000 and 900 hPa, 280 K mean: thickness
    // 287.04 / 9.80665 · 280 · ln(1000/900) = 863.49 m.
    struct Case {
        double lowerHeight, upperHeight, expectedUpperAgl;
        bool rebuilt;
    } cases[] = {
        {100.0, kNaN, 863.49, true},    {kNaN, 963.49, 863.49, true}, {kNaN, kNaN, 863.49, true},
        {100.0, 900.0, 800.0, false},   {100.0, 50.0, 863.49, true},  // a height that does not rise
        {100.0, 99999.0, 863.49, true},                               // beyond any sounding
    };
    for (const Case& c : cases) {
        Sounding s;
        s.pressure = {1000.0, 900.0};
        s.height = {c.lowerHeight, c.upperHeight};
        s.temperature = {280.0 - kZeroCelsiusK, 280.0 - kZeroCelsiusK};
        s.dewpoint = {-100.0, -100.0};
        Profile profile;
        buildProfile(s.arrays(), profile);
        ASSERT_EQ(profile.thermo.size(), 2u);
        EXPECT_EQ(profile.thermo.heightAglM[0], 0.0);
        EXPECT_NEAR(profile.thermo.heightAglM[1], c.expectedUpperAgl, 0.01) << c.lowerHeight << " " << c.upperHeight;
        EXPECT_EQ(profile.heightsReconstructed, c.rebuilt);
    }
}

TEST(ForecastParameters, UnusableLevelsAreLeftOut) {
    // Each row spoils one value of the middle level of three; the profiles
    // keep the levels that row says.
    struct Case {
        const char* what;
        int column;  // 0 pressure, 2 temperature, 3 dew point, 4 direction, 5 speed
        double value;
        std::size_t thermoLevels, windLevels;
    } cases[] = {
        {"missing pressure", 0, kNaN, 2, 2},         {"pressure not falling", 0, 1000.0, 2, 2},
        {"pressure above 1100", 0, 1200.0, 2, 2},    {"missing temperature", 2, kNaN, 2, 3},
        {"temperature below -150", 2, -151.0, 2, 3}, {"temperature above 70", 2, 71.0, 2, 3},
        {"marker -9998", 2, -9998.0, 2, 3},          {"missing dew point", 3, kNaN, 2, 3},
        {"negative speed", 5, -1.0, 3, 2},           {"direction beyond 360", 4, 361.0, 3, 2},
        {"missing direction", 4, kNaN, 3, 2},        {"dew point above temperature", 3, 40.0, 3, 3},
    };
    for (const Case& c : cases) {
        Sounding s;
        s.pressure = {1000.0, 900.0, 800.0};
        s.height = {0.0, 900.0, 1900.0};
        s.temperature = {25.0, 18.0, 12.0};
        s.dewpoint = {15.0, 10.0, 5.0};
        s.direction = {180.0, 200.0, 220.0};
        s.speed = {5.0, 10.0, 15.0};
        std::vector<double>* columns[] = {&s.pressure, &s.height, &s.temperature, &s.dewpoint, &s.direction, &s.speed};
        (*columns[c.column])[1] = c.value;
        Profile profile;
        buildProfile(s.arrays(), profile);
        EXPECT_EQ(profile.thermo.size(), c.thermoLevels) << c.what;
        EXPECT_EQ(profile.winds.size(), c.windLevels) << c.what;
        if (c.column == 3 && c.value == 40.0) {
            EXPECT_EQ(profile.thermo.dewpointK[1], profile.thermo.temperatureK[1]) << c.what;
        }
    }
}

TEST(ForecastParameters, MistypedMarkerChangesNothing) {
    // A moist, unstable sounding; -9998 (an impossible value) written where
    // a value is missing must give the same bits as NaN there.
    Sounding base = layeredSounding(7.5, 18.0, 250.0, 14000.0);
    for (std::size_t i = 0; i < base.pressure.size(); ++i)
        base.dewpoint[i] = std::min(base.temperature[i] - 2.0, 20.0 - 4.0 * static_cast<double>(i) * 0.25);
    const int columns[] = {0, 1, 2, 3, 4, 5};
    for (int column : columns) {
        for (std::size_t level : {std::size_t{0}, std::size_t{3}, std::size_t{20}}) {
            Sounding withNaN = base, withMarker = base;
            std::vector<double>* nanColumns[] = {&withNaN.pressure, &withNaN.height,    &withNaN.temperature,
                                                 &withNaN.dewpoint, &withNaN.direction, &withNaN.speed};
            std::vector<double>* markerColumns[] = {&withMarker.pressure,    &withMarker.height,
                                                    &withMarker.temperature, &withMarker.dewpoint,
                                                    &withMarker.direction,   &withMarker.speed};
            (*nanColumns[column])[level] = kNaN;
            (*markerColumns[column])[level] = column == 1 ? 99980.0 : -9998.0;
            SCOPED_TRACE(::testing::Message() << "column " << column << " level " << level);
            expectSameValues(computeParameters(withNaN.arrays()), computeParameters(withMarker.arrays()));
        }
    }
}

TEST(ForecastParameters, ParcelWithoutItsStartIsMissing) {
    const Sounding s = layeredSounding(7.0, 10.0, 500.0, 10000.0);
    const ParcelSummary below = liftParcel(s.arrays(), 1050.0);
    EXPECT_EQ(below.outcome, ParameterOutcome::MissingInput);
    EXPECT_TRUE(std::isnan(below.capeJkg));
    const ParcelSummary surface = liftParcel(s.arrays(), s.pressure[0]);
    EXPECT_GE(surface.capeJkg, 0.0);
    EXPECT_LE(surface.cinJkg, 0.0);
    EXPECT_GT(surface.lclHeightM, 0.0);
}

TEST(ForecastParameters, ShortSoundingDoesNotReachItsLayers) {
    // Up to 2 km only: nothing at 3 km, 500 hPa or 6 km is made up.
    const Sounding s = layeredSounding(7.0, 10.0, 250.0, 2000.0);
    const ParameterSet values = computeParameters(s.arrays());
    for (Parameter p : {Parameter::LapseRate0To3km, Parameter::LapseRate3To6km, Parameter::LapseRate850To500,
                        Parameter::SbLiftedIndex}) {
        EXPECT_TRUE(std::isnan(at(values, p).value));
        EXPECT_EQ(at(values, p).outcome, ParameterOutcome::LayerNotReached);
    }
}

TEST(ForecastParameters, SoundingEndingShortSaysWhatItCannotKnow) {
    // A dry column (dew point -100 °C: the parcels stay dry to 100 hPa)
    // cooling 6.5 K/km from 30 °C at 1000 hPa, ended at a height. Worked
    // by hand: at 1 km (890 hPa) the surface parcel is 3.3 K colder than
    // the air; taken dry to 100 hPa it is 293.35 (100/890)^0.2854 = 157.1 K,
    // warmer than air cooling at 10 K/km from the top would be there,
    // 296.65 (100/892)^0.2927 = 156.3 K: an LFC above 1 km cannot be ruled
    // out. At 4 km (624 hPa) the air would be 277.15 (100/624)^0.2927 =
    // 162.1 K at 100 hPa, warmer than the parcel's 157.1 K: it never rises
    // freely, as at 12 km.
    struct Case {
        double topM;
        Parameter parameter;
        ParameterOutcome outcome;
        bool number;
    } cases[] = {
        {1000.0, Parameter::SbCape, ParameterOutcome::LayerNotReached, false},
        {1000.0, Parameter::SbLfcHeight, ParameterOutcome::LayerNotReached, false},
        {1000.0, Parameter::SbCin, ParameterOutcome::PartialLayer, true},
        {1000.0, Parameter::SbCape3km, ParameterOutcome::LayerNotReached, false},
        {1000.0, Parameter::SbLclHeight, ParameterOutcome::LayerNotReached, false},
        {1000.0, Parameter::MlCape, ParameterOutcome::LayerNotReached, false},  // inside the lowest 100 hPa
        {1000.0, Parameter::MuStartPressure, ParameterOutcome::PartialLayer, true},
        {1000.0, Parameter::PrecipitableWater, ParameterOutcome::PartialLayer, true},
        {1000.0, Parameter::Dcape, ParameterOutcome::PartialLayer, true},  // the layer from the ground only
        {1000.0, Parameter::EffectiveInflowBottom, ParameterOutcome::LayerNotReached, false},
        {1000.0, Parameter::Scp, ParameterOutcome::LayerNotReached, false},
        {4000.0, Parameter::SbCape, ParameterOutcome::NoLfc, true},
        {4000.0, Parameter::MuStartPressure, ParameterOutcome::Computed, true},
        {4000.0, Parameter::Dcape, ParameterOutcome::PartialLayer, true},
        {12000.0, Parameter::SbCape, ParameterOutcome::NoLfc, true},
        {12000.0, Parameter::SbCin, ParameterOutcome::NoLfc, true},
        {12000.0, Parameter::MlCape, ParameterOutcome::NoLfc, true},
        {12000.0, Parameter::PrecipitableWater, ParameterOutcome::Computed, true},
        {12000.0, Parameter::EffectiveInflowBottom, ParameterOutcome::NoEffectiveLayer, false},
    };
    for (const Case& c : cases) {
        const Sounding s = layeredSounding(6.5, -100.0, 250.0, c.topM);
        const ParameterValue value = at(computeParameters(s.arrays()), c.parameter);
        EXPECT_EQ(value.outcome, c.outcome) << c.topM << " m, value " << index(c.parameter);
        EXPECT_EQ(!std::isnan(value.value), c.number) << c.topM << " m, value " << index(c.parameter);
    }
}

TEST(ForecastParameters, ParcelsAtTheTopOfTheirSoundingSayWhatTheyHold) {
    // Columns cooling at `lapseKkm` from 30 °C at 1000 hPa, the dew point
    // `depressionK` below the temperature, ended at a height. Worked by hand:
    // - 9 K/km, dry (dew point -100 °C at the ground), ended at 3.5 km
    //   (660 hPa, 271.65 K): the parcel taken dry to 100 hPa, 157.1 K, is
    //   warmer than air cooling 10 K/km from the top would be there,
    //   271.65 (100/660)^0.2927 = 156.4 K: no LFC is ruled out, yet the
    //   sounding holds all of 0-3 km, where the parcel has no CAPE.
    // - 8 K/km, 5 K below saturation (25 °C at the ground: θE about 364 K),
    //   ended at 6 km: the parcel, near -1 °C on its moist adiabat, is some
    //   17 K warmer than the air's -18 °C at the top: CAPE counted so far.
    // - 7.5 K/km, likewise moist, ended at 17 km (about 88 hPa): at 100 hPa
    //   (about 16.2 km, 181.6 K) the parcel's 364 (100/1000)^0.2854 =
    //   188.6 K is still warmer; the parcel's path ends there whatever lies
    //   above, so its CAPE is whole and only its EL is unknown.
    // - The 6 km column with its top level 25 K warmer (7 °C): the parcel
    //   buoyant at 5.75 km meets its EL in the last segment; cooling 10 K/km
    //   above, the air would be 280 (100/470)^0.2927 = 178 K at 100 hPa, colder
    //   than the parcel: both are of the part the sounding holds.
    struct Case {
        double lapseKkm, depressionK, topM, topWarmingK;
        Parameter parameter;
        ParameterOutcome outcome;
        bool number;
    } cases[] = {
        {9.0, 130.0, 3500.0, 0.0, Parameter::SbCape3km, ParameterOutcome::Computed, true},
        {9.0, 130.0, 3500.0, 0.0, Parameter::SbCape, ParameterOutcome::LayerNotReached, false},
        {9.0, 130.0, 3500.0, 0.0, Parameter::SbLfcHeight, ParameterOutcome::LayerNotReached, false},
        {9.0, 130.0, 3500.0, 0.0, Parameter::SbCin, ParameterOutcome::PartialLayer, true},
        {8.0, 5.0, 6000.0, 0.0, Parameter::SbCape, ParameterOutcome::PartialLayer, true},
        {8.0, 5.0, 6000.0, 0.0, Parameter::SbCin, ParameterOutcome::Computed, true},
        {8.0, 5.0, 6000.0, 0.0, Parameter::SbLfcHeight, ParameterOutcome::Computed, true},
        {8.0, 5.0, 6000.0, 0.0, Parameter::SbElHeight, ParameterOutcome::LayerNotReached, false},
        // The effective shear's depth reaches half way to the top, the least
        // the EL can be: a number of the part the sounding holds.
        {8.0, 5.0, 6000.0, 0.0, Parameter::EffectiveBulkShear, ParameterOutcome::PartialLayer, true},
        // The effective layer's run ends below a level whose parcel is undecided at the top.
        {8.0, 5.0, 6000.0, 0.0, Parameter::EffectiveInflowTop, ParameterOutcome::PartialLayer, true},
        // Ended inside the 300 hPa of the most-unstable search: its level may lie above.
        {8.0, 5.0, 2500.0, 0.0, Parameter::EffectiveInflowBottom, ParameterOutcome::LayerNotReached, false},
        // It holds the mixed layer's 100 hPa, whose parcel is buoyant at the top.
        {8.0, 5.0, 2500.0, 0.0, Parameter::MlCape, ParameterOutcome::PartialLayer, true},
        {7.5, 5.0, 17000.0, 0.0, Parameter::SbCape, ParameterOutcome::Computed, true},
        {7.5, 5.0, 17000.0, 0.0, Parameter::SbCin, ParameterOutcome::Computed, true},
        {7.5, 5.0, 17000.0, 0.0, Parameter::SbElHeight, ParameterOutcome::LayerNotReached, false},
        {8.0, 5.0, 6000.0, 25.0, Parameter::SbElHeight, ParameterOutcome::PartialLayer, true},
        {8.0, 5.0, 6000.0, 25.0, Parameter::SbCape, ParameterOutcome::PartialLayer, true},
    };
    for (const Case& c : cases) {
        Sounding s = layeredSounding(c.lapseKkm, 0.0, 250.0, c.topM);
        s.temperature.back() += c.topWarmingK;
        for (std::size_t i = 0; i < s.pressure.size(); ++i) {
            s.dewpoint[i] = s.temperature[i] - c.depressionK;
        }
        const ParameterValue value = at(computeParameters(s.arrays()), c.parameter);
        EXPECT_EQ(value.outcome, c.outcome)
            << c.lapseKkm << " K/km to " << c.topM << " m, value " << index(c.parameter);
        EXPECT_EQ(!std::isnan(value.value), c.number)
            << c.lapseKkm << " K/km to " << c.topM << " m, value " << index(c.parameter);
    }
}

TEST(ForecastParameters, MostUnstableSearchHoldsTheLevel300HpaAboveTheGround) {
    // A dry column (θ at most 314 K up to 700 hPa) with one saturated level:
    // at 700 hPa exactly, 300 hPa above the ground (θE about 343 K), it is
    // the most unstable start; moved to 699 hPa it lies above the search.
    for (const double pressure : {700.0, 699.0}) {
        Sounding s = layeredSounding(6.5, -100.0, 250.0, 6000.0);
        std::size_t moist = 0;
        while (s.pressure[moist + 1] > 700.0) {
            ++moist;
        }
        ++moist;  // the first level above 700 hPa, moved down to `pressure`
        ASSERT_LT(s.pressure[moist + 1], 699.0);
        s.pressure[moist] = pressure;
        s.dewpoint[moist] = s.temperature[moist];
        const ParameterValue start = at(computeParameters(s.arrays()), Parameter::MuStartPressure);
        if (pressure == 700.0) {
            EXPECT_EQ(start.value, 700.0);
        } else {
            EXPECT_GT(start.value, 700.0);
        }
        EXPECT_EQ(start.outcome, ParameterOutcome::Computed);
    }
}

TEST(ForecastParameters, ParcelMeetsCriteriaAsItsWholeLiftAnswersThem) {
    // The effective layer's early-stopping lift against the whole lift's
    // CAPE and CIN (both nonzero here: the parcel is colder than the air
    // below its condensation level): criteria halfway to the parcel's own
    // values or twice them. The whole column ends above 100 hPa; the cut one
    // at 6 km with the parcel buoyant there, its CAPE so far short of twice.
    struct Case {
        double topM, capeFactor, cinFactor;
        ParcelVerdict verdict;
    } cases[] = {
        {17000.0, 0.5, 2.0, ParcelVerdict::Meets},
        {17000.0, 0.5, 0.5, ParcelVerdict::Fails},
        {17000.0, 2.0, 2.0, ParcelVerdict::Fails},
        // The criterion just short of its CIN, whose last part lies below the LFC in the segment holding it.
        {17000.0, 0.5, 0.999999, ParcelVerdict::Fails},
        {6000.0, 0.5, 2.0, ParcelVerdict::Meets},
        {6000.0, 2.0, 2.0, ParcelVerdict::Undecided},
        {6000.0, 0.5, 0.5, ParcelVerdict::Fails},
    };
    for (const Case& c : cases) {
        Sounding s = layeredSounding(7.5, 0.0, 250.0, c.topM);
        for (std::size_t i = 0; i < s.pressure.size(); ++i) {
            s.dewpoint[i] = s.temperature[i] - 5.0;
        }
        Profile profile;
        buildProfile(s.arrays(), profile);
        const ParcelStart start = environmentParcel(profile, s.pressure[0]);
        const ParcelValues whole = liftFrom(profile, start);
        ASSERT_GT(whole.cape.value, 0.0);
        ASSERT_LT(whole.cin.value, 0.0);
        EXPECT_EQ(parcelMeets(profile, start, c.capeFactor * whole.cape.value, c.cinFactor * whole.cin.value),
                  c.verdict)
            << c.topM << " m, CAPE x" << c.capeFactor << ", CIN x" << c.cinFactor;
    }
}

TEST(ForecastParameters, EffectiveLayerCriteriaAtTheirThresholds) {
    // Whole columns (to 17 km) 5 K short of saturation, whose surface parcel
    // is the most unstable (θE falls with height), scanned for surface
    // parcels near the criteria: with CAPE of 50-100 J/kg (steepening the
    // column) the parcel fails and there is no layer; with CIN of -200 to
    // -250 J/kg (a cap at 0.5-1 km warmed and dried, its θE below the ground's) it meets and
    // the layer starts at the ground.
    struct Scan {
        double lapseKkm, capWarmingK;
        Parameter parameter;
        double low, high;
    } scans[] = {
        {0.0, 0.0, Parameter::SbCape, 50.0, 100.0},
        {6.5, 0.0, Parameter::SbCin, -250.0, -200.0},
    };
    for (const Scan& scan : scans) {
        int found = 0;
        for (int step = 0; step <= 400; ++step) {
            const double lapse = scan.lapseKkm > 0.0 ? scan.lapseKkm : 4.0 + 0.005 * step;
            const double warming = scan.lapseKkm > 0.0 ? 0.05 * step : 0.0;
            Sounding s = layeredSounding(lapse, 0.0, 250.0, 17000.0);
            for (std::size_t i = 0; i < s.pressure.size(); ++i) {
                s.dewpoint[i] = s.temperature[i] - 5.0;
                const double aboveGround = s.height[i] - s.height[0];
                if (aboveGround >= 500.0 && aboveGround <= 1000.0) {
                    s.dewpoint[i] -= 2.0 * warming;
                    s.temperature[i] += warming;
                }
            }
            const ParameterSet values = computeParameters(s.arrays());
            const double v = at(values, scan.parameter).value;
            if (!(v >= scan.low && v < scan.high) || at(values, Parameter::MuStartPressure).value != s.pressure[0] ||
                at(values, Parameter::SbCape).value < 50.0) {
                continue;
            }
            ++found;
            const ParameterValue bottom = at(values, Parameter::EffectiveInflowBottom);
            if (scan.parameter == Parameter::SbCape) {
                EXPECT_EQ(bottom.outcome, ParameterOutcome::NoEffectiveLayer) << lapse << " K/km";
            } else {
                EXPECT_EQ(bottom.value, 0.0) << warming << " K cap";
            }
        }
        EXPECT_GT(found, 0) << index(scan.parameter);
    }
    // Without the cap, at 8 K/km, the parcels of the lowest levels all meet:
    // the layer climbs from the ground.
    Sounding s = layeredSounding(8.0, 0.0, 250.0, 17000.0);
    for (std::size_t i = 0; i < s.pressure.size(); ++i) {
        s.dewpoint[i] = s.temperature[i] - 5.0;
    }
    const ParameterSet values = computeParameters(s.arrays());
    EXPECT_EQ(at(values, Parameter::EffectiveInflowBottom).value, 0.0);
    EXPECT_GE(at(values, Parameter::EffectiveInflowTop).value, 250.0);
}

TEST(ForecastParameters, ParcelBuoyantUpToItsLclHasNoCin) {
    // The 8 K/km column 5 K short of saturation, with its lowest 500 m
    // cooled (23 °C at 250 m, 16 °C at 500 m: the parcel, dry, is 4.5 and 9
    // K warmer) and a warm layer above (27 °C at 750 m). Rising from the
    // ground the parcel is never colder than the air up to its condensation
    // level near 625 m, where it is still some 4 K warmer: the LFC is there
    // and there is no CIN, though the parcel turns colder than the air in
    // the step above it.
    Sounding s = layeredSounding(8.0, 0.0, 250.0, 6000.0);
    s.temperature[1] = 23.0;
    s.temperature[2] = 16.0;
    s.temperature[3] = 27.0;
    for (std::size_t i = 0; i < s.pressure.size(); ++i) {
        s.dewpoint[i] = s.temperature[i] - 5.0;
    }
    const ParameterSet values = computeParameters(s.arrays());
    EXPECT_EQ(at(values, Parameter::SbCin).value, 0.0);
    EXPECT_EQ(at(values, Parameter::SbLfcHeight).value, at(values, Parameter::SbLclHeight).value);
}

TEST(ForecastParameters, ElevatedInflowLayerHasNoEffectiveTornadoParameter) {
    // The 8 K/km column 5 K short of saturation, its winds veering 5° a
    // level (180-265°, again every 18 levels) and gaining 1 m/s, with a cold
    // dry ground (20 °C, dew point
    // -20 °C) below it: the ground's parcel never rises freely, the next
    // level's (250 m) does; the inflow layer starts there, above the
    // ground, and the effective-layer tornado parameter is 0. Above 10 km
    // the air is -30 °C throughout: the parcels' EL lies below it.
    Sounding s = layeredSounding(8.0, 0.0, 250.0, 17000.0);
    for (std::size_t i = 0; i < s.pressure.size(); ++i) {
        s.dewpoint[i] = s.temperature[i] - 5.0;
        s.direction[i] = 180.0 + 5.0 * static_cast<double>(i % 18);
        s.speed[i] = 5.0 + static_cast<double>(i);
    }
    s.temperature[0] = 20.0;
    s.dewpoint[0] = -20.0;
    for (std::size_t i = 0; i < s.pressure.size(); ++i) {
        if (s.height[i] - s.height[0] >= 10000.0) {
            s.temperature[i] = -30.0;
            s.dewpoint[i] = -35.0;
        }
    }
    const ParameterSet values = computeParameters(s.arrays());
    EXPECT_EQ(at(values, Parameter::EffectiveInflowBottom).value, 250.0);
    EXPECT_EQ(at(values, Parameter::StpEffective).value, 0.0);
    EXPECT_EQ(at(values, Parameter::StpEffective).outcome, ParameterOutcome::Computed);
    // With a westerly growing 2 m/s a km instead, the effective shear, over
    // the lower half of the way from the layer's bottom to the
    // most-unstable parcel's EL, is 0.002 (EL - 250) / 2 m/s.
    for (std::size_t i = 0; i < s.pressure.size(); ++i) {
        s.direction[i] = 270.0;
        s.speed[i] = 0.5 * static_cast<double>(i);
    }
    const ParameterSet westerly = computeParameters(s.arrays());
    const double el = at(westerly, Parameter::MuElHeight).value;
    ASSERT_GT(el, 5000.0);
    EXPECT_NEAR(at(westerly, Parameter::EffectiveBulkShear).value, 0.002 * (el - 250.0) / 2.0, 1e-9);
}

TEST(ForecastParameters, EmptyAndNullColumnsAreMissingInput) {
    Sounding empty;
    const ParameterSet values = computeParameters(empty.arrays());
    for (const ParameterValue& value : values) {
        EXPECT_TRUE(std::isnan(value.value));
        EXPECT_EQ(value.outcome, ParameterOutcome::MissingInput);
    }
}

TEST(ForecastParameters, WindComponentsAreTheLibrarySineAndCosine) {
    // The components' own sine and cosine against std::sin and std::cos at
    // every tenth of a degree (the whole degrees from the compiled table,
    // the rest by the series), the quarter turns and their neighbours
    // included, to 1e-15 of the speed (the full angle's radians, rounded,
    // already move std::sin by a few 1e-16); a wind from 270° at 10 m/s is
    // (10, 0).
    for (int tenth = 0; tenth <= 3600; ++tenth) {
        const double degrees = tenth / 10.0;
        const double radians = degrees * (std::numbers::pi / 180.0);
        const WindVector wind = windComponents(degrees, 10.0);
        EXPECT_NEAR(wind.uMs, -10.0 * std::sin(radians), 1e-14) << degrees;
        EXPECT_NEAR(wind.vMs, -10.0 * std::cos(radians), 1e-14) << degrees;
    }
    const WindVector west = windComponents(270.0, 10.0);
    EXPECT_EQ(west.uMs, 10.0);
    EXPECT_NEAR(west.vMs, 0.0, 1e-15);
}

TEST(ForecastParameters, AnyArraysGiveSignedEnergiesAndBoundedOutcomes) {
    // Soundings with values drawn anywhere, plausible or not, NaN among
    // them: CAPE and DCAPE never negative, CIN never positive, no value -0,
    // every outcome one of the seven. One calculation object computing them
    // all, longer and shorter in turn, gives what a fresh one gives for each.
    std::mt19937 draw(37);
    ParameterCalculation reused;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto spoilt = [&](double value) {
        const double u = unit(draw);
        return u < 0.05 ? kNaN : u < 0.08 ? -9998.0 : u < 0.1 ? 1e6 * (unit(draw) - 0.5) : value;
    };
    for (int sounding = 0; sounding < 300; ++sounding) {
        Sounding s;
        const std::size_t levels = static_cast<std::size_t>(unit(draw) * 60.0);
        double pressure = 850.0 + 200.0 * unit(draw), height = 3000.0 * unit(draw) - 500.0;
        double temperature = 60.0 * unit(draw) - 20.0;
        for (std::size_t i = 0; i < levels; ++i) {
            s.pressure.push_back(spoilt(pressure));
            s.height.push_back(spoilt(height));
            s.temperature.push_back(spoilt(temperature));
            s.dewpoint.push_back(spoilt(temperature - 30.0 * unit(draw)));
            s.direction.push_back(spoilt(360.0 * unit(draw)));
            s.speed.push_back(spoilt(40.0 * unit(draw)));
            const double step = 5.0 + 60.0 * unit(draw);
            height += step * 9.0;
            temperature -= step * 0.09 * unit(draw) * 2.0;
            pressure -= step * pressure / 1000.0;
        }
        s.latitude = 180.0 * unit(draw) - 90.0;
        const ParameterSet values = computeParameters(s.arrays());
        expectSameValues(reused.compute(s.arrays()), values);
        for (Parameter p :
             {Parameter::SbCape, Parameter::MlCape, Parameter::MuCape, Parameter::Dcape, Parameter::SbCape3km}) {
            EXPECT_FALSE(at(values, p).value < 0.0) << sounding;
        }
        for (Parameter p : {Parameter::SbCin, Parameter::MlCin, Parameter::MuCin}) {
            EXPECT_FALSE(at(values, p).value > 0.0) << sounding;
        }
        for (const ParameterValue& value : values) {
            EXPECT_LE(static_cast<int>(value.outcome), static_cast<int>(ParameterOutcome::PartialLayer));
            EXPECT_FALSE(value.value == 0.0 && std::signbit(value.value)) << sounding;
        }
    }
}

}  // namespace
}  // namespace vivezeru5::forecast_parameters
