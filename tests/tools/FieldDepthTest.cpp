// No two visible surfaces of the generated field, as the map and the gimmicks
// place its models, lie so close to one plane over a shared patch that the depth
// buffer cannot tell them apart from the camera: such a pair flickers, each
// showing through the other from frame to frame.
#include "framework/ZuGLTFModel.h"
#include "framework/ZuModelCache.h"
#include "game/camera/C_Camera.h"
#include "game/field/C_BackGroundModel.h"
#include "game/field/C_Castle.h"
#include "game/field/C_Fence.h"
#include "game/field/C_Ground.h"
#include "game/field/C_HighGround.h"
#include "game/field/C_Map.h"
#include "game/field/C_Mountain.h"
#include "game/field/C_Pole.h"
#include "game/field/C_Slope.h"
#include "game/field/C_SmallGround.h"
#include "game/field/C_Step.h"
#include "game/field/C_Summit.h"
#include "game/field/C_Wall.h"
#include "game/gimmick/C_Bridge.h"
#include "game/gimmick/C_GimmickManager.h"
#include "game/player/C_Rope.h"
#include "game/MovementHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using DirectX::SimpleMath::Matrix;
using DirectX::SimpleMath::Vector3;

// How far apart two surfaces must stand to be told apart, by the 32-bit float
// depth buffer under the game's projection: a depth near 1 moves by one step of
// 2^-24 when the distance d grows by about 2^-24 d^2 / near. Two steps of margin
// for the rasteriser's rounding, at the farthest distance the camera looks at
// the field it stands on (a raised camera across a whole ground slab).
constexpr double DepthStep = 1.0 / (1 << 24);
constexpr double RoundingSteps = 2.0;
constexpr double FarthestLook = 150.0; // world units from the eye
constexpr double Resolvable = RoundingSteps * DepthStep * FarthestLook * FarthestLook / C_Camera::NearZ;
// Surfaces turned further apart than this meet along a line, not over a patch.
constexpr double MaxAngleDegrees = 5.0;
// A patch shared by two triangles that is smaller than a few pixels there (square
// world units: a pixel of the 720 rows spans 2 tan 30 FarthestLook / 720) shows
// no flicker one could see, as where a rail runs into a post.
constexpr double PixelAtFarthestLook = 2 * 0.57735 * FarthestLook / 720;
constexpr double MinPatchArea = 4 * PixelAtFarthestLook * PixelAtFarthestLook;

struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// One placed model, and whether it can be seen at all.
struct Placed {
    std::string Name;
    const ZuModel* Model;
    Matrix World;
};

struct Triangle {
    std::size_t Piece;
    Vec Corner[3];
    double U[3], V[3]; // texture coordinates at the corners
    const std::string* Look; // the image and colour it is drawn with
    Vec Normal; // unit, the side the winding faces
    Vec Min, Max;
};

// The model file a cached model was read from.
std::string PathOf(const ZuModel* model)
{
    for (const auto& [path, entry] : ZuModelCache::GetInstance().Entries)
        if (entry.get() == model)
            return path;
    return {};
}

