#include <gtest/gtest.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/records/records.h"
#include "core/records/unit_core.h"
#include "tests/support/run_fixture.h"
#include "tests/support/temp_dir.h"

namespace orven::rec {
namespace {

namespace fs = std::filesystem;

using test::read_file;

class Units : public ::testing::Test {
 protected:
  void TearDown() override { reset_for_tests(); }
  std::string path(const char* name) { return (dir_ / name).string(); }
  test::TempDir dir_{"units"};
};

void write_record(int unit, std::string_view text) {
  core::Unit* u = core::find(unit);
  ASSERT_NE(u, nullptr);
  core::put(*u, text);
  core::end_record(*u);
}

TEST_F(Units, WriteTruncatesReadNeverDoes) {
  { std::ofstream(path("a.txt")) << "old content\nmore\n"; }
  ASSERT_TRUE(open(16, path("a.txt") + "   ", Access::write));
  write_record(16, "new");
  EXPECT_TRUE(close(16));
  EXPECT_EQ(read_file(path("a.txt")), "new\n");

  ASSERT_TRUE(open(15, path("a.txt"), Access::read));
  std::string line;
  EXPECT_EQ(read_record(15, line), ReadStatus::ok);
  EXPECT_EQ(line, "new");
  EXPECT_EQ(read_record(15, line), ReadStatus::end);
  EXPECT_TRUE(close(15));
  EXPECT_EQ(read_file(path("a.txt")), "new\n");
}

TEST_F(Units, MissingFileOpenedForReadingIsCreatedEmpty) {
  ASSERT_TRUE(open(22, path("stop.txt"), Access::read));
  std::string line;
  EXPECT_EQ(read_record(22, line), ReadStatus::end);
  close(22);
  EXPECT_TRUE(fs::exists(path("stop.txt")));
  EXPECT_FALSE(open(22, path("no/such/dir/x"), Access::read));
  EXPECT_FALSE(is_open(22));
}

TEST_F(Units, CrLfRecordsAndBackspaceAndRewind) {
  { std::ofstream(path("b.txt"), std::ios::binary) << "one\r\ntwo\nthree"; }
  ASSERT_TRUE(open(2, path("b.txt"), Access::read));
  std::string line;
  ASSERT_EQ(read_record(2, line), ReadStatus::ok);
  EXPECT_EQ(line, "one");
  ASSERT_EQ(read_record(2, line), ReadStatus::ok);
  EXPECT_EQ(line, "two");
  EXPECT_EQ(records_read(2), 2);
  backspace(2);
  ASSERT_EQ(read_record(2, line), ReadStatus::ok);
  EXPECT_EQ(line, "two");
  ASSERT_EQ(read_record(2, line), ReadStatus::ok);
  EXPECT_EQ(line, "three");
  EXPECT_EQ(read_record(2, line), ReadStatus::end);
  rewind(2);
  ASSERT_EQ(read_record(2, line), ReadStatus::ok);
  EXPECT_EQ(line, "one");
}

TEST_F(Units, ScratchWrittenThenReadAfterRewind) {
  ASSERT_TRUE(open(13, path("s.txt"), Access::write));
  write_record(13, "r1");
  core::put(*core::find(13), "open ");
  rewind(13);  // ends the open record first
  std::string line;
  ASSERT_EQ(read_record(13, line), ReadStatus::ok);
  EXPECT_EQ(line, "r1");
  ASSERT_EQ(read_record(13, line), ReadStatus::ok);
  EXPECT_EQ(line, "open ");
  EXPECT_TRUE(close(13));
  EXPECT_TRUE(close(13));  // closing a closed unit does nothing
}

TEST_F(Units, ReopeningAnOpenUnitClosesItFirst) {
  ASSERT_TRUE(open(16, path("c1.txt"), Access::write));
  core::put(*core::find(16), "left open");
  ASSERT_TRUE(open(16, path("c2.txt"), Access::write));
  EXPECT_EQ(read_file(path("c1.txt")), "left open\n");
  EXPECT_EQ(unit_name(16), path("c2.txt"));
}

// The sequential file model, as a gfortran program shows it on the same
// steps: a write after a rewind or a backspace leaves the record it writes
// the last of the file, and after a read has met the end of the file the
// first backspace only steps back over that end.
TEST_F(Units, WriteAfterRewindOrBackspaceEndsTheFile) {
  ASSERT_TRUE(open(13, path("w.txt"), Access::write));
  for (const char* r : {"one", "two", "three"}) write_record(13, r);
  rewind(13);
  std::string line;
  ASSERT_EQ(read_record(13, line), ReadStatus::ok);
  write_record(13, "TWO");
  backspace(13);
  ASSERT_EQ(read_record(13, line), ReadStatus::ok);
  EXPECT_EQ(line, "TWO");
  EXPECT_EQ(read_record(13, line), ReadStatus::end);  // "three" is gone
  rewind(13);
  write_record(13, "new");
  EXPECT_TRUE(close(13));
  EXPECT_EQ(read_file(path("w.txt")), "new\n");
}

TEST_F(Units, BackspaceAfterTheEndStepsBackOverTheEndFirst) {
  { std::ofstream(path("e.txt"), std::ios::binary) << "one\ntwo\n"; }
  ASSERT_TRUE(open(15, path("e.txt"), Access::read));
  std::string line;
  ASSERT_EQ(read_record(15, line), ReadStatus::ok);
  ASSERT_EQ(read_record(15, line), ReadStatus::ok);
  ASSERT_EQ(read_record(15, line), ReadStatus::end);
  backspace(15);
  EXPECT_EQ(read_record(15, line), ReadStatus::end);
  backspace(15);
  backspace(15);
  ASSERT_EQ(read_record(15, line), ReadStatus::ok);
  EXPECT_EQ(line, "two");
}

// A read on a unit whose output record was left open ends that record
// first, as every other read does; the open text is not carried into the
// next write.
TEST_F(Units, ReadEndsARecordLeftOpen) {
  ASSERT_TRUE(open(13, path("o.txt"), Access::write));
  out(13, "(A,$)", "abc");
  std::string line;
  EXPECT_EQ(read_record(13, line), ReadStatus::end);
  out(13, "(A,$)", "def");
  int i = 0;
  EXPECT_EQ(in(13, "(I5)", i), ReadStatus::end);
  out(13, "(A)", "x");
  EXPECT_TRUE(close(13));
  EXPECT_EQ(read_file(path("o.txt")), "abc\ndef\nx\n");
}

// What a flush has written is in the file for another reader (the front end
// watches the progress file and the run log while the engine runs); a
// record still open is not.
TEST_F(Units, FlushedRecordsAreVisibleToOtherReaders) {
  ASSERT_TRUE(open(21, path("p.txt"), Access::write));
  ASSERT_TRUE(open(10, path("l.txt"), Access::write));
  out(21, "(A)", "- ANALYSIS STARTED");
  out(10, "(A)", "line");
  out(10, "(A,$)", "open");
  flush(21);
  flush_to_disk(10);
  EXPECT_EQ(read_file(path("p.txt")), "- ANALYSIS STARTED\n");
  EXPECT_EQ(read_file(path("l.txt")), "line\n");
  EXPECT_TRUE(close(10));
  EXPECT_EQ(read_file(path("l.txt")), "line\nopen\n");
}

// An open to replace (the progress file) leaves the file holding exactly
// what was written since the open, whatever the file held before, longer
// or shorter, a record left open included; nothing reaches the file before
// the close, so a reader meets the old content or the new, and the file
// stays the same file (a front end's watch on it keeps working).
TEST_F(Units, ReplaceLeavesExactlyTheNewContentInTheSameFile) {
  struct Case {
    const char* before;  // nullptr: no file
    std::vector<std::string> records;
    const char* open_tail;  // text of a record left open at the close
    const char* after;
  };
  const Case cases[] = {
      {nullptr, {"- ANALYSIS STARTED", ""}, "", "- ANALYSIS STARTED\n\n"},
      {"a much longer message than the new one\nof two records\n", {"short"}, "", "short\n"},
      {"short\n", {"a longer message", "of two records"}, "", "a longer message\nof two records\n"},
      {"same length\n", {"SAME LENGTH"}, "", "SAME LENGTH\n"},
      {"old message\n", {}, "", ""},
      {"old message, old tail\n", {"new"}, "open", "new\nopen\n"},
  };
  for (const Case& c : cases) {
    const std::string p = path("run.prg");
    fs::remove(p);
    if (c.before) std::ofstream(p, std::ios::binary) << c.before;
    struct stat st_before {};
    const bool existed = c.before && ::stat(p.c_str(), &st_before) == 0;
    ASSERT_TRUE(open(21, p, Access::replace)) << c.after;
    for (const std::string& r : c.records) write_record(21, r);
    if (*c.open_tail) core::put(*core::find(21), c.open_tail);
    flush(21);
    EXPECT_EQ(read_file(p), c.before ? c.before : "") << c.after;  // not before the close
    EXPECT_TRUE(close(21)) << c.after;
    EXPECT_EQ(read_file(p), c.after);
    struct stat st_after {};
    ASSERT_EQ(::stat(p.c_str(), &st_after), 0);
    if (existed) {
      EXPECT_EQ(st_after.st_ino, st_before.st_ino) << c.after;
    }
  }
  // A device takes the content as it comes; one that cannot is a failure.
  ASSERT_TRUE(open(21, "/dev/null", Access::replace));
  write_record(21, "- ANALYSIS STARTED");
  EXPECT_TRUE(close(21));
  if (fs::exists("/dev/full")) {
    ASSERT_TRUE(open(21, "/dev/full", Access::replace));
    write_record(21, "- ANALYSIS STARTED");
    EXPECT_FALSE(close(21));
  }
  // A write over the old content that stops partway (a file size limit
  // below the old size: the first write is cut short at the limit, the next
  // refused) leaves the part that went through, without the old tail; one
  // that writes nothing leaves the old content whole.
  struct Limited {
    rlim_t limit;
    const char* after;
  } limited[] = {{10, "a longer m"}, {0, "old message, old tail\n"}};
  for (const Limited& l : limited) {
    const std::string p = path("run.prg");
    std::ofstream(p, std::ios::binary | std::ios::trunc) << "old message, old tail\n";
    ASSERT_TRUE(open(21, p, Access::replace));
    write_record(21, "a longer message than the old one");
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit tight = saved;
    tight.rlim_cur = l.limit;
    void (*saved_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);  // EFBIG, not the signal
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool closed = close(21);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, saved_handler);
    EXPECT_FALSE(closed) << l.limit;
    EXPECT_EQ(read_file(p), l.after) << l.limit;
  }
}

TEST_F(Units, EveryWriteIsCountedOnItsUnitAndNoneOnAClosedOne) {
  ASSERT_TRUE(open(16, path("f.txt"), Access::write));
  ASSERT_TRUE(open(17, path("u.bin"), Access::write, Form::unformatted));
  const long long f0 = writes_made(16), u0 = writes_made(17), all0 = writes_made_total();
  out(16, "(I3)", 7);                        // a record
  out_list(16, 1.5, "x");                    // a free-format record
  out(16, "(A,$)", "open");                  // a record left open...
  const long long f1 = writes_made(16);
  EXPECT_GT(f1, f0 + 2);
  close(16);                                 // ...ended by the close
  EXPECT_GT(writes_made(16), f1);
  out_unformatted(17, 1, 2.0);
  EXPECT_GT(writes_made(17), u0);
  const long long all1 = writes_made_total();
  EXPECT_EQ(all1 - all0, (writes_made(16) - f0) + (writes_made(17) - u0));
  // Unit 16 is closed now, 18 was never opened: nothing is written, nothing counted.
  out(16, "(I3)", 1);
  out(18, "(I3)", 1);
  EXPECT_EQ(writes_made_total(), all1);
  EXPECT_EQ(writes_made(-1), 0);
  EXPECT_EQ(writes_made(MAX_UNIT + 1), 0);
  close(17);
}

TEST_F(Units, FailedWriteIsReportedAtClose) {
  if (!fs::exists("/dev/full")) GTEST_SKIP();
  ASSERT_TRUE(open(16, "/dev/full", Access::write));
  for (int i = 0; i < 2000; ++i) write_record(16, std::string(100, 'x'));
  EXPECT_FALSE(close(16));
}

// A failed write outlives the close: the layer keeps the unit and the name
// until it is told to forget them, once per unit and name however often
// the file is reopened, and a unit whose writes all went through is not
// kept.
TEST_F(Units, FailedWritesAreKeptAfterTheClose) {
  if (!fs::exists("/dev/full")) GTEST_SKIP();
  for (int pass = 0; pass < 3; ++pass) {
    ASSERT_TRUE(open(13, "/dev/full", Access::write));
    write_record(13, "a row of the scratch file");
    close(13);  // the buffered row fails here
  }
  ASSERT_TRUE(open(16, path("good.txt"), Access::write));
  write_record(16, "fine");
  EXPECT_TRUE(close(16));
  ASSERT_TRUE(open(18, "/dev/full", Access::write));
  write_record(18, "x");
  flush(18);
  ASSERT_EQ(write_faults().size(), 2u);
  EXPECT_EQ(write_faults()[0].unit, 13);
  EXPECT_EQ(write_faults()[0].name, "/dev/full");
  EXPECT_EQ(write_faults()[1].unit, 18);
  clear_write_faults();
  EXPECT_TRUE(write_faults().empty());
}

// An open for reading takes a regular file only, and tests the kind without
// waiting: a pipe with no writer (whose plain open would wait for ever), a
// device and a folder are refused at once. Each open is in a child that an
// alarm would end.
TEST_F(Units, OpenForReadingRefusesAnythingButARegularFileWithoutWaiting) {
  const std::string fifo = path("input.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& name : {fifo, std::string("/dev/null"), std::string("/dev/zero"), dir_.path().string()}) {
    if (!fs::exists(name)) continue;
    const auto refused = [&] { return open(15, name, Access::read) ? 1 : is_open(15) ? 2 : 0; };
    EXPECT_EQ(test::exit_status_in_child(refused, 5), 0) << name;
  }
  // A symbolic link to a regular file is that file.
  { std::ofstream(path("real.txt")) << "1\n"; }
  fs::create_symlink(path("real.txt"), path("link.txt"));
  ASSERT_TRUE(open(15, path("link.txt"), Access::read));
  int v = 0;
  EXPECT_EQ(in_list(15, v), ReadStatus::ok);
  EXPECT_EQ(v, 1);
}

}  // namespace
}  // namespace orven::rec

