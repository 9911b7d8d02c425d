// The simulated host's transform: 4x4 matrices and the stack behind the
// host's push, pop, translate, scale and rotate.
//
// Conventions (the host leaves them to us): points are column vectors,
// p' = M p, and m[row][col]; each operation composes on the right of the
// current transform (current = current * op), so operations take effect in
// call order from the drawn object outwards, as with a classic matrix stack.
// Angles are in host units, 0x10000 to a full turn; a positive angle turns
// counter-clockwise looking down the axis (RotateZ turns +x towards +y,
// RotateX turns +y towards +z).
#pragma once

#include <cstdint>
#include <vector>

namespace sim {

inline constexpr int32_t FullTurn = 0x10000;

struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
};

struct Matrix {
    float m[4][4];

    static Matrix Identity();
    static Matrix Translation(float x, float y, float z);
    static Matrix Scaling(float x, float y, float z);
    static Matrix RotationX(int32_t angle);
    static Matrix RotationZ(int32_t angle);

    Vec3 Apply(Vec3 point) const;
    // The matrix's translation column: where it puts the origin.
    Vec3 Origin() const { return {m[0][3], m[1][3], m[2][3]}; }
    bool operator==(const Matrix&) const = default;
};

Matrix operator*(const Matrix& a, const Matrix& b);

// Never empty: the bottom entry is the frame's base transform.
class MatrixStack {
public:
    MatrixStack() { Reset(Matrix::Identity()); }

    void Reset(const Matrix& base) { entries.assign(1, base); }
    void Push() { entries.push_back(entries.back()); }
    // False (and nothing changes) when only the base is left.
    bool Pop();
    void Compose(const Matrix& op) { entries.back() = entries.back() * op; }

    const Matrix& Current() const { return entries.back(); }
    // Pushes not yet popped.
    int Depth() const { return static_cast<int>(entries.size()) - 1; }

private:
    std::vector<Matrix> entries;
};

}  // namespace sim