// Every triangle of every piece in world space, read from the model files
// themselves for their texture coordinates, which the drawn model keeps only on the GPU.
std::vector<Triangle> Triangles(const std::vector<Placed>& pieces, std::deque<std::string>& looks)
{
    std::unordered_map<std::string, std::shared_ptr<ZuGLTFModel>> files;
    std::vector<Triangle> all;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        const std::string path = PathOf(pieces[p].Model);
        std::shared_ptr<ZuGLTFModel>& file = files[path];
        if (!file) {
            testing::internal::CaptureStdout(); // the loader's progress lines
            file = ZuLoadGLTFModel(path);
            testing::internal::GetCapturedStdout();
        }
        if (!file)
            continue;
        for (const auto& node : file->Nodes) {
            if (!node->HasMesh)
                continue;
            const Matrix world = node->LocalTransform * pieces[p].World;
            for (const ZuMeshSubset& subset : node->Subsets) {
                const ZuGLTFMaterial& material = file->Materials[subset.MaterialNo];
                std::ostringstream look;
                if (!material.BaseColorTexture.empty())
                    look << path.substr(0, path.rfind('/') + 1) << material.BaseColorTexture;
                look << " "
                     << material.BaseColor.x << " " << material.BaseColor.y << " " << material.BaseColor.z << " "
                     << material.BaseColor.w;
                looks.push_back(look.str());
                for (std::uint32_t f = subset.FaceStart; f < subset.FaceStart + subset.FaceCount; ++f) {
                    const ZuMeshFace& face = node->Faces[f];
                    Triangle t{p, {}, {}, {}, &looks.back(), {}, {}, {}};
                    for (int k = 0; k < 3; ++k) {
                        const ZuMeshVertex& vertex = node->Vertices[face.Idx[k]];
                        const Vector3 w =
                            Vector3::Transform(Vector3(vertex.Pos[0], vertex.Pos[1], vertex.Pos[2]), world);
                        t.Corner[k] = {w.x, w.y, w.z};
                        t.U[k] = vertex.UV[0];
                        t.V[k] = vertex.UV[1];
                    }
                    const Vec n = Cross(t.Corner[1] - t.Corner[0], t.Corner[2] - t.Corner[0]);
                    const double length = std::sqrt(Dot(n, n));
                    if (length < 1e-9)
                        continue;
                    t.Normal = n * (1.0 / length);
                    t.Min = t.Max = t.Corner[0];
                    for (const Vec& c : t.Corner) {
                        t.Min = {std::min(t.Min.x, c.x), std::min(t.Min.y, c.y), std::min(t.Min.z, c.z)};
                        t.Max = {std::max(t.Max.x, c.x), std::max(t.Max.y, c.y), std::max(t.Max.z, c.z)};
                    }
                    all.push_back(t);
                }
            }
        }
    }
    return all;
}

// A texture coordinate of `t` at the point p of its plane.
double Interpolate(const Triangle& t, const double (&values)[3], Vec p)
{
    const Vec e1 = t.Corner[1] - t.Corner[0], e2 = t.Corner[2] - t.Corner[0], d = p - t.Corner[0];
    const double d11 = Dot(e1, e1), d12 = Dot(e1, e2), d22 = Dot(e2, e2), d1 = Dot(d, e1), d2 = Dot(d, e2);
    const double det = d11 * d22 - d12 * d12;
    const double b1 = (d22 * d1 - d12 * d2) / det, b2 = (d11 * d2 - d12 * d1) / det;
    return values[0] + (values[1] - values[0]) * b1 + (values[2] - values[0]) * b2;
}

// Two triangles in one plane drawn with the same image and colour, mapped onto
// it alike up to whole repeats, give every pixel the same colour whichever of
// them wins: the same surface drawn twice, as where two fence sections overlap.
bool DrawAlike(const Triangle& a, const Triangle& b)
{
    if (*a.Look != *b.Look)
        return false;
    for (const Vec& c : b.Corner)
        if (std::fabs(Dot(a.Normal, c - a.Corner[0])) > 1e-3)
            return false;
    if (a.Look->front() == ' ')
        return true; // one plain colour, without an image
    auto whole = [](double x) { return std::fabs(x - std::round(x)) < 1e-3; };
    for (const Vec& c : a.Corner) {
        if (!whole(Interpolate(b, b.U, c) - Interpolate(a, a.U, c)) ||
            !whole(Interpolate(b, b.V, c) - Interpolate(a, a.V, c)))
            return false;
    }
    // The same whole shift at every corner, so the maps agree everywhere between.
    const double du = Interpolate(b, b.U, a.Corner[0]) - a.U[0], dv = Interpolate(b, b.V, a.Corner[0]) - a.V[0];
    for (int k = 1; k < 3; ++k)
        if (std::fabs(Interpolate(b, b.U, a.Corner[k]) - a.U[k] - du) > 1e-3 ||
            std::fabs(Interpolate(b, b.V, a.Corner[k]) - a.V[k] - dv) > 1e-3)
            return false;
    return true;
}

// A convex polygon in a plane's own 2D axes.
using Polygon = std::vector<std::pair<double, double>>;

