/*
 * Builds triangle meshes out of simple solids. The shape builders work out positions and normals
 * in a local frame, send both through an Affine and store them in the Primitive that Part finds
 * for the material. Boxes, quads and beams all end in AddPolygon, while ellipsoids, cylinders,
 * cones and tori are profiles handed to AddLathe. Bend and TurnInside act on everything a material
 * has gathered so far, so call them after the shapes they should affect and before adding others
 * to that material.
 */
#include "tools/make_assets/AssetMesh.h"

#include <cmath>

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float DegreesToRadians = Pi / 180.0f;
// Below this a triangle has no area worth drawing or hitting.
constexpr float MinimumDoubleArea = 1e-10f;

// Each row is where one axis ends up: at 90 degrees RotateX takes +y to +z, RotateY takes +z to +x
// and RotateZ takes +x to +y.
Affine Rotation(float degrees, int axis)
{
    const float c = std::cos(degrees * DegreesToRadians);
    const float s = std::sin(degrees * DegreesToRadians);
    Affine r;
    // Row-vector rotations as the game's math builds them (left-handed).
    if (axis == 0) {
        r.Y = {0, c, s};
        r.Z = {0, -s, c};
    } else if (axis == 1) {
        r.X = {c, 0, -s};
        r.Z = {s, 0, c};
    } else {
        r.X = {c, s, 0};
        r.Y = {-s, c, 0};
    }
    return r;
}

// The two in-plane axes of a face with this normal, for its texture coordinates.
void FaceAxes(Vec3 normal, Vec3& u, Vec3& v)
{
    // Leaves out the axis the normal leans on most, ties going to y and then x. On upright faces v
    // runs against y, so a higher corner gets a smaller v.
    const float ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
    if (ay >= ax && ay >= az) {
        u = {1, 0, 0};
        v = {0, 0, 1};
    } else if (ax >= az) {
        u = {0, 0, 1};
        v = {0, -1, 0};
    } else {
        u = {1, 0, 0};
        v = {0, -1, 0};
    }
}

} // namespace

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
Vec3 operator*(float s, Vec3 a) { return a * s; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
Vec3 Normalized(Vec3 a)
{
    const float length = Length(a);
    // A zero vector has no direction; it becomes straight up instead of dividing by zero.
    return length > 0.0f ? a * (1.0f / length) : Vec3{0, 1, 0};
}
Vec3 Scaled(Vec3 a, Vec3 s) { return {a.x * s.x, a.y * s.y, a.z * s.z}; }

Vec3 Affine::Point(Vec3 p) const { return X * p.x + Y * p.y + Z * p.z + T; }

Vec3 Affine::Normal(Vec3 n) const
{
    // The inverse transpose of the 3x3 rows X, Y, Z maps n to the cofactor
    // combination below (up to the determinant, which only scales).
    const Vec3 cx = Cross(Y, Z), cy = Cross(Z, X), cz = Cross(X, Y);
    const float det = Dot(X, cx);
    const Vec3 out = cx * n.x + cy * n.y + cz * n.z;
    // A mirroring map has a negative determinant, which would turn the normal inward. The sign
    // flip undoes that, and AddTriangle then winds the mirrored triangles to match.
    return Normalized(det < 0.0f ? out * -1.0f : out);
}

// Order matters: scaling by 2 and then moving by 1 takes 1 to 3, the other way round to 4. Only T
// picks up the offset of next, because the rows are directions.
Affine Affine::Then(const Affine& next) const
{
    Affine r;
    r.X = next.X * X.x + next.Y * X.y + next.Z * X.z;
    r.Y = next.X * Y.x + next.Y * Y.y + next.Z * Y.z;
    r.Z = next.X * Z.x + next.Y * Z.y + next.Z * Z.z;
    r.T = next.Point(T);
    return r;
}

Affine Translate(Vec3 t)
{
    Affine a;
    a.T = t;
    return a;
}

Affine Scale(Vec3 s)
{
    Affine a;
    a.X = {s.x, 0, 0};
    a.Y = {0, s.y, 0};
    a.Z = {0, 0, s.z};
    return a;
}

Affine RotateX(float degrees) { return Rotation(degrees, 0); }
Affine RotateY(float degrees) { return Rotation(degrees, 1); }
Affine RotateZ(float degrees) { return Rotation(degrees, 2); }

std::uint32_t Primitive::AddVertex(Vec3 position, Vec3 normal, float u, float v)
{
    Vertices.push_back({position, Normalized(normal), u, v});
    return static_cast<std::uint32_t>(Vertices.size() - 1);
}

void Primitive::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    const MeshVertex& va = Vertices[a];
    const MeshVertex& vb = Vertices[b];
    const MeshVertex& vc = Vertices[c];
    const Vec3 face = Cross(vb.Position - va.Position, vc.Position - va.Position);
    if (Length(face) < MinimumDoubleArea)
        return;
    const Vec3 outward = va.Normal + vb.Normal + vc.Normal;
    if (Dot(face, outward) < 0.0f)
        std::swap(b, c);
    Indices.insert(Indices.end(), {a, b, c});
}

