// The desktop runner: shows the app in a window or runs a scenario headless.

#include "tarvelo/DesktopRunner.h"
#include "tarvelo/RunnerOptions.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    RunnerOptions options;
    std::string error;
    if (!RunnerOptions::parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "tarvelo: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(RunnerOptions::usage().c_str(), stdout);
        return 0;
    }
    DesktopRunner runner;
    const int status = runner.run(options);
    if (status != 0) {
        std::fprintf(stderr, "tarvelo: %s\n", runner.error().c_str());
    }
    return status;
}
