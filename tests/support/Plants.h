#pragma once

// Plants built in code the way the shipped ones are: a collider on the plant's object, the growing
// look (with the whole model inside it), the loose fruit (hidden until one is taken), the bare look
// and an aim point. Each fruit's rest pose is its own pose.

#include "platform/physics/BoxCollider.h"
#include "platform/scene/World.h"
#include "stations/Harvestable.h"
#include "stations/HarvestableParts.h"

namespace testing_support {

inline constexpr int kPlantLayer = 9;

inline game::Harvestable* BuildPlant(platform::SceneObject* parent, platform::Vec3 at, int fruit = 5,
                                     game::JuiceColor kind = game::JuiceColor::WaterMellon) {
    platform::World& world = platform::World::instance();
    platform::SceneObject* o = world.createObject("Plant", parent);
    o->setLayer(kPlantLayer);
    o->setPosition(at);
    auto* box = o->addComponent<platform::BoxCollider>();
    box->size = {1.2f, 1, 1.2f};
    box->center = {0, 0.5f, 0};
    auto* plant = o->addComponent<game::Harvestable>();
    plant->JuiceColor = kind;
    plant->NotUsedObj = world.createObject("NotUsed", o);
    plant->SimpleObj = world.createObject("Whole", plant->NotUsedObj.get());
    plant->PartsObj = world.createObject("Fruit", o);
    plant->PartsObj->setActive(false);
    plant->UsedObj = world.createObject("Used", o);
    plant->UsedObj->setActive(false);
    plant->AimPoint = world.createObject("AimPoint", o);
    plant->AimPoint->setLocalPosition({0, 0.4f, 0});
    for (int i = 0; i < fruit; ++i) {
        platform::SceneObject* f = world.createObject("Melon", plant->PartsObj.get());
        f->setLocalPosition({0.1f * static_cast<float>(i) - 0.2f, 0.2f, 0.5f});
        f->setLocalEulerAngles({0, 20.0f * static_cast<float>(i), 0});
        f->addComponent<game::HarvestableParts>()->harvestable = plant;
        plant->Parts.push_back(f);
    }
    plant->SetUp();
    return plant;
}

}  // namespace testing_support