// Cross products are summed at full length, so larger triangles weigh more. Vertices are matched
// by index alone, so corners duplicated for a hard edge keep it.
void Primitive::SmoothNormals()
{
    std::vector<Vec3> sums(Vertices.size());
    for (std::size_t i = 0; i + 2 < Indices.size(); i += 3) {
        const std::uint32_t a = Indices[i], b = Indices[i + 1], c = Indices[i + 2];
        const Vec3 face = Cross(Vertices[b].Position - Vertices[a].Position, Vertices[c].Position - Vertices[a].Position);
        for (std::uint32_t k : {a, b, c})
            sums[k] = sums[k] + face;
    }
    for (std::size_t i = 0; i < Vertices.size(); ++i) {
        if (Length(sums[i]) > 0.0f)
            Vertices[i].Normal = Normalized(sums[i]);
    }
}

// The reference points into Primitives and may dangle once a call for a new material grows that
// vector, so do not hold it across such calls.
Primitive& AssetMesh::Part(int material)
{
    for (Primitive& p : Primitives) {
        if (p.MaterialIndex == material)
            return p;
    }
    Primitives.push_back({});
    Primitives.back().MaterialIndex = material;
    return Primitives.back();
}

int AssetMesh::AddMaterial(const Material& material)
{
    Materials.push_back(material);
    return static_cast<int>(Materials.size() - 1);
}

std::size_t AssetMesh::TriangleCount() const
{
    std::size_t count = 0;
    for (const Primitive& p : Primitives)
        count += p.Indices.size() / 3;
    return count;
}

void AssetMesh::AddQuad(int material, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Tiling tiling, const Affine& place)
{
    AddPolygon(material, {a, b, c, d}, outward, tiling, place);
}

void AssetMesh::AddPolygon(int material, const std::vector<Vec3>& corners, Vec3 outward, Tiling tiling,
                           const Affine& place)
{
    Primitive& p = Part(material);
    const Vec3 normal = Normalized(outward);
    Vec3 uAxis, vAxis;
    FaceAxes(normal, uAxis, vAxis);
    // Stretched faces map their bounding rectangle onto the image once.
    float uMin = 1e30f, uMax = -1e30f, vMin = 1e30f, vMax = -1e30f;
    for (const Vec3& c : corners) {
        uMin = std::fmin(uMin, Dot(c, uAxis));
        uMax = std::fmax(uMax, Dot(c, uAxis));
        vMin = std::fmin(vMin, Dot(c, vAxis));
        vMax = std::fmax(vMax, Dot(c, vAxis));
    }
    const Vec3 placedNormal = place.Normal(normal);
    std::vector<std::uint32_t> ids;
    for (const Vec3& c : corners) {
        float u, v;
        if (tiling.UnitsPerRepeat > 0.0f) {
            // Coordinates come from the corners before placement, so moving or turning a part does
            // not shift its texture: with 2 units per repeat a corner at 3 gets 1.5.
            u = Dot(c, uAxis) / tiling.UnitsPerRepeat;
            v = Dot(c, vAxis) / tiling.UnitsPerRepeat;
        } else {
            u = uMax > uMin ? (Dot(c, uAxis) - uMin) / (uMax - uMin) : 0.0f;
            v = vMax > vMin ? (Dot(c, vAxis) - vMin) / (vMax - vMin) : 0.0f;
        }
        ids.push_back(p.AddVertex(place.Point(c), placedNormal, u, v));
    }
    for (std::size_t i = 1; i + 1 < ids.size(); ++i)
        p.AddTriangle(ids[0], ids[i], ids[i + 1]);
}

