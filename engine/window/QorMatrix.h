// The engine's 4 x 4 matrices: 16 floats, row-major (row r, column c at
// 4r + c), used with row vectors, as the Direct3D transforms are: a point is
// multiplied from the left, and in A x B x C a point passes through A first.
#pragma once

struct QorMatrix {
    float m[16];
};

void MatrixIdentity(QorMatrix* out);
// [0][0] = 2 / width, [1][1] = 2 / height, [2][2] = 1 / (far - near),
// [3][2] = -near / (far - near), [3][3] = 1.
void MatrixOrtho(QorMatrix* out, float width, float height, float nearZ, float farZ);
void MatrixTranslation(QorMatrix* out, float x, float y, float z);
void MatrixScaling(QorMatrix* out, float x, float y, float z);
// degrees x 6.28 / 360 radians (6.28 for a full turn, the engine's convention).
void MatrixRotationZ(QorMatrix* out, float degrees);
// out = a x b (out may be a or b).
void MatrixMultiply(QorMatrix* out, const QorMatrix& a, const QorMatrix& b);