// The part of `polygon` where a*u + b*v + c <= 0.
Polygon Clip(const Polygon& polygon, double a, double b, double c)
{
    Polygon out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const auto p = polygon[i], q = polygon[(i + 1) % polygon.size()];
        const double fp = a * p.first + b * p.second + c, fq = a * q.first + b * q.second + c;
        if (fp <= 0)
            out.push_back(p);
        if ((fp < 0) != (fq < 0) && fp != fq) {
            const double t = fp / (fp - fq);
            out.push_back({p.first + (q.first - p.first) * t, p.second + (q.second - p.second) * t});
        }
    }
    return out;
}

double Area(const Polygon& polygon)
{
    double twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const auto p = polygon[i], q = polygon[(i + 1) % polygon.size()];
        twice += p.first * q.second - q.first * p.second;
    }
    return std::fabs(twice) / 2;
}

struct Patch {
    double Area = 0;
    Vec Centre;
};

// Where `b` lies within Resolvable of `a`, seen along a's normal.
Patch TooClosePatch(const Triangle& a, const Triangle& b)
{
    // a's plane axes.
    const Vec n = a.Normal;
    const Vec u0 = std::fabs(n.x) < 0.9 ? Vec{1, 0, 0} : Vec{0, 1, 0};
    Vec u = Cross(u0, n);
    u = u * (1.0 / std::sqrt(Dot(u, u)));
    const Vec v = Cross(n, u);
    auto flat = [&](const Triangle& t) {
        Polygon polygon;
        for (const Vec& c : t.Corner)
            polygon.push_back({Dot(c - a.Corner[0], u), Dot(c - a.Corner[0], v)});
        if (Area(polygon) > 0) {
            const auto& p = polygon;
            const double turn = (p[1].first - p[0].first) * (p[2].second - p[0].second) -
                                (p[2].first - p[0].first) * (p[1].second - p[0].second);
            if (turn < 0)
                std::swap(polygon[1], polygon[2]);
        }
        return polygon;
    };
    Polygon patch = flat(a);
    const Polygon other = flat(b);
    if (other.size() < 3 || Area(other) < 1e-12)
        return {}; // b stands edge-on to a
    for (std::size_t i = 0; i < 3 && patch.size() >= 3; ++i) {
        const auto p = other[i], q = other[(i + 1) % 3];
        // Keep the left of the counter-clockwise edge p -> q.
        const double a2 = q.second - p.second, b2 = -(q.first - p.first);
        patch = Clip(patch, a2, b2, -(a2 * p.first + b2 * p.second));
    }
    if (patch.size() < 3)
        return {};
    // Height of b's plane above a's plane at (s, t): linear, h = hs s + ht t + h0.
    const double along = Dot(b.Normal, n);
    if (std::fabs(along) < 1e-9)
        return {};
    const double offset = Dot(b.Normal, b.Corner[0] - a.Corner[0]);
    const double h0 = offset / along, hs = -Dot(b.Normal, u) / along, ht = -Dot(b.Normal, v) / along;
    patch = Clip(patch, hs, ht, h0 - Resolvable);
    if (patch.size() >= 3)
        patch = Clip(patch, -hs, -ht, -h0 - Resolvable);
    if (patch.size() < 3)
        return {};
    double s = 0, t = 0;
    for (const auto& [ps, pt] : patch) {
        s += ps / patch.size();
        t += pt / patch.size();
    }
    return {Area(patch), a.Corner[0] + u * s + v * t};
}

struct Clash {
    std::size_t A, B;
    double Area = 0;    // in all
    double Largest = 0; // of one pair of triangles, found at At
    Vec At;
};

