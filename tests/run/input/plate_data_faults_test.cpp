// Plate data of section 2 that the flexible cap's plate cannot solve: a
// plate modulus E not above 0, a cap length, width or thickness not above
// 0, and mesh counts NX, NY below 1 or whose node count passes what the
// plate records can number (however large the counts: no product
// overflows). Each is refused at the record that holds it, with status 66
// and a message naming the record and the value, where a spatial run's
// flexible cap uses it (cap model 1, 2 or above); a rigid cap, or a planar
// run, which reads record 2C and leaves it unused, runs as before. A whole
// run ends before the echo, and no plate file is written.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/status_codes.h"
#include "tests/run/input/input_test_support.h"
#include "tests/support/run_fixture.h"

namespace orven {
namespace {

using namespace testing_input;

std::string warning(const std::string& message) {
  return "\n     **** WARNING ****\n     " + message + "\n";
}

// A deck whose section 2 is the cap record 2a and, for cap model 1 or
// more, record 2c; analysis type 3 (spatial) or 2 (planar).
std::string cap_deck(int cap_model, const std::string& a, const std::string& c = "",
                     int type = 3) {
  std::string cap = a + "\n";
  if (cap_model >= 1) cap += c + "\n";
  return deck(items_with({{2, type}, {4, cap_model}}), {{2, cap}});
}

const std::string CAP_2A = "3.0 3.0 0.4";
const std::string PLATE_2C = "0.0 0.0 8 8 2.5E7 0.2";

// Record 2c with the mesh counts and modulus given.
std::string plate_2c(const std::string& nx, const std::string& ny, const std::string& e = "2.5E7") {
  return "0.0 0.0 " + nx + " " + ny + " " + e + " 0.2";
}

struct BadPlate {
  const char* name;
  std::string text;
  std::string message;
};

const std::string AT_2A = "SECTION 2 (PILE CAP), RECORD 6: RECORD 2A ";
const std::string AT_2C = "SECTION 2 (PILE CAP), RECORD 7: RECORD 2C ";
std::string cannot(int cap_model) {
  return " IS NOT ABOVE 0: THE PLATE OF THE FLEXIBLE CAP (CAP MODEL " + std::to_string(cap_model) +
         ") CANNOT USE IT";
}
const std::string TOO_MANY_NODES =
    ": THE MESH OF (2NX+1)(NY+1)+(NX+1)NY NODES MAY HOLD AT MOST 99999999 NODES";

std::vector<BadPlate> bad_plates() {
  return {
      {"E 0", cap_deck(1, CAP_2A, plate_2c("8", "8", "0.0")),
       AT_2C + "PLATE MODULUS E 0.0000E+00" + cannot(1)},
      {"E negative", cap_deck(1, CAP_2A, plate_2c("8", "8", "-2.5E7")),
       AT_2C + "PLATE MODULUS E -2.5000E+07" + cannot(1)},
      {"E 0, plate-model files only", cap_deck(2, CAP_2A, plate_2c("2", "1", "0")),
       AT_2C + "PLATE MODULUS E 0.0000E+00" + cannot(2)},
      {"E 0, cap model 3 (solved as 1)", cap_deck(3, CAP_2A, plate_2c("2", "1", "0")),
       AT_2C + "PLATE MODULUS E 0.0000E+00" + cannot(3)},
      {"thickness 0", cap_deck(1, "3.0 3.0 0.0", PLATE_2C),
       AT_2A + "CAP THICKNESS (XX) 0.0000E+00" + cannot(1)},
      {"thickness negative, plate-model files only", cap_deck(2, "3.0 3.0 -0.4", PLATE_2C),
       AT_2A + "CAP THICKNESS (XX) -4.0000E-01" + cannot(2)},
      {"length 0", cap_deck(1, "0.0 3.0 0.4", PLATE_2C),
       AT_2A + "CAP LENGTH (YY) 0.0000E+00" + cannot(1)},
      {"width 0", cap_deck(1, "3.0 0 0.4", PLATE_2C),
       AT_2A + "CAP WIDTH (ZZ) 0.0000E+00" + cannot(1)},
      {"width negative", cap_deck(2, "3.0 -3.0 0.4", PLATE_2C),
       AT_2A + "CAP WIDTH (ZZ) -3.0000E+00" + cannot(2)},
      {"NX 0", cap_deck(1, CAP_2A, plate_2c("0", "8")),
       AT_2C + "PLATE MESH NX = 0 BY NY = 8: THE MESH COUNTS NX AND NY MUST BE AT LEAST 1"},
      {"NY negative", cap_deck(2, CAP_2A, plate_2c("4", "-1")),
       AT_2C + "PLATE MESH NX = 4 BY NY = -1: THE MESH COUNTS NX AND NY MUST BE AT LEAST 1"},
      {"NX = NY = 2E9", cap_deck(1, CAP_2A, plate_2c("2000000000", "2000000000")),
       AT_2C + "PLATE MESH NX = 2000000000 BY NY = 2000000000" + TOO_MANY_NODES},
      {"NX = NY = 2147483647", cap_deck(2, CAP_2A, plate_2c("2147483647", "2147483647")),
       AT_2C + "PLATE MESH NX = 2147483647 BY NY = 2147483647" + TOO_MANY_NODES},
      {"NX = NY = 1E5", cap_deck(1, CAP_2A, plate_2c("100000", "100000")),
       AT_2C + "PLATE MESH NX = 100000 BY NY = 100000" + TOO_MANY_NODES},
      {"one node above the most: NX 1, NY 20000000 (100000003 nodes)",
       cap_deck(1, CAP_2A, plate_2c("1", "20000000")),
       AT_2C + "PLATE MESH NX = 1 BY NY = 20000000" + TOO_MANY_NODES},
  };
}

TEST(PlateDataFaults, EachIsRefusedAtItsRecordWithItsValue) {
  for (const BadPlate& c : bad_plates()) {
    SCOPED_TRACE(c.name);
    InputHarness h;
    int status = 0;
    ASSERT_NO_THROW(status = h.read(c.text));
    EXPECT_EQ(status, STATUS_INPUT_BAD_VALUE);
    EXPECT_NE(h.run_log().find(warning(c.message)), std::string::npos) << h.run_log();
    EXPECT_NE(h.report().find(warning(c.message)), std::string::npos) << h.report();
  }
}

// The same values where no plate uses them, and the edges that a plate
// can use: the reading goes on.
TEST(PlateDataFaults, ValuesNoPlateUsesAndUsableEdgesAreAccepted) {
  const struct {
    const char* name;
    std::string text;
  } accepted[] = {
      {"rigid cap of zero size, spatial", cap_deck(0, "0.0 0.0 0.0")},
      {"rigid cap of negative size, spatial", cap_deck(0, "-3.0 -3.0 -1.0")},
      {"planar run with cap model 1: record 2c read, not used",
       cap_deck(1, "0.0 0.0 0.0", "0.0 0.0 0 -1 0.0 0.0", 2)},
      {"planar run with cap model 2 and a mesh of 2E9 x 2E9",
       cap_deck(2, CAP_2A, plate_2c("2000000000", "2000000000", "-1.0"), 2)},
      {"the largest mesh: NX 1, NY 19999999 (99999998 nodes)",
       cap_deck(1, CAP_2A, plate_2c("1", "19999999"))},
      {"NX 1 by NY 1", cap_deck(2, CAP_2A, plate_2c("1", "1"))},
      {"a very thin, very soft plate (the plate run is its judge)",
       cap_deck(1, "3.0 3.0 1.0E-6", plate_2c("8", "8", "1.0E-30"))},
  };
  for (const auto& c : accepted) {
    SCOPED_TRACE(c.name);
    InputHarness h;
    EXPECT_EQ(h.read(c.text), STATUS_OK) << h.run_log();
  }
}

// Whole runs of the ordinary cap example with one bad plate value: the run
// ends with 66 before the echo, the warning names the record and the
// value, and no plate file is written: the run's folder holds the main
// run's files alone.
TEST(PlateDataFaults, AWholeRunEndsBeforeAnyPlateFileIsWritten) {
  const std::string ordinary = example("plate-cap-ordinary.dat");
  const struct {
    const char* name;
    int cap_model;
    std::string from, to, message;
  } runs[] = {
      {"E 0", 1, "8 8 2.5E7 0.2", "8 8 0.0 0.2", "PLATE MODULUS E 0.0000E+00 IS NOT ABOVE 0"},
      {"thickness 0", 1, "3.0 3.0 0.4 ", "3.0 3.0 0.0 ",
       "CAP THICKNESS (XX) 0.0000E+00 IS NOT ABOVE 0"},
      {"NX = NY = 2E9, plate-model files only", 2, "8 8 2.5E7", "2000000000 2000000000 2.5E7",
       "MAY HOLD AT MOST 99999999 NODES"},
  };
  for (const auto& r : runs) {
    SCOPED_TRACE(r.name);
    std::string text = ordinary;
    const auto at = text.find(r.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, r.from.size(), r.to);
    const auto items = text.find("\n2 3 0 1 ");
    ASSERT_NE(items, std::string::npos);
    text.replace(items, 9, "\n2 3 0 " + std::to_string(r.cap_model) + " ");
    test::RunFixture f("platedata");
    f.write_names();
    f.write_input(text);
    EXPECT_EQ(f.run(), STATUS_INPUT_BAD_VALUE);
    const std::string report = f.read_line_file(test::LINE_REPORT);
    EXPECT_NE(report.find("SECTION 2 (PILE CAP), RECORD "), std::string::npos) << report;
    EXPECT_NE(report.find(r.message), std::string::npos) << report;
    EXPECT_EQ(report.find("INPUT INFORMATION"), std::string::npos);
    EXPECT_NE(f.read_line_file(test::LINE_RUN_LOG).find(r.message), std::string::npos);
    // Nothing but Names.dat and the main run's own files.
    std::set<std::string> own = {"Names.dat"};
    for (int line = test::LINE_INPUT; line <= test::LINE_SUMMARY_SCRATCH; ++line)
      own.insert(f.name(line));
    for (const auto& entry : std::filesystem::directory_iterator(f.dir()))
      EXPECT_TRUE(own.count(entry.path().filename().string())) << entry.path();
  }
}

}  // namespace
}  // namespace orven
