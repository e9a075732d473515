// The advplay executable: command line and wiring.
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/parse_tool.h"

int main(int argc, char** argv) {
  CLI::App app{"advplay: a runtime for visual-novel games"};
  app.require_subcommand(1);
  std::string scriptPath;
  CLI::App* parse = app.add_subcommand("parse", "Print every statement of a script file as JSON lines");
  parse->add_option("FILE", scriptPath, "The script file")->required();
  CLI11_PARSE(app, argc, argv);
  if (parse->parsed()) return App::ParseTool::Run(scriptPath, std::cout, std::cerr);
  return 0;
}
