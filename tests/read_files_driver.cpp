// Reads each file named on the command line with each of the four readers,
// checks every block and the progress lines against the straightforward
// implementation's reading of the same file, and frees it. Exit status 0 when
// every block agrees, 1 otherwise. Small enough to run under valgrind
// (.ci/steps/valgrind.sh).
#include <cstdio>
#include <string>

#include "reading_oracle.h"

int main(int argc, char** argv) {
    using namespace vivezeru5::oracle;
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        for (const Reader reader : kAllReaders) {
            const std::string problem = checkReading(reader, argv[i], true);
            if (!problem.empty()) {
                std::fprintf(stderr, "%s: %s\n", argv[i], problem.c_str());
                ++failures;
            }
        }
    }
    std::printf("%d files, %d readings, %d disagreements\n", argc - 1, 4 * (argc - 1), failures);
    return failures == 0 ? 0 : 1;
}