// Every pair of pieces with triangles facing the same way (within
// MaxAngleDegrees) that lie within Resolvable of each other over more than
// MinPatchArea. Faces turned against each other belong to two closed solids
// touching back to back, each hidden inside the other, and do not count.
std::vector<Clash> Clashes(const std::vector<Placed>& pieces)
{
    std::deque<std::string> looks;
    const std::vector<Triangle> triangles = Triangles(pieces, looks);
    // Buckets of space, so that only triangles near each other are compared.
    constexpr double Cell = 16.0;
    auto cellOf = [&](double x) { return static_cast<std::int64_t>(std::floor(x / Cell)); };
    auto key = [](std::int64_t i, std::int64_t j, std::int64_t k) {
        return (i + 4096) * 8192 * 8192 + (j + 4096) * 8192 + (k + 4096);
    };
    std::unordered_map<std::int64_t, std::vector<std::size_t>> cells;
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        const Triangle& tri = triangles[t];
        for (std::int64_t i = cellOf(tri.Min.x - Resolvable); i <= cellOf(tri.Max.x + Resolvable); ++i)
            for (std::int64_t j = cellOf(tri.Min.y - Resolvable); j <= cellOf(tri.Max.y + Resolvable); ++j)
                for (std::int64_t k = cellOf(tri.Min.z - Resolvable); k <= cellOf(tri.Max.z + Resolvable); ++k)
                    cells[key(i, j, k)].push_back(t);
    }
    const double minCos = std::cos(MaxAngleDegrees * 3.14159265358979 / 180);
    std::vector<Clash> clashes;
    auto record = [&](std::size_t pa, std::size_t pb, const Patch& patch) {
        for (Clash& c : clashes)
            if (c.A == pa && c.B == pb) {
                if (patch.Area > c.Largest) {
                    c.Largest = patch.Area;
                    c.At = patch.Centre;
                }
                c.Area += patch.Area;
                return;
            }
        clashes.push_back({pa, pb, patch.Area, patch.Area, patch.Centre});
    };
    for (const auto& [cellKey, members] : cells) {
        for (std::size_t x = 0; x < members.size(); ++x)
            for (std::size_t y = x + 1; y < members.size(); ++y) {
                const Triangle& a = triangles[members[x]];
                const Triangle& b = triangles[members[y]];
                if (a.Piece == b.Piece || Dot(a.Normal, b.Normal) < minCos)
                    continue;
                // Each pair once: in the cell holding the low corner of their common box.
                const Vec low{std::max(a.Min.x, b.Min.x), std::max(a.Min.y, b.Min.y), std::max(a.Min.z, b.Min.z)};
                if (key(cellOf(low.x), cellOf(low.y), cellOf(low.z)) != cellKey)
                    continue;
                if (a.Min.x > b.Max.x + Resolvable || b.Min.x > a.Max.x + Resolvable ||
                    a.Min.y > b.Max.y + Resolvable || b.Min.y > a.Max.y + Resolvable ||
                    a.Min.z > b.Max.z + Resolvable || b.Min.z > a.Max.z + Resolvable)
                    continue;
                if (DrawAlike(a, b))
                    continue;
                const Patch patch = TooClosePatch(a, b);
                if (patch.Area > 0)
                    record(std::min(a.Piece, b.Piece), std::max(a.Piece, b.Piece), patch);
            }
    }
    std::vector<Clash> seen;
    for (const Clash& c : clashes)
        if (c.Largest > MinPatchArea)
            seen.push_back(c);
    std::sort(seen.begin(), seen.end(), [](const Clash& x, const Clash& y) { return x.Area > y.Area; });
    return seen;
}

// Every model the field draws where it can be seen, at its place: the map's
// pieces, the scenery, and the gimmicks where they start, the bridge as
// `bridge` places it. Collision models, drawn at alpha 0, leave no pixel.
std::vector<Placed> VisibleField(const C_Map& map, const C_BackGroundModel& background, const C_Castle& castle,
                                 const Matrix& bridge)
{
    std::vector<Placed> pieces;
    auto add = [&](std::string name, const ZuModel* model, const Matrix& world) {
        pieces.push_back({std::move(name), model, world});
    };
    for (std::size_t i = 0; i < map.Grounds.size(); ++i)
        add("ground " + std::to_string(i), map.Grounds[i]->Model, map.Grounds[i]->World);
    add("small ground", map.SmallGround->Model, map.SmallGround->World);
    add("high ground", map.HighGround->Model, map.HighGround->World);
    for (std::size_t i = 0; i < map.Fences.size(); ++i)
        add("fence " + std::to_string(i), map.Fences[i]->Models[map.Fences[i]->Kind], map.Fences[i]->World);
    add("wall", map.Wall->Model, map.Wall->World);
    for (std::size_t i = 0; i < map.Slopes.size(); ++i) {
        add("slope " + std::to_string(i), map.Slopes[i]->Model, map.Slopes[i]->World);
        add("slope " + std::to_string(i) + "'s rails", map.Slopes[i]->FenceModel, map.Slopes[i]->World);
    }
    for (std::size_t i = 0; i < map.Steps.size(); ++i)
        add("step " + std::to_string(i), map.Steps[i]->Model, map.Steps[i]->World);
    add("mountain", map.Mountain->Model, map.Mountain->World);
    add("summit", map.Summit->Model, map.Summit->World);
    add("pole", map.Pole->Model, map.Pole->World);
    add("background", background.Model, background.World);
    add("castle", castle.Model, castle.World);

    ZuModelCache& cache = ZuModelCache::GetInstance();
    add("bridge", cache.Get(C_Bridge::ModelPath), bridge);
    add("rope", cache.Get(C_Rope::ModelPath), Matrix::CreateTranslation(C_Rope::Position));
    for (std::size_t i = 0; i < C_GimmickManager::RockPositions.size(); ++i)
        add("rock " + std::to_string(i), cache.Get("Data/Rock/rock.gltf"),
            Matrix::CreateTranslation(C_GimmickManager::RockPositions[i]));
    return pieces;
}

