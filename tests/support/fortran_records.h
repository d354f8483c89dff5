#pragma once
// A sequence of records written by gfortran, as the reference for what the
// engine writes record by record: formatted records, each with its layout
// and its items, and list-directed ones. Reals are handed to the program as
// 17-digit literals, which gfortran converts back to the same doubles, so
// the reference holds the very values the test computed.

#include <string>
#include <variant>
#include <vector>

namespace orven::test {

class FortranRecords {
 public:
  using Item = std::variant<int, double>;

  // A record written with layout (a format in parentheses) and the items.
  void out(const std::string& layout, const std::vector<Item>& items = {});
  // A list-directed record of the items (none: an empty record).
  void list(const std::vector<Item>& items = {});

  // What gfortran writes for the records, in order; "" and a failed
  // EXPECT when the program does not compile or run.
  std::string render() const;

 private:
  std::string program_;
};

// The records of actual from its first one on against the expected ones,
// one by one, reporting the first that differs; actual may go on after
// them.
void expect_records(const std::string& actual, const std::string& expected, const std::string& what);

}  // namespace orven::test
