// The plate model of the cap: mesh, plate-model files (cap model 2) and the
// plate run's data file (cap model 1).

#include "plate/model_writer.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "core/numbers.h"
#include "core/progress_stop.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"
#include "core/tables/tables.h"
#include "plate/element.h"
#include "plate/flexible_cap.h"
#include "plate/plate_model.h"

namespace orven {

namespace {

// The numeric file and the keyword copy are written on the plate's data and
// log units (the plate run does not run with cap model 2).
constexpr int NUMERIC_FILE = PLATE_DATA_FILE;
constexpr int KEYWORD_FILE = PLATE_LOG_FILE;

// A direction value of a pile-head record: |v|, 0.0 below 1.0E-10.
double direction(double v) {
  const double a = std::fabs(v);
  return a < sp(1.0E-10f) ? 0.0 : a;
}

// The cap load as concentrated-load rows in the cap's axes: three position
// values (X, Y, Z), then six load values in cap order. Row 0 is the load at
// the origin without its moment about X; with |MX| > 1.0E-10 eight rows of
// in-plane forces at radius s follow, whose moment about X is MX.
struct LoadRows {
  int count = 0;
  double row[9][9];
};

LoadRows cap_load_rows() {
  LoadRows r{};
  const double px = cap_load(1), py = cap_load(2), pz = cap_load(3);
  const double mx = cap_load(4), my = cap_load(5), mz = cap_load(6);
  const double first[9] = {0.0, 0.0, 0.0, px, py, pz, 0.0, my, mz};
  for (int i = 0; i < 9; ++i) r.row[0][i] = first[i];
  r.count = 1;
  if (!(std::fabs(mx) > sp(1.0E-10f))) return r;

  const double s = std::fmin(std::fmin(cap_thickness, cap_length), cap_plan_width);
  // Each of the eight forces has the arm s: together they carry MX.
  const double f = 0.125 * mx / s;
  const double c = s * std::sqrt(2.0) * 0.5;
  const double g = f * std::sqrt(2.0) * 0.5;
  const double rows[8][9] = {
      {0, s, 0, 0, 0, f, 0, 0, 0},     {0, 0, s, 0, -f, 0, 0, 0, 0},
      {0, -s, 0, 0, 0, -f, 0, 0, 0},   {0, 0, -s, 0, f, 0, 0, 0, 0},
      {0, c, c, 0, -g, g, 0, 0, 0},    {0, -c, c, 0, -g, -g, 0, 0, 0},
      {0, -c, -c, 0, g, -g, 0, 0, 0},  {0, c, -c, 0, g, g, 0, 0, 0},
  };
  for (int k = 0; k < 8; ++k)
    for (int i = 0; i < 9; ++i) r.row[k + 1][i] = rows[k][i];
  r.count = 9;
  return r;
}

bool open_or_fault(int unit, const std::string& name, int& status) {
  if (rec::open(unit, name, rec::Access::write)) return true;
  report_data_fault(status, STATUS_PLATE_FILE_FAULT,
                    "THE PLATE-MODEL FILE CANNOT BE OPENED: " + name);
  return false;
}

void close_or_fault(int unit, int& status) {
  const std::string name = rec::unit_name(unit);
  if (!rec::close(unit) && status == 0)
    report_data_fault(status, STATUS_PLATE_FILE_FAULT,
                      "A WRITE TO THE PLATE-MODEL FILE FAILED: " + name);
}

}  // namespace

void PlateMesh::node(int n, double& a, double& b) const {
  const int per_pair = 3 * nx + 2;  // a corner row and the mid-side row after it
  const int j = (n - 1) / per_pair;
  const int k = (n - 1) % per_pair;
  if (k <= 2 * nx) {
    a = a0 + k * length / (2 * nx);
    b = b0 - j * width / ny;
  } else {
    a = a0 + (k - (2 * nx + 1)) * length / nx;
    b = b0 - (j + 0.5) * width / ny;
  }
}

void PlateMesh::element(int e, int k[8]) const {
  const int i = (e - 1) % nx + 1, j = (e - 1) / nx + 1;
  const int r = (j - 1) * (3 * nx + 2);
  k[0] = r + 2 * i - 1;
  k[1] = k[0] + 2;
  k[2] = k[0] + 3 * nx + 4;
  k[3] = k[0] + 3 * nx + 2;
  k[4] = k[0] + 1;
  k[5] = r + 2 * nx + 2 + i;
  k[6] = k[3] + 1;
  k[7] = r + 2 * nx + 1 + i;
}

long long plate_mesh_nodes(int nx, int ny) {
  if (nx < 1 || ny < 1) return -1;
  // The count exceeds each of NX and NY: bounding them first keeps every
  // product below 1E17.
  if (nx > MAX_PLATE_MESH_NODES || ny > MAX_PLATE_MESH_NODES) return -1;
  const std::int64_t x = nx, y = ny;
  const std::int64_t npoin = (2 * x + 1) * (y + 1) + (x + 1) * y;
  return npoin > MAX_PLATE_MESH_NODES ? -1 : npoin;
}

bool plate_mesh(PlateMesh& mesh) {
  mesh = PlateMesh{};
  const long long npoin = plate_mesh_nodes(plate_nx, plate_ny);
  if (npoin < 0) return false;
  const std::int64_t nx = plate_nx, ny = plate_ny;
  mesh.nx = plate_nx;
  mesh.ny = plate_ny;
  mesh.npoin = static_cast<int>(npoin);
  mesh.nelem = static_cast<int>(nx * ny);
  mesh.length = cap_length;
  mesh.width = cap_plan_width;
  mesh.a0 = plate_x0 - cap_length / 2.0;
  mesh.b0 = cap_plan_width / 2.0 - plate_y0;
  return true;
}

void write_plate_model(int& status) {
  Text<FILE_NAME_LENGTH> name9;
  if (!write_plate_names(run_file_names(SLOT_INPUT_DATA_FILE), name9, status)) return;
  PlateMesh mesh;
  if (!plate_mesh(mesh)) index_fault("plate mesh counts", plate_nx, 1, plate_nx);

  if (!open_or_fault(NUMERIC_FILE, plate_file_name(plate_report_name().view(), PLATE_MODEL_ENDING),
                     status))
    return;
  if (!open_or_fault(KEYWORD_FILE, plate_file_name(name9.view(), PLATE_KEYWORD_ENDING), status)) {
    rec::close(NUMERIC_FILE);
    return;
  }
  constexpr int N = NUMERIC_FILE, K = KEYWORD_FILE;
  const LoadRows loads = cap_load_rows();

  rec::out_list(N, "TEST OF ORVEN5_FC");
  for (const char* line : {"ORVEN5_FC", "TITLE", "TEST OF ORVEN5_FC"}) rec::out_list(K, line);
  rec::out(N, "(20I8)", mesh.npoin, mesh.nelem, 1, 8, 2, 0, 0, 0, 0, 0, loads.count, 0, 0, 0,
           npiles, 1);
  const char* steps_layout = "(4F10.4,I10,E13.5)";
  rec::out(N, steps_layout, control_params.dt, 0.0, 1.0, control_params.dtmin,
           control_params.max_iter, control_params.tolerance);

  rec::out_list(K, "ELEMENT_DATA");
  rec::out_list(K, "QUAD8  REDUCED_INTEGRATION");
  for (int e = 1; e <= mesh.nelem; ++e) {
    // A large mesh takes long to write, and the run driver's next check
    // comes only at the end of the load case.
    poll_stop_request();
    int k[8];
    mesh.element(e, k);
    rec::out(N, "(20I8)", e, e, 1, std::span<const int>(k, 8));
    rec::out(K, "('*',20I8)", e, 1, std::span<const int>(k, 8));
  }
  rec::out_list(K, "END_ELEMENT_DATA");

  rec::out_list(K, "NODE_DATA");
  for (int n = 1; n <= mesh.npoin; ++n) {
    poll_stop_request();
    double a = 0.0, b = 0.0;
    mesh.node(n, a, b);
    rec::out(N, "(2I8,3F12.4)", n, n, 0.0, a, b);
    rec::out(K, "('*',I8,3F12.4)", n, 0.0, a, b);
  }
  rec::out_list(K, "END_NODE_DATA");

  rec::out_list(K, "MATERIAL_DATA");
  rec::out(N, "(I8,3E13.5)", 1, plate_e, plate_nu, cap_thickness);
  rec::out(K, "('*','    ALL',3E13.5)", plate_e, plate_nu, cap_thickness);
  rec::out_list(K, "END_MATERIAL_DATA");

  rec::out_list(K, "CONCENTRATED_LOAD_DATA");
  for (int r = 0; r < loads.count; ++r)
    rec::out(N, "(10E13.5)", std::span<const double>(loads.row[r], 9));
  for (int r = 0; r < loads.count; ++r)
    rec::out(K, "('*',10E13.5)", std::span<const double>(loads.row[r], 9));
  rec::out_list(K, "END_CONCENTRATED_LOAD_DATA");

  rec::out_list(K, "TOTAL_CONCENTRATED_STIFFNESS_DATA");
  for (int g = 1; g <= npiles; ++g) {
    const PileGroup& p = pile_table(g);
    const double f = head_fixity(g, 1) == 1 ? 0.0 : 1.0;
    const double row[9] = {p.cor_x,
                           p.cor_y,
                           p.cor_z,
                           direction(std::cos(p.alpha)),
                           direction(std::cos(p.beta) * std::cos(p.gamma)),
                           direction(std::cos(p.beta) * std::sin(p.gamma)),
                           f,
                           f,
                           f};
    rec::out(N, "(10E13.5)", std::span<const double>(row, 9));
    rec::out(K, "('*',10E13.5)", std::span<const double>(row, 9));
  }
  close_or_fault(N, status);
  rec::out_list(K, "END_TOTAL_CONCENTRATED_STIFFNESS_DATA");

  rec::out_list(K, "TIME_STEPPING_DATA");
  rec::out(K, steps_layout, control_params.dt, 0.0, 1.0, control_params.dtmin,
           control_params.max_iter, control_params.tolerance);
  rec::out_list(K, "END_TIME_STEPPING_DATA");
  rec::out_list(K, "END_DATA");
  close_or_fault(K, status);
}

void write_plate_run_data(const Text<256>& report, int& status) {
  PlateMesh mesh;
  if (!plate_mesh(mesh)) index_fault("plate mesh counts", plate_nx, 1, plate_nx);
  constexpr int N = PLATE_DATA_FILE;
  if (!open_or_fault(N, plate_file_name(report.view(), PLATE_DATA_ENDING), status)) return;
  const LoadRows loads = cap_load_rows();

  rec::out_list(N, "TEST OF ORVEN5_FC");
  rec::out(N, "(20I8)", mesh.npoin, mesh.nelem, 1, 8, 2, 0, 0, 0, 0, 0, loads.count, 0, 0, 0,
           npiles, 1);
  // A first increment above the whole load starts at the whole load, as
  // in the cap solvers (the plate run would make no step at all).
  const double dt = control_params.dt > 1.0 ? 1.0 : control_params.dt;
  rec::out(N, "(1P,4E25.16,I10,E25.16)", dt, 0.0, 1.0, control_params.dtmin,
           control_params.max_iter, control_params.tolerance);
  for (int e = 1; e <= mesh.nelem; ++e) {
    poll_stop_request();  // as in the plate-model files
    int k[8];
    mesh.element(e, k);
    rec::out(N, "(20I8)", e, e, 1, std::span<const int>(k, 8));
  }
  // Plate x runs along the cap's Z (b), plate y along its Y (a).
  for (int n = 1; n <= mesh.npoin; ++n) {
    poll_stop_request();
    double a = 0.0, b = 0.0;
    mesh.node(n, a, b);
    rec::out(N, "(2I8,1P,2E25.16)", n, n, b, a);
  }
  rec::out(N, "(I8,1P,3E25.16)", 1, plate_e, plate_nu, cap_thickness);
  for (int r = 0; r < loads.count; ++r) {
    const double* row = loads.row[r];
    double cap[6], plate[6];
    for (int i = 0; i < 6; ++i) cap[i] = row[3 + i];
    pile_to_plate(cap, plate);
    rec::out(N, "(1P,8E25.16)", row[2], row[1], std::span<const double>(plate, 6));
  }
  for (int g = 1; g <= npiles; ++g)
    rec::out(N, "(1P,2E25.16)", pile_table(g).cor_z, pile_table(g).cor_y);
  close_or_fault(N, status);
}

}  // namespace orven
