#include "run/control_file.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>
#include <vector>

#include "core/file_identity.h"
#include "core/scratch_files.h"
#include "core/records/unit_numbers.h"
#include "plate/plate_model.h"

namespace orven {

ArrRange<Text<FILE_NAME_LENGTH>, FIRST_NAME_LINE, LAST_NAME_LINE> control_file_lines;

namespace {

// What each name line held beyond its field, as read.
struct LineExtras {
  bool overflows = false;     // a character other than a blank after column 256
  bool control_char = false;  // a byte below 32 or 127 within the name
};
LineExtras g_line_extras[LAST_NAME_LINE + 1];

}  // namespace

const RunFile START_FILES[8] = {
    {INPUT_DATA_FILE, 5, rec::Access::read},   {REPORT_FILE, 6, rec::Access::write},
    {SUMMARY_FILE, 7, rec::Access::write},     {PLOT_FILE, 8, rec::Access::write},
    {RUN_LOG, 9, rec::Access::write},          {STATUS_FILE, 10, rec::Access::write},
    {SHORT_RESULTS_FILE, 11, rec::Access::write}, {AXIAL_CURVE_LOG, 13, rec::Access::write},
};

const RunFile TRACE_FILES[4] = {
    {ITERATION_TRACE, 21, rec::Access::write},
    {AXIAL_MARCH_LOG, 22, rec::Access::write},
    {STIFFNESS_TRACE, 24, rec::Access::write},
    {CAP_SUMMARY_SCRATCH, 25, rec::Access::write},
};

namespace {

// The files that routines of the run open where they first use them.
const RunFile FILES_OPENED_WHERE_USED[8] = {
    {PROGRESS_FILE, 12, rec::Access::write},         {POINT_RESULTS_SCRATCH, 14, rec::Access::write},
    {CURVE_RESULTS_SCRATCH, 15, rec::Access::write}, {PROFILE_SCRATCH, 16, rec::Access::write},
    {EQV_STIFFNESS_FILE, 18, rec::Access::write},    {STIFFNESS_MATRIX_FILE, 19, rec::Access::write},
    {WARNINGS_SCRATCH, 20, rec::Access::write},      {CURVE_EXPORT_FILE, 23, rec::Access::write},
};

}  // namespace

bool read_control_file() {
  // The record layer would create a missing file empty; a missing control
  // file is the caller's fault and must not leave an empty one behind.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::string(CONTROL_FILE_NAME), ec)) return false;
  if (!rec::open(CONTROL_FILE, CONTROL_FILE_NAME, rec::Access::read)) return false;

  // Every line is taken whatever its length: its field, and whether the
  // record held more than blanks beyond it.
  std::string field;
  bool beyond = false;
  bool ok = rec::read_record_head(CONTROL_FILE, field, version_label.size, beyond) ==
            rec::ReadStatus::ok;
  version_label.set(field);
  for (int line = 2; ok && line <= 4; ++line)
    ok = rec::read_record_head(CONTROL_FILE, field, 0, beyond) == rec::ReadStatus::ok;
  // Each name as its (A256) field holds it, and what the record held
  // beyond: a longer name or a control character would name a file other
  // than the one written on the line.
  for (int line = FIRST_NAME_LINE; ok && line <= LAST_NAME_LINE; ++line) {
    ok = rec::read_record_head(CONTROL_FILE, field, FILE_NAME_LENGTH, beyond) == rec::ReadStatus::ok;
    control_file_lines(line).set(field);
    LineExtras& x = g_line_extras[line];
    x = LineExtras{};
    if (!ok) break;
    x.overflows = beyond;
    for (char ch : control_file_lines(line).trimmed())
      if (static_cast<unsigned char>(ch) < 32 || ch == 127) x.control_char = true;
  }
  rec::close(CONTROL_FILE);
  if (!ok) return false;

  for (int slot = 1; slot <= 10; ++slot) run_file_names(slot) = control_file_lines(slot_line(slot));
  return true;
}

namespace {

bool one_of(int line, std::initializer_list<int> lines) {
  for (int l : lines)
    if (line == l) return true;
  return false;
}

// The input data file, and the scratch files that the run writes and
// reads again.
bool read_back(int line) { return one_of(line, {5, 14, 15, 16, 18, 20, 25}); }

// The files that every run reads: the input, the profile scratch (after
// every total load) and the summary scratch (at the end). The others are
// read back only by some runs (a stiffness estimation, a target search,
// failure warnings), which refuse a device where they reopen it: a device
// there may stand for a file that such a run never reads (/dev/null).
bool read_by_every_run(int line) { return one_of(line, {5, 16, 25}); }

// A file that the run writes besides the named ones: the files of a
// flexible cap, named after the whole names of lines 6 to 9 or fixed in the
// working folder, and the control file itself.
struct OtherFile {
  int base_line;  // the line it is named after; 0 for a fixed name
  std::string name;
  std::string what;
};

std::vector<OtherFile> other_files() {
  std::vector<OtherFile> v;
  struct Derived {
    int line;
    std::string_view ending;
    const char* what;
  };
  const Derived derived[] = {
      {6, PLATE_DATA_ENDING, "THE PLATE DATA FILE"},
      {6, PLATE_LISTING_ENDING, "THE PLATE LISTING"},
      {6, PLATE_MODEL_ENDING, "THE PLATE-MODEL FILE"},
      {7, PLATE_STEP_ENDING, "THE PLATE STEP-RESULT FILE"},
      {8, PLATE_LOG_ENDING, "THE PLATE LOG"},
      {9, PLATE_KEYWORD_ENDING, "THE PLATE-MODEL KEYWORD FILE"},
  };
  for (const Derived& d : derived) {
    std::string_view base = control_file_lines(d.line).view();
    if (base.find_first_not_of(' ') == std::string_view::npos) continue;
    v.push_back({d.line, plate_file_name(base, d.ending), d.what});
  }
  v.push_back({0, std::string(CONTROL_FILE_NAME), "THE CONTROL FILE"});
  // The plate run's name file and its scratch and trace files.
  for (std::string_view fixed : {PLATE_NAME_FILE_NAME, PLATE_EQUATION_SCRATCH_NAME,
                                 PLATE_ELEMENT_SCRATCH_NAME, PLATE_SPARE_SCRATCH_NAME,
                                 PLATE_TRACE_FILE_NAME})
    v.push_back({0, std::string(fixed), "A FILE OF THE FLEXIBLE CAP"});
  return v;
}

// Two names of one file; a character device (/dev/null) may stand for
// several outputs, as nothing written to it can be lost to another line.
bool clash(const FileIdentity& a, const FileIdentity& b) {
  return same_file(a, b) && !(a.exists && a.char_device);
}

}  // namespace

std::vector<NameRefusal> refused_run_file_names() {
  std::vector<NameRefusal> refused;
  FileIdentity id[LAST_NAME_LINE + 1];
  bool usable[LAST_NAME_LINE + 1] = {};
  for (int line = FIRST_NAME_LINE; line <= LAST_NAME_LINE; ++line) {
    const LineExtras& x = g_line_extras[line];
    const std::string name(control_file_lines(line).trimmed());
    if (x.overflows) {
      refused.push_back({line, 0, {names_dat_line(line) + " HOLDS A NAME LONGER THAN 256 CHARACTERS"}});
    } else if (x.control_char) {
      refused.push_back({line, 0, {names_dat_line(line) + " HOLDS A CONTROL CHARACTER IN ITS NAME"}});
    } else if (!name.empty()) {
      usable[line] = true;
      id[line] = file_identity(name);
    }
  }
  // A refused name still stands for a file: the one that an open would
  // take, the field cut at 256 characters and at its first NUL. The refusal
  // message must not go to that file (line 5 = "in.dat", a NUL and more;
  // line 9 = "in.dat": the message would empty the input). The message
  // names the other line's file: the cut name may hold control characters.
  for (int line = FIRST_NAME_LINE; line <= LAST_NAME_LINE; ++line) {
    if (usable[line]) continue;
    const std::string_view field = control_file_lines(line).trimmed();
    const std::string cut(field.substr(0, field.find('\0')));
    if (cut.empty()) continue;
    const FileIdentity cut_id = file_identity(cut);
    for (int message_line : REFUSAL_MESSAGE_LINES) {
      if (line == message_line || !usable[message_line] || !clash(cut_id, id[message_line])) continue;
      refused.push_back({line, message_line,
                         {"LINES " + std::to_string(line) + " AND " + std::to_string(message_line) +
                          " OF Names.dat NAME THE SAME FILE ONCE THE NAME OF LINE " +
                          std::to_string(line) + " IS CUT: " +
                          std::string(control_file_lines(message_line).trimmed())}});
    }
  }
  for (int a = FIRST_NAME_LINE; a <= LAST_NAME_LINE; ++a) {
    if (!usable[a]) continue;
    const std::string name_a(control_file_lines(a).trimmed());
    for (int b = a + 1; b <= LAST_NAME_LINE; ++b) {
      if (!usable[b] || !clash(id[a], id[b])) continue;
      const std::string name_b(control_file_lines(b).trimmed());
      const std::string names = name_b == name_a ? name_a : name_a + " AND " + name_b;
      refused.push_back({a, b, {"LINES " + std::to_string(a) + " AND " + std::to_string(b) +
                                    " OF Names.dat NAME THE SAME FILE: " + names}});
    }
  }
  for (const OtherFile& o : other_files()) {
    if (o.base_line != 0 && !usable[o.base_line]) continue;
    const FileIdentity other = file_identity(o.name);
    for (int line = FIRST_NAME_LINE; line <= LAST_NAME_LINE; ++line) {
      if (!usable[line] || !clash(id[line], other)) continue;
      std::string text = names_dat_line(line) + " NAMES " + o.what;
      if (o.base_line != 0) text += " NAMED AFTER LINE " + std::to_string(o.base_line);
      refused.push_back({line, 0, {text + ": " + o.name}});
    }
  }
  // A file that the run reads must be a regular file (or a missing one,
  // which the open creates empty): a pipe would hold the run (the writes
  // once it is full, the reopen), a folder or a socket cannot be written
  // and read as a file, a device read back gives nothing or a record that
  // never ends.
  for (int line = FIRST_NAME_LINE; line <= LAST_NAME_LINE; ++line) {
    if (!usable[line] || !read_back(line)) continue;
    const std::string name(control_file_lines(line).trimmed());
    std::error_code ec;
    const auto type = std::filesystem::status(name, ec).type();
    if (type == std::filesystem::file_type::regular || type == std::filesystem::file_type::not_found)
      continue;
    const bool device = type == std::filesystem::file_type::character ||
                        type == std::filesystem::file_type::block;
    if (device && !read_by_every_run(line)) continue;
    refused.push_back({line, 0,
                       {"THIS FILE CANNOT BE OPENED: " + name,
                        must_be_regular_text(line)}});
  }
  return refused;
}

std::vector<NotEmptied> empty_files_opened_later() {
  std::vector<NotEmptied> not_emptied;
  const auto regular = [](const std::string& name) {
    std::error_code ec;
    return !name.empty() && std::filesystem::is_regular_file(name, ec);
  };
  const auto empty = [&](const RunFile& f) {
    const std::string name(control_file_lines(f.line).trimmed());
    if (!regular(name)) return;
    // An open for writing empties the file.
    if (open_run_file(f) && rec::close(f.unit)) return;
    if (f.unit != PROGRESS_FILE) not_emptied.push_back({f.line, name});
  };
  for (const RunFile& f : FILES_OPENED_WHERE_USED) empty(f);
  for (const RunFile& f : TRACE_FILES) empty(f);
  // The files of a flexible cap named after lines 6 to 9, of either cap
  // model: the input, not yet read, tells which one the run has.
  for (const OtherFile& o : other_files()) {
    if (o.base_line == 0 || !regular(o.name)) continue;
    if (rec::open(PLATE_DATA_FILE, o.name, rec::Access::write) && rec::close(PLATE_DATA_FILE)) continue;
    not_emptied.push_back({o.base_line, o.name});
  }
  std::stable_sort(not_emptied.begin(), not_emptied.end(),
                   [](const NotEmptied& a, const NotEmptied& b) { return a.line < b.line; });
  return not_emptied;
}

bool open_run_file(const RunFile& f) {
  return rec::open(f.unit, control_file_lines(f.line).view(), f.access);
}

}  // namespace orven
