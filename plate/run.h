#pragma once
// The plate run of a flexible cap.

namespace orven {

// One finite-element analysis of the cap: the file names from the name file
// "oslab.dat" (records 3 to 5, each with its plate ending: data file and
// listing after record 3, step-result file after 4, log after 5), the
// plate data read and checked, the
// load stepped from TINI to TEND by Newton iterations, converged steps
// printed, and a final pass of the pile-head routines once a step has
// converged. status stays 0 when the run reaches its end (also when a step
// fails at the smallest increment); a fault sets it and the run leaves at
// once. Every plate file is closed and the working arrays freed on every
// exit.
void plate_run(int& status);

}  // namespace orven
