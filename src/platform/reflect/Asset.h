#pragma once

#include "platform/reflect/TypeInfo.h"

#include <memory>
#include <string>

namespace platform {

// A shared resource referenced from fields: a material, a sound clip, a sprite, a mesh.
class Asset {
public:
    virtual ~Asset() = default;
    std::string path;  // where it came from, empty for assets made in code
};

template <class T>
using AssetPtr = std::shared_ptr<T>;

namespace detail {
template <class T>
AssetType& MakeAssetType(const char* name) {
    static AssetType type;
    type.name = name;
    type.accepts = [](const Asset& a) { return dynamic_cast<const T*>(&a) != nullptr; };
    TypeRegistry::instance().addAssetType(type);
    return type;
}
}  // namespace detail

}  // namespace platform

// In the class body of an asset type.
#define ORBIT_ASSET(T) \
public:                \
    static const ::platform::AssetType& assetType();

// In the asset type's source file.
#define ORBIT_REGISTER_ASSET(T)                                                        \
    const ::platform::AssetType& T::assetType() {                                      \
        static ::platform::AssetType& type = ::platform::detail::MakeAssetType<T>(#T); \
        return type;                                                                   \
    }                                                                                  \
    [[maybe_unused]] static const ::platform::AssetType& orbit_asset_##T = T::assetType();
