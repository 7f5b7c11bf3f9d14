/*
 * Builds a fixed scene in code through the World singleton and returns its root object. Everything
 * created hangs below that root, directly or through the cup and the character, so positions given
 * to Shape are relative to the parent. Two helpers do the repeated work: one makes an object with
 * a mesh and a material, the other a plain coloured material. Fog, camera and the sizes of floor,
 * walls and belt are tuned to each other, so a change to one often calls for a change to its
 * neighbours.
 */
#include "DemoScene.h"

#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/World.h"

#include <string>

using namespace platform;

namespace testing_support {

namespace {

// Creates a child of parent with local position, rotation in degrees and scale, and gives it a
// built-in mesh. The material is held by shared pointer: passing the same one to several calls, as
// the walls do, makes them share it, and a later edit shows on all of them.
SceneObject* Shape(SceneObject* parent, const std::string& name, const char* mesh, Vec3 position, Vec3 scale,
                   std::shared_ptr<Material> material, Vec3 euler = Vec3{0}) {
    SceneObject* o = World::instance().createObject(name, parent);
    o->setLocalPosition(position);
    o->setLocalEulerAngles(euler);
    o->setLocalScale(scale);
    auto* r = o->addComponent<MeshRenderer>();
    r->mesh = Mesh::builtin(mesh);
    r->setSharedMaterial(std::move(material));
    return o;
}

// Pieces meant to share a colour keep the returned pointer and pass it on, instead of calling this
// again.
std::shared_ptr<Material> Flat(Color c) {
    return Material::create(c);
}

}  // namespace

SceneObject* BuildDemoScene() {
    World& world = World::instance();
    SceneObject* root = world.createObject("Demo");
    auto* env = root->addComponent<Environment>();
    env->fog = true;
    env->fogColor = {0.93f, 0.86f, 0.78f, 1};
    env->fogStart = 18;
    env->fogEnd = 45;
    // Comes after all the fog fields are filled in, so that the values applied are the complete
    // set.
    env->apply();

    SceneObject* sun = world.createObject("Sun", root);
    sun->setEulerAngles({55, -35, 0});
    sun->addComponent<DirectionalLight>();

    SceneObject* cam = world.createObject("MainCamera", root);
    cam->setPosition({0, 14, -10});
    // Needs the position set first, since the direction is worked out from where the camera
    // stands. The origin is then about 17.2 units away, just short of the fog start at 18, and the
    // back wall lies a little inside the fog.
    cam->lookAt({0, 0, 1.5f});
    auto* camera = cam->addComponent<Camera>();
    camera->isMain = true;
    camera->fieldOfView = 55;
    // The same colour as the fog, so that fully fogged geometry would fade into the background
    // without an edge. Change both together.
    camera->clearColor = {0.93f, 0.86f, 0.78f, 1};

    // Floor with a checkered walkway and a striped belt.
    auto tiles = Material::create({0.96f, 0.84f, 0.66f, 1}, TexturePattern::Checker);
    tiles->patternColor = {0.9f, 0.76f, 0.58f, 1};
    // Matches the floor's scale of 10 by 14, which keeps the pattern at one repeat per unit in
    // both directions.
    tiles->textureScale = {10, 14};
    Shape(root, "Floor", "Plane", {0, 0, 0}, {10, 1, 14}, tiles);
    auto wall = Flat({0.98f, 0.62f, 0.45f, 1});
    // The walls stand against the floor's edges: the back one is centred at 7.2 with a depth of
    // 0.4, so its inner face is at 7, half of 14. Its width of 10.8 also covers the thickness of
    // both side walls.
    Shape(root, "WallBack", "Box", {0, 1, 7.2f}, {10.8f, 2, 0.4f}, wall);
    Shape(root, "WallLeft", "Box", {-5.2f, 1, 0}, {0.4f, 2, 14}, wall);
    Shape(root, "WallRight", "Box", {5.2f, 1, 0}, {0.4f, 2, 14}, wall);
    auto belt = Material::create({0.25f, 0.27f, 0.3f, 1}, TexturePattern::Stripes);
    belt->patternColor = {0.4f, 0.42f, 0.46f, 1};
    belt->textureScale = {10, 1};
    // Centred at 0.3 with a height of 0.6, the belt spans 0 to 0.6. The cup below relies on that
    // top: 0.95 less half of 0.7 is 0.6.
    Shape(root, "Belt", "Box", {-2, 0.3f, 4.5f}, {5, 0.6f, 1.2f}, belt);

    // A few primitives.
    Shape(root, "Crate", "Crate", {3.3f, 0.5f, 4.8f}, {1, 1, 1}, Flat({0.78f, 0.55f, 0.32f, 1}));
    Shape(root, "Barrel", "Cylinder", {3.5f, 0.6f, 1.5f}, {1, 1.2f, 1}, Flat({0.35f, 0.65f, 0.9f, 1}));
    Shape(root, "Ball", "Sphere", {-3.2f, 0.5f, 0.8f}, {1, 1, 1}, Flat({0.95f, 0.35f, 0.4f, 1}));
    Shape(root, "Cone", "Cone", {-3.3f, 0.6f, -2.5f}, {1, 1.2f, 1}, Flat({0.98f, 0.8f, 0.25f, 1}));
    Shape(root, "Pill", "Capsule", {3.3f, 0.5f, -2.5f}, {0.5f, 0.5f, 0.5f}, Flat({0.6f, 0.45f, 0.85f, 1}),
          {0, 0, 90});
    auto* cash = Shape(root, "Cash", "CashBundle", {2, 0.1f, -1}, {0.8f, 0.8f, 0.8f},
                       Flat({0.35f, 0.75f, 0.35f, 1}), {0, 20, 0});
    cash->getComponent<MeshRenderer>()->partMaterials = {Flat({0.95f, 0.92f, 0.8f, 1})};
    auto* cup =
        Shape(root, "Cup", "Cup", {-1, 0.95f, 4.5f}, {0.6f, 0.7f, 0.6f}, Flat({0.97f, 0.97f, 0.97f, 1}));
    // A child of the cup, so its values are multiplied by the cup's scale: a width of 0.75 becomes
    // 0.45 in the world, inside the cup's 0.6.
    Shape(cup, "Juice", "Cylinder", {0, 0.05f, 0}, {0.75f, 0.85f, 0.75f}, Flat({0.95f, 0.3f, 0.35f, 1}));

    // A character of primitives.
    SceneObject* body = world.createObject("Character", root);
    body->setPosition({0, 0, 0});
    // Turns the whole figure. The parts below keep offsets in the body's own frame, with left and
    // right mirrored by the sign of x and of the arm tilt.
    body->setEulerAngles({0, 200, 0});
    auto skin = Flat({0.98f, 0.8f, 0.65f, 1});
    auto shirt = Flat({0.2f, 0.55f, 0.95f, 1});
    auto trousers = Flat({0.25f, 0.25f, 0.35f, 1});
    Shape(body, "Torso", "Capsule", {0, 1.05f, 0}, {0.6f, 0.35f, 0.45f}, shirt);
    Shape(body, "Head", "Sphere", {0, 1.65f, 0}, {0.45f, 0.45f, 0.45f}, skin);
    Shape(body, "Cap", "Cylinder", {0, 1.86f, 0.03f}, {0.42f, 0.08f, 0.42f}, Flat({0.95f, 0.3f, 0.3f, 1}));
    Shape(body, "ArmL", "Capsule", {-0.42f, 1.05f, 0}, {0.16f, 0.28f, 0.16f}, shirt, {0, 0, -12});
    Shape(body, "ArmR", "Capsule", {0.42f, 1.05f, 0}, {0.16f, 0.28f, 0.16f}, shirt, {0, 0, 12});
    Shape(body, "LegL", "Capsule", {-0.15f, 0.38f, 0}, {0.2f, 0.2f, 0.2f}, trousers);
    Shape(body, "LegR", "Capsule", {0.15f, 0.38f, 0}, {0.2f, 0.2f, 0.2f}, trousers);

    // A floor arrow and a fountain of sparks.
    SceneObject* arrow = world.createObject("Arrow", root);
    auto* line = arrow->addComponent<LineRenderer>();
    // Raised 0.02 above the floor at height 0, because surfaces in the same plane would fight over
    // depth and flicker.
    line->points = {{0, 0.02f, -1.2f}, {0, 0.02f, -3.5f}, {1.5f, 0.02f, -5}};
    line->width = 0.6f;
    line->alignment = LineAlignment::Flat;
    auto arrows = Material::create({1, 1, 1, 0.9f}, TexturePattern::Chevrons);
    arrows->patternColor = {0.2f, 0.8f, 0.3f, 0.9f};
    arrows->textureScale = {6, 1};
    line->setSharedMaterial(arrows);

    SceneObject* sparks = world.createObject("Sparks", root);
    sparks->setPosition({-3.5f, 0.7f, 4.5f});
    auto* ps = sparks->addComponent<ParticleSystem>();
    // A fixed seed keeps the random part of the emission repeatable between runs.
    ps->seed = 7;
    ps->emissionRate = 30;
    ps->gravity = 4;
    ps->speed = {2, 3};
    ps->startColor = {1, 0.85f, 0.3f, 1};
    return root;
}

}  // namespace testing_support
