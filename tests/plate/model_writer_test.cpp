// The plate-model files of cap model 2 and the name file: the numeric file
// and its keyword copy against a Fortran program written from the record
// descriptions (gfortran), the mesh numbering, the torsion rows, the names
// that the name file holds (whole, relative to the working folder, or cut
// where no plate file is named after them), plate-model files that are not
// regular files, and the refusal of a mesh that cannot be built.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "run/control_file.h"
#include "core/numbers.h"
#include "core/progress_stop.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"
#include "core/tables/tables.h"
#include "plate/flexible_cap.h"
#include "plate/model_writer.h"
#include "plate_fixture.h"
#include "tests/support/gfortran_oracle.h"

namespace orven {
namespace {

using test::PlateDir;

class PlateModelFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::make_unique<PlateDir>("model");
    write_names("job.dat");
    npiles = 3;
    const double pi = 2.0 * std::asin(1.0);
    const double cor[3][3] = {{0.5, -2.0, 1.5}, {0.5, 2.0, 1.5}, {0.5, 0.0, -1.5}};
    for (int g = 1; g <= 3; ++g) {
      PileGroup& p = pile_table(g);
      p = {};
      p.cor_x = cor[g - 1][0];
      p.cor_y = cor[g - 1][1];
      p.cor_z = cor[g - 1][2];
      p.alpha = 0.0;
      p.beta = pi / 2.0;
      head_fixity(g, 1) = g;  // pinned, fixed, spring
    }
    // A batter pile: inclined 75 degrees, leaning in the direction 30.
    pile_table(3).beta = 75.0 * pi / 180.0;
    pile_table(3).alpha = 30.0 * pi / 180.0;
    cap_model = 2;
    cap_length = 8.0;
    cap_plan_width = 6.0;
    cap_width = std::sqrt(8.0 * 8.0 + 6.0 * 6.0);
    cap_thickness = 1.2;
    plate_x0 = 0.5;
    plate_y0 = -0.25;
    plate_nx = 2;
    plate_ny = 1;
    plate_e = 2.5e7;
    plate_nu = 0.2;
    control_params = {};
    control_params.dt = 0.25;
    control_params.dtmin = 0.00001;
    control_params.max_iter = 30;
    control_params.tolerance = 1.0e-5;
    const double load[6] = {1200.0, 35.0, -20.0, 0.0, 150.0, -75.0};
    for (int i = 1; i <= 6; ++i) cap_load(i) = load[i - 1];
  }
  void TearDown() override {
    cap_model = 0;
    dir.reset();
  }

  // Names.dat: line 5 the input data file, lines 6 to 9 the report,
  // summary, plot file and run log; read as the entry routine reads it.
  void write_names(const std::string& line5) {
    std::string text = "1.0.0\n\n\n\n" + line5 + "\njob.out\njob.sum\njob.plt\njob.log\n";
    for (int l = 10; l <= 25; ++l) text += "job." + std::to_string(l) + "\n";
    dir->write("Names.dat", text);
    ASSERT_TRUE(read_control_file());
  }

  int hand_over() {
    int status = 0;
    flexible_cap(status);
    return status;
  }

  std::unique_ptr<PlateDir> dir;
};

