/*
 * Owns the boxes, the bridge, the rocks and the fragments, and passes each frame's update and draw
 * calls on to them. A rock whose Update returns false is replaced by fragments at its origin; a
 * fragment whose Update returns false is deleted. After Release the lists are empty and Bridge is
 * null, so updating, drawing or releasing again does nothing.
 */
#include "game/gimmick/C_GimmickManager.h"

#include "game/gimmick/C_Box.h"
#include "game/gimmick/C_Bridge.h"
#include "game/gimmick/C_Fragment.h"
#include "game/gimmick/C_Rock.h"

using DirectX::SimpleMath::Vector3;

namespace {

// Releases and deletes each of `items` (null entries skipped), then frees the vector.
template <class T>
void ReleaseAll(std::vector<T*>& items)
{
    for (T* item : items) {
        if (!item)
            continue;
        item->Release();
        delete item;
    }
    // Swapping with a temporary frees the capacity too, which clear would not promise, and leaves
    // no deleted pointer behind.
    std::vector<T*>().swap(items);
}

template <class T>
void DrawAll(const std::vector<T*>& items)
{
    for (T* item : items)
        if (item)
            item->Draw();
}

} // namespace

C_GimmickManager::C_GimmickManager(C_GameScene* scene)
{
    FragmentsPerRock = 5;
    for (const Vector3& position : BoxPositions)
        Boxes.push_back(new C_Box(scene, &position));
    Bridge = new C_Bridge();
    for (const Vector3& position : RockPositions)
        Rocks.push_back(new C_Rock(&position));
}

void C_GimmickManager::Update()
{
    for (C_Box* box : Boxes)
        box->Update();
    if (Bridge)
        Bridge->Update();

    // Fragments go before rocks, so those born below skip this frame's update and are first drawn
    // at their raised starting place.
    for (auto fragment = Fragments.begin(); fragment != Fragments.end();) {
        if ((*fragment)->Update()) {
            ++fragment;
            continue;
        }
        (*fragment)->Release();
        delete *fragment;
        // erase yields the following element; advancing as well would skip one.
        fragment = Fragments.erase(fragment);
    }

    for (auto rock = Rocks.begin(); rock != Rocks.end();) {
        if ((*rock)->Update()) {
            ++rock;
            continue;
        }
        // Copied out first, because the rock is deleted before the loop goes on.
        const Vector3 origin = (*rock)->World.Translation();
        for (unsigned i = 0; i < static_cast<unsigned>(FragmentsPerRock); ++i)
            Fragments.push_back(new C_Fragment(origin.x, origin.y, origin.z));
        (*rock)->Release();
        delete *rock;
        rock = Rocks.erase(rock);
    }
}

void C_GimmickManager::Draw()
{
    DrawAll(Boxes);
    if (Bridge)
        Bridge->Draw();
    DrawAll(Rocks);
    DrawAll(Fragments);
}

void C_GimmickManager::DrawEffect()
{
    if (Bridge)
        Bridge->DrawSmoke();
}

void C_GimmickManager::Release()
{
    ReleaseAll(Boxes);
    if (Bridge) {
        Bridge->Release();
        delete Bridge;
        Bridge = nullptr;
    }
    ReleaseAll(Rocks);
    ReleaseAll(Fragments);
}
