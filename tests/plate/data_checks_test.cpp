// The plate data checks and the faults of the plate data file: a table of
// bad files, each with its status and its diagnosis in the listing (and,
// for the control-word check, in the log and on the console), the
// post-disaster listing, and every plate file closed after each.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/records/records.h"
#include "core/status_codes.h"
#include "core/tables/piles.h"
#include "plate/run.h"
#include "plate_fixture.h"
#include "tests/support/gfortran_oracle.h"

namespace orven {
namespace {

using test::PlateDir;

// Two 8-node elements sharing one side (13 nodes), away from the origin,
// one restrained node, one concentrated load.
struct Lines {
  // Records of a plate data file, one string per record; the table's edits change, insert or drop
  // entries by index before the file is written.
  std::vector<std::string> v;
  // Indices in v of the first element record and the first node record: title at 0, control words
  // at 1, the time-step record at 2, two element records at 3 and 4, and 13 node records at 5
  // through 17.
  int first_element = 3, first_node = 5;
  // The single restraint record follows the 13 node records, at index 18, and the material record
  // follows it, at 19; an edit that inserts a record ahead of them shifts both.
  int restraint() const { return first_node + 13; }
  int material() const { return restraint() + 1; }
  std::string text() const {
    std::string s;
    for (const auto& l : v) s += l + "\n";
    return s;
  }
};

// The valid file that every bad file starts from; unedited, the run ends with status 0, as the
// front-width test checks.
Lines base_lines() {
  test::GridMesh g(8, 2, 1, 4.0, 2.0);
  Lines l;
  l.v.push_back("CHECKED PLATE");
  // Control words by the indices the table edits: 0 node count (13), 1 element count, 2 material
  // count, 3 nodes per element, 4 Gauss points, 5 restraint records, 6 nodal load records, 10
  // concentrated load records (1), 12 edge load records.
  l.v.push_back("13 2 1 8 2 1 0 0 0 0 1 0 0 0 0 0");
  l.v.push_back("1.0 0.0 1.0 0.1 10 1.0E-4");
  for (int e = 0; e < 2; ++e) {
    // Element record: the element number, the same number again, material 1, then the eight node
    // numbers of the grid element.
    std::string r = std::to_string(e + 1) + " " + std::to_string(e + 1) + " 1";
    for (int n : g.elems[e]) r += " " + std::to_string(n);
    l.v.push_back(r);
  }
  // Nodes are numbered 1..13 in order, and the grid is shifted by 1.0 in x and y, so node 1 lies
  // at (1.0, 1.0), the place the duplicate-node edits reuse.
  for (int n = 0; n < 13; ++n)
    l.v.push_back(std::to_string(n + 1) + " " + std::to_string(n + 1) + " " +
                  std::to_string(1.0 + g.x[n]) + " " + std::to_string(1.0 + g.y[n]));
  // Node 1 restrained in all six freedoms, with zero prescribed values.
  l.v.push_back("1 1 1 1 1 1 1 0.0 0.0 0.0 0.0 0.0 0.0");
  // Material 1; the zero-thickness edit sets the last value, 0.5, to 0.0.
  l.v.push_back("1 1.0E6 0.3 0.5");
  // The first two values place the load at (3.0, 2.0) inside the shifted plate; changing x to 30.0
  // puts it in no element.
  l.v.push_back("3.0 2.0 0.0 0.0 -10.0 0.0 0.0 0.0");
  return l;
}

// One table row: a name for failure messages, an edit of the valid records, the status plate_run
// must return, and the texts the listing must hold.
struct BadFile {
  const char* name;
  std::function<void(Lines&)> edit;
  int status;
  std::vector<std::string> listing;  // texts the listing must hold
};

// Replaces control word index (0-based) in record 1: the record is split on spaces, the word
// replaced, and the words joined again, each followed by one space.
void set_control(Lines& l, int index, int value) {
  std::vector<std::string> w;
  std::string s = l.v[1], word;
  // The appended space flushes the last word, and a run of spaces gives no empty words.
  for (char c : s + " ")
    if (c == ' ') {
      if (!word.empty()) w.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  w[index] = std::to_string(value);
  l.v[1].clear();
  for (const auto& x : w) l.v[1] += x + " ";
}

// Header of a first-check diagnosis; the code is right-aligned in three columns, so code 1 gives
// "ERROR  1".
std::string check1(int code) {
  char b[64];
  std::snprintf(b, sizeof b, "\n\n *** DIAGNOSIS BY CHECK1, ERROR%3d\n", code);
  return b;
}

// Header of a second-check diagnosis with the count right-aligned in five columns; code 13 with
// count 3 gives "ERROR 13" and "NUMBER    3".
std::string check2(int code, int count) {
  char b[96];
  std::snprintf(b, sizeof b, "\n\n *** DIAGNOSIS BY CHECK2, ERROR%3d       ASSOCIATED NUMBER%5d\n",
                code, count);
  return b;
}

// Header that comes before the echo of the data records after a check fails.
const char* POST = "\n\n NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS\n\n";

TEST(PlateDataChecks, BadFilesEndWithTheirStatusAndDiagnosis) {
  // Record indices come from a fresh valid file; the lambdas that use them copy them with [=].
  const int restraint = base_lines().restraint(), material = base_lines().material();
  const int node1 = base_lines().first_node;
  const std::vector<BadFile> table = {
      {"no nodes", [](Lines& l) { set_control(l, 0, 0); }, 999, {check1(1), POST}},
      {"more nodes than the elements hold", [](Lines& l) { set_control(l, 0, 17); }, 999,
       {check1(2)}},
      {"negative restraint count", [](Lines& l) { set_control(l, 5, -1); }, 999, {check1(3)}},
      {"too many nodes per element", [](Lines& l) { set_control(l, 3, 10); }, 999, {check1(6)}},
      {"more materials than elements", [](Lines& l) { set_control(l, 2, 3); }, 999, {check1(8)}},
      {"four Gauss points", [](Lines& l) { set_control(l, 4, 4); }, 999,
       // The post-disaster listing copies every record after the control
       // records: the elements first.
       {check1(10), std::string(POST) + "     1 1 1 1 3 11 9 2 7 10 6  "}},
      {"two nodes at one place", [=](Lines& l) { l.v[node1 + 1] = "2 2 1.0 1.0"; }, 999,
       {check2(13, 1), POST}},
      {"three nodes at one place",
       [=](Lines& l) {
         // Node 1 is already at (1.0, 1.0), so moving nodes 2 and 3 there makes three coincident
         // nodes, reported with the number 3.
         l.v[node1 + 1] = "2 2 1.0 1.0";
         l.v[node1 + 2] = "3 3 1.0 1.0";
       },
       999, {check2(13, 3)}},
      {"material outside the materials", [](Lines& l) { l.v[4] = "2 2 2 3 5 13 11 4 8 12 7"; },
       999, {check2(14, 1)}},
      {"node number 0 in an element", [](Lines& l) { l.v[4] = "2 2 1 3 5 13 11 4 8 12 0"; }, 999,
       {check2(15, 1)}},
      {"node above NPOIN in an element", [](Lines& l) { l.v[4] = "2 2 1 3 5 13 11 4 8 12 14"; },
       999, {check2(16, 1)}},
      {"node twice in an element",
       [](Lines& l) { l.v[4] = "2 2 1 3 5 13 11 4 8 12 12"; },
       999,
       // Node 7 then belongs to element 1 alone and is still used.
       {check2(17, 1)}},
      {"nodes used by no element, one without a record",
       [=](Lines& l) {
         // The node count rises to 15, but only a record for node 15 is added: node 14 has no
         // record (error 19, count 1), and neither node 14 nor node 15 is in an element (error 18,
         // count 2).
         set_control(l, 0, 15);
         l.v.insert(l.v.begin() + node1 + 13, "15 15 50.0 50.0");
       },
       999,
       {"\n CHECK WHY NODE  14 NEVER APPEARS\n", "\n CHECK WHY NODE  15 NEVER APPEARS\n",
        check2(18, 2), check2(19, 1)}},
      {"restraint on a node no element uses",
       [=](Lines& l) {
         // The inserted node 14 record pushes the restraint record from index restraint to
         // restraint + 1, where it is replaced by a restraint on node 14.
         set_control(l, 0, 14);
         l.v.insert(l.v.begin() + node1 + 13, "14 14 50.0 50.0");
         l.v[restraint + 1] = "14 1 1 1 1 1 1 0.0 0.0 0.0 0.0 0.0 0.0";
       },
       999, {check2(18, 1), check2(19, 1), check2(20, 1)}},
      {"restraint outside the nodes",
       [=](Lines& l) { l.v[restraint] = "99 1 1 1 1 1 1 0.0 0.0 0.0 0.0 0.0 0.0"; }, 999,
       {"\n      99  111111", check2(22, 1)}},
      {"restraint without a restrained freedom",
       [=](Lines& l) { l.v[restraint] = "1 0 0 0 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0"; }, 999,
       {check2(23, 1)}},
      {"node restrained twice",
       [=](Lines& l) {
         // Two restraint records, both on node 1; the new one goes before the existing one.
         set_control(l, 5, 2);
         l.v.insert(l.v.begin() + restraint, "1 0 0 1 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0");
       },
       999, {check2(24, 1)}},
      // Faults that the checks do not cover.
      {"seven-node elements", [](Lines& l) { set_control(l, 3, 7); }, STATUS_PLATE_BAD_DATA,
       {" *** PLATE DATA FAULT: NNODE = 7: ONLY 4-, 8- AND 9-NODE ELEMENTS ARE KNOWN"}},
      {"element number above NELEM", [](Lines& l) { l.v[4] = "3 2 1 3 5 13 11 4 8 12 7"; },
       STATUS_PLATE_BAD_DATA, {"ELEMENT RECORD 2: ELEMENT NUMBER OUTSIDE 1..NELEM"}},
      {"node number above NPOIN", [=](Lines& l) { l.v[node1 + 3] = "44 4 1.0 1.0"; },
       STATUS_PLATE_BAD_DATA, {"NODE RECORD 4: NODE NUMBER OUTSIDE 1..NPOIN"}},
      {"node list without node NPOIN", [=](Lines& l) { l.v[node1 + 12] = "12 12 9.0 9.0"; },
       STATUS_PLATE_BAD_DATA, {"NODE RECORD 13: NO RECORD FOR NODE NPOIN"}},
      {"material number above NMATS", [=](Lines& l) { l.v[material] = "2 1.0E6 0.3 0.5"; },
       STATUS_PLATE_BAD_DATA, {"MATERIAL RECORD 1: MATERIAL NUMBER OUTSIDE 1..NMATS"}},
      {"zero thickness", [=](Lines& l) { l.v[material] = "1 1.0E6 0.3 0.0"; },
       STATUS_PLATE_BAD_DATA, {"MATERIAL RECORD 1: THICKNESS"}},
      {"load outside the plate", [](Lines& l) { l.v.back() = "30.0 2.0 0.0 0.0 -10.0 0.0 0.0 0.0"; },
       STATUS_PLATE_BAD_DATA, {"CONCENTRATED LOAD RECORD 1: POINT LIES IN NO ELEMENT"}},
      {"edge load on side 5",
       [](Lines& l) {
         // One edge load record, appended after the concentrated load, with a side value outside
         // 1..4.
         set_control(l, 12, 1);
         l.v.push_back("1 5 3 1.0 1.0 1.0");
       },
       STATUS_PLATE_BAD_DATA, {"EDGE LOAD RECORD 1: SIDE OUTSIDE 1..4"}},
      {"nodal load on node 0",
       [](Lines& l) {
         // One nodal load record on node 0, inserted before the concentrated load record, which
         // stays last.
         set_control(l, 6, 1);
         l.v.insert(l.v.end() - 1, "0 0.0 0.0 1.0 0.0 0.0 0.0");
       },
       STATUS_PLATE_BAD_DATA, {"NODAL LOAD RECORD 1: NODE NUMBER OUTSIDE 1..NPOIN"}},
      {"more pile-head points than pile groups",
       [](Lines& l) {
         // These two words ask for 3 pile-head points, while npiles gives 2 pile groups, the
         // number the message quotes.
         set_control(l, 14, 3);
         set_control(l, 15, 1);
       },
       STATUS_PLATE_BAD_DATA, {"MORE PILE-HEAD POINTS THAN PILE GROUPS (2)"}},
      {"file ends in the nodes", [=](Lines& l) { l.v.resize(node1 + 6); }, STATUS_PLATE_DATA_UNREADABLE,
       {"THE FILE ENDS EARLY OR HOLDS AN UNREADABLE VALUE IN NODE RECORD 7"}},
      {"a real for an integer", [](Lines& l) { l.v[3] = "1 1 1 1 3 11.5 9 2 7 10 6"; },
       STATUS_PLATE_DATA_UNREADABLE, {"IN ELEMENT RECORD 1"}},
      {"not a number", [=](Lines& l) { l.v[material] = "1 NaN 0.3 0.5"; },
       STATUS_PLATE_DATA_UNREADABLE, {"IN MATERIAL RECORD 1"}},
      {"empty file", [](Lines& l) { l.v.clear(); }, STATUS_PLATE_DATA_UNREADABLE,
       {"THE FILE HAS NO TITLE RECORD"}},
  };
  // Global pile count used by the pile-head check; it is set once, before any row runs.
  npiles = 2;
  // Each row gets its own directory and a fresh copy of the valid records.
  for (const BadFile& bad : table) {
    PlateDir dir("checks");
    Lines l = base_lines();
    bad.edit(l);
    dir.write_data(l.text());
    int status = 0;
    plate_run(status);
    EXPECT_EQ(status, bad.status) << bad.name;
    // plate_run must leave units 2 through 9 closed, whether the fault came from a check or from
    // reading the file.
    for (int unit = 2; unit <= 9; ++unit) EXPECT_FALSE(rec::is_open(unit)) << bad.name;
    const std::string listing = dir.listing();
    for (const auto& want : bad.listing)
      EXPECT_NE(listing.find(want), std::string::npos) << bad.name << ": " << want << "\n" << listing;
    // Nothing is solved after a fault, and the step file stays empty.
    EXPECT_EQ(listing.find("DISPLACEMENTS"), std::string::npos) << bad.name;
    EXPECT_EQ(dir.steps(), "") << bad.name;
    // Only rows whose first expected text is a first-check diagnosis also need that text in the
    // log.
    if (bad.status == 999 && bad.listing[0].find("CHECK1") != std::string::npos) {
      EXPECT_NE(dir.log().find(bad.listing[0]), std::string::npos) << bad.name;
    }
    // Faults outside the checks must reach the log with the "PLATE DATA FAULT" prefix.
    if (bad.status != 999) {
      EXPECT_NE(dir.log().find(" *** PLATE DATA FAULT: "), std::string::npos) << bad.name;
    }
  }
}

TEST(PlateDataChecks, FrontWidthOfTwoElementsSharingASide) {
  PlateDir dir("front");
  dir.write_data(base_lines().text());
  int status = 0;
  plate_run(status);
  ASSERT_EQ(status, 0);
  const std::string listing = dir.listing();
  // Each element has 8 nodes with 6 freedoms. Element 2 keeps the 3 shared-side nodes of element 1
  // and adds 5 more, so the front never holds more than 8 nodes, which is 48 slots.
  EXPECT_NE(listing.find("\n\n MAXIMUM FRONTWIDTH ENCOUNTERED =   48\n"), std::string::npos);
  // The title and the echo of the control words as gfortran writes them.
  const std::string oracle = test::fortran_output(R"F(
character(len=6) :: t(12)
t = (/'CHECKE','D PLAT','E     ','      ','      ','      ','      ','      ','      ','      ','      ','      '/)
open(6, file='fort.out')
write(6,'(12A6)') t
write(6,"(/,/,' NPOIN =',I4,4X,' NELEM =',I4,4X,' NVFIX =',I4,4X,' NCASE =',I4,4X,' NTYPE =',I4,4X,' NNODE =',I4,4X,' NDOFN =',I4,/,/,' NMATS =',I4,4X,' NPROP =',I4,4X,' NGAUS =',I4,4X,' NDIME =',I4,4X,' NSTRE =',I4,4X,' NEVAB =',I4)") 13, 2, 1, 1, 0, 8, 6, 1, 3, 2, 2, 8, 48
write(6,"(/,' NNLOD =',I4,4X,' NNSTI =',I4,4X,' NDLOD =',I4,4X,' NDSTI =',I4,4X,' NCLOD =',I4,4X,' NCSTI =',I4,' NCTSTI =',I4)") 0, 0, 0, 0, 1, 0, 0
write(6,"(/,'    DT =',F10.4,4X,'  TINI =',F10.4,4X,' TEND  =',F10.4,4X,' DTMIN =',F10.4,4X,' MAXITER =',I5)") 1.0d0, 0.0d0, 1.0d0, 0.1d0, 10
write(6,"(/,/,' ELEMENT',3X,'PROPERTY',6X,'NODE NUMBERS')")
write(6,'(12I8)') 1, 1, 1, 3, 11, 9, 2, 7, 10, 6
close(6)
)F");
  // An empty oracle would make the prefix comparison pass trivially, so the test stops if the
  // Fortran program wrote nothing.
  ASSERT_FALSE(oracle.empty());
  // Only the head of the listing is compared: the title, the control-word echo, the time steps and
  // the first element record.
  EXPECT_EQ(listing.substr(0, oracle.size()), oracle);
}

// A strip of 4-node elements taken odd ones first, then even ones: every
// node between two elements stays in the front from the first half to the
// second, so the front grows to 12 (N - 1) slots. Such a front is refused
// before the solver would hold it.
TEST(PlateDataChecks, AFrontTooWideForTheSolverIsRefused) {
  PlateDir dir("front_wide");
  // 1400 elements in one row need 1401 nodes on each of two rows.
  const int n = 1400, npoin = 2 * (n + 1);
  std::string s = "WIDE FRONT\n";
  // Control record: node and element counts, one material, 4-node elements, 2 Gauss points, and
  // zero for every other word, so no restraint or load records follow.
  s += std::to_string(npoin) + " " + std::to_string(n) + " 1 4 2 0 0 0 0 0 0 0 0 0 0 0\n";
  s += "1.0 0.0 1.0 0.1 10 1.0E-4\n";
  int e = 0;
  // half = 1 keeps the odd j and runs first, then half = 0 takes the even j, while e still numbers
  // the elements 1..n in this new order.
  for (int half = 1; half >= 0; --half)
    for (int j = 1; j <= n; ++j) {
      if (j % 2 != half) continue;
      ++e;
      // Element j joins bottom nodes j and j+1 to top nodes n+2+j and n+1+j, going
      // counter-clockwise.
      s += std::to_string(e) + " " + std::to_string(e) + " 1 " + std::to_string(j) + " " +
           std::to_string(j + 1) + " " + std::to_string(n + 2 + j) + " " +
           std::to_string(n + 1 + j) + "\n";
    }
  // Bottom row: node k at x = k - 1, y = 0.
  for (int k = 1; k <= n + 1; ++k)
    s += std::to_string(k) + " " + std::to_string(k) + " " + std::to_string(k - 1) + " 0.0\n";
  // Top row: node n + 1 + k sits above node k, at y = 1.0.
  for (int k = 1; k <= n + 1; ++k)
    s += std::to_string(n + 1 + k) + " " + std::to_string(n + 1 + k) + " " +
         std::to_string(k - 1) + " 1.0\n";
  s += "1 1.0E6 0.3 0.5\n";
  dir.write_data(s);
  int status = 0;
  plate_run(status);
  EXPECT_EQ(status, STATUS_PLATE_TOO_LARGE);
  const std::string listing = dir.listing();
  char widest[64];
  // With n = 1400, the odd elements leave 1399 inner columns open, each with two nodes of 6
  // freedoms: 12 × 1399 = 16788.
  std::snprintf(widest, sizeof widest, " MAXIMUM FRONTWIDTH ENCOUNTERED =%5d", 12 * (n - 1));
  EXPECT_NE(listing.find(widest), std::string::npos) << widest;
  EXPECT_NE(listing.find("THE FRONT OF THE PLATE EQUATIONS (16789 SLOTS)"), std::string::npos);
  // The front is refused before any solve, so no displacements are listed.
  EXPECT_EQ(listing.find("DISPLACEMENTS"), std::string::npos);
  for (int unit = 2; unit <= 9; ++unit) EXPECT_FALSE(rec::is_open(unit));
}

}  // namespace
}  // namespace orven