void AssetMesh::AddBox(int material, Vec3 lo, Vec3 hi, Tiling tiling, const Affine& place, int topMaterial)
{
    // Corners 0 to 3 go round the low z face and 4 to 7 repeat them at high z. The quads below
    // need only list corners in order round the edge, as AddTriangle settles the direction.
    const Vec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                       {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    AddQuad(material, c[0], c[1], c[2], c[3], {0, 0, -1}, tiling, place);
    AddQuad(material, c[5], c[4], c[7], c[6], {0, 0, 1}, tiling, place);
    AddQuad(material, c[4], c[0], c[3], c[7], {-1, 0, 0}, tiling, place);
    AddQuad(material, c[1], c[5], c[6], c[2], {1, 0, 0}, tiling, place);
    AddQuad(topMaterial >= 0 ? topMaterial : material, c[3], c[2], c[6], c[7], {0, 1, 0}, tiling, place);
    AddQuad(material, c[4], c[5], c[1], c[0], {0, -1, 0}, tiling, place);
}

void AssetMesh::AddLathe(int material, const std::vector<std::pair<float, float>>& profile, int segments, bool smooth,
                         const Affine& place, float vRepeat)
{
    Primitive& p = Part(material);
    const std::size_t n = profile.size();
    if (n < 2)
        return;
    // Normal of each profile segment in the (radius, height) plane.
    std::vector<std::pair<float, float>> segmentNormals;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const float dr = profile[i + 1].first - profile[i].first;
        const float dy = profile[i + 1].second - profile[i].second;
        const float length = std::sqrt(dr * dr + dy * dy);
        // The segment's direction turned a quarter to the right: a wall going up, (0, 1), gives
        // (1, 0), away from the axis, and a base going outward, (1, 0), gives (0, -1). This is why
        // the profile must run from bottom to top.
        segmentNormals.push_back(length > 0.0f ? std::make_pair(dy / length, -dr / length) : std::make_pair(0.0f, 0.0f));
    }
    auto ring = [&](std::size_t i, std::pair<float, float> normal, float v) {
        const std::uint32_t first = static_cast<std::uint32_t>(p.Vertices.size());
        // The ring ends with a second vertex at its starting point, so that u can reach 1 at the
        // seam: 8 segments make 9 vertices.
        for (int s = 0; s <= segments; ++s) {
            const float angle = 2.0f * Pi * static_cast<float>(s) / static_cast<float>(segments);
            const float cx = std::cos(angle), sz = std::sin(angle);
            const Vec3 pos{profile[i].first * cx, profile[i].second, profile[i].first * sz};
            const Vec3 nrm{normal.first * cx, normal.second, normal.first * sz};
            p.AddVertex(place.Point(pos), place.Normal(nrm), static_cast<float>(s) / static_cast<float>(segments), v);
        }
        return first;
    };
    auto band = [&](std::uint32_t lower, std::uint32_t upper) {
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = lower + s, b = lower + s + 1, c = upper + s + 1, d = upper + s;
            // Where a ring has radius 0 its vertices coincide, and AddTriangle drops the empty
            // half of each pair.
            p.AddTriangle(a, b, c);
            p.AddTriangle(a, c, d);
        }
    };
    const float vStep = vRepeat / static_cast<float>(n - 1);
    if (smooth) {
        std::uint32_t previous = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // The end rings have one neighbouring segment. Inner rings add the unit normals of
            // both; the length of the sum does not matter, as Affine::Normal makes it unit again.
            std::pair<float, float> normal = segmentNormals[i < n - 1 ? i : n - 2];
            if (i > 0 && i < n - 1) {
                normal.first += segmentNormals[i - 1].first;
                normal.second += segmentNormals[i - 1].second;
            }
            const std::uint32_t current = ring(i, normal, vStep * static_cast<float>(i));
            if (i > 0)
                band(previous, current);
            previous = current;
        }
    } else {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            // Inner rings are made twice, once for each band they touch, so both bands keep their
            // own normals and the edge between them stays sharp.
            const std::uint32_t lower = ring(i, segmentNormals[i], vStep * static_cast<float>(i));
            const std::uint32_t upper = ring(i + 1, segmentNormals[i], vStep * static_cast<float>(i + 1));
            band(lower, upper);
        }
    }
}

