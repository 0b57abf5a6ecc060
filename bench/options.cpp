/*
 * Splits the command line between this program and Google Benchmark. One pass over argv consumes
 * the program's own flags into an Options and packs the rest towards the front, so the shortened
 * argc and argv can be handed on.
 */
#include "options.h"

#include <charconv>
#include <string_view>

namespace {

constexpr std::string_view kRoundsFlag = "--ratio_rounds=";
constexpr int kMostRounds = 1000;

// A whole number from 1 to kMostRounds, and nothing else.
std::optional<int> parseRounds(std::string_view text) {
  int rounds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rounds);
  // from_chars stops at the first character that is no digit, so "7x" parses as 7 and only the
  // check on end rejects it. Empty or overflowing text sets error; "0" and "1001" fail the range.
  if (error != std::errc() || end != text.data() + text.size() || rounds < 1 || rounds > kMostRounds) {
    return std::nullopt;
  }
  return rounds;
}

}  // namespace

std::optional<Options> takeOwnOptions(int& argc, char** argv, std::string& error) {
  Options options;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--ratios_only") {
      options.benchmarks = false;
    } else if (argument == "--skip_ratios") {
      options.ratios = false;
    } else if (argument.starts_with(kRoundsFlag)) {
      const std::optional<int> rounds = parseRounds(argument.substr(kRoundsFlag.size()));
      if (!rounds) {
        error = "--ratio_rounds takes a whole number from 1 to " + std::to_string(kMostRounds) + ", not '" +
                std::string(argument.substr(kRoundsFlag.size())) + "'";
        return std::nullopt;
      }
      options.rounds = *rounds;
    } else {
      // --help is noted but also kept, so that Google Benchmark still sees it.
      options.help = options.help || argument == "--help";
      // kept never passes i, so no unread argument is overwritten: with --skip_ratios at 1 and
      // another flag at 2, that flag moves to 1 and argc becomes 2.
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  if (!options.benchmarks && !options.ratios) {
    error = "--ratios_only and --skip_ratios together leave nothing to run";
    return std::nullopt;
  }
  return options;
}

void printOwnUsage(std::ostream& out) {
  out << "tris-bench: the sorts and the display beside standard references, then the speed figures.\n"
         "Its own flags:\n"
         "  --ratios_only       print only the speed figures\n"
         "  --skip_ratios       print only Google Benchmark's report\n"
         "  --ratio_rounds=N    rounds per speed figure, 1 to "
      << kMostRounds
      << " (default 7); each figure is the best of them\n"
         "Google Benchmark's flags follow.\n\n";
}
