// The embedded Sass compiler process. For now it reads its command line and stops; the
// protocol loop is added with the host part.
#include <CLI/CLI.hpp>

#include <string>

int main(int argc, char** argv) {
  CLI::App app{"Embedded Sass compiler speaking the Embedded Sass protocol on stdin/stdout", "corvane"};
  std::string log_level = "error";
  unsigned wait = 0;
  app.add_option("-l,--log-level", log_level, "Log level: trace, debug, info, warn or error")
      ->envname("LOG_LEVEL");
  app.add_option("-w,--wait", wait, "Accepted for compatibility; has no effect")->envname("WAIT");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    app.exit(e);
    return 0;
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;
  }
  return 0;
}
