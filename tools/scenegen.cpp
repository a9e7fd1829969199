// Writes a synthetic .SC1 scenery file for trying the program out and for tests:
//   scenegen FILE [SEED] [COUNTS]
// COUNTS are nine comma-separated numbers of objects per kind, nav aids first
// (default 12,6,3,4,5,3,2,2,8).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sc1_builder.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: scenegen FILE [SEED] [N1,N2,...,N9]\n");
        return 2;
    }
    unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1;
    int counts[10] = {0, 12, 6, 3, 4, 5, 3, 2, 2, 8};
    if (argc > 3) {
        const char* p = argv[3];
        for (int k = 1; k <= 9; ++k) {
            char* end = nullptr;
            long n = std::strtol(p, &end, 10);
            if (end == p || n < 0 || n > 5000) {
                std::fprintf(stderr, "scenegen: bad counts '%s'\n", argv[3]);
                return 2;
            }
            counts[k] = static_cast<int>(n);
            p = *end == ',' ? end + 1 : end;
        }
    }
    if (!sc1::writeFile(argv[1], sc1::generate(counts, seed).build())) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