namespace orven::rec {
namespace {

// A record without end (a huge file without line ends) is a read error for
// every kind of read, never an endless read.
TEST(UnitsLongRecords, RecordPastTheLimitIsAReadError) {
  const test::TempDir dir("long");
  const std::string path = (dir / "long.txt").string();
  {
    std::ofstream f(path, std::ios::binary);
    f << "12 34\n" << std::string(core::MAX_RECORD_BYTES + 10, '7') << "\n";
  }
  ASSERT_TRUE(open(15, path, Access::read));
  int a = 0, b = 0;
  EXPECT_EQ(in_list(15, a, b), ReadStatus::ok);
  EXPECT_EQ(in_list(15, a), ReadStatus::error);
  rewind(15);
  std::string line;
  EXPECT_EQ(read_record(15, line), ReadStatus::ok);
  EXPECT_EQ(read_record(15, line), ReadStatus::error);
  rewind(15);
  EXPECT_EQ(in(15, "(I3)", a), ReadStatus::ok);
  EXPECT_EQ(in(15, "(I3)", a), ReadStatus::error);
  close(15);
  // A device that never ends a record is refused by the open for reading.
  if (std::filesystem::exists("/dev/zero")) {
    EXPECT_FALSE(open(22, "/dev/zero", Access::read));
  }
}

// A record of any length read for its head: the first bytes, and whether
// the rest held anything but blanks (the CR before the LF aside); the next
// read starts at the next record, however long this one was.
TEST(UnitsLongRecords, TheHeadOfARecordOfAnyLength) {
  const test::TempDir dir("head");
  const std::string path = (dir / "heads.txt").string();
  const std::string mib(core::MAX_RECORD_BYTES, 'x');
  struct Case {
    std::string record;
    std::string head;
    bool beyond;
  };
  const Case cases[] = {
      {"ab", "ab", false},
      {"ab\r", "ab", false},
      {"abcd", "abcd", false},
      {"abcde", "abcd", true},
      {"abcd    ", "abcd", false},
      {"abcd  \r", "abcd", false},
      {"abc\r", "abc", false},
      {"abcd\r", "abcd", false},
      {"abcd \r ", "abcd", true},  // a CR within the record is not blank
      {"abcd" + mib, "abcd", true},
      {"abcd" + std::string(3 * core::MAX_RECORD_BYTES, ' ') + "\r", "abcd", false},
      {"abcd" + std::string(3 * core::MAX_RECORD_BYTES, ' ') + "z", "abcd", true},
      {"", "", false},
  };
  {
    std::ofstream f(path, std::ios::binary);
    for (const Case& c : cases) f << c.record << "\n";
    f << "last, without its LF";
  }
  ASSERT_TRUE(open(31, path, Access::read));
  std::string head;
  bool beyond = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record.substr(0, 12));
    ASSERT_EQ(read_record_head(31, head, 4, beyond), ReadStatus::ok);
    EXPECT_EQ(head, c.head);
    EXPECT_EQ(beyond, c.beyond);
  }
  EXPECT_EQ(read_record_head(31, head, 0, beyond), ReadStatus::ok);
  EXPECT_EQ(head, "");
  EXPECT_TRUE(beyond);
  EXPECT_EQ(read_record_head(31, head, 4, beyond), ReadStatus::end);
  EXPECT_EQ(records_read(31), 14);
  close(31);
}

