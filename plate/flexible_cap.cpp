// Hand-over of a flexible-cap solution: plot records, result headings, the
// name file, and the plate run (cap model 1) or the plate-model files
// (cap model 2).

#include "plate/flexible_cap.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/scratch_files.h"
#include "core/status_codes.h"
#include "core/tables/tables.h"
#include "plate/model_writer.h"
#include "plate/plate_model.h"
#include "plate/run.h"

namespace orven {

namespace {

// Control-file lines 6, 7 and 8 as the last hand-over read them (whole).
Text<FILE_NAME_LENGTH> g_line6, g_line7, g_line8;

// Set once the run's first plate solution has started the plate log: the
// later ones add their records to it.
bool g_plate_log_begun = false;

// A file of the flexible cap refused before any of them is opened: a
// warning block in the report and the run log, status 61.
void refuse(int& status, std::string_view first, std::string_view second) {
  for (int unit : {REPORT_FILE, RUN_LOG})
    rec::out(unit, "(/,5X,'**** WARNING ****',/,5X,A,/,5X,A)", first, second);
  rec::flush(RUN_LOG);
  status = STATUS_RUN_FILE_OPEN_FAULT;
}

// The name-file record of a name: as plate_name_record gives it, or, for
// a name that no record can hold, its first 75 characters (the records of
// the input data file and the run log name no file that the plate run
// opens; those that do are refused before, when they do not fit).
Text<FILE_NAME_LENGTH> name_record(std::string_view name) {
  const std::optional<std::string> record = plate_name_record(name);
  return Text<FILE_NAME_LENGTH>(record ? std::string_view(*record)
                                       : name.substr(0, PLATE_NAME_RECORD_LENGTH));
}

// The record that heads a plate solution's records in the plate log: its
// load case or combination (none outside the run driver's loops).
std::string plate_log_heading() {
  const int comb = profile_output.current_comb;
  if (comb >= 1 && comb <= MAX_LOAD_COMBS)
    return rec::format("('LOAD COMB. : ',I5,'   COMB. NAME : ',A)", comb, comb_names(comb).trimmed());
  if (comb == 0 && current_case >= 1 && current_case <= MAX_LOAD_CASES)
    return rec::format("('LOAD CASE : ',I5,'   CASE NAME : ',A)", current_case,
                       case_names(current_case).trimmed());
  return {};
}

}  // namespace

const Text<FILE_NAME_LENGTH>& plate_report_name() { return g_line6; }

void reset_plate_names() {
  for (auto* line : {&g_line6, &g_line7, &g_line8}) *line = Text<FILE_NAME_LENGTH>();
  g_plate_log_begun = false;
}

bool plate_files_usable(std::string_view line6, std::string_view line7, std::string_view line8,
                        std::string_view line9, int& status) {
  if (cap_model <= 0) return true;
  const bool solved = cap_model != 2;
  bool usable = true;
  // The plate files are named after the files of these lines and lie
  // beside them: beside a device (/dev/null) or a pipe they would lie in a
  // folder that every such run shares (/dev/null.plate-data), where two
  // runs would read each other's plate data. A flexible cap takes only
  // regular files there (or ones still to be created).
  std::vector<std::pair<int, std::string_view>> bases = {{6, line6}};
  if (solved)
    bases.insert(bases.end(), {{7, line7}, {8, line8}});
  else
    bases.push_back({9, line9});
  for (const auto& [line, name] : bases) {
    const std::string file = plate_file_name(name, "");
    if (exists_not_regular(file)) {
      refuse(status, names_dat_line(line) + " NAMES A FILE THAT IS NOT A REGULAR FILE: " + file,
             "THE FILES OF THE FLEXIBLE CAP ARE NAMED AFTER IT: IT MUST BE A REGULAR FILE");
      usable = false;
    }
    // Cap model 1: the plate run opens the files named after lines 6 to 8
    // by the records of the name file.
    if (!solved || plate_name_record(name)) continue;
    refuse(status,
           names_dat_line(line) + " NAMES A FILE THAT THE PLATE NAME FILE " +
               std::string(PLATE_NAME_FILE_NAME) + " CANNOT HOLD: " + file,
           "NEITHER ITS NAME NOR ITS NAME RELATIVE TO THE WORKING FOLDER FITS IN " +
               std::to_string(PLATE_NAME_RECORD_LENGTH) + " CHARACTERS");
    usable = false;
  }
  // A pipe would hold the run (its writes wait once it is full), a folder
  // or a socket cannot be written and read back, a device reads back
  // nothing: each file that the hand-over opens must be a regular file, or
  // one still to be created.
  std::vector<std::string> files = {std::string(PLATE_NAME_FILE_NAME)};
  if (solved) {
    for (std::string f : {plate_file_name(line6, PLATE_DATA_ENDING),
                          plate_file_name(line6, PLATE_LISTING_ENDING),
                          plate_file_name(line7, PLATE_STEP_ENDING),
                          plate_file_name(line8, PLATE_LOG_ENDING)})
      files.push_back(f);
    for (std::string_view f : {PLATE_ELEMENT_SCRATCH_NAME, PLATE_SPARE_SCRATCH_NAME,
                               PLATE_EQUATION_SCRATCH_NAME, PLATE_TRACE_FILE_NAME})
      files.emplace_back(f);
  } else {
    files.push_back(plate_file_name(line6, PLATE_MODEL_ENDING));
    files.push_back(plate_file_name(line9, PLATE_KEYWORD_ENDING));
  }
  for (const std::string& f : files) {
    if (!exists_not_regular(f)) continue;
    refuse(status, "THIS FILE CANNOT BE OPENED: " + f,
           "IT IS A FILE OF THE FLEXIBLE CAP: IT MUST BE A REGULAR FILE");
    usable = false;
  }
  return usable;
}

bool write_plate_names(Text<FILE_NAME_LENGTH>& name5, Text<FILE_NAME_LENGTH>& name9, int& status) {
  // The record layer would create a missing control file empty.
  std::error_code ec;
  bool ok = std::filesystem::is_regular_file(std::string(CONTROL_FILE_NAME), ec) &&
            rec::open(CONTROL_FILE, CONTROL_FILE_NAME, rec::Access::read);
  // Each line whole, as the start of the run read it (the plate files are
  // named after the whole names), whatever the length of the line.
  std::string field;
  bool beyond = false;
  for (int line = 1; ok && line <= 9; ++line) {
    Text<FILE_NAME_LENGTH>& into =
        line <= 5 ? name5 : line == 6 ? g_line6 : line == 7 ? g_line7 : line == 8 ? g_line8 : name9;
    ok = rec::read_record_head(CONTROL_FILE, field, FILE_NAME_LENGTH, beyond) == rec::ReadStatus::ok;
    into.set(field);
  }
  rec::close(CONTROL_FILE);
  if (!ok) {
    report_data_fault(status, STATUS_CONTROL_FILE_FAULT,
                      "THE FLEXIBLE CAP CANNOT READ LINES 1 TO 9 OF Names.dat AGAIN");
    return false;
  }
  if (!plate_files_usable(g_line6.view(), g_line7.view(), g_line8.view(), name9.view(), status))
    return false;

  // The entry of line 5 holds it as the name file does.
  name5 = name_record(name5.view());
  const Text<FILE_NAME_LENGTH> records[5] = {name_record(name9.view()), name5,
                                             name_record(g_line6.view()),
                                             name_record(g_line7.view()),
                                             name_record(g_line8.view())};
  if (!rec::open(PLATE_NAME_FILE, PLATE_NAME_FILE_NAME, rec::Access::write)) {
    report_data_fault(status, STATUS_PLATE_FILE_FAULT,
                      "THE PLATE NAME FILE CANNOT BE OPENED: " + std::string(PLATE_NAME_FILE_NAME));
    return false;
  }
  for (const Text<FILE_NAME_LENGTH>& record : records) rec::out(PLATE_NAME_FILE, "(A75)", record);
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
  PlateLogStart log;
  log.append = g_plate_log_begun;
  log.heading = plate_log_heading();
  g_plate_log_begun = true;
  plate_run(status, log);
}

}  // namespace orven
