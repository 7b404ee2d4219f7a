#pragma once
// CModel: the entity that draws one cached model with the entity's position, scale, rotation,
// colour and blending. The world's model cache owns the model; the entity only points at it.
#include "editor/framework/CEntity.h"

#include <cstdint>
#include <string>

class ImagePalette;
namespace qel {
class Model;
}

class CModel : public CEntity {
public:
    CModel() = default;

    void draw() override;
    // The entity leaves the world, which deletes it.
    void kill() override;

    // Points at the cached model of that name, loading it on first use (null when it fails).
    void setModel(const std::string& name);
    std::string modelName() const;
    std::uint32_t vertexCount() const;
    // Gives material 0 of the model the entity's palette.
    void applyPalette();

    qel::Model* model = nullptr;      // owned by the world's model cache
    ImagePalette* palette = nullptr;  // owned by the world
};
