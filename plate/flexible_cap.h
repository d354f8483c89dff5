#pragma once
// Hand-over of a flexible-cap solution to the plate model.

#include <string_view>

#include "core/tables/index.h"
#include "core/tables/run_files.h"

namespace orven {

// A spatial solution with a flexible cap (cap model 1: write the plate files
// and run the plate analysis; 2: only write the plate-model files). A
// plate-model fault comes back as a non-zero status; so does a plate mesh
// that cannot be built (mesh counts below 1, or more nodes than the
// records can number), and a file of the flexible cap that cannot be used
// (plate_files_usable). The plate run's log records follow those of the
// run's earlier plate solutions, under a record that names the load case
// or combination.
void flexible_cap(int& status);

// Whether the files that the hand-over of a flexible cap opens can be
// used, for the cap model of the input, given control-file lines 6 to 9
// (the run's report, summary, plot file and run log). The lines after
// which the plate files are named (6, 7 and 8 with cap model 1, 6 and 9
// with cap model 2) must name regular files (no device such as /dev/null,
// beside which the plate files would lie). Cap model 1 (the
// plate solved): the plate run opens its data file, listing, step-result
// file and log by the names that the name file holds for lines 6, 7 and 8,
// so each must fit in a record (plate_name_record); and the name file,
// those four files, "fort2", "fort3", "fort4" and "fort9" must each be a
// regular file or not exist yet. Cap model 2: the name file and the two
// plate-model files. Every file refused gets a warning block in the report
// and the run log that names it, and status 61; false then. Always true
// for a rigid cap.
bool plate_files_usable(std::string_view line6, std::string_view line7, std::string_view line8,
                        std::string_view line9, int& status);

// Reads control-file lines 1 to 9 of "Names.dat" again (each whole): line 5
// into name5, line 9 into name9; refuses the files of the hand-over that
// cannot be used (plate_files_usable); writes the name file "oslab.dat":
// lines 9, 5, 6, 7 and 8, each (A75) as plate_name_record gives it (lines 9
// and 5, which name no file that the plate run opens, cut to 75 characters
// when no record can hold them). name5 is left holding its record. False,
// with a warning block and status set, when "Names.dat" has fewer than nine
// lines (STATUS_CONTROL_FILE_FAULT), a file is refused (61) or the name
// file cannot be written (STATUS_PLATE_FILE_FAULT).
bool write_plate_names(Text<FILE_NAME_LENGTH>& name5, Text<FILE_NAME_LENGTH>& name9, int& status);

// Control-file line 6 (the report) as the last write_plate_names read it,
// whole: the base of the plate data file, the listing and the plate-model
// file.
const Text<FILE_NAME_LENGTH>& plate_report_name();

// Forgets what the hand-overs of a run leave behind (the names they read,
// blank; that the run's plate log has begun), as in a fresh load of the
// library.
void reset_plate_names();

}  // namespace orven
