#pragma once
// Estimated ultimate unit side friction and unit tip resistance at one depth,
// for the soil data echo.

namespace orven {

// At coordinate x of a layer with soil-model code `code`: when the input
// value is zero, the estimates for a driven pile and a drilled shaft, as
// unit values, with a flag of 1; otherwise flag 0 and 0.0 values. A lookup
// fault stores its code in status and ends the estimate, the outputs as far
// as they were set.
void estimate_unit_resistance(int code, double x, int& side_flag, double& side_driven,
                              double& side_drilled, int& tip_flag, double& tip_driven,
                              double& tip_drilled, int& status);

}  // namespace orven