// The numeric file and the keyword copy written by gfortran from the record
// descriptions, with the values of the fixture.
std::string oracle_program(bool keyword) {
  std::string p = R"(
integer :: nx, ny, i, j, k, e, r, k1, n, g
double precision :: bl, bw, x0, y0, a0, b0, a, b, pi, cx(3), cy(3), cz(3), al(3), be(3), f(3)
pi = 2.0d0*asin(1.0d0)
nx = 2; ny = 1; bl = 8.0d0; bw = 6.0d0; x0 = 0.5d0; y0 = -0.25d0
a0 = x0 - bl/2.0d0; b0 = bw/2.0d0 - y0
cx = (/0.5d0, 0.5d0, 0.5d0/); cy = (/-2.0d0, 2.0d0, 0.0d0/); cz = (/1.5d0, 1.5d0, -1.5d0/)
al = (/0.0d0, 0.0d0, 30.0d0*pi/180.0d0/); be = (/pi/2.0d0, pi/2.0d0, 75.0d0*pi/180.0d0/)
f = (/0.0d0, 1.0d0, 1.0d0/)
open(10, file='fort.out')
)";
  const std::string star = keyword ? "''*''," : "";
  if (!keyword) {
    p += "write(10,*) 'TEST OF ORVEN5_FC'\n";
    p += "write(10,'(20I8)') 13, 2, 1, 8, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 3, 1\n";
    p += "write(10,'(4F10.4,I10,E13.5)') 0.25d0, 0.0d0, 1.0d0, 0.00001d0, 30, 1.0d-5\n";
  } else {
    p += "write(10,*) 'ORVEN5_FC'\nwrite(10,*) 'TITLE'\nwrite(10,*) 'TEST OF ORVEN5_FC'\n";
    p += "write(10,*) 'ELEMENT_DATA'\nwrite(10,*) 'QUAD8  REDUCED_INTEGRATION'\n";
  }
  p += "do j = 1, ny\ndo i = 1, nx\ne = (j-1)*nx + i; r = (j-1)*(3*nx+2); k1 = r + 2*i - 1\n";
  p += keyword ? "write(10,'(''*'',20I8)') e, 1, "
               : "write(10,'(20I8)') e, e, 1, ";
  p += "k1, k1+2, k1+3*nx+4, k1+3*nx+2, k1+1, r+2*nx+2+i, k1+3*nx+3, r+2*nx+1+i\nend do\nend do\n";
  if (keyword) p += "write(10,*) 'END_ELEMENT_DATA'\nwrite(10,*) 'NODE_DATA'\n";
  const std::string node_w =
      keyword ? "write(10,'(''*'',I8,3F12.4)') n, 0.0d0, a, b\n" : "write(10,'(2I8,3F12.4)') n, n, 0.0d0, a, b\n";
  p += "n = 0\ndo j = 0, ny\ndo k = 0, 2*nx\nn = n + 1; a = a0 + k*bl/(2*nx); b = b0 - j*bw/ny\n" +
       node_w + "end do\nif (j < ny) then\ndo k = 0, nx\nn = n + 1; a = a0 + k*bl/nx; b = b0 - (j+0.5d0)*bw/ny\n" +
       node_w + "end do\nend if\nend do\n";
  if (keyword) {
    p += "write(10,*) 'END_NODE_DATA'\nwrite(10,*) 'MATERIAL_DATA'\n";
    p += "write(10,'(''*'',''    ALL'',3E13.5)') 2.5d7, 0.2d0, 1.2d0\n";
    p += "write(10,*) 'END_MATERIAL_DATA'\nwrite(10,*) 'CONCENTRATED_LOAD_DATA'\n";
  } else {
    p += "write(10,'(I8,3E13.5)') 1, 2.5d7, 0.2d0, 1.2d0\n";
  }
  p += "write(10,'(" + star + "10E13.5)') 0d0, 0d0, 0d0, 1200d0, 35d0, -20d0, 0d0, 150d0, -75d0\n";
  if (keyword) p += "write(10,*) 'END_CONCENTRATED_LOAD_DATA'\nwrite(10,*) 'TOTAL_CONCENTRATED_STIFFNESS_DATA'\n";
  p += "do g = 1, 3\n";
  p += "a = abs(cos(al(g))); if (a < 1.0e-10) a = 0d0\n";
  p += "b = abs(cos(be(g))); if (b < 1.0e-10) b = 0d0\n";
  p += "write(10,'(" + star + "10E13.5)') cx(g), cy(g), cz(g), a, b, 0d0, f(g), f(g), f(g)\nend do\n";
  if (keyword) {
    p += "write(10,*) 'END_TOTAL_CONCENTRATED_STIFFNESS_DATA'\nwrite(10,*) 'TIME_STEPPING_DATA'\n";
    p += "write(10,'(4F10.4,I10,E13.5)') 0.25d0, 0.0d0, 1.0d0, 0.00001d0, 30, 1.0d-5\n";
    p += "write(10,*) 'END_TIME_STEPPING_DATA'\nwrite(10,*) 'END_DATA'\n";
  }
  return p + "close(10)\n";
}

