// The advplay executable: command line and wiring.
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/headless_runner.h"
#include "app/keyword_tool.h"
#include "app/parse_tool.h"

int main(int argc, char** argv) {
  CLI::App app{"advplay: a runtime for visual-novel games"};
  app.require_subcommand(0, 1);
  std::string scriptPath;
  CLI::App* parse = app.add_subcommand("parse", "Print every statement of a script file as JSON lines");
  parse->add_option("FILE", scriptPath, "The script file")->required();
  CLI::App* keywords = app.add_subcommand("keywords", "Print every script keyword the game screen handles, one a line");

  App::RunnerOptions run;
  app.add_option("DIR", run.externalDir, "External folder of loose files that take the place of the game's");
  app.add_flag("--headless", run.headless, "No window and no sound device; 1/60 s of game time per frame");
  app.add_option("--game", run.gameDir, "The game folder (default: the bundled demo game)");
  app.add_option("--script", run.script, "Start this script instead of the game's first one");
  app.add_option("--line", run.line, "Start at this line of the script (a save's position)")->needs("--script");
  app.add_option("--input", run.inputFile, "Scripted player input: one `FRAME EVENT ARGS` a line");
  app.add_flag("--auto", run.autoPlay, "Tap whenever the game waits for a tap, and answer every choice");
  app.add_option("--answers", run.answers, "With --auto: the answers (from 0) taken at the successive choices, e.g. 1,0; answer 0 after the last")
      ->delimiter(',')
      ->check(CLI::NonNegativeNumber)
      ->needs("--auto");
  app.add_option("--frames", run.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
  app.add_flag("--until-end", run.untilEnd, "Run until the scenario ends");
  app.add_option("--trace", run.traceFile, "Write the events of the run as JSON lines");
  app.add_option("--dump-state", run.dumpFile, "Write the game's state as JSON at exit");
  app.add_option("--data-dir", run.dataDir, "Where saves, settings and screenshots go");
  app.add_option("--screenshot", run.screenshots, "Write the drawn frame FRAME as a PNG file: FRAME:PATH (repeatable)");
  app.add_option("--screen", run.screen, "Open the layout screen NAME of the game folder on its own (layouts/NAME.json)");
  app.add_option("--audio-out", run.audioOut, "Write what was mixed (headless) or what the sound device played (windowed) as a 48 kHz stereo WAV file at exit");
  app.add_flag("--audio-pcm16", run.audioPcm16, "With --audio-out: 16-bit samples instead of 32-bit float")->needs("--audio-out");
  app.add_option("--report", run.reportDir, "Write a play report (report.txt, report.json) and pictures of key moments into this folder");
  app.add_flag("--render-all", run.renderAll, "Headless: draw every frame, not only the ones a screenshot needs");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) return app.exit(error);
    std::cerr << "advplay: " << error.what() << " (see advplay --help)\n";
    return 2;
  }
  if (parse->parsed()) return App::ParseTool::Run(scriptPath, std::cout, std::cerr);
  if (keywords->parsed()) return App::KeywordTool::Run(std::cout);
  run.arguments.assign(argv, argv + argc);
  return App::HeadlessRunner::Run(run, std::cout, std::cerr);
}
