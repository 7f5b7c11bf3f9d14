/*
 * Exposes the material row's fields by name and finds a kind's row by linear search.
 */
#include "core/JuiceType.h"

#include "platform/reflect/TypeBuilder.h"

namespace game {

void JuiceType::declare(platform::RecordBuilder<JuiceType>& r) {
    r.field("_JuiceColor", &JuiceType::_JuiceColor);
    r.field("Mat", &JuiceType::Mat);
    r.field("FloorMat", &JuiceType::FloorMat);
    r.field("CupWrap", &JuiceType::CupWrap);
}

// With duplicate rows the first wins. The pointer aims into `table`, so it is stale once the
// vector reallocates.
const JuiceType* FindJuice(const std::vector<JuiceType>& table, JuiceColor which) {
    for (const JuiceType& row : table)
        if (row._JuiceColor == which) return &row;
    return nullptr;
}

}  // namespace game
