// The characters and their effects: the armoured swordsman in parts (body,
// armour, arm, leg, sword), the slimes, the boar and its legs, the blob
// shadows, the aura shell and the confusion ring.
#include "tools/make_assets/MakeAssets.h"

#include <cmath>

namespace {

// Player parts as the game places them: hips 0.8 below the body's origin,
// shoulders at the arm's origin. The player's floor test holds its origin 1.5
// above a level floor (1.95 on slopes), so a leg reaches 0.8 below the hip.
constexpr float ArmorScale = 1.3f, ArmorLift = 1.3f;
constexpr float LegLength = 0.8f;
constexpr float ArmLength = 1.3f;

// A point of the body's frame in the armour's own frame (drawn at S(1.3) x T(0, 1.3, 0)).
Vec3 InArmor(Vec3 body) { return {body.x / ArmorScale, (body.y - ArmorLift) / ArmorScale, body.z / ArmorScale}; }
Affine ArmorPlace(Vec3 body) { return Scale({1 / ArmorScale, 1 / ArmorScale, 1 / ArmorScale}).Then(Translate(InArmor(body))); }

Material Steel() { return ColourMaterial("steel", 0.75f, 0.78f, 0.84f, 0.35f, 0.7f); }

void WritePlayer(const std::string& dir)
{
    {
        AssetMesh body;
        const int tunic = body.AddMaterial(SurfaceMaterial(dir, "tunic", Surface::Cloth));
        const int skin = body.AddMaterial(ColourMaterial("skin", 0.95f, 0.76f, 0.62f, 0.8f));
        const int hair = body.AddMaterial(ColourMaterial("hair", 0.35f, 0.22f, 0.12f, 0.9f));
        const int dark = body.AddMaterial(ColourMaterial("eyes", 0.05f, 0.05f, 0.08f, 0.4f));
        const int leather = body.AddMaterial(ColourMaterial("belt", 0.40f, 0.24f, 0.12f, 0.7f));
        body.AddLathe(tunic, {{0, -0.95f}, {0.62f, -0.95f}, {0.72f, -0.4f}, {0.78f, 0.3f}, {0.5f, 0.62f}, {0, 0.65f}}, 12,
                      true, Scale({1, 1, 0.65f}));
        body.AddTorus(leather, 0.66f, 0.08f, 12, 4, Scale({1, 1, 0.68f}).Then(Translate({0, -0.7f, 0})));
        body.AddCylinder(skin, 0.18f, 0.55f, 0.8f, 8);
        body.AddEllipsoid(skin, {0.45f, 0.5f, 0.45f}, 12, 8, Translate({0, 1.15f, 0}));
        body.AddEllipsoid(hair, {0.48f, 0.3f, 0.48f}, 12, 5, Translate({0, 1.42f, -0.05f}));
        for (float x : {-0.16f, 0.16f})
            body.AddEllipsoid(dark, {0.06f, 0.09f, 0.04f}, 6, 4, Translate({x, 1.2f, 0.42f}));
        SaveModel(dir + "/playerBody.gltf", body);
    }
    {
        AssetMesh armor;
        const int steel = armor.AddMaterial(Steel());
        Material plumeMaterial = ColourMaterial("plume", 0.85f, 0.12f, 0.1f, 0.9f);
        const int plume = armor.AddMaterial(plumeMaterial);
        Material trimMaterial = ColourMaterial("trim", 0.9f, 0.7f, 0.25f, 0.4f, 0.6f);
        const int trim = armor.AddMaterial(trimMaterial);
        // Breastplate over the torso, a helmet over the head, pauldrons on the shoulders.
        armor.AddLathe(steel, {{0.66f, -0.5f}, {0.84f, -0.3f}, {0.86f, 0.3f}, {0.58f, 0.6f}, {0.3f, 0.68f}}, 12, true,
                       Scale({1, 1, 0.7f}).Then(ArmorPlace({0, 0, 0})));
        armor.AddTorus(trim, 0.82f, 0.05f, 12, 4, Scale({1, 1, 0.7f}).Then(ArmorPlace({0, 0.05f, 0})));
        armor.AddLathe(steel, {{0.53f, 0.95f}, {0.56f, 1.2f}, {0.45f, 1.55f}, {0.2f, 1.72f}, {0, 1.75f}}, 12, true,
                       ArmorPlace({0, 0, 0}));
        armor.AddBox(plume, {-0.07f, 1.6f, -0.45f}, {0.07f, 2.0f, 0.35f}, {}, ArmorPlace({0, 0, 0}));
        for (float x : {-0.85f, 0.85f})
            armor.AddEllipsoid(steel, {0.38f, 0.26f, 0.38f}, 10, 6, ArmorPlace({x, 0.5f, 0}));
        SaveModel(dir + "/playerArmor.gltf", armor);
    }
    {
        AssetMesh arm;
        const int sleeve = arm.AddMaterial(SurfaceMaterial(dir, "tunic", Surface::Cloth));
        const int steel = arm.AddMaterial(Steel());
        const int leather = arm.AddMaterial(ColourMaterial("glove", 0.40f, 0.24f, 0.12f, 0.7f));
        arm.AddLathe(sleeve, {{0, -0.72f}, {0.2f, -0.7f}, {0.24f, 0.05f}, {0, 0.15f}}, 8, true);
        arm.AddLathe(steel, {{0.18f, -1.2f}, {0.22f, -1.15f}, {0.25f, -0.75f}, {0.22f, -0.6f}}, 8, true);
        arm.AddEllipsoid(leather, {0.2f, 0.17f, 0.2f}, 8, 5, Translate({0, -ArmLength, 0}));
        SaveModel(dir + "/playerArm.gltf", arm);
    }
    {
        AssetMesh leg;
        const int cloth = leg.AddMaterial(ColourMaterial("trousers", 0.22f, 0.2f, 0.35f, 0.9f));
        const int steel = leg.AddMaterial(Steel());
        const int leather = leg.AddMaterial(ColourMaterial("boot", 0.35f, 0.2f, 0.1f, 0.7f));
        leg.AddLathe(cloth, {{0, -0.45f}, {0.23f, -0.43f}, {0.28f, 0}, {0, 0.1f}}, 8, true);
        leg.AddLathe(steel, {{0, -0.65f}, {0.21f, -0.63f}, {0.26f, -0.35f}, {0.24f, -0.28f}}, 8, true);
        leg.AddBox(leather, {-0.2f, -LegLength, -0.22f}, {0.2f, -0.6f, 0.38f});
        SaveModel(dir + "/playerLeg.gltf", leg);
    }
}

void WriteSword(const std::string& dir)
{
    // Grip at the origin, the blade along +z from 1.2 to its tip at 11.
    AssetMesh sword;
    Material bladeMaterial = ColourMaterial("blade", 0.85f, 0.88f, 0.95f, 0.2f, 0.8f);
    bladeMaterial.Emissive[0] = 0.1f;
    bladeMaterial.Emissive[1] = 0.12f;
    bladeMaterial.Emissive[2] = 0.15f;
    const int blade = sword.AddMaterial(bladeMaterial);
    const int gold = sword.AddMaterial(ColourMaterial("guard", 0.9f, 0.7f, 0.25f, 0.4f, 0.6f));
    const int grip = sword.AddMaterial(ColourMaterial("grip", 0.3f, 0.15f, 0.08f, 0.8f));
    const Affine alongZ = RotateX(90);
    sword.AddLathe(blade, {{0.0f, 1.1f}, {1.0f, 1.2f}, {1.0f, 10.2f}, {0.0f, 11.0f}}, 4, false,
                   Scale({0.32f, 1, 0.07f}).Then(alongZ));
    sword.AddBox(gold, {-1.1f, -0.2f, 0.8f}, {1.1f, 0.2f, 1.2f});
    sword.AddCylinder(grip, 0.16f, -1.2f, 0.8f, 8, alongZ);
    sword.AddEllipsoid(gold, {0.25f, 0.25f, 0.25f}, 8, 5, Translate({0, 0, -1.35f}));
    SaveModel(dir + "/sword.gltf", sword);
}

// The slime's body reaches 1.6 below its origin, where it rests on the floor.
void WriteSlime(const std::string& path, bool squashed)
{
    constexpr float Bottom = -1.6f;
    AssetMesh slime;
    Material jelly = ColourMaterial("jelly", 0.35f, 0.85f, 0.4f, 0.15f);
    jelly.Color[3] = 0.85f;
    jelly.Emissive[1] = 0.08f;
    const int body = slime.AddMaterial(jelly);
    const int white = slime.AddMaterial(ColourMaterial("eye", 1, 1, 1, 0.3f));
    const int dark = slime.AddMaterial(ColourMaterial("pupil", 0.05f, 0.08f, 0.05f, 0.3f));
    const Vec3 radii = squashed ? Vec3{2.0f, 0.6f, 2.0f} : Vec3{1.6f, 1.1f, 1.6f};
    const Vec3 centre{0, Bottom + radii.y, 0};
    slime.AddEllipsoid(body, radii, 12, 8, Translate(centre));
    // A drop: the top drawn up into a point.
    slime.Bend(body, [&](Vec3 p) {
        const float up = std::max(0.0f, (p.y - centre.y) / radii.y);
        return Vec3{p.x * (1 - 0.35f * up * up), p.y + 0.35f * up * up * up * radii.y, p.z * (1 - 0.35f * up * up)};
    });
    const float eyeY = centre.y + radii.y * 0.3f;
    const float eyeZ = radii.z * 0.85f;
    for (float x : {-0.5f, 0.5f}) {
        if (squashed) {
            // Eyes screwed shut: two dark bars in an X.
            for (float angle : {35.0f, -35.0f})
                slime.AddBox(dark, {-0.25f, -0.05f, -0.05f}, {0.25f, 0.05f, 0.05f}, {},
                             RotateZ(angle).Then(Translate({x, eyeY, eyeZ + 0.1f})));
            continue;
        }
        slime.AddEllipsoid(white, {0.28f, 0.36f, 0.2f}, 6, 4, Translate({x, eyeY, eyeZ}));
        slime.AddEllipsoid(dark, {0.13f, 0.18f, 0.1f}, 6, 4, Translate({x, eyeY, eyeZ + 0.14f}));
    }
    SaveModel(path, slime);
}

enum class BoarLook { Angry, Stunned, Dead };

// The boar's body: its origin at its front, facing +z, about 8 long behind it.
void WriteBoar(const std::string& dir, const std::string& file, BoarLook look)
{
    AssetMesh boar;
    Material furMaterial = SurfaceMaterial(dir, "fur", Surface::Fur, 0.95f);
    if (look == BoarLook::Dead) {
        furMaterial.Color[0] = furMaterial.Color[1] = furMaterial.Color[2] = 0.6f;
    }
    const int fur = boar.AddMaterial(furMaterial);
    const int mane = boar.AddMaterial(ColourMaterial("mane", 0.22f, 0.14f, 0.08f, 0.95f));
    const int snout = boar.AddMaterial(ColourMaterial("snout", 0.55f, 0.35f, 0.32f, 0.7f));
    const int ivory = boar.AddMaterial(ColourMaterial("tusk", 0.95f, 0.92f, 0.8f, 0.4f));
    const int dark = boar.AddMaterial(ColourMaterial("eye", 0.05f, 0.03f, 0.02f, 0.3f));
    Material glow = ColourMaterial("glint", 1.0f, 0.2f, 0.1f, 0.3f);
    glow.Emissive[0] = 0.8f;
    const int red = boar.AddMaterial(glow);
    boar.AddEllipsoid(fur, {2.6f, 2.7f, 4.3f}, 16, 10, Translate({0, -0.2f, -4.3f}));
    boar.AddEllipsoid(mane, {1.1f, 1.0f, 3.0f}, 10, 6, Translate({0, 2.2f, -3.2f}));
    boar.AddEllipsoid(fur, {1.6f, 1.5f, 1.6f}, 12, 8, Translate({0, -0.3f, 0.3f}));
    boar.AddCylinder(snout, 0.75f, 0, 1.2f, 10, RotateX(90).Then(Translate({0, -0.6f, 1.5f})));
    for (float x : {-0.28f, 0.28f})
        boar.AddEllipsoid(dark, {0.12f, 0.18f, 0.05f}, 6, 3, Translate({x, -0.55f, 2.72f}));
    for (float side : {-1.0f, 1.0f}) {
        // Tusks curve forward and up from the sides of the snout.
        boar.AddCone(ivory, 0.22f, 0, 1.4f, 8,
                     RotateX(35).Then(RotateZ(-side * 15)).Then(Translate({side * 0.75f, -0.9f, 2.1f})));
        boar.AddCone(fur, 0.45f, 0, 0.9f, 6, RotateX(-30).Then(Translate({side * 0.9f, 0.9f, -0.2f})));
        const Vec3 eye{side * 0.85f, 0.25f, 1.45f};
        if (look == BoarLook::Angry) {
            boar.AddEllipsoid(red, {0.18f, 0.18f, 0.12f}, 6, 4, Translate(eye));
        } else {
            // Shut or dazed: an X over each eye.
            for (float angle : {40.0f, -40.0f})
                boar.AddBox(dark, {-0.25f, -0.05f, -0.05f}, {0.25f, 0.05f, 0.05f}, {},
                            RotateZ(angle).Then(Translate(eye + Vec3{0, 0, 0.1f})));
        }
    }
    if (look != BoarLook::Angry)
        boar.AddBox(snout, {-0.25f, -1.6f, 1.8f}, {0.25f, -1.5f, 2.6f});
    boar.AddCylinder(mane, 0.15f, 0, 1.2f, 5, RotateX(-120).Then(Translate({0, 0.6f, -8.4f})));
    SaveModel(dir + "/" + file, boar);
}

// A dark disc lying at `height`, seen from above.
void WriteShadow(const std::string& path, float radius, float height)
{
    AssetMesh m;
    const int dark = m.AddMaterial(ColourMaterial("shadow", 0, 0, 0, 1.0f));
    m.AddLathe(dark, {{radius, height - 0.02f}, {radius, height}, {0, height}}, 20, false);
    SaveModel(path, m);
}

} // namespace

