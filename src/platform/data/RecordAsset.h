#pragma once

// Asset types whose content is a set of declared fields (a material: colour, texture, offset...)
// load from a file, "Materials/Floor" meaning assets/Materials/Floor.json, or from a JSON object
// written in place of the path in a scene file. Such a type declares its fields like a record and
// registers itself once, in its source file:
//
//   class Material : public platform::Asset {
//       ORBIT_ASSET(Material)
//   public:
//       static void declare(platform::RecordBuilder<Material>& r);
//       platform::Color color;
//   };
//   // Material.cpp
//   ORBIT_REGISTER_ASSET(Material)
//   ORBIT_RECORD_ASSET(Material)
//   void Material::declare(platform::RecordBuilder<Material>& r) { r.field("color", &Material::color); }

#include "platform/reflect/TypeBuilder.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class RecordAssets {
public:
    struct Kind {
        const AssetType* type = nullptr;
        const RecordInfo* record = nullptr;
        std::shared_ptr<Asset> (*create)() = nullptr;
        void* (*fields)(Asset&) = nullptr;  // the address the record's fields are declared against
    };

    template <class A>
    static void add() {
        add(Kind{&A::assetType(), detail::RecordInfoOf<A>(), [] { return std::shared_ptr<Asset>(new A()); },
                 [](Asset& a) -> void* { return static_cast<A*>(&a); }});
    }
    // Also makes the type's loader read asset files.
    static void add(const Kind& kind);
    static const Kind* find(const AssetType& type);

    // Reads "Materials/Floor" from assets/Materials/Floor.json.
    static std::shared_ptr<Asset> loadFile(const Kind& kind, std::string_view path, std::string& error);
};

}  // namespace platform

#define ORBIT_RECORD_ASSET(T) \
    [[maybe_unused]] static const bool orbit_record_asset_##T = (::platform::RecordAssets::add<T>(), true);
