// kelvano_single_pass_baseline FILE [-o OUT]: the single-pass floor of single_pass_baseline.h
// as its own program, for whole-process measurements beside `kelvano report` (see
// tools/measure_reports.sh). Without -o the rows go to standard output.
#include <cstdio>
#include <exception>
#include <string>

#include "bench/single_pass_baseline.h"

// Times nothing itself: it reads the whole input into memory, hands it to WriteSinglePassReport
// with an open stream, and turns the outcome into an exit status. Status 2 means wrong usage, 1 a
// failed read, open or write, 0 success.
int main(int argc, char** argv) {
  std::string input, output;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A trailing -o with no value, a second file name and an empty argument all fall through to
    // the usage message.
    if (arg == "-o" && i + 1 < argc)
      output = argv[++i];
    else if (input.empty() && !arg.empty() && arg[0] != '-')
      input = arg;
    else {
      std::fprintf(stderr, "Usage: kelvano_single_pass_baseline FILE [-o OUT]\n");
      return 2;
    }
  }
  if (input.empty()) {
    std::fprintf(stderr, "Usage: kelvano_single_pass_baseline FILE [-o OUT]\n");
    return 2;
  }
  try {
    const std::string job = kelvano::bench::ReadWholeFile(input);
    // Opened only after the read, because "wb" truncates: a read that throws leaves an existing
    // output file untouched.
    std::FILE* out = output.empty() ? stdout : std::fopen(output.c_str(), "wb");
    if (!out) {
      std::fprintf(stderr, "kelvano_single_pass_baseline: %s: cannot create the file\n",
                   output.c_str());
      return 1;
    }
    const kelvano::bench::TSinglePassResult result =
        kelvano::bench::WriteSinglePassReport(job, out);
    // Buffered rows may reach the disk only in fclose, so its failure counts as a write failure.
    const bool closed = out == stdout || std::fclose(out) == 0;
    if (!result.written || !closed) {
      std::fprintf(stderr, "kelvano_single_pass_baseline: cannot write the rows\n");
      return 1;
    }
    // The counts go to standard error, so they never mix with rows on standard output.
    std::fprintf(stderr, "%zu points, %zu bases\n", result.points, result.bases);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kelvano_single_pass_baseline: %s\n", error.what());
    return 1;
  }
}
