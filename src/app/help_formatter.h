// How `advplay --help` lays out an option: its name and value alone on the left, so that no
// line runs an option's dependencies into its name ("--line N Needs: --script"); each meaning
// says what an option needs in words instead.
#pragma once

#include <string>

#include <CLI/CLI.hpp>

namespace App {

class HelpFormatter : public CLI::Formatter {
 public:
  std::string make_option_opts(const CLI::Option* option) const override;
};

}  // namespace App
