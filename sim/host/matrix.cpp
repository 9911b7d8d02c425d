/*
 * Builds translation, scaling and rotation matrices, each starting from the identity, and supplies
 * the product with which MatrixStack::Compose chains them. Both rotations take their sine and
 * cosine from one helper.
 */
#include "sim/host/matrix.h"

#include <cmath>

namespace sim {

namespace {

// Exact values at the quarter turns, so that a quarter turn maps axes onto
// axes without a stray 1e-8.
void SineCosine(int32_t angle, float& sine, float& cosine)
{
    // Keeps the angle within one turn, negative ones too: -0x4000 becomes 0xC000, a sine of -1.
    const uint32_t turn = static_cast<uint32_t>(angle) & 0xFFFFu;
    switch (turn) {
    case 0x0000: sine = 0; cosine = 1; return;
    case 0x4000: sine = 1; cosine = 0; return;
    case 0x8000: sine = 0; cosine = -1; return;
    case 0xC000: sine = -1; cosine = 0; return;
    default: break;
    }
    const double radians = static_cast<double>(turn) * (2.0 * 3.14159265358979323846 / FullTurn);
    sine = static_cast<float>(std::sin(radians));
    cosine = static_cast<float>(std::cos(radians));
}

}  // namespace

Matrix Matrix::Identity()
{
    Matrix r{};
    for (int i = 0; i < 4; ++i)
        r.m[i][i] = 1;
    return r;
}

Matrix Matrix::Translation(float x, float y, float z)
{
    Matrix r = Identity();
    r.m[0][3] = x;
    r.m[1][3] = y;
    r.m[2][3] = z;
    return r;
}

Matrix Matrix::Scaling(float x, float y, float z)
{
    Matrix r = Identity();
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
}

Matrix Matrix::RotationX(int32_t angle)
{
    float s, c;
    SineCosine(angle, s, c);
    Matrix r = Identity();
    r.m[1][1] = c;
    r.m[1][2] = -s;
    r.m[2][1] = s;
    r.m[2][2] = c;
    return r;
}

// A quarter turn, 0x4000, gives s = 1 and c = 0, so (1, 0, 0) lands on (0, 1, 0).
Matrix Matrix::RotationZ(int32_t angle)
{
    float s, c;
    SineCosine(angle, s, c);
    Matrix r = Identity();
    r.m[0][0] = c;
    r.m[0][1] = -s;
    r.m[1][0] = s;
    r.m[1][1] = c;
    return r;
}

// Takes the point's fourth coordinate as 1, which lets the translation column act, and leaves the
// bottom row unused.
Vec3 Matrix::Apply(Vec3 p) const
{
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Sums into a separate result, so Compose can assign the product back to its own left operand.
Matrix operator*(const Matrix& a, const Matrix& b)
{
    Matrix r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

bool MatrixStack::Pop()
{
    // The bottom entry has to stay, since Current and Compose use back(), which is undefined on an
    // empty vector.
    if (entries.size() <= 1)
        return false;
    entries.pop_back();
    return true;
}

}  // namespace sim
