#include "app/help_formatter.h"

#include <algorithm>

namespace App {

std::string HelpFormatter::make_option_opts(const CLI::Option* option) const {
  // CLI11 puts the value's name first and what the option needs or excludes after it.
  const std::string opts = CLI::Formatter::make_option_opts(option);
  return opts.substr(0, std::min(opts.find(" Needs:"), opts.find(" Excludes:")));
}

}  // namespace App
