// The composite indices forecasters read, as SPC's mesoanalysis pages define
// them, each from values computed elsewhere. Each answers NaN when any of its
// inputs is NaN; the terms' caps and floors are named below.
#pragma once

namespace vivezeru5::forecast_parameters {

// The fixed-layer significant-tornado parameter (Thompson et al. 2003, as
// updated in 2004): surface-based CAPE (J/kg), its LCL height (m), 0-1 km
// helicity (m2/s2), 0-6 km bulk shear (m/s):
//   CAPE/1500 * (2000 - LCL)/1000 * SRH/150 * shear/20,
// the LCL term 1 below 1000 m and 0 above 2000 m, the shear term 0 below
// 12.5 m/s and 1.5 above 30 m/s.
double significantTornadoFixed(double sbCapeJkg, double sbLclHeightM, double srh0To1kmM2s2, double bulkShear0To6kmMs);

// The effective-layer significant-tornado parameter, with its CIN term:
// mixed-layer CAPE (J/kg), LCL height (m) and CIN (J/kg), effective helicity
// (m2/s2) and effective bulk shear (m/s):
//   CAPE/1500 * (2000 - LCL)/1000 * SRH/150 * shear/20 * (200 + CIN)/150,
// the LCL and shear terms as in the fixed-layer parameter, the CIN term 1
// above -50 J/kg and 0 below -200 J/kg. The index is 0 where the effective
// inflow layer's bottom is above the ground: that is the caller's to apply.
double significantTornadoEffective(double mlCapeJkg, double mlLclHeightM, double mlCinJkg, double effectiveSrhM2s2,
                                   double effectiveBulkShearMs);

// The supercell composite parameter (Thompson et al. 2004): most-unstable
// CAPE (J/kg), effective helicity (m2/s2) and effective bulk shear (m/s):
//   CAPE/1000 * SRH/50 * shear/20,
// the shear term 0 below 10 m/s and 1 above 20 m/s.
double supercellComposite(double muCapeJkg, double effectiveSrhM2s2, double effectiveBulkShearMs);

}  // namespace vivezeru5::forecast_parameters
