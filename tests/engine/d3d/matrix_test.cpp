// The engine's matrix product: every element is the sum of its four
// products taken in order from zero, whatever way the product is computed,
// so that transforms (and the pixels drawn through them) come out the same
// on every build. Checked bit for bit against that sum, for random
// matrices and for zeros of both signs, infinities and NaNs.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/window/QorMatrix.h"

namespace {

QorMatrix Reference(const QorMatrix& a, const QorMatrix& b) {
    QorMatrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            volatile float s = 0;  // one rounding per step, in order
            for (int k = 0; k < 4; ++k) s = s + a.m[4 * i + k] * b.m[4 * k + j];
            r.m[4 * i + j] = s;
        }
    return r;
}

// The same bits, or NaNs both (which NaN comes out of two is the
// processor's choice).
bool Same(const QorMatrix& a, const QorMatrix& b) {
    for (int i = 0; i < 16; ++i)
        if (std::memcmp(&a.m[i], &b.m[i], sizeof(float)) != 0 && !(std::isnan(a.m[i]) && std::isnan(b.m[i])))
            return false;
    return true;
}

TEST(MatrixMultiply, SumsEveryElementInOrder) {
    const float special[] = {0.0f, -0.0f, 1.0f, -1.0f, std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN(), 1e-40f, 3.4e38f};
    uint32_t seed = 7;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int trial = 0; trial < 2000; ++trial) {
        QorMatrix a, b;
        for (int i = 0; i < 16; ++i) {
            a.m[i] = next() % 5 == 0 ? special[next() % 8] : static_cast<float>(int32_t(next())) / 65536.0f;
            b.m[i] = next() % 5 == 0 ? special[next() % 8] : static_cast<float>(int32_t(next())) / 1048576.0f;
        }
        const QorMatrix want = Reference(a, b);
        QorMatrix got;
        MatrixMultiply(&got, a, b);
        ASSERT_TRUE(Same(want, got)) << "trial " << trial;
        MatrixMultiply(&a, a, b);  // into one of its own operands
        ASSERT_TRUE(Same(want, a)) << "trial " << trial;
    }
}

}  // namespace
