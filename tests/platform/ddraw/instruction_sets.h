// Rasterizer tests run once per instruction set of the blend loops and
// texel samplers: each forced for every span, and the default choice by
// span length. Sets the machine lacks are skipped by name.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/ddraw/raster.h"

class EveryInstructionSet : public ::testing::TestWithParam<raster::InstructionSet> {
protected:
    void SetUp() override {
        if (!raster::Supports(GetParam())) GTEST_SKIP() << raster::NameOf(GetParam()) << " is not on this machine";
        ASSERT_TRUE(raster::ForceInstructionSet(GetParam()));
    }
    void TearDown() override { raster::ForceInstructionSet(raster::InstructionSet::Auto); }
};

inline std::string InstructionSetName(const ::testing::TestParamInfo<raster::InstructionSet>& info) {
    std::string name = raster::NameOf(info.param);
    name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
    return name;
}

// INSTANTIATE_TEST_SUITE_P for a suite derived from EveryInstructionSet.
#define QOR_EVERY_INSTRUCTION_SET(Suite)                                                                        \
    INSTANTIATE_TEST_SUITE_P(EveryInstructionSet, Suite,                                                       \
                             ::testing::Values(raster::InstructionSet::Auto, raster::InstructionSet::SSE2,    \
                                               raster::InstructionSet::AVX2, raster::InstructionSet::AVX512), \
                             InstructionSetName)
