/*
 * Sizes, allocates and frees the working arrays of one plate run from its control words, and
 * builds the names of the plate files. array_bytes totals, from the same counts, the bytes that
 * allocate would take, so a caller can refuse a control record before allocating. release frees
 * every array that allocate sized. plate_name_record builds on plate_file_name to fit a name into
 * a 75-character name-file record.
 */
#include "plate/plate_model.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace orven {

namespace {

// A count below 1 counts as no items, as PlateVec resize makes a non-positive size an empty array;
// the sums below are taken in 64 bits, not int.
std::uint64_t count(int n) { return n > 0 ? static_cast<std::uint64_t>(n) : 0; }

}  // namespace

std::size_t PlateModel::array_bytes() const {
  const std::uint64_t np = count(c.npoin), ne = count(c.nelem);
  const std::uint64_t nevab = count(c.nevab), nnode = count(c.nnode);
  // Each term follows one line of allocate: 4 * 6 * np is asdis, tsdis, dsdis and nodal_rhs, and
  // with NNODE 8 (NEVAB 48) element_matrices adds 48 * 48 = 2304 doubles per element.
  const std::uint64_t reals = 2 * np + 3 * count(c.nmats) + 12 * count(c.nvfix) +
                              6 * (count(c.nnlod) + count(c.nnsti) + count(c.ndlod) +
                                   count(c.ndsti) + count(c.nclod) + count(c.ncsti)) +
                              2 * (count(c.nclod) + count(c.ncsti) + count(c.nctsti)) +
                              3 * (count(c.nedlod) + count(c.nedsti)) + 4 * 6 * np +
                              nevab * ne + 8 * np + np + nevab * nevab * ne;
  // 7 per fixed node is fixed_nodes plus the 6 codes of fixed_codes; 2 per element is
  // element_material and element_labels.
  const std::uint64_t ints = count(c.nvfix) * 7 + count(c.nnlod) + count(c.nnsti) +
                             count(c.ndlod) + count(c.ndsti) + count(c.nclod) + count(c.ncsti) +
                             count(c.nctsti) + 3 * (count(c.nedlod) + count(c.nedsti)) +
                             nnode * ne + 2 * ne + np;
  const std::uint64_t bytes = reals * sizeof(double) + ints * sizeof(int);
  // Where size_t is narrower than 64 bits the total saturates at SIZE_MAX instead of being cut, so
  // a comparison with a byte limit still refuses it.
  return bytes > SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(bytes);
}

// Every array is zero-filled at its new size, and a negative control word gives an empty array.
void PlateModel::allocate() {
  plate_coords.resize(2, c.npoin);
  plate_materials.resize(3, c.nmats);
  fixed_values.resize(6, c.nvfix);
  fixed_increments.resize(6, c.nvfix);
  nodal_loads.resize(6, c.nnlod);
  nodal_stiff.resize(6, c.nnsti);
  dist_loads.resize(6, c.ndlod);
  dist_stiff.resize(6, c.ndsti);
  conc_loads.resize(6, c.nclod);
  conc_stiff.resize(6, c.ncsti);
  conc_load_points.resize(2, c.nclod);
  conc_stiff_points.resize(2, c.ncsti);
  pile_points.resize(2, c.nctsti);
  edge_loads.resize(3, c.nedlod);
  edge_stiff.resize(3, c.nedsti);
  asdis.resize(6, c.npoin);
  tsdis.resize(6, c.npoin);
  dsdis.resize(6, c.npoin);
  element_loads.resize(c.nevab, c.nelem);
  nodal_rhs.resize(6, c.npoin);
  nodal_stresses.resize(8, c.npoin);
  nodal_weights.resize(c.npoin);
  element_matrices.resize(c.nevab, c.nevab, c.nelem);
  fixed_nodes.resize(c.nvfix);
  fixed_codes.resize(6, c.nvfix);
  nodal_load_nodes.resize(c.nnlod);
  nodal_stiff_nodes.resize(c.nnsti);
  dist_load_elements.resize(c.ndlod);
  dist_stiff_elements.resize(c.ndsti);
  conc_load_elements.resize(c.nclod);
  conc_stiff_elements.resize(c.ncsti);
  pile_elements.resize(c.nctsti);
  edge_load_defs.resize(3, c.nedlod);
  edge_stiff_defs.resize(3, c.nedsti);
  plate_connect.resize(c.nnode, c.nelem);
  element_material.resize(c.nelem);
  element_labels.resize(c.nelem);
  node_labels.resize(c.npoin);
}

// Each release swaps in an empty vector, so the memory itself is returned, not just the size set
// to zero.
void PlateModel::release() {
  plate_coords.release();
  plate_materials.release();
  fixed_values.release();
  fixed_increments.release();
  nodal_loads.release();
  nodal_stiff.release();
  dist_loads.release();
  dist_stiff.release();
  conc_loads.release();
  conc_stiff.release();
  conc_load_points.release();
  conc_stiff_points.release();
  pile_points.release();
  edge_loads.release();
  edge_stiff.release();
  asdis.release();
  tsdis.release();
  dsdis.release();
  element_loads.release();
  nodal_rhs.release();
  nodal_stresses.release();
  nodal_weights.release();
  element_matrices.release();
  fixed_nodes.release();
  fixed_codes.release();
  nodal_load_nodes.release();
  nodal_stiff_nodes.release();
  dist_load_elements.release();
  dist_stiff_elements.release();
  conc_load_elements.release();
  conc_stiff_elements.release();
  pile_elements.release();
  edge_load_defs.release();
  edge_stiff_defs.release();
  plate_connect.release();
  element_material.release();
  element_labels.release();
  node_labels.release();
}

// Only blanks are trimmed: "run.rep   " with ".plate-data" gives "run.rep.plate-data", and an
// all-blank name gives the ending alone.
std::string plate_file_name(std::string_view name, std::string_view ending) {
  std::size_t n = name.size();
  while (n > 0 && name[n - 1] == ' ') --n;
  std::string s(name.substr(0, n));
  s += ending;
  return s;
}

std::optional<std::string> plate_name_record(std::string_view name) {
  namespace fs = std::filesystem;
  const std::string whole = plate_file_name(name, "");
  if (whole.size() <= static_cast<std::size_t>(PLATE_NAME_RECORD_LENGTH)) return whole;
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  if (ec) return std::nullopt;
  const fs::path path = fs::path(whole).is_absolute() ? fs::path(whole) : here / whole;
  const fs::path file = path.filename();
  // A name ending in a separator or in a dot entry has no file name of its own, so no record is
  // made.
  if (file.empty() || file == "." || file == "..") return std::nullopt;
  // The folder as the system finds it (links and ".." resolved); the
  // file's own name stays as written, so that the record names this very
  // entry of that folder (a link there included).
  const fs::path folder = fs::weakly_canonical(path.parent_path(), ec);
  if (ec) return std::nullopt;
  const fs::path base = fs::weakly_canonical(here, ec);
  if (ec) return std::nullopt;
  // Empty when no relative path exists, as between different roots; the result may climb with ".."
  // segments.
  const fs::path relative = folder.lexically_relative(base);
  if (relative.empty()) return std::nullopt;
  // "." means the folder is the working folder itself: /w/run.rep seen from /w gives just
  // "run.rep".
  std::string record = (relative == "." ? file : relative / file).string();
  // Even the relative form can exceed a record; it is refused instead of truncated.
  if (record.size() > static_cast<std::size_t>(PLATE_NAME_RECORD_LENGTH)) return std::nullopt;
  return record;
}

}  // namespace orven