// The lock of a run's files: exclusive between open files (another process,
// or another open of this one), asked without waiting, released by
// unlock_file; not taken on what is not a regular file (or, asked for a
// folder, on what is not a folder), and a missing file is not created.
TEST(FileLock, ExclusiveWithoutWaitingAndReleased) {
  const test::TempDir dir("lock");
  const std::string path = (dir / "Names.dat").string();
  test::write_file(path, "content\n");
  auto held_elsewhere = [&] {
    // An open of its own: flock conflicts between open files.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
  };
  EXPECT_EQ(lock_file(path), LockResult::locked);
  EXPECT_TRUE(held_elsewhere());
  unlock_file();
  EXPECT_FALSE(held_elsewhere());

  const int other = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(lock_file(path), LockResult::busy);
  unlock_file();  // nothing held: nothing released
  EXPECT_TRUE(held_elsewhere());
  ::close(other);
  EXPECT_EQ(lock_file(path + "   "), LockResult::locked);  // the name without its blanks
  unlock_file();
  EXPECT_EQ(test::read_file(path), "content\n");

  EXPECT_EQ(lock_file((dir / "missing").string()), LockResult::not_taken);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  EXPECT_EQ(lock_file(dir.path().string()), LockResult::not_taken);
  if (std::filesystem::exists("/dev/null")) {
    EXPECT_EQ(lock_file("/dev/null"), LockResult::not_taken);
  }
  const std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(lock_file(fifo), LockResult::not_taken);  // at once, no writer waited for
  EXPECT_EQ(lock_file(""), LockResult::not_taken);

  // A folder, as the runner holds its run's: exclusive in the same way,
  // apart from the lock of a file in it, and nothing made for it.
  const auto entries = [&] {
    return std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator());
  };
  const auto before = entries();
  {
    HeldLock folder, other;
    EXPECT_EQ(folder.take(dir.path().string() + "  ", LockOn::folder), LockResult::locked);
    EXPECT_EQ(other.take(dir.path().string(), LockOn::folder), LockResult::busy);
    EXPECT_EQ(lock_file(path), LockResult::locked);
    unlock_file();
    EXPECT_EQ(other.take(path, LockOn::folder), LockResult::not_taken);  // a file is no folder
    EXPECT_EQ(other.take((dir / "missing").string(), LockOn::folder), LockResult::not_taken);
    folder.release();
    EXPECT_EQ(other.take(dir.path().string(), LockOn::folder), LockResult::locked);
  }
  // Released by its holder's end.
  HeldLock last;
  EXPECT_EQ(last.take(dir.path().string(), LockOn::folder), LockResult::locked);
  EXPECT_EQ(entries(), before);
}

}  // namespace
}  // namespace orven::rec
