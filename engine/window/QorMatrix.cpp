#include "engine/window/QorMatrix.h"

#include <cmath>
#include <cstring>

void MatrixIdentity(QorMatrix* out) {
    std::memset(out->m, 0, sizeof(out->m));
    out->m[0] = out->m[5] = out->m[10] = out->m[15] = 1.0f;
}

void MatrixOrtho(QorMatrix* out, float width, float height, float nearZ, float farZ) {
    std::memset(out->m, 0, sizeof(out->m));
    out->m[0] = 2.0f / width;
    out->m[5] = 2.0f / height;
    out->m[10] = 1.0f / (farZ - nearZ);
    out->m[14] = -nearZ / (farZ - nearZ);
    out->m[15] = 1.0f;
}

void MatrixTranslation(QorMatrix* out, float x, float y, float z) {
    MatrixIdentity(out);
    out->m[12] = x;
    out->m[13] = y;
    out->m[14] = z;
}

void MatrixScaling(QorMatrix* out, float x, float y, float z) {
    MatrixIdentity(out);
    out->m[0] = x;
    out->m[5] = y;
    out->m[10] = z;
}

void MatrixRotationZ(QorMatrix* out, float degrees) {
    const float r = degrees * 6.28f / 360.0f;
    MatrixIdentity(out);
    out->m[0] = std::cos(r);
    out->m[1] = std::sin(r);
    out->m[4] = -std::sin(r);
    out->m[5] = std::cos(r);
}

void MatrixMultiply(QorMatrix* out, const QorMatrix& a, const QorMatrix& b) {
    // Each row of the result is the sum of b's rows weighted by a's row,
    // four columns at a time; every element sums its four products in the
    // plain order (0 + a0 b0 + a1 b1 + a2 b2 + a3 b3), so the values are
    // those of the element-by-element loop.
    typedef float Row __attribute__((vector_size(16)));
    Row rows[4], r[4];
    std::memcpy(rows, b.m, sizeof(rows));
    for (int i = 0; i < 4; ++i) {
        Row s = {0, 0, 0, 0};
        for (int k = 0; k < 4; ++k) s += a.m[4 * i + k] * rows[k];
        r[i] = s;
    }
    std::memcpy(out->m, r, sizeof(r));
}
