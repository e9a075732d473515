// The advplay executable: command line and wiring.
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/headless_runner.h"
#include "app/help_formatter.h"
#include "app/keyword_tool.h"
#include "app/parse_tool.h"

namespace {

// A whole number from 0, said plainly when it is not one (CLI11's own range check prints
// the largest double).
const CLI::Validator kWholeFromZero(
    [](std::string& text) -> std::string {
      // A sign, a space or a decimal point counts as a non-digit, so "12" passes while "-1", "1.5"
      // and an empty text are refused. An empty returned string tells CLI11 that the value is
      // accepted; otherwise the string is the error message.
      const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
      return digits ? std::string() : "'" + text + "' is not a whole number from 0";
    },
    "", "whole number from 0");

// A folder or file named by the player: an empty name would quietly mean the default one.
const CLI::Validator kNotEmpty([](std::string& text) { return text.empty() ? std::string("an empty name") : std::string(); },
                               "", "not empty");

// Each option is bound by reference to a field of `run`, so `run` must outlive the parse. An
// option that isn't given leaves its field at the default set in RunnerOptions.
void AddPlayOptions(CLI::App& app, App::RunnerOptions& run) {
  // A name without dashes makes this positional, and it isn't required, so a bare `advplay` is
  // accepted. Subcommand names are matched first: a folder called `parse` has to be written
  // `./parse`.
  app.add_option("DIR", run.externalDir,
                 "The game folder to play when it holds a game.json; else an external folder of loose files laid over the game's")
      ->type_name("");
  app.add_flag("--headless", run.headless, "No window and no sound device; 1/60 s of game time per frame");
  app.add_option("--game", run.gameDir, "The game folder (default: the bundled demo game)")
      ->type_name("DIR")
      ->check(kNotEmpty);
  app.add_option("--script", run.script, "Open the game screen on this script directly, without the splash and title")
      ->type_name("NAME");
  // `needs` looks its option up by name at once and throws if it isn't registered yet, so --script
  // has to be added before this. The same holds for --auto and --audio-out and the options that
  // depend on them.
  app.add_option("--line", run.line, "With --script: start at this line, as a save would")
      ->type_name("N")
      ->check(kWholeFromZero)
      ->needs("--script");
  app.add_option("--input", run.inputFile, "Scripted player input: one `FRAME EVENT ARGS` a line")
      ->type_name("FILE")
      ->check(kNotEmpty);
  app.add_flag("--auto", run.autoPlay, "Tap whenever the game waits for a tap, and answer every choice");
  // The list is split at the commas before the check runs, so `1,0` is tested as "1" and "0" and
  // stored as {1, 0}.
  app.add_option("--answers", run.answers,
                 "With --auto: the answers (from 0) to take at the successive choices, e.g. 1,0; then 0")
      ->type_name("LIST")
      ->delimiter(',')
      ->check(kWholeFromZero)
      ->needs("--auto");
  // The check refuses -1, so a negative `frames` can only mean that the option was not given; 0 is
  // accepted.
  app.add_option("--frames", run.frames, "Stop after this many frames")->type_name("N")->check(kWholeFromZero);
  app.add_flag("--until-end", run.untilEnd,
               "Run until the first game returns to the title, or with --script until the scenario ends (status 1 if it does not within --frames)");
  app.add_option("--trace", run.traceFile, "Write the events of the run as JSON lines")->type_name("FILE");
  app.add_option("--dump-state", run.dumpFile, "Write the game's state as JSON at exit")->type_name("FILE");
  app.add_option("--data-dir", run.dataDir, "Where saves, settings and screenshots go")
      ->type_name("DIR")
      ->check(kNotEmpty);
  app.add_option("--screenshot", run.screenshots, "Write the drawn frame FRAME as a PNG file (repeatable)")
      ->type_name("FRAME:PATH");
  app.add_option("--screen", run.screen, "Open the layout screen layouts/NAME.json of the game folder on its own")
      ->type_name("NAME");
  app.add_option("--audio-out", run.audioOut,
                 "Write what was mixed (headless) or what the sound device played (windowed) as a 48 kHz stereo WAV file at exit")
      ->type_name("FILE");
  app.add_flag("--audio-pcm16", run.audioPcm16, "With --audio-out: 16-bit samples instead of 32-bit float")
      ->needs("--audio-out");
  app.add_option("--report", run.reportDir,
                 "Write a play report (report.txt, report.json) and pictures of key moments into this folder")
      ->type_name("DIR");
  app.add_flag("--render-all", run.renderAll, "Headless: draw every frame, not only the ones a screenshot needs");
  // The dependency on --auto applies only when the option is on the command line; the field's
  // default does not trigger it.
  app.add_option("--title-button", run.titleButton,
                 "With --auto: the title button to press (its type: GameStart, Continue, Load, ...; default GameStart)")
      ->type_name("TYPE")
      ->needs("--auto");
  app.add_option("--dialog-answers", run.dialogAnswers,
                 "With --auto: yes or no at the successive Yes/No dialogs, e.g. no,yes; then yes")
      ->type_name("LIST")
      ->delimiter(',')
      ->needs("--auto");
  // For tests: what the downloader of the game data reports (present, absent, no-storage, no-network).
  app.add_option("--expansion", run.expansion)->group("");
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"advplay: a runtime for visual-novel games. Plays the game folder in a window, or with --headless offscreen."};
  app.footer("Example: advplay --headless --auto --until-end --report out/demo-report\nMore: docs/headless.md");
  // A subcommand copies its parent's formatter when it is created, so this must come before the
  // add_subcommand calls for their help to be laid out alike.
  app.formatter(std::make_shared<App::HelpFormatter>());
  app.set_version_flag("--version", "advplay " ADVPLAY_VERSION, "Print the version and exit");
  // None is needed, which leaves plain `advplay DIR` valid, and at most one is allowed, so `parse`
  // and `keywords` can't both be parsed below.
  app.require_subcommand(0, 1);
  std::string scriptPath;
  CLI::App* parse = app.add_subcommand("parse", "Print every statement of a script file as JSON lines");
  // Required only once `parse` itself is used; playing a game never asks for FILE.
  parse->add_option("FILE", scriptPath, "The script file")->required();
  CLI::App* keywords = app.add_subcommand("keywords", "Print every script keyword the game screen handles, one a line");
  App::RunnerOptions run;
  AddPlayOptions(app, run);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForVersion& version) {
    // CallForVersion derives from ParseError, so its handler has to stand first or the general one
    // would take it.
    std::cout << version.what() << '\n';
    return 0;
  } catch (const CLI::ParseError& error) {
    // Help also arrives as an exception, with exit code 0; `exit` prints the help text and returns
    // that 0.
    if (error.get_exit_code() == 0) return app.exit(error);
    // A subcommand's mistake is explained by that subcommand's own help.
    const char* help = parse->parsed() ? "advplay parse --help" : keywords->parsed() ? "advplay keywords --help" : "advplay --help";
    // Every real mistake gives one line and status 2 in place of CLI11's own codes. A subcommand
    // counts as parsed as soon as its name is met, so `advplay parse` without FILE points to
    // `advplay parse --help`.
    std::cerr << "advplay: " << error.what() << " (see " << help << ")\n";
    return 2;
  }
  // The subcommands return before the runner is reached, so play options given ahead of one are
  // parsed but have no effect.
  if (parse->parsed()) return App::ParseTool::Run(scriptPath, std::cout, std::cerr);
  if (keywords->parsed()) return App::KeywordTool::Run(std::cout);
  // Copies the whole command line, program name included at index 0.
  run.arguments.assign(argv, argv + argc);
  return App::HeadlessRunner::Run(run, std::cout, std::cerr);
}