TEST_F(PlateModelFiles, NumericFileAndKeywordCopyAgreeWithGfortran) {
  ASSERT_EQ(hand_over(), 0);
  const std::string numeric = dir->read("job.out" + std::string(PLATE_MODEL_ENDING));
  const std::string keyword = dir->read("job.log" + std::string(PLATE_KEYWORD_ENDING));
  EXPECT_EQ(numeric, test::fortran_output(oracle_program(false)));
  EXPECT_EQ(keyword, test::fortran_output(oracle_program(true)));
  // Only the plate-model files and the name file: no plot records, no
  // headings, no plate run.
  EXPECT_FALSE(dir->read("oslab.dat").empty());
  EXPECT_FALSE(std::filesystem::exists(dir->dir() / "fort2"));
  // The two elements of a 2 x 1 mesh.
  auto lines = test::lines_of(numeric);
  EXPECT_EQ(lines[3], "       1       1       1       1       3      11       9       2       7      10       6");
  EXPECT_EQ(lines[4], "       2       2       1       3       5      13      11       4       8      12       7");
  // A smallest increment of 0.00001 is written as 0.0000.
  EXPECT_EQ(lines[2].substr(30, 10), "    0.0000");
}

// The eight rows of a moment about the vertical axis: in-plane forces at
// radius s = min(T, L, W) without net force, whose moment about X is MX.
TEST_F(PlateModelFiles, TorsionRowsCarryTheMomentAboutX) {
  for (double mx : {4.0e3, -2.5e2}) {
    cap_load(4) = mx;
    ASSERT_EQ(hand_over(), 0);
    auto lines = test::lines_of(dir->read("job.out" + std::string(PLATE_MODEL_ENDING)));
    ASSERT_EQ(lines[1].substr(80, 8), "       9");  // NCLOD
    const int first = 3 + 2 + 13 + 1;                 // title, control, steps, elements, nodes, material
    double fy = 0.0, fz = 0.0, moment = 0.0, radius = 0.0;
    for (int r = 1; r <= 8; ++r) {
      const std::string& l = lines[first + r];
      double v[9];
      for (int i = 0; i < 9; ++i) v[i] = std::stod(l.substr(13 * i, 13));
      fy += v[4];
      fz += v[5];
      moment += v[1] * v[5] - v[2] * v[4];
      radius = std::fmax(radius, std::hypot(v[1], v[2]));
    }
    EXPECT_NEAR(radius, 1.2, 1e-5);
    EXPECT_NEAR(fy, 0.0, 1e-4 * std::fabs(mx));
    EXPECT_NEAR(fz, 0.0, 1e-4 * std::fabs(mx));
    EXPECT_NEAR(moment, mx, 1e-4 * std::fabs(mx));
  }
  // |MX| of exactly 1.0E-10 is dropped: one load row.
  cap_load(4) = sp(1.0E-10f);
  ASSERT_EQ(hand_over(), 0);
  auto lines = test::lines_of(dir->read("job.out" + std::string(PLATE_MODEL_ENDING)));
  EXPECT_EQ(lines[1].substr(80, 8), "       1");
  EXPECT_EQ(lines.size(), 3u + 2u + 13u + 1u + 1u + 3u);
}

