// Hand-over of a flexible-cap solution: plot records, result headings, the
// name file, and the plate run (cap model 1) or the plate-model files
// (cap model 2).

#include "plate/flexible_cap.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"
#include "core/tables/tables.h"
#include "plate/model_writer.h"
#include "plate/plate_model.h"
#include "plate/run.h"

namespace orven {

namespace {

// Control-file lines 6, 7 and 8 as the last hand-over read them.
Text<FILE_NAME_LENGTH> g_line6, g_line7, g_line8;

}  // namespace

const Text<FILE_NAME_LENGTH>& plate_report_name() { return g_line6; }

void reset_plate_names() {
  for (auto* line : {&g_line6, &g_line7, &g_line8}) *line = Text<FILE_NAME_LENGTH>();
}

bool write_plate_names(Text<FILE_NAME_LENGTH>& name5, Text<FILE_NAME_LENGTH>& name9, int& status) {
  // The record layer would create a missing control file empty.
  std::error_code ec;
  bool ok = std::filesystem::is_regular_file(std::string(CONTROL_FILE_NAME), ec) &&
            rec::open(CONTROL_FILE, CONTROL_FILE_NAME, rec::Access::read);
  // Each line as its (A75) field holds it, whatever the line's length, as
  // the start of the run read it.
  std::string field;
  bool beyond = false;
  for (int line = 1; ok && line <= 9; ++line) {
    Text<FILE_NAME_LENGTH>& into =
        line <= 5 ? name5 : line == 6 ? g_line6 : line == 7 ? g_line7 : line == 8 ? g_line8 : name9;
    ok = rec::read_record_head(CONTROL_FILE, field, 75, beyond) == rec::ReadStatus::ok;
    into.set(field);
  }
  rec::close(CONTROL_FILE);
  if (!ok) {
    report_data_fault(status, STATUS_CONTROL_FILE_FAULT,
                      "THE FLEXIBLE CAP CANNOT READ LINES 1 TO 9 OF Names.dat AGAIN");
    return false;
  }

  if (!rec::open(PLATE_NAME_FILE, PLATE_NAME_FILE_NAME, rec::Access::write)) {
    report_data_fault(status, STATUS_PLATE_FILE_FAULT,
                      "THE PLATE NAME FILE CANNOT BE OPENED: " + std::string(PLATE_NAME_FILE_NAME));
    return false;
  }
  for (const auto* name : {&name9, &name5, &g_line6, &g_line7, &g_line8})
    rec::out(PLATE_NAME_FILE, "(A75)", *name);
  if (!rec::close(PLATE_NAME_FILE)) {
    report_data_fault(status, STATUS_PLATE_FILE_FAULT,
                      "A WRITE TO THE PLATE NAME FILE FAILED: " + std::string(PLATE_NAME_FILE_NAME));
    return false;
  }
  return true;
}

void flexible_cap(int& status) {
  PlateMesh mesh;
  if (!plate_mesh(mesh)) {
    report_data_fault(status, STATUS_INPUT_BAD_VALUE,
                      "SECTION 2, RECORD 2C: THE PLATE MESH COUNTS NX AND NY MUST BE AT LEAST 1, "
                      "AND THE MESH MAY HOLD AT MOST 99999999 NODES");
    return;
  }
  if (cap_model == 2) {
    write_plate_model(status);
    return;
  }
  // A mesh whose working arrays the plate run would refuse is refused
  // before its data file is written.
  {
    auto probe = std::make_unique<PlateModel>();
    probe->c.npoin = mesh.npoin;
    probe->c.nelem = mesh.nelem;
    probe->c.nmats = 1;
    probe->c.nnode = 8;
    probe->c.nevab = 48;
    probe->c.nclod = 9;
    probe->c.nctsti = npiles;
    if (probe->array_bytes() > PLATE_MAX_ARRAY_BYTES) {
      report_data_fault(status, STATUS_PLATE_TOO_LARGE,
                        "SECTION 2, RECORD 2C: THE PLATE MESH OF NX = " + std::to_string(plate_nx) +
                            " BY NY = " + std::to_string(plate_ny) +
                            " ELEMENTS IS TOO LARGE FOR THE PLATE MODEL'S WORKING ARRAYS");
      return;
    }
  }

  rec::out_list(PLOT_FILE, stiff_option);
  rec::out_list(PLOT_FILE, npiles, type1_increments + 1, units_code);
  for (int unit : {REPORT_FILE, SUMMARY_FILE}) {
    rec::out(unit, "(/,/,/,17X,'*****',5X,'COMPUTATION RESULTS',5X,'*****',/)");
    rec::out(unit, "(/,/,/,5X,'* TABLE I *   COMPUTATION ON INDIVIDUAL PILE')");
  }
  Text<FILE_NAME_LENGTH> name9;
  Text<FILE_NAME_LENGTH>& name5 = run_file_names(SLOT_INPUT_DATA_FILE);
  if (!write_plate_names(name5, name9, status)) return;
  write_plate_run_data(plate_report_name(), status);
  if (status != 0) return;
  plate_run(status);
}

}  // namespace orven
