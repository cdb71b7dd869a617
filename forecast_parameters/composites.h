// The composite indices forecasters read, as SPC's sounding pages define
// them, each from values computed elsewhere.
#pragma once

namespace vivezeru5::forecast_parameters {

// The fixed-layer significant-tornado parameter: surface-based CAPE (J/kg),
// its LCL height (m), 0-1 km helicity (m2/s2), 0-6 km bulk shear (m/s).
double significantTornadoFixed(double sbCapeJkg, double sbLclHeightM, double srh0To1kmM2s2, double bulkShear0To6kmMs);

// The effective-layer significant-tornado parameter, with its CIN term:
// mixed-layer CAPE (J/kg), LCL height (m) and CIN (J/kg), effective helicity
// (m2/s2) and effective bulk shear (m/s).
double significantTornadoEffective(double mlCapeJkg, double mlLclHeightM, double mlCinJkg, double effectiveSrhM2s2,
                                   double effectiveBulkShearMs);

// The supercell composite parameter: most-unstable CAPE (J/kg), effective
// helicity (m2/s2) and effective bulk shear (m/s).
double supercellComposite(double muCapeJkg, double effectiveSrhM2s2, double effectiveBulkShearMs);

}  // namespace vivezeru5::forecast_parameters