TEST_F(PlateModelFiles, NameFileCutsNamesAt75Characters) {
  const std::string n75(75, 'a'), n76 = std::string(75, 'b') + "c";
  for (const std::string& name : {n75, n76}) {
    write_names(name);
    ASSERT_EQ(hand_over(), 0);
    const std::string cut = name.substr(0, 75);
    const std::string pad = std::string(75 - 7, ' ');
    EXPECT_EQ(dir->read("oslab.dat"),
              "job.log" + pad + "\n" + cut + "\n" + "job.out" + pad + "\n" + "job.sum" + pad + "\n" +
                  "job.plt" + pad + "\n");
    // The entry of the run's file names holds the cut name.
    EXPECT_EQ(std::string(run_file_names(SLOT_INPUT_DATA_FILE).trimmed()), cut);
    // Nothing is written beside the input data file.
    EXPECT_FALSE(std::filesystem::exists(dir->dir() / (cut + std::string(PLATE_MODEL_ENDING))));
    EXPECT_TRUE(std::filesystem::exists(dir->dir() / ("job.out" + std::string(PLATE_MODEL_ENDING))));
  }
}

// Names longer than a record: the plate-model files take the whole names,
// and the name file the names relative to the working folder, which fit
// (here "x/../" spelled again and again leads back to the working folder).
TEST_F(PlateModelFiles, LongNamesGoToTheNameFileRelativeToTheWorkingFolder) {
  std::filesystem::create_directory(dir->dir() / "x");
  std::string detour;
  for (int k = 0; k < 20; ++k) detour += "x/../";
  const std::string line6 = (dir->dir() / detour).string() + "job.out";
  const std::string line9 = (dir->dir() / detour).string() + "job.log";
  ASSERT_GT(line6.size(), 75u);
  std::string text = "1.0.0\n\n\n\njob.dat\n" + line6 + "\njob.sum\njob.plt\n" + line9 + "\n";
  for (int l = 10; l <= 25; ++l) text += "job." + std::to_string(l) + "\n";
  dir->write("Names.dat", text);
  ASSERT_TRUE(read_control_file());
  ASSERT_EQ(hand_over(), 0);
  const std::string pad(75 - 7, ' ');
  EXPECT_EQ(dir->read("oslab.dat"), "job.log" + pad + "\njob.dat" + pad + "\njob.out" + pad +
                                        "\njob.sum" + pad + "\njob.plt" + pad + "\n");
  EXPECT_TRUE(std::filesystem::exists(dir->dir() / ("job.out" + std::string(PLATE_MODEL_ENDING))));
  EXPECT_TRUE(std::filesystem::exists(dir->dir() / ("job.log" + std::string(PLATE_KEYWORD_ENDING))));
}

// A long name through a symbolic link and "..": the system resolves ".."
// after the link (link/.. is the folder above the link's target, not the
// working folder), and so does the name file's record, which names the
// file that the whole name names.
TEST_F(PlateModelFiles, ALongNameThroughALinkKeepsItsFolderInTheNameFile) {
  namespace fs = std::filesystem;
  fs::create_directories(dir->dir() / "a" / "b");
  fs::create_directories(dir->dir() / "a" / "y");
  fs::create_directory_symlink(dir->dir() / "a" / "b", dir->dir() / "link");
  std::string detour;
  for (int k = 0; k < 20; ++k) detour += "y/../";
  const std::string line6 = (dir->dir() / "link" / ".." / detour).string() + "job.out";
  ASSERT_GT(line6.size(), 75u);
  std::string text = "1.0.0\n\n\n\njob.dat\n" + line6 + "\njob.sum\njob.plt\njob.log\n";
  for (int l = 10; l <= 25; ++l) text += "job." + std::to_string(l) + "\n";
  dir->write("Names.dat", text);
  ASSERT_TRUE(read_control_file());
  ASSERT_EQ(hand_over(), 0);
  const auto records = test::lines_of(dir->read("oslab.dat"));
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[2], "a/job.out" + std::string(75 - 9, ' '));
  EXPECT_TRUE(fs::exists(dir->dir() / "a" / ("job.out" + std::string(PLATE_MODEL_ENDING))));
  EXPECT_FALSE(fs::exists(dir->dir() / ("job.out" + std::string(PLATE_MODEL_ENDING))));
}

