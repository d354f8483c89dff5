/*
 * Prepares and drives an engine run in a private folder: the constructor names the 21 run files,
 * write_input and write_names fill the folder before run() executes the engine there, and the
 * outputs are then read back by name. Helpers give a minimal input, a record splitter and a child
 * process bounded by an alarm.
 */
#include "tests/support/run_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include "run/entry.h"

namespace orven::test {

namespace {

const char* const DEFAULT_SUFFIXES[21] = {
    ".dat", ".out", ".sum", ".plt", ".log", ".sta", ".res", ".prg", ".axl", ".s11", ".s12",
    ".s13", ".stp", ".eqv", ".stm", ".wrn", ".itr", ".axm", ".crv", ".stt", ".s30"};

}  // namespace

RunFixture::RunFixture(std::string_view tag, TempDir::Where where) : dir_(tag, where) {
  for (int i = 0; i < 21; ++i) names_[i] = "run" + std::string(DEFAULT_SUFFIXES[i]);
}

fs::path RunFixture::resolve(std::string_view file) const {
  fs::path p(file);
  return p.is_absolute() ? p : dir_ / p;
}

void RunFixture::write_names() const {
  std::string text = version + "\n";
  for (const auto& l : unused_lines) text += l + "\n";
  for (const auto& n : names_) text += n + "\n";
  write_file("Names.dat", text);
}

void RunFixture::write_file(std::string_view file, std::string_view content) const {
  test::write_file(resolve(file), content);
}

std::string RunFixture::read_file(std::string_view file) const {
  return test::read_file(resolve(file));
}

bool RunFixture::exists(std::string_view file) const { return fs::exists(resolve(file)); }

int RunFixture::run() const {
  fs::path saved = fs::current_path();
  fs::current_path(dir_.path());
  int status = RARAZU(0);
  fs::current_path(saved);
  return status;
}

std::string minimal_input() {
  return "MINIMAL RUN\n"
         "SECOND TITLE LINE\n"
         "CONTROL ITEMS\n"
         "1 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
         "PILE CAP\n"
         "10.0 10.0 2.0\n"
         "LOAD CASES\n"
         "0 0 0 0 0\n"
         "LOAD COMBINATIONS\n"
         "0 0 0 0 0\n"
         "DISTRIBUTED LOAD SETS\n"
         "0\n"
         "PILE GROUPS\n"
         "0\n"
         "PILE PROPERTIES\n"
         "0\n"
         "CROSS SECTIONS\n"
         "0\n"
         "SOIL LAYERS\n"
         "0\n";
}

std::vector<std::string> records(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // Example: "a\n\nb" gives "a", "", "b"; a final LF adds no empty record, and empty text gives
  // none.
  while (start < text.size()) {
    std::size_t lf = text.find('\n', start);
    if (lf == std::string::npos) {
      out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
  return out;
}

int exit_status_in_child(const std::function<int()>& body, unsigned seconds) {
  pid_t pid = fork();
  if (pid == 0) {
    // SIGALRM's default action ends the child, making WIFEXITED false and the result -1; _exit
    // skips the atexit handlers and unflushed stdio copied from the parent.
    alarm(seconds);
    _exit(body());
  }
  int ws = 0;
  if (pid < 0 || waitpid(pid, &ws, 0) != pid || !WIFEXITED(ws)) return -1;
  // Only the low 8 bits of body's result survive, so 256 reads as 0.
  return WEXITSTATUS(ws);
}

}  // namespace orven::test