void WriteCharacterModels(const std::string& root)
{
    WritePlayer(root + "/Player");
    // The player's shadow is placed 0.15 below a level floor (its origin 1.5 above
    // the floor, lowered by 1.5 / 1.3 and 0.5): its top stands 0.25 above its origin.
    WriteShadow(root + "/Player/playerShadow.gltf", 1.3f, 0.25f);
    WriteSword(root + "/sword");
    WriteSlime(root + "/Slime/slime.gltf", false);
    WriteSlime(root + "/Slime/dwonSlime.gltf", true);
    WriteShadow(root + "/Slime/slimeShadow.gltf", 1.8f, 0.02f);

    const std::string boss = root + "/Boss";
    WriteBoar(boss, "boar.gltf", BoarLook::Angry);
    WriteBoar(boss, "stunBoar.gltf", BoarLook::Stunned);
    WriteBoar(boss, "deathBoar.gltf", BoarLook::Dead);
    {
        // Hung at (+-2, -3, z) under the body at 92, a leg reaches the plateau at 86.3.
        AssetMesh leg;
        const int fur = leg.AddMaterial(SurfaceMaterial(boss, "fur", Surface::Fur, 0.95f));
        const int hoof = leg.AddMaterial(ColourMaterial("hoof", 0.12f, 0.08f, 0.06f, 0.6f));
        leg.AddLathe(fur, {{0, -2.3f}, {0.5f, -2.2f}, {0.7f, 0.6f}, {0, 0.8f}}, 8, true);
        leg.AddCylinder(hoof, 0.55f, -2.8f, -2.2f, 8);
        SaveModel(boss + "/boarLeg.gltf", leg);
    }
    WriteShadow(boss + "/boarShadow.gltf", 5.5f, 0.03f);

    const std::string effects = root + "/EffectModel";
    {
        AssetMesh aura;
        Material fire = ColourMaterial("aura", 1.0f, 0.35f, 0.1f, 1.0f);
        fire.Color[3] = 0.5f;
        fire.Emissive[0] = 0.9f;
        fire.Emissive[1] = 0.25f;
        fire.Emissive[2] = 0.05f;
        aura.AddEllipsoid(aura.AddMaterial(fire), {1, 1, 1}, 14, 8);
        SaveModel(effects + "/aura.gltf", aura);
    }
    {
        AssetMesh ring;
        Material gold = ColourMaterial("ring", 1.0f, 0.9f, 0.3f, 0.5f);
        gold.Emissive[0] = 0.9f;
        gold.Emissive[1] = 0.8f;
        gold.Emissive[2] = 0.2f;
        ring.AddTorus(ring.AddMaterial(gold), 2.0f, 0.12f, 24, 5);
        SaveModel(effects + "/confusion.gltf", ring);
    }
}
