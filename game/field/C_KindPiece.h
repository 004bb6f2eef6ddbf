// The shape of the fences, collision boxes and collision panels: a piece at
// RotY(yaw) x T(position) that holds every model of its family, the same cached
// ones for all pieces of the family, and draws the one its Kind picks.
//
// Kind indexes Models unchecked: the field places only kinds of each family.
#pragma once

#include "game/C_PlacedModel.h"

#include <array>
#include <cstddef>

template <std::size_t KindCount>
class C_KindPiece {
public:
    void Release() { Models.fill(nullptr); }

    DirectX::SimpleMath::Matrix World;
    int Kind;
    std::array<ZuModel*, KindCount> Models{};

protected:
    // Every model is loaded whatever the kind.
    C_KindPiece(const std::array<const char*, KindCount>& paths, const DirectX::SimpleMath::Vector3& position,
                const float& yawDegrees, const int& kind)
        : Kind(kind), Models(GetModels(paths))
    {
        World = PieceWorld(position, yawDegrees);
    }

    void DrawKind(float alpha) const { DrawPlacedModel(World, Models[Kind], alpha); }
};
