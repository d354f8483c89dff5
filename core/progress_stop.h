#pragma once
// The two small files through which the front end follows and stops a run:
// the progress file, rewritten with each message so that it holds only the
// latest one, and the stop-request file, which the engine only reads.
//
// Usable from anywhere in a run (the entry routine, the run driver, the cap
// solvers). Neither file is open between two calls, and no failure on
// either ever changes the status of the run.

#include <initializer_list>
#include <string_view>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"

namespace orven {

namespace progress_detail {
bool open_progress_file();   // false: the message is skipped
void close_progress_file();  // writes the message in place of the last one
}  // namespace progress_detail

// One progress message written by a layout with its values, e.g.
//   progress_message("('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' STARTED',/,/)", i, nlc);
// A layout with several records writes them all; the file afterwards holds
// this message only.
template <class... A>
void progress_message(std::string_view layout, const A&... values) {
  if (!progress_detail::open_progress_file()) return;
  rec::out(PROGRESS_FILE, layout, values...);
  progress_detail::close_progress_file();
}

// One progress message of free-format text records, in order ({} for an
// empty record is written as an empty list). The message reaches the file
// whole, in one write, when the file is closed: a write that fails leaves
// nothing of the message to follow it.
void progress_message(std::initializer_list<std::string_view> records);

// Reads the first free-format integer of the stop-request file: true when
// it is 1. A missing file (created empty by the open, which never truncates),
// an empty file, any other value, a text, anything but a regular file, or a
// failed open or read all mean "go on".
bool stop_check();

// A stop request found inside one of the loops where a run can spend long
// (a pile's closure, the plate iterations): thrown from there to the entry
// routine, which ends the run as after a stop found by the run driver or a
// cap solver (status 4, the stop texts, every file closed). Such a loop has
// no way back through its callers that would write nothing more.
struct StopRequested {};

// The stop check of those loops: the stop-request file read as stop_check
// reads it (a fresh open each time), but at most once a second by a steady
// clock, the first a second after restart_stop_polls, so that a loop pays
// no more than a look at the clock between two reads. Throws StopRequested
// when the file asks for a stop.
void poll_stop_request();
// Starts the clock of poll_stop_request: at the start of every run.
void restart_stop_polls();
// Makes the calls-th call of poll_stop_request from now (1: the next one)
// read the request whatever the clock says, so that a test can place a
// read at a chosen point of a loop; restart_stop_polls undoes it.
void make_stop_poll_due_after(long long calls);

}  // namespace orven
