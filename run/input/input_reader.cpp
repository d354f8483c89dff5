#include "run/input/input_reader.h"

#include "run/input/input_records.h"
#include "run/input/input_sections.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"

namespace orven {

void read_input_data(int& status) {
  status = STATUS_OK;
  // No infinite or NaN value may reach a solver.
  rec::set_finite_reals_only(INPUT_DATA_FILE, true);
  input::begin_reading(status);
  try {
    input::read_titles();
    input::read_sections_1_to_5();
    input::read_sections_6_to_9();
    input::read_sections_10_to_17();
  } catch (const input::ReadingEnded&) {
    // The fault has been reported and its code stored.
  }
  input::end_reading();
}

}  // namespace orven
