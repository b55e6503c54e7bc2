// What a seed program of a fuzz target shares: <name>_seeds.cpp is a small
// program that writes a few valid inputs of target <name> into the folder it
// is given (made with the tests' own fixture builders), which the fuzzer
// then starts from.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/files.h"

namespace qorfuzz {

using Seed = std::pair<std::string, qortest::Bytes>;  // file name, contents

// Writes the seeds into argv[1]; the program's exit status.
inline int WriteSeeds(int argc, char** argv, const std::vector<Seed>& seeds) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    for (const Seed& seed : seeds)
        if (!qortest::WriteFile(std::string(argv[1]) + "/" + seed.first, seed.second)) return 1;
    return 0;
}

}  // namespace qorfuzz