void AssetMesh::AddEllipsoid(int material, Vec3 radii, int segments, int rings, const Affine& place)
{
    std::vector<std::pair<float, float>> profile;
    for (int r = 0; r <= rings; ++r) {
        const float angle = Pi * static_cast<float>(r) / static_cast<float>(rings);
        profile.push_back({std::sin(angle), -std::cos(angle)});
    }
    AddLathe(material, profile, segments, true, Scale(radii).Then(place));
}

void AssetMesh::AddCylinder(int material, float radius, float y0, float y1, int segments, const Affine& place)
{
    // Starting and ending on the axis closes both ends. y0 must be below y1, or the normals point
    // into the solid.
    AddLathe(material, {{0, y0}, {radius, y0}, {radius, y1}, {0, y1}}, segments, false, place);
}

void AssetMesh::AddCone(int material, float radius, float y0, float y1, int segments, const Affine& place)
{
    AddLathe(material, {{0, y0}, {radius, y0}, {0, y1}}, segments, false, place);
}

void AssetMesh::AddTorus(int material, float radius, float tube, int segments, int sides, const Affine& place)
{
    std::vector<std::pair<float, float>> profile;
    for (int s = 0; s <= sides; ++s) {
        // Starts at the underside of the tube and goes round by the outer side first, the
        // direction in which AddLathe's normals point away from the tube.
        const float angle = 2.0f * Pi * static_cast<float>(s) / static_cast<float>(sides) - Pi / 2.0f;
        profile.push_back({radius + tube * std::cos(angle), tube * std::sin(angle)});
    }
    AddLathe(material, profile, segments, true, place);
}

// The positions are already placed, so bend receives model coordinates. Triangles keep their
// winding and the new normals follow it, so a bend that mirrors the shape would turn it inside
// out.
void AssetMesh::Bend(int material, const std::function<Vec3(Vec3)>& bend)
{
    Primitive& p = Part(material);
    for (MeshVertex& v : p.Vertices)
        v.Position = bend(v.Position);
    p.SmoothNormals();
}

void AssetMesh::AddBeam(int material, Vec3 from, Vec3 to, float halfWidth, Tiling tiling)
{
    const Vec3 along = to - from;
    const Vec3 forward = Normalized(along);
    // Any side axis will do; keep it level unless the beam stands upright.
    const Vec3 up = std::fabs(forward.y) > 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    // A forward of +z gives side +x and top +y, the identity frame. Switching up near the vertical
    // keeps this cross product well away from zero.
    const Vec3 side = Normalized(Cross(up, forward));
    const Vec3 top = Normalized(Cross(forward, side));
    Affine frame;
    frame.X = side;
    frame.Y = top;
    frame.Z = forward;
    frame.T = from;
    const float length = Length(along);
    // The box runs from z = 0 to the beam's length because the frame's origin is at one end, not
    // the middle.
    AddBox(material, {-halfWidth, -halfWidth, 0}, {halfWidth, halfWidth, length}, tiling, frame);
}

// Normals and winding must turn together, since drawing goes by one and shading by the other. A
// second call turns the primitive back.
void AssetMesh::TurnInside(int material)
{
    Primitive& p = Part(material);
    for (MeshVertex& v : p.Vertices)
        v.Normal = v.Normal * -1.0f;
    for (std::size_t i = 0; i + 2 < p.Indices.size(); i += 3)
        std::swap(p.Indices[i + 1], p.Indices[i + 2]);
}
