#pragma once
// Run driver over the load cases and combinations.

namespace orven {

// Solve every load case, the case envelopes, every combination, the
// combination envelopes, then the printed p-y curves and the curve export.
// saved_kpyop is the p-y print code the input echo kept before clearing
// kpyop. Returns with status 4 on a stop request and with a solver's
// non-zero status at once.
void run_analysis(int saved_kpyop, int& status);

}  // namespace orven
