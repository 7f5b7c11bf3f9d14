#pragma once

// The demo scene built in code: a walled floor, a few primitives, a character of primitives, a
// camera and a sun. Mirrors assets/Scenes/Demo.json for tests that must not depend on the loader.

namespace platform {
class SceneObject;
}

namespace testing_support {

platform::SceneObject* BuildDemoScene();

}  // namespace testing_support
