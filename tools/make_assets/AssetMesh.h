// The mesh a generated model is made of, in the game's own axes (left-handed,
// y up, yaw 0 facing +z): one primitive per material, each a list of vertices
// and triangles. Every triangle is wound so that the cross product of its first
// two edges points out of the solid, which is the side the game draws and the
// side its ray tests push from; AddTriangle turns a triangle round when it does
// not agree with its corners' normals, so the shape builders only have to get
// the normals right.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Vec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};
Vec3 operator+(Vec3 a, Vec3 b);
Vec3 operator-(Vec3 a, Vec3 b);
Vec3 operator*(Vec3 a, float s);
Vec3 operator*(float s, Vec3 a);
float Dot(Vec3 a, Vec3 b);
Vec3 Cross(Vec3 a, Vec3 b);
float Length(Vec3 a);
Vec3 Normalized(Vec3 a);
// Component-wise product.
Vec3 Scaled(Vec3 a, Vec3 s);

// An affine map: p' = p.x X + p.y Y + p.z Z + T (the rows of a row-vector matrix).
struct Affine {
    Vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1}, T{0, 0, 0};
    Vec3 Point(Vec3 p) const;
    // Normals go through the inverse transpose, then are made unit again.
    Vec3 Normal(Vec3 n) const;
    // This map, then `next`.
    Affine Then(const Affine& next) const;
};
Affine Translate(Vec3 t);
Affine Scale(Vec3 s);
Affine RotateX(float degrees);
Affine RotateY(float degrees);
Affine RotateZ(float degrees);

struct MeshVertex {
    Vec3 Position;
    Vec3 Normal;
    float U = 0.0f, V = 0.0f;
};

struct Material {
    std::string Name;
    float Color[4] = {1, 1, 1, 1};
    float Metallic = 0.0f;
    float Roughness = 0.8f;
    float Emissive[3] = {0, 0, 0};
    std::string Texture; // an image file beside the model, or none
};

struct Primitive {
    int MaterialIndex = 0;
    std::vector<MeshVertex> Vertices;
    std::vector<std::uint32_t> Indices;

    std::uint32_t AddVertex(Vec3 position, Vec3 normal, float u = 0.0f, float v = 0.0f);
    // Wound outward by the corners' normals; a triangle without area is dropped.
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Normals from the triangles around each vertex, for shapes bent after they were built.
    void SmoothNormals();
};

// Texture coordinates of flat faces: world units per repeat of the image, or 0
// to stretch the image once over each face.
struct Tiling {
    float UnitsPerRepeat = 0.0f;
};

struct AssetMesh {
    std::vector<Material> Materials;
    std::vector<Primitive> Primitives;

    // The primitive that draws with `material`, made on first use.
    Primitive& Part(int material);
    int AddMaterial(const Material& material);
    std::size_t TriangleCount() const;

    // A flat quad with corners in order round its edge, facing `outward`.
    void AddQuad(int material, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Tiling tiling = {},
                 const Affine& place = {});
    // A flat convex polygon facing `outward`, as a fan from its first corner.
    void AddPolygon(int material, const std::vector<Vec3>& corners, Vec3 outward, Tiling tiling = {},
                    const Affine& place = {});
    // An axis-aligned box, then placed; its top may have a material of its own.
    void AddBox(int material, Vec3 min, Vec3 max, Tiling tiling = {}, const Affine& place = {}, int topMaterial = -1);
    // A square-sectioned beam from one point to another (posts, rails, ropes).
    void AddBeam(int material, Vec3 from, Vec3 to, float halfWidth, Tiling tiling = {});
    // A solid of revolution about the y axis: `profile` holds (radius, height)
    // pairs from bottom to top; smooth shading blends the normals of adjacent bands.
    void AddLathe(int material, const std::vector<std::pair<float, float>>& profile, int segments, bool smooth,
                  const Affine& place = {}, float vRepeat = 1.0f);
    // Ellipsoid of the given radii about the origin, then placed.
    void AddEllipsoid(int material, Vec3 radii, int segments, int rings, const Affine& place = {});
    void AddCylinder(int material, float radius, float y0, float y1, int segments, const Affine& place = {});
    void AddCone(int material, float radius, float y0, float y1, int segments, const Affine& place = {});
    // A ring about the y axis: `radius` to the tube's centre, `tube` its thickness.
    void AddTorus(int material, float radius, float tube, int segments, int sides, const Affine& place = {});
    // Turns the primitive's faces and normals inward (a dome seen from inside).
    void TurnInside(int material);
    // Moves every vertex of the primitive with `bend` and smooths its normals again.
    void Bend(int material, const std::function<Vec3(Vec3)>& bend);
};
