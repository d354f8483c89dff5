#pragma once
// Golden files: a whole output kept as a regression guard. A golden file is
// a snapshot of the engine, not a proof; each test that uses one says beside
// it which lines of the file were once checked by independent means
// (gfortran renderings of the layouts, hand values) and so what the snapshot
// guards.
//
// Every golden test compares through expect_golden. The file is rewritten
// from the current output instead only when ORVEN_UPDATE_GOLDEN is exactly
// "1"; any other value (0, yes, an empty one) compares as usual. Under CI
// (the variable CI set, and not "false" or "0") nothing is ever rewritten: a
// request to rewrite there fails the test, and the comparison runs all the
// same. Read a rewritten file against the layouts before committing it.

#include <filesystem>
#include <string>

namespace orven::test {

// True when this process may rewrite golden files (see above).
bool golden_update_requested();

// Compares text with the golden file (the first differing line, the line
// counts, then the bytes), or rewrites the file when an update is requested
// and allowed.
void expect_golden(const std::string& text, const std::filesystem::path& golden);

}  // namespace orven::test