// A plate-model file that is a folder, found at the hand-over: refused
// with 61, the report naming it, and nothing written.
TEST_F(PlateModelFiles, APlateModelFileThatIsAFolderIsRefusedAtTheHandOver) {
  const std::string model = "job.out" + std::string(PLATE_MODEL_ENDING);
  std::filesystem::create_directory(dir->dir() / model);
  rec::open(REPORT_FILE, "job.out", rec::Access::write);
  EXPECT_EQ(hand_over(), STATUS_RUN_FILE_OPEN_FAULT);
  rec::close(REPORT_FILE);
  EXPECT_NE(dir->read("job.out").find("THIS FILE CANNOT BE OPENED: " + model +
                                      "\n     IT IS A FILE OF THE FLEXIBLE CAP: IT MUST BE A "
                                      "REGULAR FILE\n"),
            std::string::npos)
      << dir->read("job.out");
  EXPECT_FALSE(std::filesystem::exists(dir->dir() / "oslab.dat"));
  EXPECT_FALSE(std::filesystem::exists(dir->dir() / ("job.log" + std::string(PLATE_KEYWORD_ENDING))));
}

// Both writers of the plate model hear a stop request in their loops
// over the elements and the nodes (a mesh of a million elements takes half
// a minute to write): with a request standing when a poll comes, the
// files end with the record before it. The poll is placed by its count of
// calls (one per element, then one per node), at the first element, the
// first node and the last node; without a request they write to their
// end. The mesh of NX 2 by NY 1 has 2 elements and (2NX+1)(NY+1) +
// (NX+1)NY = 13 nodes.
TEST_F(PlateModelFiles, BothWritersHearAStopRequestInTheirLoops) {
  const std::string stop = (dir->dir() / "stop").string();
  run_file_names(SLOT_STOP_REQUEST_FILE).set(stop);
  const std::string model = "job.out" + std::string(PLATE_MODEL_ENDING);
  const std::string keyword = "job.log" + std::string(PLATE_KEYWORD_ENDING);
  const std::string data = "job.out" + std::string(PLATE_DATA_ENDING);
  constexpr long long NELEM = 2, NPOIN = 13;
  const struct {
    const char* name;
    long long poll;  // the call of the poll that reads the request; 0: none stands
  } cases[] = {
      {"no request", 0},
      {"at the first element", 1},
      {"at the first node", NELEM + 1},
      {"at the last node", NELEM + NPOIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool stops = c.poll > 0;
    dir->write("stop", stops ? "1\n" : "0\n");
    int status = 0;
    for (int writer = 0; writer < 2; ++writer) {
      restart_stop_polls();
      make_stop_poll_due_after(stops ? c.poll : 1);
      const auto write = [&] {
        if (writer == 0)
          write_plate_model(status);
        else
          write_plate_run_data(Text<FILE_NAME_LENGTH>("job.out"), status);
      };
      if (stops) {
        EXPECT_THROW(write(), StopRequested);
      } else {
        write();
      }
      rec::close_all();  // the entry routine's part after a stop
    }
    EXPECT_EQ(status, 0);
    // Title, control and time-stepping records, then the elements and the
    // nodes written before the poll; to the end: the material, the load
    // and the three piles.
    const std::size_t records = stops ? 3u + static_cast<std::size_t>(c.poll - 1) : 3u + 2u + 13u + 1u + 1u + 3u;
    EXPECT_EQ(test::lines_of(dir->read(model)).size(), records);
    EXPECT_EQ(test::lines_of(dir->read(data)).size(), records);
    const std::string copy = dir->read(keyword);
    EXPECT_EQ(copy.find("END_DATA") == std::string::npos, stops);
    EXPECT_EQ(copy.find("END_ELEMENT_DATA") == std::string::npos, stops && c.poll <= NELEM);
    EXPECT_EQ(copy.find("END_NODE_DATA") == std::string::npos, stops);
    // The node records of the keyword copy, as the numeric file holds them.
    std::size_t node_records = 0;
    const std::size_t nodes_from = copy.find("\n NODE_DATA\n"), nodes_to = copy.find("END_NODE_DATA");
    if (nodes_from != std::string::npos) {
      for (std::size_t at = copy.find("\n*", nodes_from);
           at != std::string::npos && (nodes_to == std::string::npos || at < nodes_to); at = copy.find("\n*", at + 1))
        ++node_records;
    }
    EXPECT_EQ(node_records, static_cast<std::size_t>(stops ? std::max(0LL, c.poll - 1 - NELEM) : NPOIN));
  }
}

TEST_F(PlateModelFiles, MeshCountsBelowOneAndAShortControlFileAreFaults) {
  rec::open(REPORT_FILE, "job.out", rec::Access::write);
  plate_nx = 0;
  EXPECT_EQ(hand_over(), STATUS_INPUT_BAD_VALUE);
  plate_nx = 2;
  plate_ny = -1;
  EXPECT_EQ(hand_over(), STATUS_INPUT_BAD_VALUE);
  plate_ny = 1;
  rec::close(REPORT_FILE);
  EXPECT_NE(dir->read("job.out").find("PLATE MESH COUNTS NX AND NY MUST BE AT LEAST 1"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir->dir() / ("job.out" + std::string(PLATE_MODEL_ENDING))));
  // A mesh of a million elements for the plate run: refused before its
  // data file (three million node records) is written.
  cap_model = 1;
  plate_nx = plate_ny = 1000;
  rec::open(REPORT_FILE, "job.out", rec::Access::write);
  EXPECT_EQ(hand_over(), STATUS_PLATE_TOO_LARGE);
  rec::close(REPORT_FILE);
  EXPECT_NE(dir->read("job.out").find("NX = 1000 BY NY = 1000 ELEMENTS IS TOO LARGE"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir->dir() / ("job.out" + std::string(PLATE_DATA_ENDING))));
  cap_model = 2;
  plate_nx = 2;
  plate_ny = 1;
  // Names.dat cut short after the hand-over's first read of it.
  dir->write("Names.dat", "1.0.0\n\n\n\njob.dat\njob.out\n");
  EXPECT_EQ(hand_over(), STATUS_CONTROL_FILE_FAULT);
}

// The node count (2NX+1)(NY+1) + (NX+1)NY against its 8-digit limit, at
// counts whose products would overflow 32 or 64 bits.
TEST(PlateMeshNodes, CountOrRefusalWithoutOverflow) {
  const struct {
    int nx, ny;
    long long nodes;  // -1: refused
  } rows[] = {
      {2, 1, 13},          {1, 1, 8},
      {8, 8, 225},         {1, 19999999, 99999998},
      {19999999, 1, 99999998},  // (2NX+1) 2 + (NX+1): 5NX + 3 as well
      {860, 38729, 99999999},   {38729, 860, 99999999},  // 3 NX NY + 2 NX + 2 NY + 1: the bound
      {860, 38730, -1},
      {1, 20000000, -1},   {20000000, 1, -1},
      {100000, 100000, -1}, {2000000000, 2000000000, -1},
      {2147483647, 2147483647, -1}, {2147483647, 1, -1},
      {1, 2147483647, -1}, {0, 1, -1},
      {1, 0, -1},          {-2147483647 - 1, 5, -1},
  };
  const int saved_nx = plate_nx, saved_ny = plate_ny;
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.nx) + " x " + std::to_string(r.ny));
    EXPECT_EQ(plate_mesh_nodes(r.nx, r.ny), r.nodes);
    plate_nx = r.nx;
    plate_ny = r.ny;
    PlateMesh mesh;
    EXPECT_EQ(plate_mesh(mesh), r.nodes > 0);
    if (r.nodes > 0) {
      EXPECT_EQ(mesh.npoin, r.nodes);
      EXPECT_EQ(mesh.nelem, static_cast<long long>(r.nx) * r.ny);
    }
  }
  plate_nx = saved_nx;
  plate_ny = saved_ny;
}

}  // namespace
}  // namespace orven