std::string Describe(const std::vector<Placed>& pieces, const std::vector<Clash>& clashes)
{
    std::ostringstream out;
    for (const Clash& c : clashes)
        out << pieces[c.A].Name << " and " << pieces[c.B].Name << ": " << c.Area << " square units, the largest patch at ("
            << c.At.x << ", " << c.At.y << ", " << c.At.z << ")\n";
    return out.str();
}

class FieldDepth : public testing::Test {
protected:
    void TearDown() override { ZuModelCache::GetInstance().Entries.clear(); }
};

} // namespace

TEST_F(FieldDepth, NoTwoVisibleSurfacesShareAPlaneTheDepthBufferCannotSplit)
{
    C_Map map;
    const C_BackGroundModel background;
    const C_Castle castle;
    const Matrix turn = Matrix::CreateRotationY(C_Bridge::TurnYawDegrees * DegreesToRadians);
    const Matrix hinge = Matrix::CreateTranslation(C_Bridge::HingePosition);
    const struct {
        const char* What;
        Matrix Bridge;
    } poses[] = {
        {"the bridge raised", turn * Matrix::CreateRotationZ(90.0f * DegreesToRadians) * hinge},
        {"the bridge lowered", turn * hinge},
    };
    for (const auto& pose : poses) {
        SCOPED_TRACE(pose.What);
        const std::vector<Placed> pieces = VisibleField(map, background, castle, pose.Bridge);
        for (const Placed& p : pieces)
            ASSERT_NE(p.Model, nullptr) << p.Name;
        const std::vector<Clash> clashes = Clashes(pieces);
        EXPECT_TRUE(clashes.empty()) << "apart by less than " << Resolvable << ":\n" << Describe(pieces, clashes);
    }
}

// The check itself: two steps whose tops lie level, or closer than the buffer
// resolves, are found; tops clearly apart, turned against each other, or the
// same stone laid again a whole repeat of its image further on, are not.
TEST_F(FieldDepth, FindsLevelAndNearlyLevelTopsAndOnlyThose)
{
    C_Map map;
    const ZuModel* step = map.Steps[0]->Model;
    constexpr float StoneRepeat = 6.0f; // world units per repeat of the steps' bricks
    const float r = static_cast<float>(Resolvable);
    struct Case {
        const char* What;
        Vector3 Shift;
        bool Turned; // upside down, its top against the first's
        bool Found;
    };
    const Case cases[] = {
        {"level", {10, 0, 2}, false, true},
        {"closer than the buffer resolves", {10, r / 2, 2}, false, true},
        {"clearly apart", {10, r * 2, 2}, false, false},
        {"back to back", {10, 0, 2}, true, false},
        {"a whole repeat further on", {StoneRepeat, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const Matrix second = (c.Turned ? Matrix::CreateRotationX(180.0f * DegreesToRadians) : Matrix::Identity) *
                              Matrix::CreateTranslation(c.Shift);
        const std::vector<Placed> pieces = {{"first", step, Matrix::Identity}, {"second", step, second}};
        const std::vector<Clash> clashes = Clashes(pieces);
        EXPECT_EQ(!clashes.empty(), c.Found) << Describe(pieces, clashes);
    }
}
