#include "core/progress_stop.h"

#include <chrono>

#include "core/tables/run_files.h"

namespace orven {
namespace progress_detail {

bool open_progress_file() {
  // Each message replaces the last one, written over it in place: the file
  // is not emptied and filled again at every message (on a disk, a
  // truncation costs a good deal more than the write).
  return rec::open(PROGRESS_FILE, run_file_names(SLOT_PROGRESS_FILE).view(), rec::Access::replace);
}

void close_progress_file() { rec::close(PROGRESS_FILE); }  // failures are tolerated

}  // namespace progress_detail

void progress_message(std::initializer_list<std::string_view> records) {
  if (!progress_detail::open_progress_file()) return;
  for (std::string_view r : records) {
    if (r.empty())
      rec::out_list(PROGRESS_FILE);
    else
      rec::out_list(PROGRESS_FILE, r);
  }
  progress_detail::close_progress_file();
}

bool stop_check() {
  int stop_value = 0;
  // Opened for reading only: the engine never writes, clears or deletes
  // the request. A missing file is created empty without ever emptying one
  // that the front end creates at the same moment; anything but a regular
  // file (a device, a pipe, a folder) is refused by the open at once: go on.
  if (!rec::open(STOP_REQUEST_FILE, run_file_names(SLOT_STOP_REQUEST_FILE).view(), rec::Access::read))
    return false;
  if (rec::in_list(STOP_REQUEST_FILE, stop_value) != rec::ReadStatus::ok) stop_value = 0;
  rec::close(STOP_REQUEST_FILE);
  return stop_value == 1;
}

namespace {

using PollClock = std::chrono::steady_clock;
constexpr PollClock::duration POLL_INTERVAL = std::chrono::seconds(1);
PollClock::time_point g_next_poll{};
long long g_polls_to_due = 0;  // 0: the clock alone decides

}  // namespace

void restart_stop_polls() {
  g_next_poll = PollClock::now() + POLL_INTERVAL;
  g_polls_to_due = 0;
}

void make_stop_poll_due_after(long long calls) { g_polls_to_due = calls > 0 ? calls : 0; }

void poll_stop_request() {
  const PollClock::time_point now = PollClock::now();
  const bool counted_due = g_polls_to_due > 0 && --g_polls_to_due == 0;
  if (!counted_due && now < g_next_poll) return;
  g_next_poll = now + POLL_INTERVAL;
  if (stop_check()) throw StopRequested{};
}

}  // namespace orven
